#!/usr/bin/env bash
# Runs run-clang-tidy (the command line given) and shows its findings only:
# clang-tidy's count of the warnings it left out, such as "7045 warnings
# generated." for those of the system headers, and run-clang-tidy's echo of
# each clang-tidy command are dropped. The status is run-clang-tidy's.
set -o pipefail
noise=$'^(\e\\[[0-9;]*m)*([0-9]+ warnings? (and [0-9]+ errors? )?generated\\.|clang-tidy(-[0-9]+)? .* -quiet .*)$'
"$@" 2>&1 | { grep -Ev "$noise" || true; }
