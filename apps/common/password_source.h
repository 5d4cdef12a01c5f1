#pragma once
#include "platform/core/secret_file.h"

#include <sys/prctl.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

// Where a program takes a database password from, best first:
//   --password-file FILE   the first line of FILE ("-": of standard input)
//   RELATORIOS_PASSWORD    the environment
//   --password P           the command line, which every local user can read
//                          in /proc/PID/cmdline; kept for scripts
namespace password_source {

inline std::string firstLine(std::istream& in) {
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return line;
}

// The password named by a --password-file option.
inline std::string fromFile(const std::string& file) {
    if (file == "-") {
        if (!std::cin) throw std::invalid_argument("--password-file -: standard input cannot be read");
        return firstLine(std::cin);
    }
    // Held to the rights of the role password file: a password others may read is no longer one.
    try {
        platform::requireOwnerOnly(file, "password file");
    } catch (const std::runtime_error& e) {
        throw std::invalid_argument(std::string("--password-file: ") + e.what());
    }
    std::ifstream in(file);
    if (!in) throw std::invalid_argument("--password-file: cannot read '" + file + "'");
    return firstLine(in);
}

inline std::string fromEnvironment() {
    const char* value = std::getenv("RELATORIOS_PASSWORD");
    return value ? value : "";
}

// Blanks the value of each --password option in the program's own command
// line, which other users read in /proc/PID/cmdline; call it once the
// arguments have been copied. The option is read as the parsers read it:
// the argument after "--password" (or "-password"), or the text after
// "--password=".
inline void blankPasswordArguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-') continue;
        char* name = argv[i][1] == '-' ? argv[i] + 2 : argv[i] + 1;
        if (std::strncmp(name, "password", 8) != 0) continue;
        if (name[8] == '=') {
            std::memset(name + 9, 0, std::strlen(name + 9));
        } else if (name[8] == '\0' && i + 1 < argc) {
            std::memset(argv[i + 1], 0, std::strlen(argv[i + 1]));
            ++i;
        }
    }
}

// No core dump may carry a password out of the process.
inline void keepSecretsOutOfCoreDumps() {
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
#ifndef __SANITIZE_ADDRESS__             // the leak checker must be able to stop the process
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);  // also a core pattern that pipes the dump to a program
#endif
}

}  // namespace password_source
