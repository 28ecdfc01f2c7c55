#!/usr/bin/env bash
# Configures and builds (warnings are errors here).
#   scripts/build.sh          the program, optimised, into build/
#   scripts/build.sh tests    everything, quick to compile, into build-tests/
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ "${1:-}" == "tests" ]]; then
  dir=build-tests
  flags=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0)
else
  dir=build
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
cmake -S . -B "$dir" "${flags[@]}" -DPHARMACY_WERROR=ON >/dev/null
cmake --build "$dir" -j"${PHARMACY_JOBS:-$(nproc)}"
