#!/bin/sh
# The designer's binary must start like a small program: it may not need the window's libraries
# (SDL and its ttf, mixer, image), the HTTP client or TLS, and it must still answer its commands.
# Usage: scripts/check-design-binary.sh BINARY DATA_DIR
set -eu
binary=$1
data=$2
needed=$(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
for lib in $needed; do
    case $lib in
    *SDL* | *ssl* | *crypto* | *httplib* | *curl*)
        echo "$binary needs $lib" >&2
        exit 1
        ;;
    esac
done
"$binary" validate "$data" >/dev/null
"$binary" model --setting "$data/setting.json" GetFenceProperty 5 >/dev/null
