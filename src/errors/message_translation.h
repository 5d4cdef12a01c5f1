#pragma once
#include <QString>
#include <string>

// The database's translation of a technical error text into a message for
// the user (dorvel.pkg_erro.mensagem_erro on the connection "Data_Base").
namespace errors {

inline constexpr const char* kTranslationSql = "select dorvel.pkg_erro.mensagem_erro(:1) mensagem from dual";

// The translation as the database returns it; a null value gives the empty
// text. A database error reaches the caller; the query is released on every
// path.
QString translateOnServer(const std::string& technical);

// What the error dialog shows for an error.
struct MessageForUser {
    QString text;                // the translation, or the technical text
    bool translated = false;     // false: the technical text stands in
    QString translationFailure;  // the error of the translation query, if it failed
};

// The translation when the database gives one. When the translation query
// fails, or its answer is null or blank, the technical text is shown
// instead, so the user always reads something and the original error is
// never replaced by the translation's own failure.
MessageForUser messageForUser(const std::string& technical);

}  // namespace errors
