// The toolkit translation file "traducaodevexpress.ini": any file is read or
// refused with an error, never a crash.
#include "host/toolkit_localizer.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/fuzz_toolkit_translation." + std::to_string(::getpid()) + ".ini";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    ToolkitLocalizer localizer;
    try {
        localizer.loadFile(path);
        localizer.selectLanguage(1);
        localizer.translate("QDialogButtonBox", "Cancel");
        localizer.translate("QPlatformTheme", "&Yes");
    } catch (const std::runtime_error&) {}
    return 0;
}
