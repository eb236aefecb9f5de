#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Asks the bash completion of quwei what it offers after a few command lines.
set -euo pipefail

# shellcheck source=../data/quwei.bash-completion
source "$1"

offers() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _quwei
    echo "${COMPREPLY[*]}"
}

checked=0
failed=0
expect() {
    checked=$((checked + 1))
    local expected=$1
    shift
    local got
    got=$(offers "$@")
    if [ "$got" != "$expected" ]; then
        echo "after '$*': expected '$expected', got '$got'" >&2
        failed=$((failed + 1))
    fi
}

expect "rowcell euc char decimal letters digits table show check chart repair detect encode names --json --help --version" quwei ""
expect "decimal digits detect" quwei d
expect "euc encode" quwei e
expect "--json" quwei --j
expect "--all --quwei --guobiao --neima --gb18030 --big5 --codepoint --utf8 --pinyin --radical --strokes --telegraph --charset --json --help" quwei show -
expect "--pinyin" quwei show --p
expect "" quwei show --radical ""
expect "gb2312" quwei show --pinyin a --charset g
expect "--neima" quwei show --n
expect "--guobiao --gb18030" quwei show --g
expect "" quwei show --codepoint ""
expect "--output" quwei chart --o
expect "" quwei show --quwei ""
expect "" quwei rowcell ""
expect "--json --help" quwei --json char 啊 -
expect "--charset --json --help" quwei check -
expect "cp936" quwei check --charset c
expect "$(dirname "$0")/completion_test.sh" quwei check "$(dirname "$0")/completion_t"
expect "--explain --no-rebuild --json --help" quwei repair -
expect "$(dirname "$0")/completion_test.sh" quwei repair "$(dirname "$0")/completion_t"
expect "--decode" quwei detect --d
expect "--per-line" quwei detect --p
expect "$(dirname "$0")/completion_test.sh" quwei detect "$(dirname "$0")/completion_t"
expect "--to --output --bom --simplify --opencc --fold --missing --json --help" quwei encode -
expect "gb2312 gbk gb18030" quwei encode --to g
expect "question" quwei encode --to gbk --missing q
expect "$(dirname "$0")/completion_test.sh" quwei encode --to gbk "$(dirname "$0")/completion_t"
expect "--encoding --extract" quwei names --e
expect "GBK GB18030" quwei names --encoding G
expect "$(dirname "$0")/support" quwei names --extract -C "$(dirname "$0")/supp"
expect "$(dirname "$0")/completion_test.sh" quwei names "$(dirname "$0")/completion_t"

echo "$((checked - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
