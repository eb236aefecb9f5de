#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The libraries quwei loads where a command first needs them. In their place, found first
# through LD_LIBRARY_PATH, empty files that no loader can open: the commands that need neither
# run as ever, and each that needs one fails saying which library and why. Usage:
# loading_test.sh QUWEI LIBARCHIVE_SONAME LIBOPENCC_SONAME
set -euo pipefail

quwei=$1
libarchive=$2
libopencc=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/lib" "$scratch/folder"
: >"$scratch/lib/$libarchive"
: >"$scratch/lib/$libopencc"
: >"$scratch/archive.zip"
: >"$scratch/folder/notes.txt"
stand_ins=$scratch/lib

# quwei with the words of `call`, FOLDER and ARCHIVE standing for those of the scratch folder,
# the stand-ins in the library path or not; its exit code, standard output and error in $scratch/$2.
run() {
    local call=${1//FOLDER/$scratch/folder}
    call=${call//ARCHIVE/$scratch/archive.zip}
    # shellcheck disable=SC2086 # the call is its words
    LD_LIBRARY_PATH=$3 "$quwei" $call <<<'漢字' >"$scratch/$2.out" 2>"$scratch/$2.err" && echo 0 >"$scratch/$2.code" ||
        echo $? >"$scratch/$2.code"
}

failed=0
for call in 'char 啊' 'table' 'encode --to big5' 'names FOLDER' 'repair'; do
    run "$call" linked ''
    run "$call" stood-in "$stand_ins"
    for part in code out err; do
        if ! cmp -s "$scratch/linked.$part" "$scratch/stood-in.$part"; then
            echo "quwei $call: its $part differs without the libraries it does not need:" >&2
            diff "$scratch/linked.$part" "$scratch/stood-in.$part" >&2 || true
            failed=1
        fi
    done
done

# The library a command needs, and the command.
while IFS='|' read -r soname call; do
    run "$call" needing "$stand_ins"
    expected="quwei: cannot load $soname: $stand_ins/$soname: file too short"
    if [ "$(cat "$scratch/needing.code")" != 4 ] || [ "$(cat "$scratch/needing.err")" != "$expected" ]; then
        echo "quwei $call exited $(cat "$scratch/needing.code") saying: $(cat "$scratch/needing.err")" >&2
        echo "  expected 4 and: $expected" >&2
        failed=1
    fi
done <<ROWS
$libarchive|names ARCHIVE
$libarchive|names --extract -C FOLDER ARCHIVE
$libopencc|encode --to big5 --opencc
$libopencc|encode --to gb2312 --opencc
ROWS

[ "$failed" -eq 0 ] && echo "1 passed, 0 failed" || { echo "0 passed, 1 failed"; exit 1; }
