/*
 * Takes the host from its raw arguments to an exit status. runErpHost copies and parses the
 * command line, fills in the module path, opens one ErpSession and passes it to runCheck or
 * runMainWindow. Both load the module after the session exists, so the module is unloaded while
 * the connection is still open. Refused arguments end in status 2, an exception from the session
 * or the module in 1.
 */
#include "erp_host_program.h"

#include "common/password_source.h"
#include "erp_session.h"
#include "host_main_window.h"
#include "host_options.h"
#include "module_library.h"

#include "db/erp_database.h"
#include "platform/db/errors.h"

#include <QApplication>
#include <filesystem>
#include <iostream>
#include <memory>

namespace {
// For a program at /opt/erp/bin/erp-host the fallback is /opt/erp/lib/librelatorios.so.1. That
// last path is returned without a check, so a library missing there shows up only when
// ModuleLibrary fails to load it.
std::string defaultModulePath() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    const auto folder = error ? std::filesystem::current_path() : exe.parent_path();
    // Installed, the libraries are where the install put them beside bin/;
    // in the build tree, in lib/ beside bin/.
    const auto installed = folder / RELATORIOS_LIBDIR_FROM_BINDIR / "librelatorios.so.1";
    if (std::filesystem::exists(installed, error)) return installed.lexically_normal().string();
    return (folder.parent_path() / "lib" / "librelatorios.so.1").string();
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Load, DBSync and LibExit without any window; says what the module took over.
int runCheck(const HostOptions& options, ErpSession& session) {
    ModuleLibrary module(options.module);
    std::cout << "module loaded: " << options.module << "\n";
    session.writeHandoff();
    std::cout << "handoff written: " << joined(session.handedOverNames()) << "\n";
    module.DBSync(0, session.handle(), 0);
    // The rows are counted by a query made after DBSync, so a number above 0 shows handoff rows
    // still in the table.
    std::cout << "DBSync done: the module took over " << session.handedOverNames().size() << " parameters ("
              << joined(session.handedOverNames()) << "); " << session.pendingHandoffRows()
              << " handoff rows left in the session table\n";
    std::cout << "language: " << options.language << "\n";
    std::cout << "current company: " << session.currentCompany() << "\n";
    module.LibExit();
    std::cout << "LibExit done\n";
    return 0;
}
}  // namespace

int runErpHost(int argc, char** argv) {
    password_source::keepSecretsOutOfCoreDumps();
    // The copy must come before the blanking, which overwrites argv in place; parsing then works
    // on args alone.
    const std::vector<std::string> args(argv + 1, argv + argc);
    password_source::blankPasswordArguments(argc, argv);
    HostOptions options;
    try {
        options = HostOptions::parse(args);
    } catch (const std::invalid_argument& e) {
        std::cerr << "erp-host: " << e.what() << "\n" << HostOptions::usage();
        return 2;
    }
    if (options.helpAsked) {
        std::cout << HostOptions::help();
        return 0;
    }
    if (options.module.empty()) options.module = defaultModulePath();

    std::unique_ptr<QApplication> app;
    // A check creates no QApplication and so needs no display. The pointer is declared outside the
    // try block so that the application outlives the session and the window.
    if (!options.check) app = std::make_unique<QApplication>(argc, argv);
    dorvel::registerDatabaseEngines();
    try {
        ErpSession session(options);
        if (options.check) return runCheck(options, session);
        return runMainWindow(options, session);
    } catch (const platform::db::DatabaseError& e) {
        std::cerr << "erp-host: database error: " << e.what() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "erp-host: " << e.what() << "\n";
    }
    return 1;
}
