#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, builds the game and starts it.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$top/scripts/setup.sh" build -DQUENLOFT_TESTS=OFF
cd "$top/build"
exec ./quenloft
