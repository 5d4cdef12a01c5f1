#pragma once
#include <optional>
#include <string>
#include <vector>

// Command line of the ERP host.
struct HostOptions {
    std::string database;        // --db DIR
    std::string user;            // --user U
    std::string password;        // --password P (or RELATORIOS_PASSWORD)
    int language = 1;            // --language N
    std::optional<int> company;  // --company N
    bool check = false;          // --check: load, DBSync, LibExit, no window
    bool helpAsked = false;      // --help: the help, nothing else read
    std::string module;          // --module PATH (default: beside the program)
    // The application role the host enables on its session when a password
    // is configured (RELATORIOS_ROLE_NAME, RELATORIOS_ROLE_PASSWORD or the
    // first line of RELATORIOS_ROLE_PASSWORD_FILE): on a server, only the
    // role reads the ERP's tables.
    std::string roleName = "DORVEL_USER";
    std::optional<std::string> rolePassword;

    // Throws std::invalid_argument with a message for the person at the terminal.
    static HostOptions parse(const std::vector<std::string>& args);
    static std::string usage();  // the synopsis, under a refusal
    static std::string help();   // the synopsis and every option
};
