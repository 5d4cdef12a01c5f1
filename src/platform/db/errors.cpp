/*
 * Defines the error classes' destructors out of line and picks the cancellation text through say
 * when the exception is built.
 */
#include "platform/db/errors.h"

#include "platform/core/message_language.h"

namespace platform::db {

namespace {
constexpr Message kCancelled{"A consulta foi cancelada", "La consulta fue cancelada", "The query was cancelled"};
}  // namespace

DatabaseError::~DatabaseError() = default;

QueryCancelled::QueryCancelled() : DatabaseError(say(kCancelled), "57014") {}
QueryCancelled::~QueryCancelled() = default;

}  // namespace platform::db
