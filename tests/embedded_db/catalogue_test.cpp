// The table catalogue both engines' DDL and the server loader's table order
// come from: references point backwards on each engine (the loader copies
// tables in catalogue order), indexes name tables of their engines, and an
// embedded database folder holds exactly the catalogue's tables.
#include "embdb_fixture.h"

#include "db/catalogue/catalogue.h"
#include "platform/db/sqlite/sqlite_statement.h"

#include <set>

using namespace dorvel::catalogue;
using dorvel::embedded::AttachedDatabase;
using platform::db::sqlite::Statement;

namespace {

// Walks the table and index descriptions once per engine and checks them against each other, then
// against a real embedded folder. An EngineCase lets the same loop serve both engines by carrying
// the membership test to apply to a table. Checks on order keep a list of the tables already
// passed, since a reference may only point into that list. The last test compares the descriptions
// with what SQLite itself reports, in both directions.
struct EngineCase {
    const char* name;
    // Pointer to a member function of Table, called as (table.*engine.holds)().
    bool (Table::*holds)() const;
    // The value marking an index that exists only on the other engine, so it is skipped for this
    // one.
    Engines excluded;
};
const EngineCase kEngines[] = {
    {"embedded", &Table::onEmbedded, Engines::ServerOnly},
    {"server", &Table::onServer, Engines::EmbeddedOnly},
};

// Returns nullptr when nothing matches, which callers use both to detect duplicates and to test
// whether a table has been passed yet.
const Table* find(const std::vector<const Table*>& tables, std::string_view schema, std::string_view name) {
    for (const Table* table : tables)
        if (table->schema == schema && table->name == name) return table;
    return nullptr;
}

bool hasColumn(const Table& table, std::string_view column) {
    for (const Column& c : table.columns)
        if (c.name == column) return true;
    return false;
}

}  // namespace

TEST(Catalogue, EveryReferencePointsToATableBeforeItOnEachEngine) {
    for (const EngineCase& engine : kEngines) {
        std::vector<const Table*> before;
        // Filled completely before the checks start, so a target that comes too late can be told
        // from one this engine does not have.
        std::vector<const Table*> all;
        for (const Table& table : tables())
            if ((table.*engine.holds)()) all.push_back(&table);
        for (const Table* table : all) {
            // Duplicates are judged per engine: the same name may be described twice if one
            // description is for the embedded engine and the other for the server.
            EXPECT_EQ(find(before, table->schema, table->name), nullptr)
                << engine.name << ": " << table->qualifiedName() << " is described twice";
            for (const Column& column : table->columns) {
                const Reference& reference = column.references;
                // Skips columns without a reference and those whose target is absent on this
                // engine. Targets are looked up in the table's own schema.
                if (reference.table.empty() || !find(all, table->schema, reference.table)) continue;
                // If the table at position 3 refers to the one at position 5, the search in all
                // succeeds but this one gives nullptr, and the test stops before target is
                // dereferenced.
                const Table* target = find(before, table->schema, reference.table);
                ASSERT_NE(target, nullptr) << engine.name << ": " << table->qualifiedName() << "." << column.name
                                           << " refers to " << reference.table << ", which comes after it";
                EXPECT_TRUE(hasColumn(*target, reference.column))
                    << table->qualifiedName() << "." << column.name << " refers to a missing column";
            }
            // Added only after its columns are checked, so a table that refers to itself fails as
            // well.
            before.push_back(table);
        }
    }
}

TEST(Catalogue, IndexesNameStoredTablesOfTheirEngines) {
    for (const Index& index : indexes()) {
        for (const EngineCase& engine : kEngines) {
            // An index meant for both engines is checked twice, one for a single engine once.
            if (index.engines == engine.excluded) continue;
            bool found = false;
            // The whole && chain is evaluated before |=, so one table must meet all conditions at
            // once; an index on a table that is not stored does not count.
            for (const Table& table : tables())
                found |= table.schema == index.schema && table.name == index.table && table.kind == Kind::Stored &&
                         (table.*engine.holds)();
            EXPECT_TRUE(found) << engine.name << ": index " << index.name << " on " << index.table;
        }
    }
}

TEST(Catalogue, TheLoaderCopiesTheStoredTablesBothEnginesHold) {
    const auto shared = sharedTableNames();
    const std::set<std::string> copied(shared.begin(), shared.end());
    // The set drops repeats, so equal sizes mean that no table would be copied twice.
    EXPECT_EQ(copied.size(), shared.size());
    for (const char* table :
         {"dorvel_fis.empresa", "dorvel_pcp.lote_entrada", "dorvel.mensagem_erro", "dorvel.permissao_empresa"})
        EXPECT_TRUE(copied.count(table)) << table;
    // Users are login roles on the server; the role's password is stored
    // differently there; session rows are no one else's.
    for (const char* table : {"dorvel.usuario_banco", "dorvel.funcao_banco", "dorvel.dorvel_session",
                              "dorvel_fis.inconsistencia_contabilizacao"})
        EXPECT_FALSE(copied.count(table)) << table;
    EXPECT_EQ(sessionTableNames(),
              (std::vector<std::string>{"dorvel.dorvel_session", "dorvel_fis.inconsistencia_contabilizacao"}));
}

TEST(Catalogue, AnEmbeddedFolderHoldsExactlyTheCatalogueTablesWithTheirColumnsInOrder) {
    embdb_test::SchemaFolder folder;
    AttachedDatabase db(folder.path());
    std::set<std::string> described, present;
    for (const Table& table : tables()) {
        if (!table.onEmbedded() || table.kind != Kind::Stored) continue;
        described.insert(table.qualifiedName());
        // Ordering by cid gives the columns in the order they were declared. A table missing from
        // the folder yields no rows, so the comparison below fails for it.
        Statement info(db.handle(), "SELECT name FROM pragma_table_info(?1, ?2) ORDER BY cid");
        info.bind(1, std::string(table.name)).bind(2, std::string(table.schema));
        std::vector<std::string> columns;
        while (info.step()) columns.push_back(info.text(0));
        std::vector<std::string> expected;
        for (const Column& column : table.columns) expected.emplace_back(column.name);
        EXPECT_EQ(columns, expected) << table.qualifiedName();
    }
    for (const std::string& schema : schemas()) {
        // A schema name cannot be bound as a parameter, so it is joined into the text. SQLite's
        // internal tables, such as sqlite_sequence, are listed here too and would show up as
        // extra.
        Statement names(db.handle(), "SELECT name FROM " + schema + ".sqlite_schema WHERE type = 'table'");
        while (names.step()) present.insert(schema + "." + names.text(0));
    }
    // Equality works both ways: a table never created is only in described, and one the catalogue
    // does not know is only in present.
    EXPECT_EQ(present, described);
}
