// The optional-clause switch over any SQL text: switching clauses off and on
// again never fails.
#include "dbhelpers/clausulas.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t nameLength = data[0] % 8;
    if (size < 1 + nameLength) return 0;
    const std::string name(reinterpret_cast<const char*>(data) + 1, nameLength);
    const std::string text(reinterpret_cast<const char*>(data) + 1 + nameLength, size - 1 - nameLength);
    const std::vector<std::string> names{name, "ROMANEIO", "PERIODO"};
    const std::string off = AtivaClausulasTexto(text, names, false);
    AtivaClausulasTexto(off, names, true);
    AtivaClausulasTexto(text, names, true);
    return 0;
}
