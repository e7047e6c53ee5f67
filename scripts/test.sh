#!/usr/bin/env bash
# Sets everything up, builds and runs the tests. With no arguments: the release build's tests.
# Arguments name presets to run in turn: release, asan (sanitizers) and fuzz (a short fuzz run).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs="$(nproc)"
[ $# -gt 0 ] || set -- release
for preset in "$@"; do
  echo "== $preset"
  case "$preset" in
    fuzz)
      scripts/build.sh fuzz --target orefall_fuzz_save orefall_fuzz_setting orefall_fuzz_script orefall_fuzz_archive
      scripts/fuzz.sh "${FUZZ_SECONDS:-30}"
      ;;
    *)
      scripts/build.sh "$preset"
      ctest --preset "$preset" -j "$jobs"
      ;;
  esac
done
