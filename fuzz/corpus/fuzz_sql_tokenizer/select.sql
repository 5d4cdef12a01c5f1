select a, 'it''s' as b, "Nome" from t -- don't
where x = :y /* c */ and z(+) = 1;