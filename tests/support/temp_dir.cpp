/*
 * Creates a uniquely named folder on construction and deletes it on destruction.
 */
#include "temp_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace testsupport {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "relatorios-test-XXXXXX").string();
    // mkdtemp writes the final name over the X's in pattern.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    // Throwing from a destructor would terminate, so removal errors are dropped.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace testsupport
