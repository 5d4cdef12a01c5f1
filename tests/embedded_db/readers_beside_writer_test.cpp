// Reports read the embedded database while the ERP writes to it: every
// schema file uses the write-ahead log, so a reader never waits for a writer
// nor fails with "database is locked", and sees each transaction whole.
#include "embdb_fixture.h"

#include <atomic>
#include <iostream>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

using dorvel::embedded::AttachedDatabase;
using namespace embdb_test;

namespace {

// `count` orders numbered from `first` in one statement.
std::string ordersFrom(std::int64_t first, int count) {
    return "INSERT INTO dorvel_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, cliente, data_pedido, "
           "data_faturamento) WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::to_string(count - 1) + ") SELECT " + std::to_string(first) + " + i, 1, " + std::to_string(first) +
           " + i, 'Cliente', '2026-04-27', '2026-04-27T10:00' FROM n";
}

TEST(ReadersBesideAWriter, EverySchemaFileOfABuiltFolderUsesTheWriteAheadLog) {
    SchemaFolder folder;
    AttachedDatabase db(folder.path());
    for (const std::string& schema : dorvel::embedded::schemaNames())
        EXPECT_EQ(value(db.handle(), "PRAGMA " + schema + ".journal_mode"), "wal") << schema;
}

// A reader that may not wait at all reads what was committed while a writer
// holds its transaction open with rows written.
TEST(ReadersBesideAWriter, AReaderNeverWaitsForAWriteInProgress) {
    SchemaFolder folder;
    AttachedDatabase writer(folder.path()), reader(folder.path());
    sqlite3_busy_timeout(reader.handle(), 0);
    exec(writer.handle(), ordersFrom(1, 1));
    exec(writer.handle(), "BEGIN EXCLUSIVE");
    exec(writer.handle(), ordersFrom(2, 200));
    const Outcome during = run(reader.handle(), "SELECT count(*) FROM dorvel_ven.pedido");
    EXPECT_FALSE(during.failed()) << during.error;
    EXPECT_EQ(during.value.value_or(""), "1");
    exec(writer.handle(), "COMMIT");
    EXPECT_EQ(number(reader.handle(), "SELECT count(*) FROM dorvel_ven.pedido"), 201);
}

// Eight readers, each on its own connection with the module's wait (5 s),
// read the orders again and again while a writer adds them in transactions
// of 200. The run is a count of transactions and reads, not a time.
TEST(ReadersBesideAWriter, EightReadersNeverFailAndSeeEveryTransactionWhole) {
    constexpr int kReaders = 8, kTransactions = 20, kRowsPerTransaction = 200, kLeastReads = 40;
    SchemaFolder folder;
    std::latch ready(kReaders + 1);
    std::atomic<bool> writing{true};
    std::atomic<int> reads{0}, failures{0}, torn{0};
    std::mutex mutex;
    std::string firstFailure;

    std::vector<std::thread> readers;
    for (int r = 0; r < kReaders; ++r)
        readers.emplace_back([&] {
            AttachedDatabase db(folder.path());
            sqlite3_busy_timeout(db.handle(), 5000);
            ready.arrive_and_wait();
            for (int done = 0; done < kLeastReads || writing; ++done) {
                // Orders are numbered 1, 2, 3...: a whole set of transactions
                // has a count that is a multiple of 200 and the sum 1 + ... + n.
                const Outcome count = run(db.handle(),
                                          "SELECT count(*) || ' ' || coalesce(sum(numero_pedido), 0) "
                                          "FROM dorvel_ven.pedido");
                ++reads;
                if (count.failed()) {
                    ++failures;
                    const std::lock_guard lock(mutex);
                    if (firstFailure.empty()) firstFailure = count.error;
                    continue;
                }
                const std::string text = count.value.value_or("");
                const std::int64_t n = std::stoll(text.substr(0, text.find(' ')));
                const std::int64_t sum = std::stoll(text.substr(text.find(' ') + 1));
                if (n % kRowsPerTransaction != 0 || sum != n * (n + 1) / 2) ++torn;
            }
        });
    {
        AttachedDatabase db(folder.path());
        sqlite3_busy_timeout(db.handle(), 5000);
        // Durability is not what is tried here: the writer does not wait for the disk.
        exec(db.handle(), "PRAGMA dorvel_ven.synchronous = OFF");
        ready.arrive_and_wait();
        for (int t = 0; t < kTransactions; ++t) {
            exec(db.handle(), "BEGIN IMMEDIATE");
            exec(db.handle(), ordersFrom(std::int64_t(t) * kRowsPerTransaction + 1, kRowsPerTransaction));
            exec(db.handle(), "COMMIT");
        }
        writing = false;
    }
    for (std::thread& reader : readers) reader.join();

    std::cout << "[ figures  ] " << kReaders << " readers, " << reads << " reads beside " << kTransactions
              << " transactions of " << kRowsPerTransaction << " rows\n";
    EXPECT_EQ(failures, 0) << "first failure: " << firstFailure;
    EXPECT_EQ(torn, 0) << "a reader saw part of a transaction";
    EXPECT_GE(reads, kReaders * kLeastReads);
}

}  // namespace
