select x from t where a = :a -- don't
and h = '10:30'