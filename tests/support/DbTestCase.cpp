/*
 * Keeps one test database per class and gives each case a fresh session, ended before the database
 * it was built on goes.
 */
#include "tests/support/DbTestCase.h"

#include "hospitaldb/procs/Procs.h"

namespace testsupport {

void DbTestCase::initTestCase() {
    tdb = std::make_unique<TestDatabase>();
}

void DbTestCase::cleanupTestCase() {
    session.reset();
    tdb.reset();
}

void DbTestCase::init() {
    tdb->reset();
    prepare();
    session.emplace(*tdb);
    started();
}

void DbTestCase::cleanup() {
    finishing();
    session.reset();
    hospitaldb::procs::registerAll();
}

}  // namespace testsupport
