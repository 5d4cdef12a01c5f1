where a = :A and b = '10:30' -- don't
/*R(R) and c = ::c R(R)*/ and d = :"x"