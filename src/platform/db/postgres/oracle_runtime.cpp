/*
 * Builds one SQL script that gives PostgreSQL Oracle's answers for text conversion, LIKE, SUBSTR,
 * TRUNC, ROUND, date arithmetic and DUAL. Fixed statements stand in literals; those repeated per
 * argument type come from templates whose %T is replaced by a type name. runtimeSql joins the
 * pieces so that a function precedes its callers and the operators built on it. The script can be
 * run again over an earlier installation.
 */
#include "platform/db/postgres/oracle_runtime.h"

namespace platform::db::postgres {
namespace {

// The types a value of the translated texts has on the server: numbers as
// the module's tables keep them, dates with their time.
constexpr const char* kValueTypes[] = {"bigint", "numeric", "double precision", "timestamp"};

// The search goes on behind the inserted text, so a replacement that holds the mark is not
// replaced again. The mark must not be empty, or the loop would not end.
std::string replaced(std::string text, const std::string& mark, const std::string& by) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
    return text;
}

// The functions that take any value as the server's text: %T stands for
// each value type in turn.
std::string textFunctionsOfEveryType() {
    // PostgreSQL reads LIKE and NOT LIKE as the operators ~~ and !~~, so these definitions catch a
    // number or date on the left. Inside ora_like both sides are text and the built-in operator
    // applies: numeric 0.50 becomes '.5' and matches '.%'. CREATE OPERATOR has no OR REPLACE, so
    // the DO block swallows the duplicate error of a repeated run; that error ends the block, so
    // its two operators are created together or not at all.
    static const std::string perType = R"SQL(
CREATE OR REPLACE FUNCTION ora_compat.upper(valor %T) RETURNS text LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT pg_catalog.upper(ora_compat.ora_texto(valor))
$$;
CREATE OR REPLACE FUNCTION ora_compat.lower(valor %T) RETURNS text LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT pg_catalog.lower(ora_compat.ora_texto(valor))
$$;
CREATE OR REPLACE FUNCTION ora_compat.ora_like(valor %T, padrao text) RETURNS boolean
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT ora_compat.ora_texto(valor) LIKE padrao $$;
CREATE OR REPLACE FUNCTION ora_compat.ora_not_like(valor %T, padrao text) RETURNS boolean
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT ora_compat.ora_texto(valor) NOT LIKE padrao $$;
DO $$ BEGIN
    CREATE OPERATOR ora_compat.~~ (LEFTARG = %T, RIGHTARG = text, FUNCTION = ora_compat.ora_like);
    CREATE OPERATOR ora_compat.!~~ (LEFTARG = %T, RIGHTARG = text, FUNCTION = ora_compat.ora_not_like);
EXCEPTION WHEN duplicate_function OR duplicate_object THEN NULL;
END $$;
)SQL";
    // Positions are numeric so that a computed one such as 2.7 is accepted; ora_substr cuts it to
    // 2. SUBSTR of numeric 1234.50 from 2 for 3 works on '1234.5' and gives '234'. The form
    // without a length passes NULL, which ora_substr takes as the rest of the text.
    static const std::string substrPerType = R"SQL(
CREATE OR REPLACE FUNCTION ora_compat.substr(valor %T, posicao numeric) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT ora_compat.ora_substr(ora_compat.ora_texto(valor), posicao, NULL) $$;
CREATE OR REPLACE FUNCTION ora_compat.substr(valor %T, posicao numeric, comprimento numeric) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT ora_compat.ora_substr(ora_compat.ora_texto(valor), posicao, comprimento) $$;
)SQL";
    // Text gets only the SUBSTR template: its UPPER, LOWER and LIKE are the built-ins, and its
    // SUBSTR with integer positions is written out in runtimeSql.
    std::string sql = replaced(substrPerType, "%T", "text");
    // The templates call ora_texto for the type, so a type added to kValueTypes calls for its own
    // ora_texto in runtimeSql.
    for (const char* type : kValueTypes) sql += replaced(perType, "%T", type) + replaced(substrPerType, "%T", type);
    return sql;
}

