#pragma once
#include "platform/db/alias_registry.h"
#include "platform/db/value.h"

#include <QImage>
#include <optional>
#include <string>

// Small questions the windows ask the database. Each runs one statement on
// its own query through the alias "Data_Base" and keeps no state.

// The alias report windows read their rows through: "Data_Base_Relatorios"
// when the program has a connection of that name (the data module makes one
// when the site names a read-only server for its reports), else "Data_Base".
inline constexpr const char* kAliasRelatorios = "Data_Base_Relatorios";
std::string AliasRelatorios(platform::db::AliasScope scope = platform::db::callerScope());

// The company's name in upper case (letters a-z only); "<Todas>" for a code
// of zero or below, the empty text for an unknown company.
std::string GetNomeEmpresa(double codigoEmpresa);

// The current company's logo, or nothing when there is none or it cannot be
// decoded. Never reports an error.
std::optional<QImage> GetLogoEmpresa();

// The database user of the connection.
std::string GetUsuarioBanco();

// The value of campo in the first row of tabela whose campo_chave equals
// valor (bound as text) and, when given, that meets condicao; null when no
// row matches. tabela, campo, campo_chave and condicao are SQL written by
// the calling code, never user input.
// alias: the connection asked, "data_base" unless given.
platform::db::Value GetValorTabela(const std::string& tabela, const std::string& campo, const std::string& campoChave,
                                   const std::string& condicao, const platform::db::Value& valor,
                                   const std::string& alias = "data_base");

// The session's current company; 0 when the server has none.
int GetEmpresaAtual();

// The database server's date and time as a day count.
double GetDataServidor();

// Replaces every occurrence of procurado in texto by substituto, left to
// right, never searching replaced text again. An empty procurado changes
// nothing.
std::string SubstituiTodos(const std::string& texto, const std::string& procurado, const std::string& substituto);
