/*
 * Asks the database for a user's version of a technical error text and falls back to the technical
 * text when that query throws or answers with blanks.
 */
#include "errors/message_translation.h"

#include "platform/db/query.h"

#include <exception>

namespace errors {

QString translateOnServer(const std::string& technical) {
    platform::db::Query query;
    query.setText(kTranslationSql);
    query.bind("1", platform::db::Value(technical));
    query.open();
    return QString::fromStdString(query.field("mensagem").toString());
}

MessageForUser messageForUser(const std::string& technical) {
    MessageForUser message;
    try {
        message.text = translateOnServer(technical);
        message.translated = !message.text.trimmed().isEmpty();
    } catch (const std::exception& failure) {
        message.translationFailure = QString::fromUtf8(failure.what());
    }
    // Also covers the exception path: translated is set only after the query has answered, so it
    // is still false here.
    if (!message.translated) message.text = QString::fromStdString(technical);
    return message;
}

}  // namespace errors