// TRUNC and ROUND of numbers as the server's decimal numbers: %T stands for
// bigint and double precision, which PostgreSQL rounds as binary numbers
// (halves to even) or not at all.
std::string roundingOfEveryNumberType() {
    // The cast to numeric changes the answer: the double 2.5 rounds to 2 in PostgreSQL, the
    // numeric 2.5 to 3. It also allows a digit count for doubles, which the built-in two-argument
    // forms take only with numeric. A negative count works left of the point: bigint 1250 rounded
    // to -2 digits gives 1300.
    static const std::string perType = R"SQL(
CREATE OR REPLACE FUNCTION ora_compat.trunc(valor %T) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT pg_catalog.trunc(valor::numeric) $$;
CREATE OR REPLACE FUNCTION ora_compat.trunc(valor %T, casas integer) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT pg_catalog.trunc(valor::numeric, casas) $$;
CREATE OR REPLACE FUNCTION ora_compat.round(valor %T) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT pg_catalog.round(valor::numeric) $$;
CREATE OR REPLACE FUNCTION ora_compat.round(valor %T, casas integer) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT pg_catalog.round(valor::numeric, casas) $$;
)SQL";
    // Numeric needs no overload here, as the built-ins already match it exactly.
    return replaced(perType, "%T", "bigint") + replaced(perType, "%T", "double precision");
}

