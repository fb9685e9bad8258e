#!/usr/bin/env bash
# Installs what is missing, builds the tests (Debug, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

# Includes follow the layer order and every source file is formatted as .clang-format says,
# before anything is built.
bash scripts/check-layers.sh
find engine game content app tests bench \( -name '*.h' -o -name '*.cpp' \) -print0 |
  xargs -0 clang-format --dry-run -Werror

build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFLUME_SANITIZE=ON >/dev/null
cmake --build "$build" --parallel

# Every test gets its own user folder; none touches the player's saves.
export FLUME_DATA_DIR="$(mktemp -d)"
trap 'rm -rf "$FLUME_DATA_DIR"' EXIT
# Leak detection is on; tests/lsan.supp names the leaks of libraries that are not ours.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

jobs=$(nproc 2>/dev/null || echo 2)
log="$build/ctest-output.log"
set +e
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 600 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
set -e
[[ $status -eq 0 ]] && exit 0

# LeakSanitizer's own thread, the one that stops the process to look for leaks after the
# last test passed, now and then dies of a segmentation fault ("Tracer caught signal 11"):
# it reads a thread-local block of a bogus address it noted for a library. When that is the
# reason of every failure, those tests run once more with the thread-local scan off
# (tests/lsan-no-tls.supp names what libraries then seem to leak); a test that fails for
# any other reason fails the run at once.
failed=$(grep -c . "$build/Testing/Temporary/LastTestsFailed.log" 2>/dev/null || echo 0)
tracer=$(grep -c "Tracer caught signal" "$log" || true)
if [[ $failed -gt 0 && $failed -eq $tracer ]]; then
  echo "test.sh: $failed failure(s) were LeakSanitizer's tracer crashing; running them again"
  LSAN_OPTIONS="use_tls=0:print_suppressions=0:suppressions=$PWD/tests/lsan-no-tls.supp" \
    ctest --test-dir "$build" --rerun-failed --output-on-failure --timeout 600
  exit $?
fi
exit "$status"
