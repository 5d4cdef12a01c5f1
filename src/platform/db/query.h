#pragma once
#include "platform/db/alias_registry.h"
#include "platform/db/value.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::db {

class Connection;
class Cursor;
class Session;

// A statement on a connection reached through its alias. The SQL is a list
// of lines; its parameter list is derived from the text (see ParsedSql) and
// bound by name. Changing the text closes the query; parameters that still
// exist keep their values.
//
// An open query stands on its current row and reads forward; first() runs
// the statement again. Created for one job and released after it.
class Query {
public:
    // The alias is looked up in the scope of the program or library that
    // creates the query.
    explicit Query(std::string databaseName = "Data_Base", AliasScope scope = callerScope());
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // The alias of the connection the query runs on; changing it closes
    // the query.
    const std::string& databaseName() const { return databaseName_; }
    void setDatabaseName(std::string databaseName);

    // --- SQL text
    const std::vector<std::string>& lines() const { return lines_; }
    std::string text() const;  // each line followed by CR LF
    void setLines(std::vector<std::string> lines);
    void setText(std::string_view text);  // split at line breaks
    void addLine(std::string line);
    void clear();

    // --- parameters
    const std::vector<std::string>& parameterNames() const { return names_; }
    bool hasParameter(std::string_view name) const;
    // Throws when the text has no parameter of that name.
    void bind(std::string_view name, Value value);
    Value parameter(std::string_view name) const;

    // --- running
    // Asked now and then while the engine computes the rows (with the rows
    // read so far); true stops the statement: open() or next() then throw
    // QueryCancelled and the query is closed. Empty: nothing is asked.
    // With a progress, open() runs the statement up to its first row on a
    // helper thread while the progress is asked on the calling thread every
    // few milliseconds, also while the engine sorts or groups (which asks
    // nothing): a window's event loop kept running by it never stalls.
    using Progress = std::function<bool(long rowsRead)>;
    void setProgress(Progress progress) { progress_ = std::move(progress); }
    void open();     // a statement that returns rows; stands on the first one
    void execute();  // a statement (or block) that returns none
    void close();
    bool isOpen() const { return cursor_ != nullptr; }
    void first();  // runs the statement again and stands on its first row
    // How many times the statement was run (open() and first()) in the
    // query's life: a reader can tell whether the rows are a new run.
    long openCount() const { return openCount_; }

    // --- rows
    bool eof() const { return eof_; }
    bool isEmpty() const { return isOpen() && eof_ && rowNumber_ == 0; }
    void next();
    long rowNumber() const { return rowNumber_; }  // 0-based position of the current row
    int fieldCount() const;
    std::string fieldName(int index) const;
    int fieldIndex(std::string_view name) const;  // -1 when absent
    Value field(int index) const;
    Value field(std::string_view name) const;  // throws when absent
    // The current row's value without a copy; valid until the query moves.
    const Value& fieldValue(int index) const;

    Connection& connection() const;

private:
    class CancelScope;
    void reparse();
    void fetch();
    void fetchAsking(Session& session);
    void openAsking(Session& session, const std::vector<Value>& values);
    void readFieldNames();
    std::vector<Value> orderedValues() const;

    std::string databaseName_;
    AliasScope scope_;
    std::vector<std::string> lines_;
    std::vector<std::string> names_;
    std::vector<Value> values_;
    std::vector<bool> bound_;
    std::string engineText_;
    Connection* connection_ = nullptr;  // set while open
    std::unique_ptr<Cursor> cursor_;
    std::vector<std::string> fieldNames_;
    std::vector<Value> row_;
    bool eof_ = true;
    long rowNumber_ = 0;
    long openCount_ = 0;
    Progress progress_;
};

}  // namespace platform::db
