#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds everything, tests included, in every build type with GCC and with clang, warnings as
# errors, each in a scratch tree of its own. Slow (eight whole builds): run it before a release
# or after touching the build.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for compiler in g++ clang++; do
    for type in Debug Release RelWithDebInfo MinSizeRel; do
        echo "== $compiler $type"
        tree=$scratch/$compiler-$type
        cmake -S "$root" -B "$tree" -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE="$type" \
            -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
        cmake --build "$tree" -j"$(nproc)" >"$tree.log" 2>&1 || { tail -n 40 "$tree.log"; exit 1; }
        rm -rf "$tree"
    done
done
echo "every build type built with both compilers"
