/*
 * Builds the SQL that sets up the host database on a PostgreSQL server; nothing here runs it.
 * Tables and indexes come straight from the catalogue, while the routines are one long text with
 * two placeholders to fill in. The tables must exist before the routines' script runs, since GRANT
 * ... ON ALL TABLES reaches only the tables present at that moment. roleLoginSql() likewise needs
 * dorvel.funcao_banco, and the row it writes is what papel_login() and usuario_sessao() read
 * later, when a session takes on the module's role.
 */
#include "db/postgres/contract.h"

#include "db/catalogue/ddl.h"
#include "platform/db/postgres/oracle_runtime.h"

namespace dorvel::server {
namespace {

// Changes text in place. The placeholder must not be empty, since an empty one is found at every
// position and the loop would not end.
void replaceAll(std::string& text, const std::string& placeholder, const std::string& value) {
    // The search goes on behind the inserted value, so a value that contains the placeholder is
    // not expanded again.
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const std::string& contractTablesSql() {
    static const std::string sql = catalogue::serverTablesSql();
    return sql;
}

// A text apart from the tables, so that a load can fill them first and build each index once
// instead of updating it row by row.
const std::string& contractIndexesSql() {
    static const std::string sql = catalogue::serverIndexesSql();
    return sql;
}

// Session settings carry state between the routines: pkg_dorvel_set_empresa(12.4) stores '12', and
// NULL stores '', which pkg_dorvel_get_empresa() reads back as NULL. usuario_sessao() tests
// session_user because current_user inside a SECURITY DEFINER function is the function's owner. On
// the role's login with relatorios.usuario unset it gives NULL, so permissao_empresa() finds no
// row and returns 0. The functions outside ora_compat use a plain CREATE FUNCTION and must not
// exist yet when the script runs.
std::string contractRoutinesSql(const std::string& role) {
    // %ROLE% stands for the application role's name as the server stores it,
    // %SESSION_TABLES% for the session-private tables of the catalogue.
    std::string sql = R"SQL(
-- The session-private tables. The stored ones in ora_compat (where no login
-- creates) hold no rows: a session reads them, by their bare names, until it
-- first writes one; that write makes the session's own temporary tables of
-- the same names, which the server finds first from then on. A session that
-- only reads (a report's, one on a standby) writes no catalogue row.
-- A load that replaces the database makes them anew.
DROP TABLE IF EXISTS ora_compat.dorvel_session, ora_compat.inconsistencia_contabilizacao,
                     ora_compat.inconsistencia_pendente;
%SESSION_TABLES%CREATE TABLE ora_compat.inconsistencia_pendente (LIKE ora_compat.inconsistencia_contabilizacao);

-- A row written to a stored session table goes to the session's own
-- temporary table instead; the session's first such write makes them.
CREATE OR REPLACE FUNCTION ora_compat.grava_na_sessao() RETURNS trigger
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF to_regclass(format('pg_temp.%I', TG_TABLE_NAME)) IS NULL THEN
        CREATE TEMP TABLE IF NOT EXISTS dorvel_session (LIKE ora_compat.dorvel_session);
        CREATE TEMP TABLE IF NOT EXISTS inconsistencia_contabilizacao (LIKE ora_compat.inconsistencia_contabilizacao);
        CREATE TEMP TABLE IF NOT EXISTS inconsistencia_pendente (LIKE ora_compat.inconsistencia_pendente);
    END IF;
    EXECUTE format('INSERT INTO pg_temp.%I SELECT ($1).*', TG_TABLE_NAME) USING NEW;
    RETURN NULL;
END $$;
DO $$
DECLARE
    tabela text;
BEGIN
    FOREACH tabela IN ARRAY ARRAY['dorvel_session', 'inconsistencia_contabilizacao', 'inconsistencia_pendente'] LOOP
        EXECUTE format('CREATE TRIGGER grava_na_sessao BEFORE INSERT ON ora_compat.%I '
                       'FOR EACH ROW EXECUTE FUNCTION ora_compat.grava_na_sessao()', tabela);
        -- Even with its trigger off a stored one takes no row.
        EXECUTE format('ALTER TABLE ora_compat.%I ADD CONSTRAINT sem_linhas CHECK (false)', tabela);
        -- Updating or deleting finds no row: the session has none yet.
        EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON ora_compat.%I TO PUBLIC', tabela);
    END LOOP;
END $$;

-- The person a session works for: the login, or on a connection of the
-- module's role the person it carries (dorvel.papel_login).
CREATE FUNCTION dorvel.usuario_sessao() RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM dorvel.funcao_banco f WHERE f.login = session_user)
                THEN upper(nullif(current_setting('relatorios.usuario', true), ''))
                ELSE upper(session_user) END
$$;

-- 1 when the session's person may see the company, else 0.
CREATE FUNCTION dorvel.permissao_empresa(codigo numeric) RETURNS integer
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM dorvel.permissao_empresa p
                             WHERE p.usuario = dorvel.usuario_sessao() AND p.codigo_empresa = codigo)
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
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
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
    IF to_regclass('pg_temp.inconsistencia_pendente') IS NULL THEN
        RETURN;  -- the session has written none
    END IF;
    INSERT INTO pg_temp.inconsistencia_contabilizacao SELECT * FROM pg_temp.inconsistencia_pendente;
    DELETE FROM pg_temp.inconsistencia_pendente;
END $$;
CREATE FUNCTION dorvel_fis.pkg_inconsistencia_contabil_zera_inconsistencia() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    IF to_regclass('pg_temp.inconsistencia_pendente') IS NULL THEN
        RETURN;
    END IF;
    DELETE FROM pg_temp.inconsistencia_pendente;
    DELETE FROM pg_temp.inconsistencia_contabilizacao;
END $$;

-- SET ROLE ... IDENTIFIED BY: the module's role is a login role of this
-- database's own, its password the role's secret, checked by the server's
-- own authentication (SCRAM: the secret never travels, every attempt has a
-- challenge of its own). papel_login names that login for a role; the
-- session then connects as it. Nothing is granted or written per login, and
-- the right ends with the connection. The person the module reports for is
-- the one checked by logging in as them; the role's connection carries
-- their name in the setting relatorios.usuario.
CREATE FUNCTION dorvel.papel_login(papel text) RETURNS text
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    nome text := upper(papel);
    login_papel text;
BEGIN
    SELECT f.login INTO login_papel FROM dorvel.funcao_banco f WHERE f.funcao = nome;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'ORA-01919: a função ''%'' não existe', nome USING ERRCODE = '42704';
    END IF;
    RETURN login_papel;
END $$;

GRANT USAGE ON SCHEMA dorvel, dorvel_fis TO PUBLIC;
REVOKE ALL ON ALL TABLES IN SCHEMA dorvel FROM PUBLIC;
GRANT USAGE ON SCHEMA dorvel, dorvel_ven, dorvel_pcp, dorvel_fis, dorvel_mat TO %ROLE%;
-- The reports only read: the role reads the ERP's tables and writes none.
GRANT SELECT ON ALL TABLES IN SCHEMA dorvel_ven, dorvel_pcp, dorvel_fis, dorvel_mat TO %ROLE%;
)SQL";
    // Filled in before the session tables, so the DDL inserted next is not searched for %ROLE%. In
    // dorvel the role gets USAGE but no SELECT: it reaches those tables through the SECURITY
    // DEFINER functions, which read them with their owner's rights.
    replaceAll(sql, "%ROLE%", role);
    // The inserted text must end its last statement, as a CREATE TABLE follows on the same line,
    // and must define inconsistencia_contabilizacao, which that statement copies. The temporary
    // tables are made with a plain LIKE, which leaves CHECK constraints behind; with INCLUDING
    // CONSTRAINTS they would inherit sem_linhas and refuse their rows too. As the trigger returns
    // NULL, the insert that fires it reports no rows.
    replaceAll(sql, "%SESSION_TABLES%", catalogue::serverSessionTablesSql("ora_compat"));
    // The runtime's SQL goes first, so the statements above can rely on what it sets up.
    return platform::db::postgres::oracleRuntimeSql() + sql;
}

// Only records the login's name; the login role itself is not created here. For role rel_leitura
// and login Rel_App the values are 'REL_LEITURA' and 'Rel_App'. The role is in upper case because
// papel_login() looks up upper(papel), and the login keeps its case because usuario_sessao()
// compares it with session_user exactly.
std::string roleLoginSql(const std::string& role, const std::string& login) {
    const auto quoted = [](const std::string& text, bool upper) {
        std::string out = "'";
        for (char c : text) {
            // Only a to z change, whatever the locale; other bytes, such as those of an accented
            // letter, pass as they are.
            out += (upper && c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
            // A quote inside the text is doubled, as SQL literals require: D'AVILA becomes
            // 'D''AVILA'.
            if (c == '\'') out += '\'';
        }
        return out + "'";
    };
    // EXCLUDED is the row that could not be inserted, so a second call for the same role replaces
    // its login. Only that update sets alterado_em here; a first insert leaves it to the column's
    // default.
    return "INSERT INTO dorvel.funcao_banco (funcao, login) VALUES (" + quoted(role, true) + ", " +
           quoted(login, false) +
           ") ON CONFLICT (funcao) DO UPDATE SET login = EXCLUDED.login, alterado_em = LOCALTIMESTAMP(0)";
}

}  // namespace dorvel::server
