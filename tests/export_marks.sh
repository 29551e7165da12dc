#!/usr/bin/env bash
# libvtseq.so exports only what the public headers mark VTSEQ_EXPORT, so a
# function declared there and defined out of line without the mark links in
# the static build and fails in the shared one. This lists, for every public
# header, the namespace-scope declarations of functions that are not inline,
# the extern variables and the classes with a member function defined out of
# line that lack the mark; it fails when there is one.
set -euo pipefail
dir=$1
status=0
while IFS= read -r header; do
  found=$(awk '
    function report(what) { printf "%s:%d: %s\n", FILENAME, FNR, what; }
    # A class or struct at namespace scope: remember it until its "};".
    /^(class|struct) [A-Za-z_]/ && !/;[[:space:]]*$/ {
      klass = $0; kline = FNR; marked = ($0 ~ /VTSEQ_EXPORT/); flagged = 0; next
    }
    klass != "" && /^};/ { klass = ""; next }
    klass != "" {
      # A member declared, not defined: "  Name(...) ...;" at member depth.
      # (Not a data member whose type has parentheses, std::function<void()>.)
      head = substr($0, 1, index($0, "(") - 1)
      if ($0 ~ /^  [~A-Za-z_][^;{}=]*\([^;{}]*\)[^;{}=]*;[[:space:]]*(\/\/.*)?$/ && $0 !~ /^  (return|static_assert|friend)\b/ &&
          gsub(/</, "<", head) == gsub(/>/, ">", head) && !marked && !flagged) {
        printf "%s:%d: %s\n", FILENAME, kline, "class with a member defined out of line, not marked VTSEQ_EXPORT: " klass
        flagged = 1
      }
      next
    }
    /^extern / && !/VTSEQ_EXPORT/ && !/^extern "C/ { report("extern variable not marked VTSEQ_EXPORT: " $0); next }
    /^(inline|template|constexpr|consteval|constinit|static|using|return|typedef|friend|namespace|enum|class|struct|VTSEQ_EXPORT|#|\/\/|[[:space:]]|}|$)/ { next }
    # A function declared at namespace scope: "Type Name(...) ...;" on one
    # line, or its first line ending in a comma.
    /^[A-Za-z_][^;{}=]*[ *&]~?[A-Za-z_][A-Za-z0-9_]*\((([^;{}]|\{\})*\)[^;{}=]*;|[^;{})]*,)[[:space:]]*(\/\/.*)?$/ {
      report("function not marked VTSEQ_EXPORT: " $0)
    }
  ' "$header")
  if [ -n "$found" ]; then
    echo "$found"
    status=1
  fi
done < <(find "$dir" -name '*.hpp' | sort)
[ "$status" -eq 0 ] && echo "every out-of-line declaration of the public headers is marked VTSEQ_EXPORT"
exit "$status"
