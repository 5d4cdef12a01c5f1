#pragma once
// What one database session remembers between statements, as the server's
// package variables would: the user, the current company, the enabled role,
// the national-language settings and the accounting inconsistencies found by
// the last accounting run that the session has not recorded yet.

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace dorvel::embedded {

// An error raised by a server routine; its text reaches the caller as the
// statement's error message.
class ServerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Inconsistency {
    std::int64_t codigoEmpresa = 0;
    std::string data;  // "YYYY-MM-DD"
    std::int64_t chave = 0;
    std::string especie;
    std::string documento;
    std::string descricaoErro;
};

struct SessionState {
    sqlite3* db = nullptr;
    std::string user;
    std::optional<std::int64_t> company;
    std::optional<std::string> role;
    std::map<std::string, std::string> nls;
    std::vector<Inconsistency> pending;
};

}  // namespace dorvel::embedded
