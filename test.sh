#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, builds the game and runs every test: once in a
# plain build, a short fuzzing run of every file reader, then once more under AddressSanitizer
# and UndefinedBehaviorSanitizer.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
jobs=$(nproc)

"$top/scripts/setup.sh" build
(cd "$top/build" && ctest --output-on-failure -j "$jobs")

"$top/scripts/fuzz.sh" 15

"$top/scripts/setup.sh" build-asan -DQUENLOFT_SANITIZE=ON
(cd "$top/build-asan" && ctest --output-on-failure -j "$jobs" -LE 'e2e|fuzz')
