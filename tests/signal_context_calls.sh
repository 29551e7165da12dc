#!/usr/bin/env bash
# The object of the code that runs inside signal handlers refers to nothing
# outside the allowlist (tests/signal_safe.txt): every undefined symbol nm
# finds in it must be there, a function that is async-signal-safe or data the
# handlers read. A call to anything else (printf, malloc, a console function
# that takes no care of signals) fails, with the names found.
set -euo pipefail
nm=$1 object=$2 allowlist=$3
mapfile -t allowed < <(grep -v '^[[:space:]]*\(#\|$\)' "$allowlist")
status=0
found=0
while read -r _ name; do
  found=$((found + 1))
  ok=0
  for entry in "${allowed[@]}"; do
    if [[ $entry == *'*' ]]; then
      [[ $name == "${entry%\*}"* ]] && ok=1
    else
      [[ $name == "$entry" ]] && ok=1
    fi
    ((ok)) && break
  done
  if ((!ok)); then
    echo "$object: calls or reads $name, which is not on $allowlist" >&2
    status=1
  fi
done < <("$nm" -u -C "$object")
if ((found == 0)); then
  echo "$object: no undefined symbols found; is it the right object?" >&2
  exit 1
fi
exit $status
