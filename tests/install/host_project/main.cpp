// A host outside the module's tree:   outside_host DATABASE USER COMPANY
// (the password in RELATORIOS_PASSWORD). It opens its own connection, named
// "Data_Base" as the module's is, writes the handoff rows, loads the module
// and follows the documented call order; afterwards its own connection must
// still answer. Exits 0 when all of that worked, 1 with the reason.
#include <db/erp_database.h>
#include <host/relatorios_exports.h>
#include <platform/db/connection.h>
#include <platform/db/driver.h>
#include <platform/db/query.h>

#include <dlfcn.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// Owns the handle from dlopen. Function pointers obtained from entry() are usable only while this
// object lives, and copying is deleted because two owners would each call dlclose.
class LoadedModule {
public:
    // RTLD_NOW resolves the module's undefined functions at load time, so an unresolved one fails
    // here with dlerror's reason instead of at a later call. RTLD_LOCAL keeps its symbols from
    // being offered to libraries loaded afterwards.
    explicit LoadedModule(const char* path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
        if (!handle_) throw std::runtime_error(std::string("cannot load the module: ") + dlerror());
    }
    // A throwing constructor never reaches this destructor, so the handle is not null here.
    ~LoadedModule() { dlclose(handle_); }
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    // The caller supplies the function type and nothing checks it against the module, so it must
    // match the exported signature.
    template <typename Function>
    Function entry(const char* name) const {
        auto* function = reinterpret_cast<Function>(dlsym(handle_, name));
        if (!function) throw std::runtime_error(std::string("the module has no ") + name);
        return function;
    }

private:
    void* handle_;
};

// The statement has to name its result column `n`, as the callers do with `count(*) n`.
long long count(const char* sql) {
    platform::db::Query q("Data_Base");
    q.setText(sql);
    q.open();
    return q.field("n").toInt();
}

}  // namespace

int main(int argc, char** argv) {
    // Checking the variable here matters because its pointer later initialises a string, which
    // must not be null. Wrong usage exits with 2, apart from the 1 of a failed run.
    if (argc != 4 || !std::getenv("RELATORIOS_PASSWORD")) {
        std::cerr << "usage: RELATORIOS_PASSWORD=... outside_host DATABASE USER COMPANY" << std::endl;
        return 2;
    }
    try {
        dorvel::registerDatabaseEngines();
        platform::db::Connection own("Data_Base");
        platform::db::ParameterList params;
        params.set("SERVER NAME", platform::db::serverNameOf(argv[1]));
        params.set("USER NAME", argv[2]);
        params.set("PASSWORD", std::getenv("RELATORIOS_PASSWORD"));
        own.setParams(params);
        own.openOwn();

        // Repeats the server, user and password the host connected with and adds language and
        // company. The array order becomes the stored position, starting at 1.
        const std::pair<std::string, std::string> handoff[] = {
            {"SERVER NAME", params.value("SERVER NAME").value_or("")},
            {"USER NAME", argv[2]},
            {"PASSWORD", std::getenv("RELATORIOS_PASSWORD")},
            {"LANGUAGE", "1"},
            {"DEFAULT COMPANY", argv[3]},
        };
        platform::db::Query rows("Data_Base");
        rows.setText("insert into dorvel.dorvel_session (name, c_value, n_value) values (:name, :value, :position)");
        int position = 1;
        for (const auto& [name, value] : handoff) {
            rows.bind("name", "*BDE*" + name);
            rows.bind("value", value);
            rows.bind("position", position++);
            rows.execute();
        }

        {
            // The inner block unloads the module before the final count, so that count also covers
            // what unloading does to the host's connection.
            LoadedModule module(RELATORIOS_MODULE);
            // The module receives the handle of the connection the host already opened, so `own`
            // has to stay open until the block ends.
            module.entry<DBSyncFunction>(kDBSyncSymbol)(0, own.handle(), 0);
            if (count("select count(*) n from dorvel.dorvel_session where name like '*BDE*%'") != 0)
                throw std::runtime_error("DBSync did not take the handoff rows");
            module.entry<ShowReportFunction>(kShowR203Symbol)(0, 0);
            module.entry<LibExitFunction>(kLibExitSymbol)();
        }
        // The database used must hold at least one company, since a count of zero is treated as
        // failure.
        const long long companies = count("select count(*) n from dorvel_fis.empresa");
        if (companies == 0) throw std::runtime_error("the host's own Data_Base lost its rows");
        std::cout << "outside host: the module took the connection over, showed R203 and exited; "
                  << "the host's Data_Base still answers (" << companies << " companies)" << std::endl;
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "outside host: " << e.what() << std::endl;
        return 1;
    }
}
