#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what building, testing and benchmarking need on Debian 12, where it is missing:
# gettext reads the translation catalogues the repair corpus is made of; uchardet and
# charset-normalizer are the detectors quwei detect is measured beside; time's /usr/bin/time -v
# gives the benchmarks' peak memory; OpenCC converts phrases for encode --opencc, and jieba's words to
# traditional characters for the model of Chinese text; libarchive reads
# the archives quwei names lists; 7zip makes the tests' 7z archives and unar's lsar is what quwei
# names is measured beside; tests/corpus-packages.txt names the packages whose text the corpus is
# made of; python3-jieba's word counts are what the model of
# Chinese text is built from; nodejs, a Java runtime, icu-devtools' uconv (and glibc's iconv) are
# the decoders the corpus is garbled with, as real programs garble text.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    libicu-dev qt6-base-dev libgl-dev libcli11-dev nlohmann-json3-dev libgtest-dev
    xvfb xauth x11-utils xdotool fonts-wqy-microhei
    desktop-file-utils appstream dpkg-dev file man-db imagemagick librsvg2-bin
    build-essential debhelper lintian devscripts chromium poppler-utils
    openbox wmctrl weston qt6-wayland at-spi2-core dbus-x11 python3-pyatspi
    clang libclang-rt-14-dev libbenchmark-dev libx11-dev hyperfine python3 unicode-data
    gettext uchardet python3-charset-normalizer time
    libopencc-dev libarchive-dev 7zip unar
    python3-jieba nodejs openjdk-17-jre-headless icu-devtools
)
mapfile -t -O "${#packages[@]}" packages < <(grep -v '^#' "$(dirname "$0")/../tests/corpus-packages.txt")

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]})); then
    as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        as_root=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${as_root[@]}" apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
