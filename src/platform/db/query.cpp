/*
 * Keeps an SQL text with its named parameters, runs it on the connection its alias leads to and
 * steps through the rows. A change of the text closes the query and parses it again, which renews
 * the engine's text and the parameter list together. open() then looks up the connection, checks
 * that the parameters are bound, opens a cursor and copies the first row into row_, from which the
 * field methods read. With a progress set, the same steps run under a cancel check placed on the
 * session, and that check is taken off again afterwards.
 */
#include "platform/db/query.h"

#include "platform/core/message_language.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/session.h"
#include "platform/db/sql_parameters.h"

#include <atomic>
#include <chrono>
#include <future>

namespace platform::db {

namespace {
constexpr Message kNoSuchParameter{"Parâmetro '%1' não encontrado na consulta",
                                   "Parámetro '%1' no encontrado en la consulta",
                                   "Parameter '%1' not found in the query"};
constexpr Message kUnboundParameter{"Nenhum valor para o parâmetro '%1'", "Ningún valor para el parámetro '%1'",
                                    "No value for parameter '%1'"};
constexpr Message kQueryNotOpen{"A consulta não está aberta", "La consulta no está abierta", "The query is not open"};
constexpr Message kFieldIndexOutOfRange{"Índice de campo %1 fora do intervalo", "Índice de campo %1 fuera de rango",
                                        "Field index %1 out of range"};
constexpr Message kNoSuchField{"Campo '%1' não encontrado", "Campo '%1' no encontrado", "Field '%1' not found"};
}  // namespace

namespace {
// CR LF, a lone CR and a lone LF each end one line. "a\r\n\r\nb" gives "a", "" and "b"; a break at
// the very end adds no empty line.
std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return lines;
}
}  // namespace

// The query's progress, asked by the session while the statement runs.
class Query::CancelScope {
public:
    CancelScope(const Query& query, Session& session) : session_(query.progress_ ? &session : nullptr) {
        if (session_) session_->setCancelCheck([&query] { return query.progress_(query.rowNumber_); });
    }
    // The check refers to the query, so it must not stay on the session after the fetch, when the
    // query may be gone.
    ~CancelScope() {
        if (session_) session_->setCancelCheck({});
    }
    CancelScope(const CancelScope&) = delete;
    CancelScope& operator=(const CancelScope&) = delete;

private:
    Session* session_;
};

Query::Query(std::string databaseName, AliasScope scope) : databaseName_(std::move(databaseName)), scope_(scope) {}

// Closing takes the query off the connection's list of open queries, which would otherwise keep a
// pointer to a destroyed object.
Query::~Query() { close(); }

void Query::setDatabaseName(std::string databaseName) {
    close();
    databaseName_ = std::move(databaseName);
}

std::string Query::text() const {
    std::string out;
    for (const auto& line : lines_) out += line + "\r\n";
    return out;
}

void Query::setLines(std::vector<std::string> lines) {
    close();
    lines_ = std::move(lines);
    reparse();
}

void Query::setText(std::string_view text) { setLines(splitLines(text)); }

void Query::addLine(std::string line) {
    close();
    lines_.push_back(std::move(line));
    reparse();
}

void Query::clear() { setLines({}); }

// Carries values over by name, ignoring letter case, because positions may shift: if a and b were
// bound and the new text names b and c, b moves to the first place with its value and c starts
// unbound. The old lists are replaced only after they have been searched.
void Query::reparse() {
    ParsedSql parsed = parseParameters(text());
    std::vector<Value> values(parsed.names.size());
    std::vector<bool> bound(parsed.names.size(), false);
    for (std::size_t i = 0; i < parsed.names.size(); ++i) {
        for (std::size_t j = 0; j < names_.size(); ++j) {
            if (sameName(parsed.names[i], names_[j])) {
                values[i] = values_[j];
                bound[i] = bound_[j];
                break;
            }
        }
    }
    names_ = std::move(parsed.names);
    values_ = std::move(values);
    bound_ = std::move(bound);
    engineText_ = std::move(parsed.engineText);
}

bool Query::hasParameter(std::string_view name) const {
    for (const auto& n : names_)
        if (sameName(n, name)) return true;
    return false;
}

// Does not close an open query: the new value counts from the next open(), first() or execute().
void Query::bind(std::string_view name, Value value) {
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (sameName(names_[i], name)) {
            values_[i] = std::move(value);
            bound_[i] = true;
            return;
        }
    }
    throw DatabaseError(say(kNoSuchParameter, {name}));
}

Value Query::parameter(std::string_view name) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (sameName(names_[i], name)) return values_[i];
    throw DatabaseError(say(kNoSuchParameter, {name}));
}

// The order is that of the placeholders: the first value belongs to ?1. bound_ tells a parameter
// deliberately bound to null, which is accepted, from one never bound, which throws.
std::vector<Value> Query::orderedValues() const {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (!bound_[i]) throw DatabaseError(say(kUnboundParameter, {names_[i]}));
    return values_;
}

Connection& Query::connection() const { return Connection::byAlias(databaseName_, scope_); }

