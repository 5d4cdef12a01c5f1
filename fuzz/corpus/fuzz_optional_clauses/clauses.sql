ROMANEIOselect * from t where 1=1
/*ROMANEIO(I)*/ and p.sequencial_romaneio = :romaneio /*ROMANEIO(F)*/
/*PERIODO(I)*/ and p.data between :a and :b /*PERIODO(F)*/