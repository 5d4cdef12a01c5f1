#pragma once
// Database users, the password-protected application role and the companies
// each user may see. Names are stored in upper case, as the server stores
// unquoted names, so they match without regard to letter case. Passwords are
// kept only as salted hashes. Every function works on a connection that has
// the database's schemas attached.

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;

namespace dorvel::embedded {

// The stored form of a user or role name.
std::string databaseName(std::string_view name);

// Creates the user, or gives an existing user a new password.
void addUser(sqlite3* db, const std::string& user, const std::string& password);
// Creates the role, or gives it a new password.
void setRolePassword(sqlite3* db, const std::string& role, const std::string& password);
// Lets the user see the company (no effect when already granted).
void grantCompany(sqlite3* db, const std::string& user, std::int64_t company);

// True when the user exists and the password is its own.
bool verifyLogin(sqlite3* db, const std::string& user, const std::string& password);

enum class RoleCheck { Accepted, UnknownRole, WrongPassword };
RoleCheck checkRolePassword(sqlite3* db, const std::string& role, const std::string& password);

}  // namespace dorvel::embedded
