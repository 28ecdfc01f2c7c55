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
    # No optimisation and no debug information (quick to compile and to
    # link), the libraries shared and compiled in batches (CMakeLists.txt).
    flags=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DBUILD_SHARED_LIBS=ON
           -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=10)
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
# Ninja where it is installed: it schedules the whole tree at once.  A build
# folder made by another generator is made anew.
generator="Unix Makefiles"
command -v ninja >/dev/null && generator=Ninja
if [[ -f "$dir/CMakeCache.txt" ]] && ! grep -qx "CMAKE_GENERATOR:INTERNAL=$generator" "$dir/CMakeCache.txt"; then
  rm -rf "$dir"
fi
# PHARMACY_CCACHE=1 compiles through ccache (see CMakeLists.txt).
[[ "${PHARMACY_CCACHE:-}" == 1 ]] && flags+=(-DPHARMACY_USE_CCACHE=ON) || flags+=(-DPHARMACY_USE_CCACHE=OFF)
# Without the precompiled header (CMakeLists.txt), also in a folder set up
# when it was the default.
cmake -S . -B "$dir" -G "$generator" "${flags[@]}" -DPHARMACY_PCH=OFF -DPHARMACY_WERROR=ON >/dev/null
cmake --build "$dir" -j"${PHARMACY_JOBS:-$(nproc)}" "${targets[@]}"
