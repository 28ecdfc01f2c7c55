#!/usr/bin/env bash
# Configures and builds (warnings are errors here).
#   scripts/build.sh          everything, optimised, into build/
#   scripts/build.sh program  only the program and pharmacy-db, optimised,
#                             into build/ (what running the demo needs)
#   scripts/build.sh tests    everything, quick to compile, into build-tests/
set -euo pipefail
cd "$(dirname "$0")/.."
targets=()
case "${1:-}" in
  tests)
    dir=build-tests
    flags=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0)
    ;;
  program)
    dir=build
    flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
    targets=(--target pharmacy pharmacy-db)
    ;;
  "")
    dir=build
    flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
    ;;
  *)
    echo "usage: scripts/build.sh [program|tests]" >&2
    exit 2
    ;;
esac
cmake -S . -B "$dir" "${flags[@]}" -DPHARMACY_WERROR=ON >/dev/null
cmake --build "$dir" -j"${PHARMACY_JOBS:-$(nproc)}" "${targets[@]}"
