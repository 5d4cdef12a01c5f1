#pragma once
// A realistic, deterministic demo database: meat-packing companies with logos,
// beef and pork cuts, suppliers with inspection (SIF) numbers, receptions with
// sanitary certificates, traced reception items, lots (boxes) with weights and
// production dates, orders billed over the first half of 2026 and loading
// manifests with seals. The same seed gives the same business data.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace dorvel::embedded {

// The application role the module enables with SET ROLE.
inline constexpr const char* kDemoRole = "DORVEL_USER";
// The demo database's users: DEMO may see companies 1 to 3, GERENTE all five.
inline constexpr const char* kDemoUser = "DEMO";
inline constexpr const char* kManagerUser = "GERENTE";

struct DemoOptions {
    std::int64_t lots = 20000;  // boxes produced; about 96 % of them shipped
    std::uint64_t seed = 1;
    std::string password = "demo";  // password of both demo users
    std::string rolePassword;       // empty: generate one and write it to role.secret
    bool replaceExisting = false;   // an existing database in the folder is an error unless set
};

using DemoProgress = std::function<void(const std::string& status, double fraction)>;

// A role password as the server's roles have them: 29 upper-case letters and digits.
std::string generatedRolePassword();
// Writes secret to path, readable and writable by its owner only (also when
// the file was there before).
void writeSecretFile(const std::filesystem::path& path, const std::string& secret);

void buildDemoDatabase(const std::filesystem::path& dir, const DemoOptions& options, DemoProgress progress = {});

}  // namespace dorvel::embedded
