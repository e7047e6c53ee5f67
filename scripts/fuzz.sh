#!/usr/bin/env bash
# Runs every fuzz target for a while (seconds, default 30) on a copy of its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
status=0
for target in build/fuzz/fuzz/orefall_fuzz_*; do
  [ -x "$target" ] || continue
  name="${target##*/orefall_fuzz_}"
  work="$(mktemp -d)"
  cp -r "fuzz/corpus/$name/." "$work/" 2>/dev/null || true
  echo "fuzz: $name for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 "$work" >"$work.log" 2>&1; then
    tail -n 40 "$work.log"
    status=1
  else
    grep -E '^(Done|#[0-9]+ +DONE)' "$work.log" | tail -n 1 || true
  fi
  rm -rf "$work" "$work.log"
done
[ $status -eq 0 ] && echo "fuzz: no findings"
exit $status
