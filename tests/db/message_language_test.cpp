// The database layer's own errors in the module's language: real failures
// (a text read as a number, a query cancelled by its progress, an unknown
// alias, ...) raised while each language is chosen, and the database's
// message translations still finding them in every language.
#include "test_database.h"

#include "platform/core/message_language.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform::db;
using testsupport::HostConnection;
using testsupport::TestDatabase;

namespace {

// The error an action raises, in the language chosen while it runs.
std::string errorIn(int language, const std::function<void()>& action) {
    const int before = platform::messageLanguage();
    platform::setMessageLanguage(language);
    std::string text = "(no error)";
    try {
        action();
    } catch (const DatabaseError& e) {
        text = e.what();
    }
    platform::setMessageLanguage(before);
    return text;
}

class MessageLanguage : public ::testing::Test {
protected:
    TestDatabase db;
    HostConnection host{db, "Data_Base"};
};

}  // namespace

TEST_F(MessageLanguage, TheLayersOwnErrorsAreWrittenInTheChosenLanguage) {
    struct Case {
        const char* what;
        std::function<void()> action;
        const char* portuguese;
        const char* spanish;
        const char* english;
    };
    const Case cases[] = {
        {"a text read as a number", [] { Value("12,5x").toDouble(); }, "'12,5x' não é um número válido",
         "'12,5x' no es un número válido", "'12,5x' is not a valid number"},
        {"a text that looks like the message's own placeholders", [] { Value("%1%2").toDouble(); },
         "'%1%2' não é um número válido", "'%1%2' no es un número válido", "'%1%2' is not a valid number"},
        {"a blank text read as a number", [] { Value("   ").toInt(); }, "'' não é um número válido",
         "'' no es un número válido", "'' is not a valid number"},
        {"binary data read as a number",
         [] {
             Value(Blob{1, 2}).toDouble();
         },
         "Um valor binário não pode ser lido como número", "Un valor binario no se puede leer como número",
         "A binary value cannot be read as a number"},
        {"a text read as a date", [] { Value("31/02/abc").toDateTime(); }, "'31/02/abc' não é uma data válida",
         "'31/02/abc' no es una fecha válida", "'31/02/abc' is not a valid date"},
        {"a query its progress cancels",
         [] {
             Query q;
             q.setText("select count(*) n from dorvel_fis.empresa");
             q.setProgress([](long) { return true; });
             q.open();
         },
         "A consulta foi cancelada", "La consulta fue cancelada", "The query was cancelled"},
        {"a query on an alias nobody opened",
         [] {
             Query q("Nenhum_Banco");
             q.setText("select 1 from dual");
             q.open();
         },
         "Alias de banco de dados desconhecido: 'Nenhum_Banco'", "Alias de base de datos desconocido: 'Nenhum_Banco'",
         "Unknown database alias 'Nenhum_Banco'"},
        {"a handle no connection has", [] { Connection("OUTRO").attach(424242); },
         "Identificador de banco de dados 424242 inválido: nenhuma conexão aberta tem este identificador",
         "Identificador de base de datos 424242 no válido: ninguna conexión abierta tiene este identificador",
         "Invalid database handle 424242: no open connection has this handle"},
        {"a parameter left unbound",
         [] {
             Query q;
             q.setText("select razao_social from dorvel_fis.empresa where codigo_empresa = :codigo");
             q.open();
         },
         "Nenhum valor para o parâmetro 'codigo'", "Ningún valor para el parámetro 'codigo'",
         "No value for parameter 'codigo'"},
        {"a field the query does not have",
         [] {
             Query q;
             q.setText("select razao_social from dorvel_fis.empresa");
             q.open();
             q.field("cnpj");
         },
         "Campo 'cnpj' não encontrado", "Campo 'cnpj' no encontrado", "Field 'cnpj' not found"},
        {"SQL text with a NUL character",
         [] {
             Query q;
             q.setText(std::string("select 1 from dual\0", 19));
             q.open();
         },
         "O texto SQL contém um caractere NUL; remova-o e tente novamente",
         "El texto SQL contiene un carácter NUL; quítelo e inténtelo de nuevo",
         "The SQL text holds a NUL character; remove it and try again"},
        {"an empty SQL text",
         [] {
             Query q;
             q.setText("/* nada */");
             q.execute();
         },
         "A consulta não tem nenhum comando SQL", "La consulta no tiene ninguna sentencia SQL",
         "The query has no SQL statement"},
        // The SQL translator's refusals.
        {"an outer join under OR",
         [] {
             Query q;
             q.setText(
                 "select e.razao_social from dorvel_fis.empresa e, dorvel_fis.empresa f "
                 "where e.codigo_empresa = f.codigo_empresa(+) or e.codigo_empresa = 1");
             q.open();
         },
         "A marca de junção externa (+) não pode estar em uma condição ligada por OR; escreva a junção como LEFT "
         "JOIN ... ON.",
         "La marca de unión externa (+) no puede estar en una condición unida por OR; escriba la unión como LEFT "
         "JOIN ... ON.",
         "The outer-join mark (+) cannot stand in a condition joined by OR; write the join as LEFT JOIN ... ON."},
        {"a concatenation without its right operand",
         [] {
             Query q;
             q.setText("select razao_social ||");
             q.open();
         },
         "Falta um operando de ||.", "Falta un operando de ||.", "An operand of || is missing."},
        {"SET ROLE without a password",
         [] {
             Query q;
             q.setText("set role all");
             q.execute();
         },
         "SET ROLE só é entendido como SET ROLE <função> IDENTIFIED BY <senha>.",
         "SET ROLE solo se entiende como SET ROLE <rol> IDENTIFIED BY <contraseña>.",
         "SET ROLE is understood only as SET ROLE <role> IDENTIFIED BY <password>."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorIn(1, c.action), c.portuguese) << c.what;
        EXPECT_EQ(errorIn(2, c.action), c.spanish) << c.what;
        EXPECT_EQ(errorIn(3, c.action), c.english) << c.what;
        // A number the module does not know is Portuguese, as the language dispatcher has it.
        EXPECT_EQ(errorIn(0, c.action), c.portuguese) << c.what;
        EXPECT_EQ(errorIn(7, c.action), c.portuguese) << c.what;
    }
}

