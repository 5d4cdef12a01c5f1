// Each report is described once, in its own folder: the module's list of
// reports (its windows and exports) and the relatorios program's commands
// are both built from that description, so R203 shows in both as it
// describes itself.
#include "host/module_reports.h"
#include "host/relatorios_exports.h"
#include "run_program.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

QString said(const testsupport::ProgramResult& result) { return result.out + result.err; }

// Qt stores option names without dashes: "p" becomes "-p" and "pdf" becomes "--pdf". Only the
// first name counts, so aliases are not looked for.
QString optionName(const QCommandLineOption& option) {
    return (option.names().first().size() == 1 ? "-" : "--") + option.names().first();
}

}  // namespace

TEST(ReportRegistry, TheModuleOffersR203FromItsDescription) {
    const module_reports::ModuleReport& r203 = module_reports::named("r203");
    EXPECT_EQ(r203.description.name, "r203");
    EXPECT_EQ(r203.description.title, QStringLiteral("R203 - Relatório de Carregamento"));
    // Compares the characters, since equal symbol names may sit at different addresses.
    EXPECT_STREQ(r203.exportSymbol, kShowR203Symbol);
    EXPECT_NE(r203.createWindow, nullptr);
    EXPECT_TRUE(r203.description.headless.read);
    // An unknown name throws instead of yielding a placeholder, so the reference taken above
    // always belongs to a real entry.
    EXPECT_THROW(module_reports::named("no-such-report"), std::logic_error);
}

// A host finds a report's export only when the module's symbol table lists
// it: the names are the host's contract, each report's once.
TEST(ReportRegistry, EveryReportHasANameAndAnExportOfItsOwnThatTheModuleLeavesVisible) {
    QFile map(QStringLiteral(MODULE_EXPORTS_MAP));
    ASSERT_TRUE(map.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString exported = QString::fromUtf8(map.readAll());
    // With an empty list the loop below would check nothing and the test would pass.
    ASSERT_FALSE(module_reports::all().empty());
    // Kept apart because two reports with different names could still share one export symbol, and
    // the reverse.
    QSet<QString> names, exports;
    for (const auto& report : module_reports::all()) {
        const QString name = QString::fromStdString(report.description.name);
        const QString symbol = QString::fromLatin1(report.exportSymbol);
        // The name is also typed as a command: "r203" passes, while "R203", "203r" and "r-203"
        // fail.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-z][a-z0-9_]*$")).match(name).hasMatch())
            << name.toStdString();
        EXPECT_FALSE(report.description.title.isEmpty()) << name.toStdString();
        // Both lookups come before the inserts; afterwards every report would find itself and
        // count as a duplicate.
        EXPECT_FALSE(names.contains(name)) << "two reports named " << name.toStdString();
        EXPECT_FALSE(exports.contains(symbol)) << "two reports exported as " << symbol.toStdString();
        names.insert(name);
        exports.insert(symbol);
        // The word boundary and the semicolon demand the whole symbol: for "abc", the entry "abc;"
        // matches but "xabc;" and "abcd;" do not.
        EXPECT_TRUE(exported.contains(QRegularExpression("\\b" + QRegularExpression::escape(symbol) + ";")))
            << symbol.toStdString() << " is not among the module's exports (module_exports.map)";
    }
}

TEST(ReportRegistry, TheRelatoriosProgramListsEveryReportAsACommand) {
    const auto listed = testsupport::runProgram(RELATORIOS_PROGRAM, {"--help"}, 60000);
    ASSERT_EQ(listed.exitCode, 0) << said(listed).toStdString();
    // Checked by itself because demo-db is a command of the program, not looked up through the
    // module's reports.
    EXPECT_TRUE(listed.out.contains("demo-db")) << listed.out.toStdString();
    for (const auto& report : module_reports::all()) {
        const QString name = QString::fromStdString(report.description.name);
        // Two spaces, the name, padding of any width, then the title. MultilineOption lets ^ match
        // at each line start, not just at the start of the output, and escaping keeps punctuation
        // in a title literal.
        const QRegularExpression line(
            "^  " + QRegularExpression::escape(name) + " +" + QRegularExpression::escape(report.description.title),
            QRegularExpression::MultilineOption);
        EXPECT_TRUE(line.match(listed.out).hasMatch()) << name.toStdString() << " is not listed:\n"
                                                       << listed.out.toStdString();

        // Its own --help names its title and every option the report adds.
        const auto help = testsupport::runProgram(RELATORIOS_PROGRAM, {name, "--help"}, 60000);
        // Fatal, so a report whose help fails ends the test here, before the checks below add a
        // failure for every missing text.
        ASSERT_EQ(help.exitCode, 0) << said(help).toStdString();
        EXPECT_TRUE(help.out.contains(report.description.title)) << help.out.toStdString();
        // These three are required of every report, whatever its own description adds.
        for (const QString& option : {QStringLiteral("--db"), QStringLiteral("--company"), QStringLiteral("--pdf")})
            EXPECT_TRUE(help.out.contains(option)) << option.toStdString() << " missing:\n" << help.out.toStdString();
        // Read from the same description the command is built from, so an option added there is
        // covered without touching this test.
        for (const QCommandLineOption& option : report.description.headless.options)
            EXPECT_TRUE(help.out.contains(optionName(option))) << optionName(option).toStdString() << " missing:\n"
                                                               << help.out.toStdString();
    }
}

// Uses the name that module_reports::named rejects with an exception; here the program must turn
// it into an exit code and a message.
TEST(ReportRegistry, ACommandNoReportHasIsRefusedWithTheList) {
    const auto refused = testsupport::runProgram(RELATORIOS_PROGRAM, {"no-such-report"}, 60000);
    // 2 sets a wrong command apart from a load that was refused, which ends with 1.
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains("unknown command 'no-such-report'")) << said(refused).toStdString();
    // The list must arrive on standard error with the refusal; one known title stands for it.
    EXPECT_TRUE(refused.err.contains("R203 - Relatório de Carregamento")) << said(refused).toStdString();
}
