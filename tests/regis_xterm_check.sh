#!/usr/bin/env bash
# ReGIS on a terminal that speaks only sixel: Debian's xterm as a VT340
# (-ti vt340, whose primary device attributes then list 4, sixel) under
# Xvfb, in a window of 140 x 40 cells of the 6x13 font (840 x 520 pixels,
# room for the 800 x 480 picture), runs `vtseq-regis --run DEMO`. The
# window's top left 800 x 480 pixels must then be the PNG that
# `vtseq-regis -o` draws of the demo's output, pixel for pixel.
#
#   regis_xterm_check.sh VTSEQ_REGIS DEMO [SCREENSHOT.png]
#
# With SCREENSHOT, the window is kept there too (the gallery's picture).
# Exits 77 (skipped) when xterm, Xvfb or ImageMagick is not installed.
set -euo pipefail
tool=$1 demo=$2 keep=${3:-}

for need in xterm:xterm Xvfb:xvfb import:imagemagick compare:imagemagick; do
  if ! command -v "${need%%:*}" >/dev/null; then
    echo "regis_xterm_check: skipped: ${need%%:*} is not installed (Debian package ${need#*:})"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=""
xterm_pid=""
cleanup() {
  [ -n "$xterm_pid" ] && kill "$xterm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A private X server.
source "$(dirname "$0")/support/xvfb.sh"
start_xvfb "$work" || exit 1

"$demo" </dev/null | "$tool" -o "$work/want.png"

# In the xterm: its window id and its primary device attributes are noted,
# the cursor hidden (it would cover the picture's corner), then the demo is
# run through the filter and its status noted.
cat >"$work/inside.sh" <<INSIDE
echo "\$WINDOWID" >'$work/window'
stty raw -echo min 0 time 20
printf '\033[c'
dd bs=64 count=1 2>/dev/null | od -An -c >'$work/attributes'
stty sane
printf '\033[?25l\033[2J\033[H'
'$tool' --run '$demo'
echo \$? >'$work/status'
sleep 600
INSIDE
xterm -ti vt340 -fn 6x13 -geometry 140x40+0+0 -b 0 -bw 0 +sb -e sh "$work/inside.sh" >"$work/xterm.log" 2>&1 &
xterm_pid=$!

for _ in $(seq 600); do [ -s "$work/status" ] && break; sleep 0.1; done
if [ ! -s "$work/status" ]; then
  echo "regis_xterm_check: the demo did not end within 60 s" >&2
  cat "$work/xterm.log" >&2
  exit 1
fi
attributes=$(tr -d ' \n' <"$work/attributes")
echo "xterm -ti vt340 answers the primary device attributes with: $attributes"
if [[ ! "$attributes" =~ \[\?63(\;[0-9]+)*\;4(\;|c) ]]; then
  echo "regis_xterm_check: xterm does not list sixel (4) among its attributes" >&2
  exit 1
fi
[ "$(cat "$work/status")" = 0 ] || { echo "regis_xterm_check: vtseq-regis --run ended with status $(cat "$work/status")" >&2; exit 1; }

# xterm draws what it was sent in its own time: the window is pictured until
# it matches, for up to 20 s.
differ=unknown
for _ in $(seq 40); do
  import -window "$(cat "$work/window")" "png:$work/shot.png"
  convert "$work/shot.png" -crop 800x480+0+0 +repage "png:$work/picture.png"
  differ=$(compare -metric AE "$work/picture.png" "$work/want.png" null: 2>&1 || true)
  [ "$differ" = 0 ] && break
  sleep 0.5
done
[ -n "$keep" ] && cp "$work/shot.png" "$keep"
if [ "$differ" != 0 ]; then
  echo "regis_xterm_check: xterm's picture differs from the PNG in $differ pixels" >&2
  exit 1
fi
echo "regis_xterm_check: xterm -ti vt340 shows vtseq-regis --run $(basename "$demo") as the PNG, all 384000 pixels"
