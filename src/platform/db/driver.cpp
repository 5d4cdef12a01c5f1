/*
 * Keeps the process-wide list of engines and picks one by asking each in order of registration;
 * the first that accepts the name wins. The list holds plain pointers, and each DriverRegistration
 * owns its driver.
 */
#include "platform/db/driver.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <vector>

namespace platform::db {
namespace {

struct Drivers {
    std::mutex mutex;
    std::vector<const Driver*> list;
};

Drivers& drivers() {
    // Created on first use, so a registration made during static initialisation finds the list
    // ready.
    static Drivers instance;
    return instance;
}

}  // namespace

DriverRegistration::DriverRegistration(std::unique_ptr<Driver> driver) : driver_(std::move(driver)) {
    Drivers& d = drivers();
    std::lock_guard lock(d.mutex);
    d.list.push_back(driver_.get());
}

DriverRegistration::~DriverRegistration() {
    Drivers& d = drivers();
    std::lock_guard lock(d.mutex);
    d.list.erase(std::remove(d.list.begin(), d.list.end(), driver_.get()), d.list.end());
}

const Driver* driverFor(std::string_view serverName) {
    Drivers& d = drivers();
    std::lock_guard lock(d.mutex);
    for (const Driver* driver : d.list)
        if (driver->accepts(serverName)) return driver;
    return nullptr;
}

std::string serverNameOf(const std::string& database) {
    std::error_code error;
    // The error_code form makes a server address or a missing path simply not a directory, instead
    // of throwing.
    if (!std::filesystem::is_directory(database, error)) return database;
    return std::filesystem::absolute(database).string();
}

}  // namespace platform::db