void Query::open() {
    close();
    Connection& conn = connection();
    auto values = orderedValues();
    Session& session = conn.session();
    // Counted before the engine runs, so a run that fails counts too, while a missing value has
    // already thrown above.
    ++openCount_;
    if (progress_) {
        openAsking(session, values);
    } else {
        cursor_ = session.open(engineText_, values);
        // The names must come before the first fetch, which takes the number of columns to copy
        // from fieldNames_.
        readFieldNames();
        fetch();
    }
    connection_ = &conn;
    conn.registerOpenQuery(this);
}

void Query::readFieldNames() {
    fieldNames_.clear();
    for (int i = 0; i < cursor_->columnCount(); ++i) fieldNames_.push_back(cursor_->columnName(i));
    rowNumber_ = 0;
}

void Query::openAsking(Session& session, const std::vector<Value>& values) {
    // The session is used by one thread at a time: the helper runs the
    // statement while this thread only asks the progress and passes a stop on.
    constexpr auto kAskEvery = std::chrono::milliseconds(10);
    if (progress_(rowNumber_)) throw QueryCancelled();  // asked at least once, however quick the statement
    std::atomic<bool> stop{false};
    session.setCancelCheck([&stop] { return stop.load(); });
    // Removes the check before stop, which it refers to, goes out of scope. firstRow is declared
    // later and so destroyed earlier, and its destructor waits for the helper.
    struct CheckOff {
        Session& session;
        ~CheckOff() { session.setCancelCheck({}); }
    } checkOff{session};
    // The async policy is required: a deferred task would never report ready, and the loop below
    // would not end.
    auto firstRow = std::async(std::launch::async, [&] {
        cursor_ = session.open(engineText_, values);
        readFieldNames();
        fetch();
    });
    try {
        while (firstRow.wait_for(kAskEvery) != std::future_status::ready)
            if (!stop && progress_(rowNumber_)) stop = true;
        // Rethrows here what the helper threw, QueryCancelled included. If the stop came too late
        // and the first row was read anyway, the query opens normally.
        firstRow.get();
    } catch (...) {
        // A progress that failed stops the statement too; the helper is
        // waited for before anything it uses goes.
        stop = true;
        // After get() the future is no longer valid and must not be waited on.
        if (firstRow.valid()) firstRow.wait();
        cursor_.reset();
        row_.clear();
        eof_ = true;
        rowNumber_ = 0;
        throw;
    }
}

void Query::execute() {
    close();
    Connection& conn = connection();
    conn.session().execute(engineText_, orderedValues());
}

// May be called on a query that is already closed. The field names stay, so fieldCount() and
// fieldName() still describe the last run.
void Query::close() {
    if (connection_) connection_->unregisterOpenQuery(this);
    connection_ = nullptr;
    cursor_.reset();
    row_.clear();
    eof_ = true;
    rowNumber_ = 0;
}

void Query::first() {
    if (!isOpen()) throw DatabaseError(say(kQueryNotOpen));
    open();
}

// Copies the whole row, so that fieldValue() can hand out references; past the last row row_ is
// left empty.
void Query::fetch() {
    eof_ = !cursor_->step();
    row_.clear();
    if (!eof_) {
        row_.reserve(fieldNames_.size());
        for (int i = 0; i < int(fieldNames_.size()); ++i) row_.push_back(cursor_->value(i));
    }
}

void Query::fetchAsking(Session& session) {
    if (!progress_) return fetch();
    try {
        // The scope ends before the handler below runs, so the check is already off the session
        // when close() is called.
        CancelScope asking(*this, session);
        fetch();
    } catch (const QueryCancelled&) {
        close();
        throw;
    }
}

void Query::next() {
    if (!isOpen() || eof_) return;
    // Counted before the step, so at the end rowNumber_ equals the number of rows read: with three
    // rows it goes 0, 1, 2 and then 3 with eof_ set. isEmpty() relies on this, since only a result
    // without rows ends at 0.
    ++rowNumber_;
    if (progress_) fetchAsking(connection_->session());
    else fetch();
}

int Query::fieldCount() const { return int(fieldNames_.size()); }

std::string Query::fieldName(int index) const {
    if (index < 0 || index >= fieldCount()) throw DatabaseError(say(kFieldIndexOutOfRange, {std::to_string(index)}));
    return fieldNames_[std::size_t(index)];
}

// When several columns share a name, the first one is found.
int Query::fieldIndex(std::string_view name) const {
    for (int i = 0; i < fieldCount(); ++i)
        if (sameName(fieldNames_[std::size_t(i)], name)) return i;
    return -1;
}

Value Query::field(int index) const { return fieldValue(index); }

const Value& Query::fieldValue(int index) const {
    static const Value null;
    if (!isOpen()) throw DatabaseError(say(kQueryNotOpen));
    if (index < 0 || index >= fieldCount()) throw DatabaseError(say(kFieldIndexOutOfRange, {std::to_string(index)}));
    // Past the last row each valid index reads as null instead of failing; a wrong index has
    // already thrown, even for an empty result.
    return eof_ ? null : row_[std::size_t(index)];
}

Value Query::field(std::string_view name) const {
    const int index = fieldIndex(name);
    if (index < 0) throw DatabaseError(say(kNoSuchField, {name}));
    return field(index);
}

}  // namespace platform::db
