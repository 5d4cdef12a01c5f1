#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::xlsx {

// A failure of the spreadsheet writer, with the writer's own reason.
class XlsxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Workbook;

// A worksheet of a workbook; valid while its workbook lives. Rows and
// columns count from 0. Texts are UTF-8.
class Worksheet {
public:
    void writeNumber(std::uint32_t row, std::uint16_t column, double value);
    void writeText(std::uint32_t row, std::uint16_t column, std::string_view text);
    // A date-time as the module counts it (days since 30/12/1899, which is
    // also the spreadsheet's serial date), shown with the workbook's date
    // format ("dd/mm/yyyy", or "dd/mm/yyyy hh:mm:ss" when it has a time).
    void writeDateTime(std::uint32_t row, std::uint16_t column, double days);
    // Width in characters of the default font, as spreadsheet programs count it.
    void setColumnWidth(std::uint16_t column, double width);

    const std::string& name() const { return name_; }

private:
    friend class Workbook;
    Worksheet(Workbook& workbook, void* sheet, std::string name);

    Workbook* workbook_;
    void* sheet_;  // lxw_worksheet
    std::string name_;
};

// A new workbook for one file. Nothing reaches the file until save(): it is
// written to a private temporary file, then put in place as platform::OutputFile
// puts a file (beside a plain target and moved over it, so a failure leaves any
// earlier file at that path as it was; into a pipe or a device in place). A workbook dropped without save()
// writes nothing.
class Workbook {
public:
    explicit Workbook(std::filesystem::path path);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // Adds a worksheet after the others; an empty name takes the writer's
    // default ("Sheet1", "Sheet2"...). Throws on an invalid or repeated name.
    Worksheet& addWorksheet(std::string_view name = {});
    int worksheetCount() const;
    Worksheet& worksheet(int index);

    // Writes the file (an existing one is replaced). Throws XlsxError when it
    // cannot; the workbook is spent either way.
    void save();

    static constexpr std::uint32_t kMaxRows = 1048576;
    static constexpr std::uint16_t kMaxColumns = 16384;

private:
    friend class Worksheet;
    void* dateFormat();
    void* dateTimeFormat();
    void requireOpen() const;

    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform::xlsx
