// Builds the demo database and prints how long it took and how big it is.
// Never fails a run on its figures. The report's query on it is timed by
// bench_r203.
//
//   bench_embdb_demo [--lots N] [--seed S] [--dir DIR] [--keep]
#include "db/demo/demo_data.h"
#include "db/schema.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

using namespace dorvel::embedded;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

int main(int argc, char** argv) {
    DemoOptions options;
    // Set before the arguments are read, so that --lots can override it.
    options.lots = 1000000;
    options.rolePassword.clear();
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "bench_embdb_demo";
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        // An option that takes a value matches only when another argument follows. A trailing
        // "--lots" therefore falls through to the usage message and exit code 2.
        if (!std::strcmp(argv[i], "--lots") && i + 1 < argc) options.lots = std::stoll(argv[++i]);
        else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) options.seed = std::stoull(argv[++i]);
        else if (!std::strcmp(argv[i], "--dir") && i + 1 < argc) dir = argv[++i];
        else if (!std::strcmp(argv[i], "--keep")) keep = true;
        else {
            std::fprintf(stderr, "usage: %s [--lots N] [--seed S] [--dir DIR] [--keep]\n", argv[0]);
            return 2;
        }
    }
    // Set after parsing, so no option can turn it off.
    options.replaceExisting = true;
    try {
        const auto start = Clock::now();
        buildDemoDatabase(dir, options);
        // Read before the files are measured, so the figure covers the build alone.
        const double buildSeconds = secondsSince(start);
        std::uintmax_t total = 0;
        std::printf("demo database: %lld lots, seed %llu, built in %.1f s\n", static_cast<long long>(options.lots),
                    static_cast<unsigned long long>(options.seed), buildSeconds);
        for (const auto& schema : schemaNames()) {
            // Each schema has a file of its own. A missing one makes file_size() throw, which ends
            // the listing in the handler below. Sizes are in decimal megabytes: 25,000,000 bytes
            // print as 25.0.
            const auto size = std::filesystem::file_size(schemaFile(dir, schema));
            total += size;
            std::printf("  %-12s %8.1f MB\n", (schema + ".db").c_str(), static_cast<double>(size) / 1e6);
        }
        std::printf("  folder total %8.1f MB\n", static_cast<double>(total) / 1e6);

    } catch (const std::exception& error) {
        // A failed build is only reported; control goes on to the clean-up and exit code 0.
        std::fprintf(stderr, "bench_embdb_demo: %s\n", error.what());
    }
    // Without --keep the whole folder is deleted, including one named with --dir, and also after a
    // failed build.
    if (!keep) std::filesystem::remove_all(dir);
    return 0;
}
