/*
 * Keeps a query's rows as one stream of bytes and gives them back in the order they were added.
 * add writes each field as a length and its text; next reads them back the same way and turns them
 * into values. The stream starts in memory and moves on to a temporary file once a write no longer
 * fits. Rows are to be added before reading reaches the file, since both use its one position.
 */
#include "platform/db/postgres/pg_kept_rows.h"

#include "platform/core/message_language.h"
#include "platform/db/errors.h"
#include "platform/db/postgres/pg_values.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace platform::db::postgres {
namespace {

constexpr Message kCannotCreateRowsFile{"Não é possível criar o arquivo temporário das linhas de uma consulta: %1",
                                        "No se puede crear el archivo temporal de las filas de una consulta: %1",
                                        "Cannot create the temporary file of a query's rows: %1"};
constexpr Message kCannotWriteRowsFile{"Não é possível gravar o arquivo temporário das linhas de uma consulta: %1",
                                       "No se puede escribir el archivo temporal de las filas de una consulta: %1",
                                       "Cannot write the temporary file of a query's rows: %1"};
constexpr Message kCannotReadRowsFile{"Não é possível ler o arquivo temporário das linhas de uma consulta: %1",
                                      "No se puede leer el archivo temporal de las filas de una consulta: %1",
                                      "Cannot read the temporary file of a query's rows: %1"};
constexpr Message kRowsFileCutShort{"O arquivo temporário das linhas de uma consulta está incompleto",
                                    "El archivo temporal de las filas de una consulta está incompleto",
                                    "The temporary file of a query's rows is cut short"};

// A field as kept: its length (kNull for NULL), then its text.
constexpr std::int32_t kNull = -1;

// errno must still be that of the failed call, so nothing may run between the failure and this.
[[noreturn]] void fileFailed(const Message& what) { throw DatabaseError(say(what, {std::strerror(errno)})); }

}  // namespace

// Keeps only row 0 of the result. The row ('AB', '', NULL) takes 4 + 2, 4 and 4 bytes, 14 in all:
// an empty text has length 0 and NULL has -1, so the two stay apart.
void KeptRows::add(const PGresult* result) {
    for (int c = 0; c < int(types_.size()); ++c) {
        const std::int32_t length = PQgetisnull(result, 0, c) ? kNull : std::int32_t(PQgetlength(result, 0, c));
        write(&length, sizeof length);
        if (length > 0) write(PQgetvalue(result, 0, c), std::size_t(length));
    }
}

bool KeptRows::next(std::vector<Value>& row) {
    row.clear();
    for (std::size_t c = 0; c < types_.size(); ++c) {
        std::int32_t length = 0;
        // No further length means the rows are at an end; a length without its text is an error
        // instead.
        if (!read(&length, sizeof length)) return false;
        if (length == kNull) {
            row.emplace_back();
            continue;
        }
        field_.resize(std::size_t(length));
        if (!read(field_.data(), field_.size())) throw DatabaseError(say(kRowsFileCutShort));
        row.push_back(fieldValue(types_[c], field_));
    }
    return true;
}

void KeptRows::write(const void* bytes, std::size_t size) {
    if (!file_ && memory_.size() + size <= kMemoryBytes) {
        memory_.append(static_cast<const char*>(bytes), size);
        return;
    }
    // Once the file exists, even a write that would still fit in memory goes to it, or the fields
    // would come back out of order.
    if (!file_) {
        file_.reset(std::tmpfile());
        if (!file_) fileFailed(kCannotCreateRowsFile);
    }
    if (std::fwrite(bytes, 1, size, file_.get()) != size) fileFailed(kCannotWriteRowsFile);
}

bool KeptRows::read(void* bytes, std::size_t size) {
    // An empty text may be the last thing in memory with no file behind it; without this line it
    // would be reported as cut short.
    if (size == 0) return true;
    if (memoryRead_ < memory_.size()) {
        // Reads come in the sizes and order of the writes, and a write goes
        // whole to memory or, from the first that does not fit on, to the
        // file: no read straddles the two.
        std::memcpy(bytes, memory_.data() + memoryRead_, size);
        memoryRead_ += size;
        return true;
    }
    if (!file_) return false;
    // Flushing and rewinding happen once, at the first read from the file; doing it again would
    // return the same rows anew.
    if (!fileRewound_) {
        if (std::fflush(file_.get()) != 0 || std::fseek(file_.get(), 0, SEEK_SET) != 0) fileFailed(kCannotReadRowsFile);
        fileRewound_ = true;
    }
    const std::size_t got = std::fread(bytes, 1, size, file_.get());
    if (got == size) return true;
    if (std::ferror(file_.get())) fileFailed(kCannotReadRowsFile);
    return false;
}

}  // namespace platform::db::postgres