TEST_F(MessageLanguage, CancellingKeepsItsCodeAndTheOtherSessionsRefusalKeepsThePlatformsWords) {
    for (int language : {1, 2, 3}) {
        const int before = platform::messageLanguage();
        platform::setMessageLanguage(language);
        try {
            Query q;
            q.setText("select 1 from dual");
            q.setProgress([](long) { return true; });
            q.open();
            ADD_FAILURE() << "the query was not cancelled";
        } catch (const QueryCancelled& e) {
            EXPECT_EQ(e.code(), "57014") << language;
        }
        // Hosts and the database's translations know this one by its words.
        Connection otherSession("OUTRA_SESSAO", "Session2");
        EXPECT_EQ(errorIn(language, [&] { otherSession.attach(host.handle()); }),
                  "Database handle owned by a different session");
        platform::setMessageLanguage(before);
    }
}

TEST_F(MessageLanguage, TheDatabaseTranslatesTheModulesErrorsInEveryLanguage) {
    struct Case {
        const char* what;
        std::function<void()> action;
        const char* translation;  // a part of the database's message for the person
    };
    const Case cases[] = {
        {"a text read as a number", [] { Value("12,5x").toDouble(); }, "valor numérico inválido"},
        {"a text read as a date", [] { Value("31/02/abc").toDateTime(); }, "Data inválida"},
        {"a handle no connection has", [] { Connection("OUTRO").attach(424242); }, "recebida do sistema não é válida"},
        {"a folder that holds no database",
         [] {
             Connection own("PASTA_VAZIA");
             ParameterList params;
             params.set("SERVER NAME", "/nonexistent/folder");
             own.setParams(params);
             own.openOwn();
         },
         "não contém um banco de dados do sistema"},
    };
    for (const Case& c : cases) {
        for (int language : {1, 2, 3}) {
            const std::string technical = errorIn(language, c.action);
            Query translate;
            translate.setText("select dorvel.pkg_erro.mensagem_erro(:1) mensagem from dual");
            translate.bind("1", technical);
            translate.open();
            EXPECT_NE(translate.field("mensagem").toString().find(c.translation), std::string::npos)
                << c.what << " in language " << language << ": " << technical;
        }
    }
}
