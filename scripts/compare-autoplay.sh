#!/usr/bin/env bash
# Races a fixed sample of levels and seeds with two builds of the game, each twice in one
# user folder (the second race rides the first one's ghost), and compares, byte for byte,
# the autopilot's JSON reports and the save file, ghosts and preference store the races
# leave behind. A refactor that changes nothing a player sees passes.
#   scripts/compare-autoplay.sh BUILD_A BUILD_B   (build folders or flume executables)
set -euo pipefail

flume_of() {
  if [[ -x "$1" && ! -d "$1" ]]; then echo "$1"; else echo "$1/flume"; fi
}
a=$(flume_of "$1")
b=$(flume_of "$2")
# Command-line choices of the race; the stunt park rides the motorcycle's autopilot.
cases=("--mode career --level 3" "--mode career --level 17" "--mode career --level 30"
       "--mode challenge --level 7" "--mode third --level 12" "--mode bonus --level 2"
       "--scene 4")
seeds=(1 2)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

race() {  # flume "choice" seed out-folder
  mkdir -p "$4/data"
  # Twice in one user folder: the second race rides the first one's ghost.
  for run in 1 2; do
    # shellcheck disable=SC2086
    FLUME_DATA_DIR="$4/data" "$1" --headless --autoplay $2 --seed "$3" --json >"$4/out.txt" \
      2>"$4/err.txt" || echo "exit $?" >>"$4/out.txt"
    tail -n 1 "$4/out.txt" >>"$4/report.json"
  done
}

name_of() { echo "$1" | sed 's/--//g; s/ /-/g'; }

failed=0
for c in "${cases[@]}"; do
  for s in "${seeds[@]}"; do
    name="$(name_of "$c")-seed$s"
    race "$a" "$c" "$s" "$work/a/$name" &
    race "$b" "$c" "$s" "$work/b/$name" &
  done
  wait
done
for c in "${cases[@]}"; do
  for s in "${seeds[@]}"; do
    name="$(name_of "$c")-seed$s"
    same=yes
    cmp -s "$work/a/$name/report.json" "$work/b/$name/report.json" || same=no
    # Everything the race wrote to the user folder except the log and analytics timestamps.
    for f in $(cd "$work/a/$name/data" && find . -type f ! -name '*.log' ! -name 'analytics*' | sort); do
      cmp -s "$work/a/$name/data/$f" "$work/b/$name/data/$f" || { same=no; echo "  $name: $f differs"; }
    done
    if [[ $same == yes ]]; then
      echo "same     $name  $(tail -n 1 "$work/a/$name/report.json" | cut -c1-90)"
    else
      echo "DIFFERS  $name"
      diff "$work/a/$name/report.json" "$work/b/$name/report.json" || true
      failed=1
    fi
  done
done
exit $failed
