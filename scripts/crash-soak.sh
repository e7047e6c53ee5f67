#!/usr/bin/env bash
# Kills the real game over a real save N times at random moments of play (default 200) and checks
# every save it leaves: it loads, it is whole, and it holds what the last finished store wrote.
# `scripts/crash-soak.sh 10000` is the long soak; MAX_MS sets the longest play before a kill.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-200}"
case "$runs" in '' | *[!0-9]*) echo "crash-soak: the number of kills must be a whole number, got '$runs'" >&2; exit 2 ;; esac
[ -x build/release/tests/game_tests ] || scripts/build.sh release --target game_tests
start=$SECONDS
OREFALL_CRASH_RUNS="$runs" OREFALL_CRASH_MAX_MS="${MAX_MS:-200}" \
  build/release/tests/game_tests --gtest_filter='CrashSafetyTest.*' --gtest_brief=1
echo "crash-soak: $runs kills, every save whole and holding its last store, in $((SECONDS - start)) s"
