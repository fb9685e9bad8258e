#!/usr/bin/env bash
# Races every level of the career, challenge and third sets under the headless
# autopilot and prints which complete. Usage:
#   scripts/autoplay-all.sh [--build DIR] [--seed S] [--max-seconds T] [--jobs N]
# Uses the Release build in build/release (built if missing) unless --build names
# a build folder that holds a flume executable. Each race gets its own user folder,
# so one race's unlocks and coins never change another's.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/release
seed=1
max=300
jobs=$(nproc)
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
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

race() {  # mode level
  local dir="$work/$1-$2"
  mkdir -p "$dir"
  FLUME_DATA_DIR="$dir" SDL_AUDIODRIVER=dummy "$build/flume" --headless --autoplay \
    --mode "$1" --level "$2" --seed "$seed" --max-seconds "$max" --json 2>/dev/null |
    tail -n 1 >"$dir/result.json" || echo '{"outcome":"error"}' >"$dir/result.json"
}
export -f race
export work build seed max

for mode in career challenge third; do
  for level in $(seq 1 30); do echo "$mode $level"; done
done | xargs -P "$jobs" -n 2 bash -c 'race "$0" "$1"'

completed=0
for mode in career challenge third; do
  line="$mode:"
  done_in_set=0
  for level in $(seq 1 30); do
    outcome=$(sed -n 's/.*"outcome":"\([a-z_]*\)".*/\1/p' "$work/$mode-$level/result.json")
    if [ "$outcome" = completed ]; then
      done_in_set=$((done_in_set + 1))
    else
      line="$line $level=${outcome:-error}"
    fi
  done
  completed=$((completed + done_in_set))
  echo "$mode: $done_in_set of 30 completed"
  [ "$line" != "$mode:" ] && echo "  not completed: ${line#"$mode: "}"
done
echo "total: $completed of 90 completed"
