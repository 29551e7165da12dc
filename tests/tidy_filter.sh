#!/usr/bin/env bash
# The tidy target's filter (cmake/tidy.sh) around a stand-in for
# run-clang-tidy: the findings and the status come through, the echo of each
# clang-tidy command and the counts of warnings left out do not.
set -uo pipefail
filter=$1

noise=$'clang-tidy-14 --use-color -p=/b -quiet /s/a.cpp\n7045 warnings generated.\n'
finding=$'/s/a.cpp:3:12: error: use nullptr [modernize-use-nullptr,-warnings-as-errors]\n  int* p = 0;\n           ^\n'
summary=$'\e[0m6555 warnings and 1 error generated.\n'

fail=0
check() {  # name, wanted output, wanted status, stand-in's output, its status
  local got status
  got=$(bash "$filter" bash -c 'printf "%s" "$1"; exit "$2"' stand-in "$4" "$5")
  status=$?
  if [ "$got" != "$2" ] || [ "$status" -ne "$3" ]; then
    printf '%s: status %d (wanted %d), printed:\n%s\n' "$1" "$status" "$3" "$got"
    fail=1
  fi
}
check "clean run" "" 0 "$noise$noise" 0
check "a finding" "${finding%$'\n'}" 1 "$noise$finding$summary$noise" 1
[ "$fail" -eq 0 ] && echo "the filter passes findings and status, and drops the noise"
exit "$fail"
