#pragma once
#include "common/password_source.h"
#include "platform/core/whole_number.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

// What the programs' command lines have in common, over QCommandLineParser:
// options written --name VALUE or --name=VALUE, refusals that name the
// option (std::invalid_argument, for the person at the terminal), whole
// numbers that never wrap, the password options and their fallback, and a
// help text made from the options themselves.
namespace command_line {

inline QCommandLineOption valued(const QString& name, const QString& valueName, const QString& description) {
    return QCommandLineOption(name, description, valueName);
}

inline QCommandLineOption flag(const QString& name, const QString& description) {
    return QCommandLineOption(name, description);
}

inline QCommandLineOption helpOption() {
    return QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                              QStringLiteral("shows this help"));
}

// --password-file FILE|- and --password P.
inline QList<QCommandLineOption> passwordOptions() {
    return {valued(QStringLiteral("password-file"), QStringLiteral("FILE|-"),
                   QStringLiteral("reads the password from the first line of FILE (- : standard input)")),
            valued(QStringLiteral("password"), QStringLiteral("P"),
                   QStringLiteral("the password itself, readable by every local user; prefer --password-file or "
                                  "RELATORIOS_PASSWORD"))};
}

// --db DIR, --user USER and the password options: the login every program
// but demo-db starts from.
inline QList<QCommandLineOption> loginOptions() {
    return QList<QCommandLineOption>{
               valued(QStringLiteral("db"), QStringLiteral("DIR"),
                      QStringLiteral("the database: an embedded database folder or a PostgreSQL address")),
               valued(QStringLiteral("user"), QStringLiteral("USER"), QStringLiteral("the database user"))} +
           passwordOptions();
}

inline QString shown(const QString& name) { return (name.size() == 1 ? "-" : "--") + name; }

// Reads the arguments that follow the program's (or the command's) name.
// An unknown option, a missing value or, when `positionals` is exceeded, an
// extra argument throws std::invalid_argument naming it.
inline void parse(QCommandLineParser& parser, const QStringList& args, qsizetype positionals = 0) {
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    if (!parser.parse(QStringList{QString()} + args)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            throw std::invalid_argument("unknown option '" + shown(unknown.first()).toStdString() + "'");
        throw std::invalid_argument(parser.errorText().toStdString());
    }
    const QStringList rest = parser.positionalArguments();
    if (rest.size() > positionals)
        throw std::invalid_argument("unexpected argument '" + rest.at(positionals).toStdString() + "'");
}

inline std::string text(const QCommandLineParser& parser, const QString& name) {
    return parser.value(name).toStdString();
}

inline std::optional<std::string> optionalText(const QCommandLineParser& parser, const QString& name) {
    if (!parser.isSet(name)) return std::nullopt;
    return text(parser, name);
}

// The option's value as a whole number from lowest to highest; nothing when
// the option is not given.
template <class T>
std::optional<T> wholeNumber(const QCommandLineParser& parser, const QString& name,
                             T lowest = std::numeric_limits<T>::min(), T highest = std::numeric_limits<T>::max()) {
    if (!parser.isSet(name)) return std::nullopt;
    return platform::wholeNumber<T>(shown(name).toStdString(), text(parser, name), lowest, highest);
}

// The password given: --password-file's, else --password's, else
// RELATORIOS_PASSWORD's when `environment` says so.
inline std::string password(const QCommandLineParser& parser, bool environment = true) {
    if (parser.isSet(QStringLiteral("password-file")))
        return password_source::fromFile(text(parser, QStringLiteral("password-file")));
    if (parser.isSet(QStringLiteral("password"))) return text(parser, QStringLiteral("password"));
    return environment ? password_source::fromEnvironment() : std::string();
}

// What a program says under a refusal: the synopsis and where the options
// are explained.
inline std::string usage(const QString& synopsis, const QString& helpCommand) {
    return ("usage: " + synopsis + "\n       " + helpCommand + " lists the options\n").toStdString();
}

// Where a program's help says a password comes from.
inline constexpr const char* kPasswordNote =
    "The password is read from FILE, from standard input (-), from RELATORIOS_PASSWORD,\n"
    "or (readable by every local user) from --password.\n";

// "usage: SYNOPSIS" and one line per option with its description.
inline std::string help(const QString& synopsis, const QList<QCommandLineOption>& options) {
    QString out = QStringLiteral("usage: ") + synopsis + QLatin1Char('\n');
    for (const QCommandLineOption& option : options) {
        QStringList names;
        for (const QString& name : option.names()) names << shown(name);
        QString left = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty()) left += QLatin1Char(' ') + option.valueName();
        out += QStringLiteral("  %1  %2\n").arg(left, -24).arg(option.description());
    }
    return out.toStdString();
}

}  // namespace command_line
