#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a scratch prefix and checks what a desktop finds there.
set -euo pipefail

build=$1
version=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

for file in \
    bin/quwei bin/quwei-viewer \
    share/applications/example.quwei.Viewer.desktop \
    share/metainfo/example.quwei.Viewer.metainfo.xml \
    share/icons/hicolor/32x32/apps/example.quwei.Viewer.png \
    share/icons/hicolor/scalable/apps/example.quwei.Viewer.svg \
    share/man/man1/quwei.1 share/man/man1/quwei-viewer.1 \
    share/bash-completion/completions/quwei; do
    [ -f "$prefix/$file" ] || { echo "not installed: $file" >&2; exit 1; }
done

desktop-file-validate "$prefix/share/applications/example.quwei.Viewer.desktop"
grep -qx 'Exec=quwei-viewer' "$prefix/share/applications/example.quwei.Viewer.desktop"
grep -qx 'Categories=Utility;' "$prefix/share/applications/example.quwei.Viewer.desktop"

appstreamcli validate --no-net "$prefix/share/metainfo/example.quwei.Viewer.metainfo.xml"

# The manual pages render without a warning from groff.
for page in quwei quwei-viewer; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "$page.1: $warnings" >&2; exit 1; }
done

# One version everywhere: the project's.
[ "$("$prefix/bin/quwei" --version)" = "quwei $version" ] || { echo "quwei --version is not $version" >&2; exit 1; }
for file in share/man/man1/quwei.1 share/man/man1/quwei-viewer.1; do
    grep -q "\"quwei $version\"" "$prefix/$file" || { echo "$file does not say version $version" >&2; exit 1; }
done
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/example.quwei.Viewer.metainfo.xml" ||
    { echo "the metainfo's release is not $version" >&2; exit 1; }
echo "1 passed, 0 failed"
