#pragma once
#include "platform/core/message_language.h"
#include "platform/db/dialect/dialect_error.h"
#include "platform/db/errors.h"

#include <string>
#include <string_view>
#include <utility>

namespace platform::db {

inline constexpr Message kNulInSqlText{"O texto SQL contém um caractere NUL; remova-o e tente novamente",
                                       "El texto SQL contiene un carácter NUL; quítelo e inténtelo de nuevo",
                                       "The SQL text holds a NUL character; remove it and try again"};

// An engine's translation of the SQL text it was sent last, made once: a
// query read again, or a report generated again, sends the same text. A
// text the translator refuses, or one holding a NUL character, raises
// DatabaseError with its reason.
template <typename Translator>
class LastTranslation {
public:
    using Result = decltype(std::declval<const Translator&>().translate(std::string_view{}));

    explicit LastTranslation(const Translator& translator) : translator_(translator) {}

    const Result& of(const std::string& sql) {
        if (made_ && sql == sql_) return translation_;
        // An engine would read the text only up to the NUL and never past it.
        if (sql.find('\0') != std::string::npos) throw DatabaseError(say(kNulInSqlText));
        try {
            translation_ = translator_.translate(sql);
        } catch (const dialect::DialectError& e) {
            made_ = false;
            throw DatabaseError(e.what());
        }
        sql_ = sql;
        made_ = true;
        return translation_;
    }

private:
    const Translator& translator_;
    std::string sql_;
    Result translation_{};
    bool made_ = false;
};

}  // namespace platform::db