// The order of the pieces matters: PostgreSQL by default checks an SQL function's body when it is
// created, and CREATE OPERATOR needs its function. So to_char comes before ora_texto, ora_texto
// and ora_substr before the per-type text functions, and ora_unidade_data before the date TRUNC
// and ROUND. CREATE OR REPLACE refuses a changed return type or a renamed parameter, so such an
// edit needs a DROP where the function is already installed.
std::string runtimeSql() {
    // ora_substr must name pg_catalog.substr in full, because ora_compat.substr with the same
    // argument types calls ora_substr back; likewise ora_dias_entre names the built-in minus,
    // being itself the function behind ora_compat's own. SUBSTR('ABCDE', -2, 10) starts at 5 - 2 +
    // 1 = 4, has its length cut to 5 and gives 'DE'; from -6 the start is 0 and the answer NULL.
    // Numeric 0.50 becomes '.5', while 0 stays '0' as it has no point. Dates 36 hours apart differ
    // by 129600 / 86400 = 1.5 days.
    return R"SQL(
-- The runtime's own schema: every login may use it, none may create in it,
-- so no function or operator of somebody else's takes the place of one of
-- these in a session's statements.
CREATE SCHEMA IF NOT EXISTS ora_compat;
REVOKE CREATE ON SCHEMA ora_compat FROM PUBLIC;
GRANT USAGE ON SCHEMA ora_compat TO PUBLIC;

-- One-argument TO_CHAR and the text of a value where the server wants text:
-- a number without trailing zeros and without a zero before the point, a
-- date in the session's date format (dd/mm/yyyy), a text as it is.
CREATE OR REPLACE FUNCTION ora_compat.to_char(valor numeric) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT regexp_replace(trim_scale(valor)::text, '^(-?)0\.', '\1.')
$$;
CREATE OR REPLACE FUNCTION ora_compat.to_char(valor double precision) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT ora_compat.to_char(valor::numeric) $$;
CREATE OR REPLACE FUNCTION ora_compat.to_char(valor bigint) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT valor::text $$;
CREATE OR REPLACE FUNCTION ora_compat.to_char(valor text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT valor $$;
CREATE OR REPLACE FUNCTION ora_compat.to_char(valor timestamp) RETURNS text LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT pg_catalog.to_char(valor, 'DD/MM/YYYY')
$$;
CREATE OR REPLACE FUNCTION ora_compat.ora_texto(valor timestamp) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT ora_compat.to_char(valor) $$;
CREATE OR REPLACE FUNCTION ora_compat.ora_texto(valor numeric) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT ora_compat.to_char(valor) $$;
CREATE OR REPLACE FUNCTION ora_compat.ora_texto(valor double precision) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT ora_compat.to_char(valor) $$;
CREATE OR REPLACE FUNCTION ora_compat.ora_texto(valor bigint) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT valor::text $$;
CREATE OR REPLACE FUNCTION ora_compat.ora_texto(valor text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT valor $$;

-- SUBSTR(s, position[, length]): position 0 is the first character like 1,
-- a negative one counts from the end; a length below 1, or nothing left,
-- gives NULL (the server's empty text). Positions and lengths are cut to
-- whole numbers.
CREATE OR REPLACE FUNCTION ora_compat.ora_substr(valor text, posicao numeric, comprimento numeric) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN inicio < 1 OR inicio > tamanho OR quantos < 1 THEN NULL
                ELSE nullif(pg_catalog.substr(valor, inicio::integer, least(quantos, tamanho)::integer), '') END
      FROM (SELECT length(valor) AS tamanho,
                   CASE WHEN trunc(posicao) = 0 THEN 1
                        WHEN trunc(posicao) < 0 THEN length(valor) + trunc(posicao) + 1
                        ELSE trunc(posicao) END AS inicio,
                   coalesce(trunc(comprimento), length(valor)) AS quantos) AS p
$$;
CREATE OR REPLACE FUNCTION ora_compat.substr(valor text, posicao integer) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT ora_compat.ora_substr(valor, posicao, NULL) $$;
CREATE OR REPLACE FUNCTION ora_compat.substr(valor text, posicao integer, comprimento integer) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT ora_compat.ora_substr(valor, posicao, comprimento) $$;
)SQL" + textFunctionsOfEveryType() +
           R"SQL(
-- The unit that a date format of TRUNC or ROUND names, as date_trunc names it.
CREATE OR REPLACE FUNCTION ora_compat.ora_unidade_data(formato text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    CASE upper(btrim(formato))
    WHEN 'DD', 'DDD', 'J' THEN RETURN 'day';
    WHEN 'MM', 'MON', 'MONTH', 'RM' THEN RETURN 'month';
    WHEN 'YYYY', 'YEAR', 'YYY', 'YY', 'Y', 'SYYYY', 'SYEAR' THEN RETURN 'year';
    WHEN 'HH', 'HH12', 'HH24' THEN RETURN 'hour';
    WHEN 'MI' THEN RETURN 'minute';
    ELSE RAISE EXCEPTION 'ORA-01899: bad precision specifier: %', formato USING ERRCODE = '22023';
    END CASE;
END $$;
CREATE OR REPLACE FUNCTION ora_compat.trunc(valor timestamp) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT date_trunc('day', valor) $$;
CREATE OR REPLACE FUNCTION ora_compat.trunc(valor timestamp, formato text) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT date_trunc(ora_compat.ora_unidade_data(formato), valor) $$;
-- ROUND of a date: from half a unit on it rounds up; a month from its
-- 16th day, a year from the first of July.
CREATE OR REPLACE FUNCTION ora_compat.round(valor timestamp, formato text) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE unidade
           WHEN 'day' THEN date_trunc('day', valor + interval '12 hours')
           WHEN 'hour' THEN date_trunc('hour', valor + interval '30 minutes')
           WHEN 'minute' THEN date_trunc('minute', valor + interval '30 seconds')
           WHEN 'month' THEN date_trunc('month', valor)
                             + CASE WHEN extract(day FROM valor) >= 16 THEN interval '1 month' ELSE interval '0' END
           ELSE date_trunc('year', valor)
                + CASE WHEN extract(month FROM valor) >= 7 THEN interval '1 year' ELSE interval '0' END
           END
      FROM (SELECT ora_compat.ora_unidade_data(formato) AS unidade) AS f
$$;
CREATE OR REPLACE FUNCTION ora_compat.round(valor timestamp) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT ora_compat.round(valor, 'DD') $$;
)SQL" + roundingOfEveryNumberType() +
           R"SQL(
-- Date arithmetic as the server counts it: a difference of dates is a
-- number of days, a date plus or minus a number moves it by that many days.
CREATE OR REPLACE FUNCTION ora_compat.ora_dias_entre(a timestamp, b timestamp) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT extract(epoch FROM a OPERATOR(pg_catalog.-) b) / 86400 $$;
CREATE OR REPLACE FUNCTION ora_compat.ora_soma_dias(a timestamp, dias numeric) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT a + dias * interval '1 day' $$;
CREATE OR REPLACE FUNCTION ora_compat.ora_subtrai_dias(a timestamp, dias numeric) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT a - dias * interval '1 day' $$;
DO $$ BEGIN
    CREATE OPERATOR ora_compat.- (LEFTARG = timestamp, RIGHTARG = timestamp, FUNCTION = ora_compat.ora_dias_entre);
    CREATE OPERATOR ora_compat.+ (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = ora_compat.ora_soma_dias);
    CREATE OPERATOR ora_compat.- (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = ora_compat.ora_subtrai_dias);
EXCEPTION WHEN duplicate_function OR duplicate_object THEN NULL;
END $$;

-- The server's one-row table.
CREATE OR REPLACE VIEW ora_compat.dual AS SELECT 'X'::text AS dummy;
GRANT SELECT ON ora_compat.dual TO PUBLIC;
)SQL";
}

}  // namespace

const std::string& oracleRuntimeSql() {
    // Built on the first call, once even when threads call together, and kept until the program
    // ends, so the returned reference stays valid.
    static const std::string sql = runtimeSql();
    return sql;
}

}  // namespace platform::db::postgres
