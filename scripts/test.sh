#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: on SQLite, and on a
# PostgreSQL server started here on 127.0.0.1 (or the one PHARMACY_TEST_PG
# names, as a libpq connection string of a role that may create databases).
# The tests work there as the program role "pharmacy_program" (or the role
# PHARMACY_TEST_PG_ROLE names), with an installation's rights.  The tests that
# need a superuser (the owner's guide's PostgreSQL commands, server restarts) start
# a server of their own through CTest (tests/support/pg-private.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --tests
scripts/build.sh tests

source scripts/test-server.sh

cd build-tests
ctest -j"${PHARMACY_JOBS:-$(nproc)}" --output-on-failure --no-tests=error
