#!/usr/bin/env bash
# Runs clang-tidy-14 with the checks of .clang-tidy over the game's own sources, one file per core, and
# fails on any finding. Without arguments it checks every folder the game is built from; folders given
# as arguments are checked instead (e.g. `scripts/tidy.sh tests bench`, which CI leaves out for time).
# The compile commands come from the release build, configured here once when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
tidy="${CLANG_TIDY:-clang-tidy-14}"
jobs="${TIDY_JOBS:-$(nproc)}"
game_folders=(engine core services ui features mine game modes view app cli)
folders=("${@%/}")
[ ${#folders[@]} -gt 0 ] || folders=("${game_folders[@]}")
# Findings in the game's headers count wherever they are included from; system and library headers
# (SDL, nlohmann, fmt, GoogleTest) never do.
header_folders=("${game_folders[@]}")
for folder in "${folders[@]}"; do
  [[ " ${game_folders[*]} " == *" $folder "* ]] || header_folders+=("$folder")
done

if ! command -v "$tidy" >/dev/null; then
  echo "tidy: $tidy is not installed; scripts/setup.sh installs it" >&2
  exit 1
fi
if [ ! -f build/release/build.ninja ]; then
  cmake --preset release >/dev/null
fi
database=build/release/compile_commands.json

# Folders are plain names; the root is escaped so that the regular expressions match it literally.
root_pattern="$(printf '%s' "$root" | sed 's/[][\.*^$+?(){}|]/\\&/g')"
source_pattern="^$root_pattern/($(IFS='|'; echo "${folders[*]}"))/"
header_pattern="^$root_pattern/($(IFS='|'; echo "${header_folders[*]}"))/"

# Every translation unit of the chosen folders, as CMake wrote them into the database.
mapfile -t files < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$database" | grep -E "$source_pattern" | sort -u)
if [ ${#files[@]} -eq 0 ]; then
  echo "tidy: no sources of ${folders[*]} in $database" >&2
  exit 1
fi

logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT

# One clang-tidy per file; its report is kept only when it found something. The release build compiles
# with g++, whose -Wno-restrict clang does not know.
check_one() {
  local file="$1" log
  log="$LOGS/$(printf '%s' "${file#"$ROOT"/}" | tr '/' '_').log"
  if ! "$TIDY" -p "$DATABASE" --quiet --warnings-as-errors='*' --header-filter="$HEADERS" \
    --extra-arg=-Wno-unknown-warning-option "$file" >"$log" 2>&1; then
    echo "tidy: findings in ${file#"$ROOT"/}" >&2
    return 1
  fi
  rm -f "$log"
}
export -f check_one
export TIDY="$tidy" DATABASE="$database" HEADERS="$header_pattern" LOGS="$logs" ROOT="$root"

status=0
# shellcheck disable=SC2016 # the child shell expands $1, the file xargs hands it
printf '%s\0' "${files[@]}" | xargs -0 -n 1 -P "$jobs" bash -c 'check_one "$1"' _ || status=1

if [ "$status" -ne 0 ]; then
  # A header's finding shows once, not once per file that includes it; clang's tallies are dropped.
  cat "$logs"/*.log 2>/dev/null | awk '
    /^[0-9]+ (warning|error)s? (and [0-9]+ (warning|error)s? )?generated\.$/ { next }
    /^[^ ].*:[0-9]+:[0-9]+: (warning|error): / { skip = seen[$0]++ > 0; if (!skip) count++ }
    !skip { print }
    END { printf "tidy: %d finding(s)\n", count > "/dev/stderr" }'
  exit 1
fi
echo "tidy: ok, ${#files[@]} files in ${SECONDS}s"
