#pragma once

#include <QObject>
#include <memory>
#include <optional>

#include "tests/support/TestSupport.h"

namespace testsupport {

// A test class over one test database for the whole program, with every
// case starting from empty tables and a logged-on session.  Derive from it
// instead of QObject; override prepare() to load rows before each case.
// Procedures a case replaced are registered anew after it.
class DbTestCase : public QObject {
    Q_OBJECT
protected:
    std::unique_ptr<TestDatabase> tdb;
    std::optional<Session> session;
    db::Connection& c() { return tdb->connection(); }
    // Runs after the tables were emptied, before the session starts.
    virtual void prepare() {}
    // Runs once the session has started, before each case; and after each
    // case, before the session ends.
    virtual void started() {}
    virtual void finishing() {}

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
};

}  // namespace testsupport
