#include "db/postgres/contract.h"

#include "db/catalogue/ddl.h"
#include "platform/db/postgres/oracle_runtime.h"
#include "platform/db/postgres/role_challenge.h"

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

-- SET ROLE ... IDENTIFIED BY without the password reaching the server
-- (platform/db/postgres/role_challenge.h): desafio_papel gives the session
-- the role's salt and iteration count and a one-time random challenge;
-- habilita_papel takes the proof the password makes of it, checks it
-- against the stored key and lets the session take on the role for the one
-- statement that follows (SET ROLE), after which encerra_papel takes that
-- leave back. The last three run in one transaction, so no other session
-- ever sees the membership. A challenge serves one proof, for five minutes.
CREATE FUNCTION dorvel.desafio_papel(papel text) RETURNS text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public AS $$
DECLARE
    nome text := upper(papel);
    registro dorvel.funcao_banco;
    desafio bytea := gen_random_bytes(32);
BEGIN
    SELECT * INTO registro FROM dorvel.funcao_banco f WHERE f.funcao = nome;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'ORA-01919: a função ''%'' não existe', nome USING ERRCODE = '42704';
    END IF;
    DELETE FROM dorvel.desafio_papel d
     WHERE d.processo = pg_backend_pid() OR d.criado_em < LOCALTIMESTAMP - interval '5 minutes';
    INSERT INTO dorvel.desafio_papel (processo, funcao, desafio, criado_em)
    VALUES (pg_backend_pid(), nome, desafio, LOCALTIMESTAMP);
    RETURN encode(registro.senha_salt, 'hex') || ':' || registro.iteracoes || ':' || encode(desafio, 'hex');
END $$;
CREATE FUNCTION dorvel.habilita_papel(papel text, prova text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public AS $$
DECLARE
    nome text := upper(papel);
    guardada bytea;
    desafio bytea;
    recebida bytea;
    assinatura bytea;
    chave bytea;
BEGIN
    SELECT f.chave_guardada INTO guardada FROM dorvel.funcao_banco f WHERE f.funcao = nome;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'ORA-01919: a função ''%'' não existe', nome USING ERRCODE = '42704';
    END IF;
    DELETE FROM dorvel.desafio_papel d
     WHERE d.processo = pg_backend_pid() AND d.funcao = nome AND d.criado_em >= LOCALTIMESTAMP - interval '5 minutes'
    RETURNING d.desafio INTO desafio;
    BEGIN
        recebida := decode(prova, 'hex');
    EXCEPTION WHEN others THEN
        recebida := NULL;
    END;
    IF desafio IS NOT NULL AND length(recebida) = length(guardada) THEN
        assinatura := hmac(desafio || convert_to(nome, 'UTF8'), guardada, 'sha256');
        chave := recebida;
        FOR i IN 0 .. length(chave) - 1 LOOP
            chave := set_byte(chave, i, get_byte(recebida, i) # get_byte(assinatura, i));
        END LOOP;
    END IF;
    IF chave IS NULL OR digest(chave, 'sha256') <> guardada THEN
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

std::string roleVerifierSql(const std::string& role, std::string_view password, int iterations)
{
    namespace pg = platform::db::postgres;
    const pg::RoleVerifier verifier = pg::makeRoleVerifier(password, iterations);
    std::string name;
    for (char c : role) {
        name += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
        if (c == '\'') name += '\'';
    }
    return "INSERT INTO dorvel.funcao_banco (funcao, senha_salt, chave_guardada, iteracoes) VALUES ('" + name +
           "', decode('" + pg::toHex(verifier.salt) + "', 'hex'), decode('" + pg::toHex(verifier.storedKey) +
           "', 'hex'), " + std::to_string(verifier.iterations) +
           ") ON CONFLICT (funcao) DO UPDATE SET senha_salt = EXCLUDED.senha_salt, chave_guardada = "
           "EXCLUDED.chave_guardada, iteracoes = EXCLUDED.iteracoes, alterado_em = LOCALTIMESTAMP(0)";
}

}  // namespace dorvel::server
