/*
 * Keeps the credentials of database users and roles, and the companies each user may work with.
 * Names pass through databaseName before they are stored or looked up, so letter case makes no
 * difference to callers. Passwords are kept as salt, hash and iteration count; storeHash writes
 * these three and storedHash reads them back for verifyPassword. Users and roles have separate
 * tables with the same layout, so both helpers take the table and column as arguments.
 */
#include "db/accounts.h"

#include "db/server/password_hash.h"
#include "platform/db/sqlite/sqlite_statement.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <stdexcept>

namespace dorvel::embedded {

using platform::db::sqlite::Statement;

namespace {

// Local time, not UTC, in the text form stored in alterado_em.
std::string now() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString(); }

void requireName(const std::string& name, const char* what) {
    if (name.empty()) throw std::invalid_argument(std::string("A database ") + what + " needs a name.");
}

void requirePassword(const std::string& password, const std::string& owner) {
    if (password.empty()) throw std::invalid_argument("The password of " + owner + " must not be empty.");
}

// table is one of our two credential tables, column its name column.
void storeHash(sqlite3* db, const char* table, const char* column, const std::string& name,
               const std::string& password) {
    // Table and column names cannot be bound in SQL, so they are joined into the text, while the
    // account name and hash data are bound. If the name exists, the row is updated in place:
    // adding a known user again replaces the password and keeps the company permissions.
    const PasswordHash hashed = hashPassword(password);
    Statement upsert(db, std::string("INSERT INTO dorvel.") + table + " (" + column +
                             ", senha_salt, senha_hash, iteracoes, alterado_em) VALUES (?1, ?2, ?3, ?4, ?5) "
                             "ON CONFLICT (" +
                             column +
                             ") DO UPDATE SET senha_salt = excluded.senha_salt, "
                             "senha_hash = excluded.senha_hash, iteracoes = excluded.iteracoes, "
                             "alterado_em = excluded.alterado_em");
    upsert.bind(1, name)
        .bindBlob(2, hashed.salt.constData(), static_cast<int>(hashed.salt.size()))
        .bindBlob(3, hashed.hash.constData(), static_cast<int>(hashed.hash.size()))
        .bind(4, hashed.iterations)
        .bind(5, now())
        .run();
}

std::optional<PasswordHash> storedHash(sqlite3* db, const char* table, const char* column, const std::string& name) {
    Statement query(db, std::string("SELECT senha_salt, senha_hash, iteracoes FROM dorvel.") + table + " WHERE " +
                            column + " = ?1");
    query.bind(1, name);
    if (!query.step()) return std::nullopt;
    PasswordHash stored;
    const std::string salt = query.blob(0), hash = query.blob(1);
    stored.salt = QByteArray(salt.data(), static_cast<qsizetype>(salt.size()));
    stored.hash = QByteArray(hash.data(), static_cast<qsizetype>(hash.size()));
    // Taken from the row, not from kPasswordIterations, so each hash travels with the count it was
    // stored with.
    stored.iterations = static_cast<int>(query.integer(2));
    return stored;
}

// Spends the time of a real check, so an unknown name takes as long as a
// known one with a wrong password.
void spendCheckTime(const std::string& password) {
    // The derived key is thrown away, so the salt's content does not matter; it only has to have
    // the usual length.
    static const QByteArray salt(kPasswordSaltBytes, '\x5a');
    pbkdf2Sha256(password, salt, kPasswordIterations, kPasswordHashBytes);
}

}  // namespace

// "ana" and "Ana" both become "ANA". The conversion covers accented letters too, whereas SQLite's
// built-in upper() changes only ASCII.
std::string databaseName(std::string_view name) {
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toUpper().toStdString();
}

void addUser(sqlite3* db, const std::string& user, const std::string& password) {
    // Converted first so that the error message shows the name as it would be stored.
    const std::string name = databaseName(user);
    requireName(name, "user");
    requirePassword(password, "user " + name);
    storeHash(db, "usuario_banco", "usuario", name, password);
}

void setRolePassword(sqlite3* db, const std::string& role, const std::string& password) {
    const std::string name = databaseName(role);
    requireName(name, "role");
    requirePassword(password, "role " + name);
    storeHash(db, "funcao_banco", "funcao", name, password);
}

void grantCompany(sqlite3* db, const std::string& user, std::int64_t company) {
    const std::string name = databaseName(user);
    // Looking the user up first gives an error that names the missing user, and does not depend on
    // foreign key enforcement.
    Statement known(db, "SELECT 1 FROM dorvel.usuario_banco WHERE usuario = ?1");
    if (!known.bind(1, name).step())
        throw std::invalid_argument("Cannot grant company " + std::to_string(company) + ": there is no database user " +
                                    name + ".");
    // OR IGNORE makes granting the same company twice harmless: the existing row stays.
    Statement grant(db, "INSERT OR IGNORE INTO dorvel.permissao_empresa (usuario, codigo_empresa) VALUES (?1, ?2)");
    grant.bind(1, name).bind(2, company).run();
}

// An unknown user and a wrong password both give false, so the caller cannot tell which it was.
bool verifyLogin(sqlite3* db, const std::string& user, const std::string& password) {
    const auto stored = storedHash(db, "usuario_banco", "usuario", databaseName(user));
    if (!stored) {
        spendCheckTime(password);
        return false;
    }
    return verifyPassword(password, *stored);
}

// Reports an unknown role separately from a wrong password, so the caller can answer each case
// differently.
RoleCheck checkRolePassword(sqlite3* db, const std::string& role, const std::string& password) {
    const auto stored = storedHash(db, "funcao_banco", "funcao", databaseName(role));
    if (!stored) return RoleCheck::UnknownRole;
    return verifyPassword(password, *stored) ? RoleCheck::Accepted : RoleCheck::WrongPassword;
}

}  // namespace dorvel::embedded
