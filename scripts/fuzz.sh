#!/usr/bin/env bash
# fuzz.sh [SECONDS]: builds the libFuzzer harnesses with clang in build-fuzz/ (ASan, UBSan) and
# runs each for SECONDS (default 15) on a corpus seeded from the data files. Fails on any crash,
# leak, hang or sanitizer report; the input that did it is left in build-fuzz/fuzz-artifacts/.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-15}
build=$top/build-fuzz

CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DQUENLOFT_FUZZ=ON -DQUENLOFT_TESTS=OFF \
  -DQUENLOFT_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))" \
  --target data fuzz_image fuzz_wave fuzz_midi fuzz_ranking

# Seeds: the game's own data files by kind, and ranking texts odd and plain.
corpus=$build/fuzz-corpus
mkdir -p "$corpus"/{image,wave,midi,ranking} "$build/fuzz-artifacts"
for n in $(seq 1 26); do cp -f "$build/data/$n.dat" "$corpus/image/data-$n"; done
for n in 27 28 29 31 32; do cp -f "$build/data/$n.dat" "$corpus/wave/data-$n"; done
cp -f "$build/data/30.dat" "$corpus/midi/data-30"
i=0
for text in '0' '42' '-40' '  +0042abc' '2147483647' '-2147483648' '2147483648' \
  '99999999999999999999' $'\n55' $'\t-7\n8'; do
  printf '%s' "$text" >"$corpus/ranking/seed-$((i++))"
done

# Sanitizer reports end the run; the leak check stays on.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
for name in image wave midi ranking; do
  echo "fuzz_$name: ${seconds} s"
  "$build/tests/fuzz/fuzz_$name" "$corpus/$name" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$name-" \
    2>"$build/fuzz-artifacts/$name.log" || {
    echo "fuzz_$name failed; its log:" >&2
    tail -n 60 "$build/fuzz-artifacts/$name.log" >&2
    exit 1
  }
  grep -E 'stat::number_of_executed_units|stat::new_units_added' \
    "$build/fuzz-artifacts/$name.log" | sed "s/^/  /"
done
