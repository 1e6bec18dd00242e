#!/usr/bin/env bash
# bench.sh [quenloft_bench options]: builds the release benchmark in build-bench/ and runs it
# headless (SDL's dummy video and audio drivers unless SDL_VIDEODRIVER / SDL_AUDIODRIVER are
# set). The figures and their ratios to the references are printed at the end.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$top/scripts/setup.sh" build-bench -DCMAKE_BUILD_TYPE=Release -DQUENLOFT_BENCH=ON \
  -DQUENLOFT_TESTS=OFF
cd "$top/build-bench"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
exec ./bench/quenloft_bench --data "$top/build-bench" "$@"
