#!/usr/bin/env bash
# Side-by-side speed figures of two Release builds (say, before and after a change).
# Every figure is the median of RUNS runs, the two builds taken in turn (A B A B ...),
# so a drift of the machine's speed touches both alike:
#   - the race's extra load cost: a headless first frame of career race 30 against one
#     of the menu (what pressing a level costs beyond the menu, in ms);
#   - a race frame (career 30) and a menu frame at 1280x720 on 2 cores with software GL
#     (taskset -c 0,1, LP_NUM_THREADS=2, offscreen), at quality 1 and at the quality
#     the game picks on its own at a first start (five seconds of the menu first); the
#     menu both at a first start (the consent question over it) and once it shows;
#   - a headless autoplay race of career level 30 with an existing save, as game seconds
#     per wall second of the whole process;
#   - a first start (--headless --frames 1) in a fresh folder and in an existing one;
#   - the race-frame benchmark's line (bench_race_frame).
#   scripts/speed-figures.sh BUILD_A BUILD_B [RUNS]
set -euo pipefail
a=$1 b=$2 runs=${3:-5}
export SDL_AUDIODRIVER=dummy
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

now() { date +%s.%N; }
median() { sort -g | awk '{v[NR]=$1} END {if (NR == 0) print "-"; else if (NR % 2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'; }
ms() { awk -v t0="$1" -v t1="$2" 'BEGIN {printf "%.1f\n", (t1-t0)*1000}'; }

# Wall ms of one run of a command.
timed() {
  local t0 t1
  t0=$(now)
  "$@" >/dev/null 2>&1 || true
  t1=$(now)
  ms "$t0" "$t1"
}

# The median frame time (ms) printed by --bench-frames on 2 cores, offscreen; with a
# save folder, the frames counted from 7 s in (builds before --exit-after counted for
# benchmarks count from the start).
frame_ms() {  # build folder scene level quality|auto [save folder]
  local build=$1 scene=$2 level=$3 quality=$4 dir="$scratch/frame-$RANDOM$RANDOM"
  local args=(--scene "$scene" --bench-frames 240)
  [ "$scene" != 0 ] && args+=(--level "$level")
  if [ -n "${5:-}" ]; then
    cp -r "$5" "$dir"
    args+=(--exit-after 7)
  fi
  local run=(env FLUME_DATA_DIR="$dir" SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 taskset -c 0,1)
  if [ "$quality" = auto ]; then
    # A first start in the window picks the quality (a build that measures does so
    # behind the splash and stores it); the race then draws at what was stored.
    "${run[@]}" "$build/flume" --exit-after 5 >/dev/null 2>&1 || true
  else
    args+=(--quality "$quality")
  fi
  "${run[@]}" "$build/flume" "${args[@]}" 2>/dev/null | sed -n 's/.*median \([0-9.]*\) ms.*/\1/p' |
    tail -1
}

for build in "$a" "$b"; do
  key=$(echo "$build" | md5sum | cut -c1-8)
  mkdir -p "$scratch/$key"
  FLUME_DATA_DIR="$scratch/$key/save" "$build/flume" --headless --autoplay --level 30 \
    >/dev/null 2>&1 || true
  # The menu as a player sees it after the splash: consent and the first day's reward
  # already answered, so nothing stands in front of it.
  cp -r "$scratch/$key/save" "$scratch/$key/menu-save"
  sed -i '1a\  "FirstDailyReward": 1,\n  "setConsent": 1,\n  "showConsent": 1,' \
    "$scratch/$key/menu-save/prefs.json"
done

for i in $(seq "$runs"); do
  for build in "$a" "$b"; do
    key=$(echo "$build" | md5sum | cut -c1-8)
    out="$scratch/$key"
    save="$out/save"
    timed env FLUME_DATA_DIR="$save" "$build/flume" --headless --frames 1 >>"$out/menu"
    timed env FLUME_DATA_DIR="$save" "$build/flume" --headless --frames 1 --scene 1 --level 30 \
      >>"$out/race"
    timed env FLUME_DATA_DIR="$out/fresh-$i" "$build/flume" --headless --frames 1 >>"$out/fresh"
    timed env FLUME_DATA_DIR="$save" "$build/flume" --headless --frames 1 >>"$out/existing"
    t0=$(now)
    frames=$(FLUME_DATA_DIR="$save" "$build/flume" --headless --autoplay --level 30 --json \
      2>/dev/null | tail -1 | sed 's/.*"frames":\([0-9]*\).*/\1/')
    t1=$(now)
    awk -v f="$frames" -v t0="$t0" -v t1="$t1" 'BEGIN {printf "%.1f\n", f/120/(t1-t0)}' \
      >>"$out/autoplay"
    frame_ms "$build" 1 30 1 >>"$out/race-q1"
    frame_ms "$build" 0 0 1 >>"$out/menu-q1"
    frame_ms "$build" 0 0 1 "$out/menu-save" >>"$out/menu-shown-q1"
    frame_ms "$build" 1 30 auto >>"$out/race-auto"
  done
done

row() {  # label file unit
  local ka kb
  ka=$(echo "$a" | md5sum | cut -c1-8)
  kb=$(echo "$b" | md5sum | cut -c1-8)
  printf '%-58s %12s %12s %s\n' "$1" "$(median <"$scratch/$ka/$2")" "$(median <"$scratch/$kb/$2")" "$3"
}
extra() {  # the race's first frame minus the menu's, median of the pairs
  local k
  k=$(echo "$1" | md5sum | cut -c1-8)
  paste "$scratch/$k/race" "$scratch/$k/menu" | awk '{printf "%.1f\n", $1-$2}' >"$scratch/$k/extra"
}
extra "$a"
extra "$b"

printf '%-58s %12s %12s\n' "figure (median of $runs)" "$(basename "$a")" "$(basename "$b")"
row "race's extra load cost over the menu, headless" extra ms
row "race frame 1280x720 quality 1, 2 cores" race-q1 ms
row "menu frame 1280x720 quality 1, 2 cores (first start)" menu-q1 ms
row "menu frame after the splash, quality 1, 2 cores" menu-shown-q1 ms
row "race frame 1280x720 at the quality picked, 2 cores" race-auto ms
row "headless autoplay career 30, whole process" autoplay "x real time"
row "first start, fresh folder" fresh ms
row "first start, existing folder" existing ms
for build in "$a" "$b"; do
  echo "bench_race_frame $(basename "$build"): $("$build/bench/bench_race_frame" --frames 3000 | sed -n 2p)"
done
