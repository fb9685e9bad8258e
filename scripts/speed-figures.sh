#!/usr/bin/env bash
# Side-by-side speed figures of two Release builds (say, before and after a change):
# the race-frame benchmark, a headless autoplay race of career level 30 with an
# existing save (game seconds per wall second) and a first start in a fresh folder.
#   scripts/speed-figures.sh BUILD_A BUILD_B [RUNS]
set -euo pipefail
a=$1 b=$2 runs=${3:-5}
export SDL_AUDIODRIVER=dummy
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

now() { date +%s.%N; }

for build in "$a" "$b"; do
  echo "== $build"
  "$build/bench/bench_race_frame" --frames 3000 | sed -n 2p
  save="$scratch/save-$(basename "$build")"
  FLUME_DATA_DIR="$save" "$build/flume" --headless --autoplay --level 30 >/dev/null 2>&1
  best=""
  for _ in $(seq "$runs"); do
    t0=$(now)
    frames=$(FLUME_DATA_DIR="$save" "$build/flume" --headless --autoplay --level 30 --json \
      2>/dev/null | tail -1 | sed 's/.*"frames":\([0-9]*\).*/\1/')
    t1=$(now)
    best=$(echo "$t0 $t1 $frames $best" | awk '{w=$2-$1; r=$3/120/w; if ($4=="" || r>$4) print r; else print $4}')
  done
  echo "  autoplay career 30: $frames frames = $(awk "BEGIN{print $frames/120}") s of game time, best $best x real time"
  best=""
  for i in $(seq "$runs"); do
    t0=$(now)
    FLUME_DATA_DIR="$scratch/fresh-$i-$(basename "$build")" "$build/flume" --headless --frames 1 \
      >/dev/null 2>&1
    t1=$(now)
    best=$(echo "$t0 $t1 $best" | awk '{w=($2-$1)*1000; if ($3=="" || w<$3) print w; else print $3}')
  done
  echo "  first start: best ${best} ms"
done
