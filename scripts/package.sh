#!/usr/bin/env bash
# Builds the Debian package (build/release/orefall_<version>_<arch>.deb) and checks it the way a
# player's machine would meet it:
#   - lintian finds no error in it;
#   - the desktop entry and the AppStream metadata pass their validators;
#   - the package unpacked into a scratch root finds its data and fonts from another folder:
#     the installed `orefall validate` and `orefall screenshot` run there;
#   - with --install (needs root or sudo): `apt install ./orefall_*.deb` installs it on this
#     machine, the installed game runs, and `apt remove` takes every file of it away again.
set -euo pipefail
cd "$(dirname "$0")/.."
install_test=0
[ "${1:-}" = "--install" ] && install_test=1

scripts/build.sh release
(cd build/release && cpack -G DEB >/dev/null)
deb=$(ls -t build/release/orefall_*.deb | head -n 1)
echo "package: $deb"

# lintian: errors fail; the warnings that remain are explained in the README ("Installing").
lintian --fail-on error --suppress-tags-from-file packaging/lintian-accepted "$deb"

desktop-file-validate packaging/orefall.desktop
appstreamcli validate --no-net build/release/packaging/io.github.orefall.orefall.metainfo.xml

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch/root"
mkdir -p "$scratch/elsewhere"
(
  cd "$scratch/elsewhere"
  unset OREFALL_DATA_DIR
  "$scratch/root/usr/games/orefall" --version
  "$scratch/root/usr/games/orefall" validate
  SDL_AUDIODRIVER=dummy "$scratch/root/usr/games/orefall" screenshot --out shot.png
  test -s shot.png
)
for size in 16 32 48 256; do
  test -s "$scratch/root/usr/share/icons/hicolor/${size}x${size}/apps/orefall.png"
done
test -s "$scratch/root/usr/share/man/man6/orefall.6.gz"
test -s "$scratch/root/usr/share/orefall/data/fonts/DejaVuSans.ttf"
echo "package: the unpacked game finds its data and fonts from another folder"

if [ "$install_test" -eq 1 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "./$deb" >/dev/null
  (cd "$scratch" && /usr/games/orefall --version && /usr/games/orefall validate >/dev/null)
  DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -qq orefall >/dev/null
  if [ -e /usr/games/orefall ] || [ -e /usr/share/orefall ] || [ -e /usr/share/applications/orefall.desktop ]; then
    echo "package: files of orefall are left after its removal" >&2
    exit 1
  fi
  echo "package: installed with apt, ran, and removed cleanly"
fi
