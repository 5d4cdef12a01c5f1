#include "db/postgres/contract.h"

#include "db/catalogue/ddl.h"
#include "platform/db/postgres/oracle_runtime.h"

namespace dorvel::server {
namespace {

void replaceAll(std::string& text, const std::string& placeholder, const std::string& value)
{
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

}  // namespace

const std::string& contractTablesSql()
{
    static const std::string sql = "CREATE EXTENSION IF NOT EXISTS pgcrypto;\n" + catalogue::serverTablesSql();
    return sql;
}

const std::string& contractIndexesSql()
{
    static const std::string sql = catalogue::serverIndexesSql();
    return sql;
}

std::string contractRoutinesSql(const std::string& role)
{
    // %ROLE% stands for the application role's name as the server stores it,
    // %SESSION_TABLES% for the session-private tables of the catalogue.
    std::string sql = R"SQL(
-- The session-private tables: each session has its own, gone when it ends.
CREATE FUNCTION dorvel.inicia_sessao() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    SET LOCAL client_min_messages = warning;
%SESSION_TABLES%    CREATE TEMP TABLE IF NOT EXISTS inconsistencia_pendente (LIKE pg_temp.inconsistencia_contabilizacao);
    -- The session also reads them as the application role; no other
    -- session can reach another's temporary tables.
    GRANT ALL ON pg_temp.dorvel_session, pg_temp.inconsistencia_contabilizacao,
                 pg_temp.inconsistencia_pendente TO PUBLIC;
END $$;

-- 1 when the session's user may see the company, else 0.
CREATE FUNCTION dorvel.permissao_empresa(codigo numeric) RETURNS integer
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM dorvel.permissao_empresa p
                             WHERE p.usuario = upper(session_user) AND p.codigo_empresa = codigo)
                THEN 1 ELSE 0 END
$$;

-- The session's current company: a setting of the session, NULL until set.
CREATE FUNCTION dorvel.pkg_dorvel_get_empresa() RETURNS bigint LANGUAGE sql STABLE AS $$
    SELECT nullif(current_setting('dorvel.empresa', true), '')::bigint
$$;
CREATE FUNCTION dorvel.pkg_dorvel_set_empresa(codigo numeric) RETURNS void LANGUAGE sql AS $$
    SELECT set_config('dorvel.empresa', coalesce(round(codigo)::bigint::text, ''), false);
$$;

-- Date texts read and written as dd/mm/yyyy.
CREATE FUNCTION dorvel.set_nls_parameters() RETURNS void LANGUAGE sql AS $$
    SELECT set_config('datestyle', 'ISO, DMY', false);
    SELECT set_config('dorvel.nls_date_format', 'DD/MM/YYYY', false);
$$;

-- The message for the user of a server error text, or NULL.
CREATE FUNCTION dorvel.pkg_erro_mensagem_erro(texto text) RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
    SELECT coalesce(
        (SELECT m.mensagem FROM dorvel.mensagem_erro m WHERE lower(texto) LIKE lower(m.padrao)
          ORDER BY m.prioridade, m.chave LIMIT 1),
        nullif(btrim(substring(texto FROM 'ORA-20[0-9]{3}: *([^\r\n]*)')), ''))
$$;

-- Accounting inconsistencies found by the session and not yet recorded
-- become its recorded ones; zera forgets them.
CREATE FUNCTION dorvel_fis.pkg_inconsistencia_contabil_grava_inconsistencia() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO pg_temp.inconsistencia_contabilizacao SELECT * FROM pg_temp.inconsistencia_pendente;
    DELETE FROM pg_temp.inconsistencia_pendente;
END $$;
CREATE FUNCTION dorvel_fis.pkg_inconsistencia_contabil_zera_inconsistencia() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM pg_temp.inconsistencia_pendente;
    DELETE FROM pg_temp.inconsistencia_contabilizacao;
END $$;

-- SET ROLE ... IDENTIFIED BY: the password is checked here; then the
-- session may take on the role for the one statement that follows
-- (SET ROLE), after which encerra_papel takes that leave back. All three
-- run in one transaction, so no other session ever sees the membership.
CREATE FUNCTION dorvel.habilita_papel(papel text, senha text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public AS $$
DECLARE
    nome text := upper(papel);
    guardada text;
BEGIN
    SELECT f.senha_hash INTO guardada FROM dorvel.funcao_banco f WHERE f.funcao = nome;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'ORA-01919: a função ''%'' não existe', nome USING ERRCODE = '42704';
    END IF;
    IF senha IS NULL OR crypt(senha, guardada) <> guardada THEN
        RAISE EXCEPTION 'ORA-01979: senha ausente ou inválida para a função ''%''', nome USING ERRCODE = '28P01';
    END IF;
    EXECUTE format('GRANT %I TO %I', lower(nome), session_user);
END $$;
CREATE FUNCTION dorvel.encerra_papel(papel text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
    EXECUTE format('REVOKE %I FROM %I', lower(papel), session_user);
END $$;

GRANT USAGE ON SCHEMA dorvel, dorvel_fis TO PUBLIC;
REVOKE ALL ON ALL TABLES IN SCHEMA dorvel FROM PUBLIC;
GRANT USAGE ON SCHEMA dorvel, dorvel_ven, dorvel_pcp, dorvel_fis, dorvel_mat TO %ROLE%;
GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA dorvel_ven, dorvel_pcp, dorvel_fis, dorvel_mat TO %ROLE%;
)SQL";
    replaceAll(sql, "%ROLE%", role);
    replaceAll(sql, "%SESSION_TABLES%", catalogue::serverSessionTablesSql());
    return platform::db::postgres::oracleRuntimeSql() + sql;
}

}  // namespace dorvel::server
