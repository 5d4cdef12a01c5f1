#include "platform/db/postgres/oracle_runtime.h"

namespace platform::db::postgres {

const std::string& oracleRuntimeSql()
{
    static const std::string sql = R"SQL(
CREATE OR REPLACE FUNCTION public.to_char(valor numeric) RETURNS text LANGUAGE sql IMMUTABLE AS $$
    SELECT regexp_replace(trim_scale(valor)::text, '^(-?)0\.', '\1.')
$$;
CREATE OR REPLACE FUNCTION public.to_char(valor double precision) RETURNS text LANGUAGE sql IMMUTABLE AS $$
    SELECT public.to_char(valor::numeric)
$$;
CREATE OR REPLACE FUNCTION public.to_char(valor bigint) RETURNS text LANGUAGE sql IMMUTABLE AS $$
    SELECT valor::text
$$;
CREATE OR REPLACE FUNCTION public.to_char(valor text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT valor $$;
CREATE OR REPLACE FUNCTION public.to_char(valor timestamp) RETURNS text LANGUAGE sql STABLE AS $$
    SELECT pg_catalog.to_char(valor, 'DD/MM/YYYY')
$$;
-- A value where the server wants text (||, UPPER, LOWER, LIKE): a date as
-- the session writes it, dd/mm/yyyy, with hh24:mi:ss when it has a time;
-- a number without trailing zeros; text as it is.
CREATE OR REPLACE FUNCTION public.ora_texto(valor timestamp) RETURNS text LANGUAGE sql IMMUTABLE AS $$
    SELECT pg_catalog.to_char(valor, CASE WHEN valor = date_trunc('day', valor) THEN 'DD/MM/YYYY'
                                          ELSE 'DD/MM/YYYY HH24:MI:SS' END)
$$;
CREATE OR REPLACE FUNCTION public.ora_texto(valor numeric) RETURNS text LANGUAGE sql IMMUTABLE AS $$
    SELECT public.to_char(valor)
$$;
CREATE OR REPLACE FUNCTION public.ora_texto(valor double precision) RETURNS text LANGUAGE sql IMMUTABLE AS $$
    SELECT public.to_char(valor)
$$;
CREATE OR REPLACE FUNCTION public.ora_texto(valor text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT valor $$;
CREATE OR REPLACE FUNCTION public.upper(valor timestamp) RETURNS text LANGUAGE sql IMMUTABLE AS $$
    SELECT pg_catalog.upper(public.ora_texto(valor))
$$;
CREATE OR REPLACE FUNCTION public.lower(valor timestamp) RETURNS text LANGUAGE sql IMMUTABLE AS $$
    SELECT pg_catalog.lower(public.ora_texto(valor))
$$;
CREATE OR REPLACE FUNCTION public.ora_data_like(valor timestamp, padrao text) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$ SELECT public.ora_texto(valor) LIKE padrao $$;
CREATE OR REPLACE FUNCTION public.ora_data_not_like(valor timestamp, padrao text) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$ SELECT public.ora_texto(valor) NOT LIKE padrao $$;
DO $$ BEGIN
    CREATE OPERATOR public.~~ (LEFTARG = timestamp, RIGHTARG = text, FUNCTION = public.ora_data_like);
    CREATE OPERATOR public.!~~ (LEFTARG = timestamp, RIGHTARG = text, FUNCTION = public.ora_data_not_like);
EXCEPTION WHEN duplicate_function OR duplicate_object THEN NULL;
END $$;
CREATE OR REPLACE FUNCTION public.trunc(valor timestamp) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE AS $$
    SELECT date_trunc('day', valor)
$$;

-- Date arithmetic as the server counts it: a difference of dates is a
-- number of days, a date plus or minus a number moves it by that many days.
-- Sessions search public before pg_catalog, so these win over the
-- built-in operators that give intervals.
CREATE OR REPLACE FUNCTION public.ora_dias_entre(a timestamp, b timestamp) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT extract(epoch FROM a OPERATOR(pg_catalog.-) b) / 86400 $$;
CREATE OR REPLACE FUNCTION public.ora_soma_dias(a timestamp, dias numeric) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE AS $$ SELECT a + dias * interval '1 day' $$;
CREATE OR REPLACE FUNCTION public.ora_subtrai_dias(a timestamp, dias numeric) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE AS $$ SELECT a - dias * interval '1 day' $$;
DO $$ BEGIN
    CREATE OPERATOR public.- (LEFTARG = timestamp, RIGHTARG = timestamp, FUNCTION = public.ora_dias_entre);
    CREATE OPERATOR public.+ (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = public.ora_soma_dias);
    CREATE OPERATOR public.- (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = public.ora_subtrai_dias);
EXCEPTION WHEN duplicate_function OR duplicate_object THEN NULL;
END $$;

-- The server's one-row table.
CREATE OR REPLACE VIEW public.dual AS SELECT 'X'::text AS dummy;
GRANT SELECT ON public.dual TO PUBLIC;
)SQL";
    return sql;
}

}  // namespace platform::db::postgres
