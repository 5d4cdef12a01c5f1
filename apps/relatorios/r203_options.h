#pragma once
#include <optional>
#include <string>
#include <vector>

// Command line of "relatorios r203".
struct R203Options {
    std::string database, user, password;
    int company = 0;
    std::optional<std::string> from, to;  // dd/mm/yyyy
    std::optional<long long> manifest;
    std::string pdf, pngDir;
    int language = 1;

    // Throws std::invalid_argument with a message for the person at the terminal.
    static R203Options parse(const std::vector<std::string>& args);
    static const char* usage();
};
