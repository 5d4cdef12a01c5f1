/*
 * Writes a spreadsheet with libxlsxwriter in two stages: the library fills a scratch file, then
 * save() copies its bytes to the target through OutputFile. The book pointer in State doubles as
 * the open flag: save() clears it, and the worksheet methods that write call requireOpen() before
 * they touch the library. Sheets are therefore added and filled first and saved once. Error codes
 * of the library become XlsxError, with the cell or column named where there is one.
 */
#include "platform/xlsx/workbook.h"

#include "platform/core/output_file.h"

#include <xlsxwriter.h>

#include <unistd.h>
#include <QString>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <deque>
#include <fstream>

namespace platform::xlsx {

namespace {

lxw_worksheet* sheetOf(void* sheet) { return static_cast<lxw_worksheet*>(sheet); }

void check(lxw_error error, const std::string& what) {
    if (error != LXW_NO_ERROR) throw XlsxError(what + ": " + lxw_strerror(error));
}

// Spreadsheet letters have no zero digit, so 1 is taken off before each division. Column 27 starts
// as c = 28: 27 % 26 gives B, 27 / 26 leaves 1, which gives A in front, so "AB". Column 0 is "A"
// and 25 is "Z".
std::string columnLetters(std::uint16_t column) {
    std::string letters;
    for (int c = int(column) + 1; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), char('A' + (c - 1) % 26));
    return letters;
}

std::string cellName(std::uint32_t row, std::uint16_t column) {
    return columnLetters(column) + std::to_string(row + 1);
}

// Names the cell only when writing it failed: the message costs allocations
// that every other cell would pay for nothing.
void checkCell(lxw_error error, std::uint32_t row, std::uint16_t column) {
    if (error != LXW_NO_ERROR) check(error, "Célula " + cellName(row, column));
}

}  // namespace

struct Workbook::State {
    // The private file the writer fills before save() copies it to the target:
    // the writer needs a plain file, the target may be a pipe or a device.
    // Created owner-only in the temporary folder and removed with the workbook.
    class ScratchFile {
    public:
        ScratchFile() {
            std::string pattern = (std::filesystem::temp_directory_path() / "relatorios-planilha-XXXXXX").string();
            // mkstemp creates the file and replaces the XXXXXX in `pattern` itself, so afterwards
            // the string is the real name.
            const int fd = ::mkstemp(pattern.data());
            if (fd < 0)
                throw XlsxError(std::string("Não foi possível criar o arquivo temporário da planilha: ") +
                                std::strerror(errno));
            ::close(fd);
            path_ = pattern;
        }
        // Runs when State is destroyed, also when the Workbook constructor throws after State was
        // made.
        ~ScratchFile() { ::unlink(path_.c_str()); }
        ScratchFile(const ScratchFile&) = delete;
        ScratchFile& operator=(const ScratchFile&) = delete;
        const std::string& path() const { return path_; }

    private:
        std::string path_;
    };

    std::filesystem::path path;
    ScratchFile writing;
    lxw_workbook* book = nullptr;
    // A deque, because push_back leaves references to its elements valid; in a vector, adding a
    // sheet could invalidate the Worksheet& that callers hold.
    std::deque<Worksheet> sheets;
    // The two formats are made at first use and belong to the book, so they are gone once it is
    // closed.
    lxw_format* date = nullptr;
    lxw_format* dateTime = nullptr;
};

Workbook::Workbook(std::filesystem::path path) : state_(std::make_unique<State>()) {
    if (path.empty()) throw XlsxError("O caminho da planilha está vazio.");
    state_->path = std::move(path);
    state_->book = workbook_new(state_->writing.path().c_str());
    if (!state_->book) throw XlsxError("Não foi possível criar a planilha \"" + state_->path.string() + "\".");
}

Workbook::~Workbook() {
    // Reached with a book only when save() never took it; freeing it does not write the file.
    if (state_->book) lxw_workbook_free(state_->book);
}

void Workbook::requireOpen() const {
    if (!state_->book) throw XlsxError("A planilha \"" + state_->path.string() + "\" já foi gravada.");
}

