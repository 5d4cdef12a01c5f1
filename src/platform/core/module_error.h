#pragma once
#include <stdexcept>

namespace platform {

// The module was used out of order (for example called after LibExit).
class ModuleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    ~ModuleError() override;
};

}  // namespace platform
