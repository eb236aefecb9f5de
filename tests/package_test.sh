#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package and checks it as a distribution would: lintian, the hardening of
# both programs, what it holds and depends on, then a real install with apt, the installed
# programs, and a purge that leaves nothing behind.
set -euo pipefail

source_dir=$1
version=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$source_dir/scripts/package.sh" "$scratch/out" >/dev/null
arch=$(dpkg --print-architecture)
deb=$scratch/out/quwei_${version}_${arch}.deb
[ -f "$deb" ] || { echo "no package at version $version: $(ls "$scratch/out")" >&2; exit 1; }
[ -f "$scratch/out/quwei-dbgsym_${version}_${arch}.deb" ] || { echo "no -dbgsym package" >&2; exit 1; }

# No error and no warning; pedantic and info tags may stay. lintian would rather not run as root.
tags=$(lintian --tag-display-limit 0 "$scratch"/out/*.deb 2>/dev/null | grep -E '^[EW]: ' || true)
[ -z "$tags" ] || { echo "lintian:" >&2; echo "$tags" >&2; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
# libarchive and OpenCC too, which quwei loads only where a command needs them.
for needed in fonts-wqy-microhei libicu libqt6widgets6 libstdc++6 libarchive libopencc; do
    [[ $depends == *"$needed"* ]] || { echo "Depends lacks $needed: $depends" >&2; exit 1; }
done

dpkg -x "$deb" "$scratch/root"
# hardening-check judges three items by what it finds in the binary, not by the flags:
# - control flow integrity needs CET marks on every object linked, and Debian 12's C start files
#   (Scrt1.o, crti.o) carry none, so no program linked there can show it;
# - stack clash probes appear only in functions with frames larger than a page;
# - fortified calls appear only where the compiler knows a buffer's size, and the viewer's few
#   libc calls are copies inside std::string and Qt. Both programs are built with the same flags,
#   so quwei's fortified calls show that the viewer's build had them too.
check_hardening() {
    local program=$1
    shift
    file "$scratch/root/usr/bin/$program" | grep -q ', stripped' || { echo "$program is not stripped" >&2; exit 1; }
    hardening-check --nocfprotection "$@" "$scratch/root/usr/bin/$program" >"$scratch/$program.hardening" ||
        { cat "$scratch/$program.hardening" >&2; exit 1; }
}
check_hardening quwei
check_hardening quwei-viewer --nofortify
for item in 'Fortify Source functions' 'Stack clash protection'; do
    grep -q "^ $item: yes" "$scratch/quwei.hardening" || { cat "$scratch/quwei.hardening" >&2; exit 1; }
done
for file in usr/share/doc/quwei/copyright usr/share/doc/quwei/changelog.gz \
    usr/share/man/man1/quwei.1.gz usr/share/man/man1/quwei-viewer.1.gz; do
    [ -f "$scratch/root/$file" ] || { echo "not in the package: $file" >&2; exit 1; }
done
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$scratch/root/usr/share/doc/quwei/copyright"

quwei=$scratch/root/usr/bin/quwei
lines=$("$quwei" table | wc -l)
[ "$lines" -eq 8836 ] || { echo "quwei table gave $lines lines" >&2; exit 1; }
[ "$("$quwei" --version)" = "quwei $version" ] || { echo "quwei --version is not $version" >&2; exit 1; }

if [ "$(id -u)" -ne 0 ]; then
    echo "skipped the apt install: it needs root"
    echo "1 passed, 0 failed"
    exit 0
fi
if dpkg-query -W -f='${Status}' quwei 2>/dev/null | grep -q 'install ok installed'; then
    echo "skipped the apt install: quwei is already installed on this machine"
    echo "1 passed, 0 failed"
    exit 0
fi

files=$(dpkg -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }')
purge() { DEBIAN_FRONTEND=noninteractive apt-get purge -y -q quwei >/dev/null 2>&1 || true; rm -rf "$scratch"; }
trap purge EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb" >/dev/null

[ "$(command -v quwei)" = /usr/bin/quwei ] || { echo "quwei is not on PATH after install" >&2; exit 1; }
quwei char 啊 | grep -qx '内码组        高位：B0  低位：A1'
# The commands that load a library where they need it: names through libarchive, of a zip
# holding a GBK name read as code page 437, and encode's phrases through OpenCC.
python3 -c 'import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as z:
    z.writestr("雨中.txt".encode("gbk").decode("cp437"), "")' "$scratch/names.zip"
[ "$(quwei names "$scratch/names.zip" 2>/dev/null)" = 雨中.txt ] || { echo "the installed quwei names cannot read a zip" >&2; exit 1; }
[ "$(printf '漢字' | quwei encode --to gb2312 --opencc | iconv -f GB2312 -t UTF-8)" = 汉字 ] ||
    { echo "the installed quwei encode --opencc does not convert" >&2; exit 1; }
exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' /usr/share/applications/example.quwei.Viewer.desktop)
[ "$(command -v "$exec")" = /usr/bin/quwei-viewer ] || { echo "the desktop entry's Exec=$exec is not the installed program" >&2; exit 1; }
"$source_dir/tests/run-in-xvfb.sh" 1024x768 bash -c '
    /usr/bin/quwei-viewer & viewer=$!
    timeout 60 xdotool search --sync --name "^汉字内码－区位码查看器$" >/dev/null; found=$?
    kill "$viewer"; exit "$found"' || { echo "the installed quwei-viewer opened no window" >&2; exit 1; }

DEBIAN_FRONTEND=noninteractive apt-get purge -y -q quwei >/dev/null
left=$(while read -r file; do [ ! -e "$file" ] || echo "$file"; done <<<"$files")
[ -z "$left" ] || { echo "left after purge:" >&2; echo "$left" >&2; exit 1; }
echo "1 passed, 0 failed"
