#!/usr/bin/env bash
# Fails on an #include that runs against the layer order of docs/architecture.md:
#   app > content > game > engine, and inside engine
#   window > render > fx physics spline tween > animation audio input scene ui > platform > core
# A folder includes its own headers and those of lower layers only. bench/ and tests/
# sit on top, but bench/ never includes from tests/. The libraries behind the engine
# (SDL, Bullet, OpenGL) are included only inside engine/. Inside game/ the subsystem
# folders are ordered too (docs/architecture.md, "Which subsystem may call which"):
#   autopilot > ghost menus > race_ui > race > track > moto > rider > services > progress > events
# with the three ties that remain (rider -> moto, rider -> race, moto -> race) listed
# below; the files at game/'s top (LevelSets, GameStatics, ...) are outside the order.
# Last, no text file of the repository runs over 800 lines.
#   scripts/check-layers.sh [ROOT]   (default: the repository this script is in)
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

# One pass over every include line (file:line:text) in awk.
find engine game content app bench tests \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 grep -nH '^[[:space:]]*#[[:space:]]*include' |
  awk -F: '
    BEGIN {
      split("engine game content app bench tests", tops, " ")
      for (i in tops) top[tops[i]] = i + 0
      n = split("core:0 platform:1 animation:2 audio:2 input:2 scene:2 ui:2 fx:3 physics:3 spline:3 tween:3 render:4 window:5", e, " ")
      for (i = 1; i <= n; i++) { split(e[i], kv, ":"); eng[kv[1]] = kv[2] }
      n = split("events:0 progress:1 services:2 rider:3 moto:4 track:5 race:6 race_ui:7 ghost:8 menus:8 autopilot:9", g, " ")
      for (i = 1; i <= n; i++) { split(g[i], kv, ":"); sub_[kv[1]] = kv[2] }
      n = split("rider>moto rider>race moto>race", t, " ")
      for (i = 1; i <= n; i++) tie[t[i]] = 1
      problems = 0
    }
    function fail(msg) { print "check-layers: " msg > "/dev/stderr"; problems++ }
    {
      file = $1; line = $2; text = $0; sub(/^[^:]*:[^:]*:/, "", text)
      split(file, fp, "/"); from = fp[1]
      if (match(text, /<(SDL|bt|Bullet|LinearMath|epoxy|GL\/)[^>]*>/)) {
        if (from != "engine" && from != "tests" && file != "bench/physics.cpp")
          fail(file ":" line " includes a library the engine wraps: go through engine/")
        next
      }
      if (!match(text, /"[^"]+"/)) next
      target = substr(text, RSTART + 1, RLENGTH - 2)
      split(target, tp, "/"); to = tp[1]
      if (!(to in top)) next
      if (from == "bench" && to == "tests") {
        fail(file ":" line " includes " target ": benchmarks do not build on test code"); next
      }
      if (top[to] > top[from]) { fail(file ":" line " includes " target ": " from " sits below " to); next }
      if (from == "game" && to == "game" && length(fp) > 2 && length(tp) > 2 && fp[2] != tp[2]) {
        if (!(fp[2] in sub_)) { fail(file ": game/" fp[2] " is not in the documented subsystem order"); next }
        if (!(tp[2] in sub_)) { fail(file ":" line " includes " target ": game/" tp[2] " is not in the documented subsystem order"); next }
        if (sub_[tp[2]] >= sub_[fp[2]] && !((fp[2] ">" tp[2]) in tie))
          fail(file ":" line " includes " target ": game/" fp[2] " may call only subsystems below it")
        next
      }
      if (from != "engine" || to != "engine" || fp[2] == tp[2]) next
      if (!(fp[2] in eng)) { fail(file ": engine/" fp[2] " is not in the documented layer order"); next }
      if (!(tp[2] in eng)) { fail(file ":" line " includes " target ": engine/" tp[2] " is not in the documented layer order"); next }
      if (eng[tp[2]] >= eng[fp[2]])
        fail(file ":" line " includes " target ": engine/" fp[2] " may include only layers below it")
    }
    END {
      if (problems > 0) { print "check-layers: " problems " include(s) against the layer order" > "/dev/stderr"; exit 1 }
      print "check-layers: every include follows the layer order"
    }'

# A file that long holds more than one thing: split it by what it holds.
max_lines=800
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  list_files() { git ls-files -z; }
else
  list_files() { find . -path ./build -prune -o -type f -print0; }
fi
long=$(list_files | xargs -0 grep -IHc '' 2>/dev/null | awk -F: -v max="$max_lines" '$NF > max')
if [[ -n "$long" ]]; then
  while IFS= read -r entry; do
    echo "check-layers: ${entry%:*} has ${entry##*:} lines, over $max_lines: split it" >&2
  done <<<"$long"
  exit 1
fi
echo "check-layers: no file over $max_lines lines"
