#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package with debhelper from a copy of the source tree, since
# dpkg-buildpackage writes its results beside the tree it builds. Usage: package.sh [OUTDIR]
# (default build-deb/); OUTDIR gets quwei_VERSION_ARCH.deb and its -dbgsym package.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$(mkdir -p "${1:-$root/build-deb}" && cd "${1:-$root/build-deb}" && pwd)

version=$(sed -n 's/^project(quwei VERSION \([^ ]*\) .*/\1/p' "$root/CMakeLists.txt")
packaged=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
if [ "$packaged" != "$version" ]; then
    echo "debian/changelog is at $packaged, the project at $version: add a changelog entry for $version" >&2
    exit 1
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tree=$scratch/quwei-$version
mkdir "$tree"
tar -C "$root" --exclude=./.git --exclude='./build' --exclude='./build-*' -cf - . | tar -C "$tree" -xf -

(cd "$tree" && dpkg-buildpackage -us -uc -b >"$scratch/build.log" 2>&1) ||
    { tail -n 60 "$scratch/build.log" >&2; exit 1; }
rm -f "$out"/quwei_*.deb "$out"/quwei-dbgsym_*.deb
mv "$scratch"/*.deb "$out"/
ls "$out"/*.deb
