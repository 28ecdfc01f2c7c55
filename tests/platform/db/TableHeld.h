#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "platform/db/Connection.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

// Another workstation of `database` holds `table` for itself (PostgreSQL's
// ACCESS EXCLUSIVE lock, in a transaction) for `ms` milliseconds from when
// it has it, on a thread of its own: the constructor returns once it is
// held, the destructor once it was let go.
class TableHeld {
public:
    TableHeld(const TestDatabase& database, const QString& table, int ms) {
        std::atomic<bool> held = false;
        thread_ = std::thread([&database, table, ms, &held] {
            auto other = anotherWorkstation(database);
            db::Transaction tx(*other);
            other->execute(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(table));
            held = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            tx.commit();
        });
        while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~TableHeld() { thread_.join(); }
    TableHeld(const TableHeld&) = delete;
    TableHeld& operator=(const TableHeld&) = delete;

private:
    std::thread thread_;
};

}  // namespace testsupport