Worksheet& Workbook::addWorksheet(std::string_view name) {
    requireOpen();
    const std::string text(name);
    // Checked first so that a bad or repeated name reports the library's reason;
    // workbook_add_worksheet just returns null.
    if (!text.empty()) check(workbook_validate_sheet_name(state_->book, text.c_str()), "Nome de aba \"" + text + "\"");
    lxw_worksheet* sheet = workbook_add_worksheet(state_->book, text.empty() ? nullptr : text.c_str());
    if (!sheet) throw XlsxError("Não foi possível acrescentar a aba \"" + text + "\" à planilha.");
    // The name is read back from the library, which picks one when none was given.
    state_->sheets.push_back(Worksheet(*this, sheet, sheet->name ? std::string(sheet->name) : text));
    return state_->sheets.back();
}

int Workbook::worksheetCount() const { return int(state_->sheets.size()); }

// at() throws std::out_of_range for a bad index; a negative one turns into a huge size_t and fails
// the same way.
Worksheet& Workbook::worksheet(int index) { return state_->sheets.at(std::size_t(index)); }

// Creates the format once and shares it among all date cells. It uses the book unchecked, so
// callers run requireOpen() first.
void* Workbook::dateFormat() {
    if (!state_->date) {
        state_->date = workbook_add_format(state_->book);
        format_set_num_format(state_->date, "dd/mm/yyyy");
    }
    return state_->date;
}

void* Workbook::dateTimeFormat() {
    if (!state_->dateTime) {
        state_->dateTime = workbook_add_format(state_->book);
        format_set_num_format(state_->dateTime, "dd/mm/yyyy hh:mm:ss");
    }
    return state_->dateTime;
}

void Workbook::save() {
    requireOpen();
    lxw_workbook* book = state_->book;
    state_->book = nullptr;  // workbook_close frees it whatever happens
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR)
        throw XlsxError("Não foi possível gravar a planilha \"" + state_->path.string() + "\": " + lxw_strerror(error));
    std::ifstream written(state_->writing.path(), std::ios::binary);
    try {
        platform::OutputFile file(QString::fromStdString(state_->path.string()));
        char chunk[1 << 16];
        // The last read usually comes up short and fails, yet gcount() still tells how much
        // arrived. 100000 bytes come as 65536, then 34464, then 0, which ends the loop.
        while (written.read(chunk, sizeof chunk) || written.gcount() > 0)
            file.write(std::string_view(chunk, std::size_t(written.gcount())));
        if (written.bad()) throw std::runtime_error("Não foi possível ler o arquivo temporário da planilha.");
        file.commit();
    } catch (const std::runtime_error& error) {
        throw XlsxError(error.what());
    }
}

Worksheet::Worksheet(Workbook& workbook, void* sheet, std::string name)
        : workbook_(&workbook), sheet_(sheet), name_(std::move(name)) {}

void Worksheet::writeNumber(std::uint32_t row, std::uint16_t column, double value) {
    // Must come first: after save() the library has freed the sheet that sheet_ points to.
    workbook_->requireOpen();
    checkCell(worksheet_write_number(sheetOf(sheet_), row, column, value, nullptr), row, column);
}

void Worksheet::writeText(std::uint32_t row, std::uint16_t column, std::string_view text) {
    workbook_->requireOpen();
    // The library wants a terminated string, which a string_view does not promise.
    const std::string value(text);
    checkCell(worksheet_write_string(sheetOf(sheet_), row, column, value.c_str(), nullptr), row, column);
}

void Worksheet::writeDateTime(std::uint32_t row, std::uint16_t column, double days) {
    workbook_->requireOpen();
    // The tolerance absorbs rounding in the fraction. 45323.0 gets the date format, 45323.5 the
    // one with the time; the cell stores the same number of days either way.
    const bool hasTime = std::abs(days - std::floor(days)) > 1e-9;
    auto* format = static_cast<lxw_format*>(hasTime ? workbook_->dateTimeFormat() : workbook_->dateFormat());
    checkCell(worksheet_write_number(sheetOf(sheet_), row, column, days, format), row, column);
}

void Worksheet::setColumnWidth(std::uint16_t column, double width) {
    workbook_->requireOpen();
    // The library takes a range of columns; first and last are the same here.
    check(worksheet_set_column(sheetOf(sheet_), column, column, width, nullptr), "Coluna " + columnLetters(column));
}

}  // namespace platform::xlsx
