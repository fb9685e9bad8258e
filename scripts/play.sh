#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and runs it with the
# given arguments. With no display and no arguments it runs the headless default.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFLUME_TESTS=OFF >/dev/null
cmake --build "$build" --parallel --target flume

if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play.sh: no display found; running the headless default"
  exec "$build/flume" --headless --autoplay --level 1
fi
exec "$build/flume" "$@"
