#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package, unpacks it into a scratch root and runs the programs it installs.
set -euo pipefail

build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch/out" >/dev/null)
deb=$(ls "$scratch"/out/quwei_*.deb)

depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-wqy-microhei libicu libqt6widgets6 libstdc++6; do
    [[ $depends == *"$needed"* ]] || { echo "Depends lacks $needed: $depends" >&2; exit 1; }
done

dpkg -x "$deb" "$scratch/root"
for file in usr/bin/quwei usr/bin/quwei-viewer usr/share/applications/example.quwei.Viewer.desktop \
    usr/share/metainfo/example.quwei.Viewer.metainfo.xml usr/share/man/man1/quwei.1 \
    usr/share/icons/hicolor/32x32/apps/example.quwei.Viewer.png \
    usr/share/bash-completion/completions/quwei; do
    [ -f "$scratch/root/$file" ] || { echo "not in the package: $file" >&2; exit 1; }
done

quwei=$scratch/root/usr/bin/quwei
lines=$("$quwei" table | wc -l)
[ "$lines" -eq 8836 ] || { echo "quwei table gave $lines lines" >&2; exit 1; }
"$quwei" char 啊 | grep -qx '内码组        高位：B0  低位：A1'
echo "1 passed, 0 failed"
