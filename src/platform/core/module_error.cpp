#include "platform/core/module_error.h"

namespace platform {
// Defined here so host and module share one type identity.
ModuleError::~ModuleError() = default;
}  // namespace platform
