#!/usr/bin/env bash
# Fails when a folder includes a header from a folder above it. The folders, bottom first; each may
# include its own headers and those of any folder listed before it.
set -euo pipefail
cd "$(dirname "$0")/.."
layers=(engine core services ui features mine game modes view app cli)
status=0
for i in "${!layers[@]}"; do
  dir="${layers[$i]}"
  [ -d "$dir" ] || continue
  allowed=("${layers[@]:0:$((i + 1))}")
  pattern="$(IFS='|'; echo "${allowed[*]}")"
  while IFS= read -r hit; do
    echo "layering: $hit (a $dir file may include only: ${allowed[*]})"
    status=1
  done < <(grep -rnE '^\s*#\s*include\s+"[a-z]+/' "$dir" --include='*.h' --include='*.cpp' |
    grep -vE "#\s*include\s+\"($pattern)/" || true)
done
[ "$status" -eq 0 ] && echo "layering: every include points downward"
exit "$status"
