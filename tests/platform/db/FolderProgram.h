#pragma once

// The program on a SQLite data folder of its own, as the tests of what other
// programs and processes do to the folder's files open it and save in it.

#include <QStringList>
#include <QTest>
#include <memory>

#include "platform/db/Connection.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

// The program opened on the data folder `data` (a copy of the test
// database's files) with its files checked; each damage notice it tells is
// added to `notices`.  Null when the check did not end.
inline std::unique_ptr<db::Connection> checkedProgram(const TestDatabase& tdb, const QString& data,
                                                      QStringList* notices = nullptr) {
    db::ConnectionSettings settings = tdb.settings();
    settings.dataFolder = data;
    auto program = db::Connection::open(settings);
    if (notices) program->setDamageNotice([notices](const QString& message) { *notices << message; });
    program->startIntegrityCheck();
    if (!QTest::qWaitFor([&] { return program->integrityChecked(); }, 30000)) return nullptr;
    return program;
}

// A save of the switch `key`, into Inventory.
inline void saveSwitch(db::Connection& program, const char* key) {
    db::Transaction tx(program);
    program.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES (?, 1)"),
                    {QString::fromLatin1(key)});
    tx.commit();
}

}  // namespace testsupport
