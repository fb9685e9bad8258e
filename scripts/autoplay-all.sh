#!/usr/bin/env bash
# Races every level of the career, challenge and third sets under the headless
# autopilot and prints which complete. Usage:
#   scripts/autoplay-all.sh [--build DIR] [--seed S | --seeds N] [--max-seconds T] [--jobs N]
# --seed S races every level once on seed S (default 1); --seeds N races every
# level on each of the seeds 1 to N. Uses the Release build in build/release
# (built if missing) unless --build names a build folder that holds a flume
# executable. Each race gets its own user folder, so one race's unlocks and coins
# never change another's. Exits 1 when any race did not complete.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/release
seeds="1"
max=300
jobs=$(nproc)
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --seed) seeds=$2; shift 2 ;;
    --seeds) seeds=$(seq 1 "$2" | tr '\n' ' '); shift 2 ;;
    --max-seconds) max=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    *) echo "autoplay-all.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

if [ ! -x "$build/flume" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFLUME_TESTS=OFF >/dev/null
  cmake --build "$build" --parallel --target flume
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

race() {  # seed mode level
  local dir="$work/$1-$2-$3"
  mkdir -p "$dir"
  FLUME_DATA_DIR="$dir" SDL_AUDIODRIVER=dummy "$build/flume" --headless --autoplay \
    --mode "$2" --level "$3" --seed "$1" --max-seconds "$max" --json 2>/dev/null |
    tail -n 1 >"$dir/result.json" || echo '{"outcome":"error"}' >"$dir/result.json"
}
export -f race
export work build max

for seed in $seeds; do
  for mode in career challenge third; do
    for level in $(seq 1 30); do echo "$seed $mode $level"; done
  done
done | xargs -P "$jobs" -n 3 bash -c 'race "$0" "$1" "$2"'

value() {  # file key
  sed -n "s/.*\"$2\":\\(\"[a-z_]*\"\\|[0-9]*\\).*/\\1/p" "$1" | tr -d '"'
}

total=0
completed=0
for seed in $seeds; do
  echo "seed $seed:"
  for mode in career challenge third; do
    line=""
    done_in_set=0
    slides=0
    zones=0
    for level in $(seq 1 30); do
      file="$work/$seed-$mode-$level/result.json"
      outcome=$(value "$file" outcome)
      slides=$((slides + $(value "$file" slides || true) + 0))
      zones=$((zones + $(value "$file" zones || true) + 0))
      total=$((total + 1))
      if [ "$outcome" = completed ]; then
        done_in_set=$((done_in_set + 1))
      else
        line="$line $level=${outcome:-error}"
      fi
    done
    completed=$((completed + done_in_set))
    echo "  $mode: $done_in_set of 30 completed ($slides slides, $zones zones ridden)"
    [ -n "$line" ] && echo "    not completed:$line"
  done
done
echo "total: $completed of $total completed"
[ "$completed" -eq "$total" ]
