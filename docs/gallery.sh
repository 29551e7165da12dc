#!/usr/bin/env bash
# Renders docs/gallery/*.png: what Debian's xterm shows, under Xvfb, for the
# demos whose effect is visual, what vtseq-regis draws for the three ReGIS
# demos, which xterm does not draw, and the house as xterm shows it in sixel
# through vtseq-regis --run. Each demo runs once with its output on a pipe
# (vtseq_record); its output is then replayed into a fresh 80x24 xterm one
# stretch at a time, and the window is pictured after each stretch, that is
# at each of the demo's pauses and at its end. The cursor report round trip
# runs the real program in the xterm, which answers it.
#
#   bash docs/gallery.sh            (installs what is missing, builds, renders)
#
# Needs: the build tools of .ci/run, xterm, xvfb, imagemagick, fonts-dejavu-core.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/docs/gallery
build=${BUILD_DIR:-$root/build/default}

packages=(xterm xvfb imagemagick fonts-dejavu-core xfonts-base)
missing=()
for pkg in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

replayed=(demo_vt100_rendition demo_vt100_linesize demo_vt100_charset demo_ansi_colour demo_ansi_rendition
          demo_vt52_cursor)
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake --preset default
fi
regis=(demo_regis_house demo_regis_colour demo_regis_macros)
cmake --build "$build" --target vtseq_record vtseq_styles demo_ansi_cursor_report demo_screen "${replayed[@]}" vtseq-regis "${regis[@]}"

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
source "$root/tests/support/xvfb.sh"
start_xvfb "$work" || exit 1

wait_for() {  # wait_for FILE: up to 20 s
  for _ in $(seq 400); do [ -e "$1" ] && return 0; sleep 0.05; done
  echo "timed out waiting for $1" >&2
  exit 1
}

# start_xterm TITLE COMMAND [XTERM OPTION...]: a fresh 80x24 xterm running
# COMMAND, which writes the window id to $dir/window. xterm draws the line
# graphics itself (forceBoxChars), since the font lacks some of them.
start_xterm() {
  local title=$1 command=$2
  shift 2
  LC_ALL=C.UTF-8 xterm -geometry 80x24+0+0 -fa 'DejaVu Sans Mono' -fs 11 +sb -xrm 'XTerm*forceBoxChars: true' \
    "$@" -title "$title" -e bash -c "$command" >"$work/xterm.log" 2>&1 &
  xterm_pid=$!
}

stop_xterm() {
  kill "$xterm_pid" 2>/dev/null || true
  wait "$xterm_pid" 2>/dev/null || true
  xterm_pid=""
}

shoot() {  # shoot DIR NAME: the xterm's window as docs/gallery/NAME.png
  sleep 0.5  # let xterm draw what it was sent
  import -window "$(cat "$1/window")" "png:$out/$2.png"
  echo "  $2.png"
}

# replay DEMO PREFIX [XTERM OPTION...]: the demo's stretches, pictured one by
# one; PREFIX is written to the terminal first (to put it into another mode).
replay() {
  local demo=$1 prefix=$2 dir=$work/$1
  shift 2
  mkdir -p "$dir"
  "$build/docs/gen/vtseq_record" "$build/demos/$demo" "$dir" >/dev/null
  printf '%b' "$prefix" > "$dir/prefix"
  local count
  count=$(find "$dir" -name '*.bin' | wc -l)
  start_xterm "$demo" "echo \$WINDOWID > '$dir/window'; stty -echo; cat '$dir/prefix';
    for k in \$(seq $count); do cat '$dir/'\$k.bin; touch '$dir/shown-'\$k;
      while [ ! -e '$dir/shot-'\$k ]; do sleep 0.05; done; done; sleep 600" "$@"
  echo "$demo: $count pictures"
  for k in $(seq "$count"); do
    wait_for "$dir/shown-$k"
    if [ "$count" -eq 1 ]; then shoot "$dir" "$demo"; else shoot "$dir" "$demo-$k"; fi
    touch "$dir/shot-$k"
  done
  stop_xterm
}

mkdir -p "$out"
rm -f "$out"/*.png

# The VT100 and VT52 demos are shown on xterm emulating a VT100 (-ti vt100).
# At its default VT420 level xterm takes ESC ( A, the VT100's United Kingdom
# set, for ISO Latin-1 and shows every letter of that label shifted into the
# upper half. The ANSI demos get xterm as it comes.
vt100=(-ti vt100)
replay demo_vt100_rendition '' "${vt100[@]}"
replay demo_vt100_linesize '' "${vt100[@]}"
replay demo_vt100_charset '' "${vt100[@]}"
replay demo_ansi_colour ''
replay demo_ansi_rendition ''
# The VT52 demos expect a terminal in VT52 mode: CSI ? 2 l puts xterm there.
replay demo_vt52_cursor '\033[?2l' "${vt100[@]}"

# The round trip: xterm answers the program's CSI 6 n itself.
dir=$work/report
mkdir -p "$dir"
start_xterm demo_ansi_cursor_report "echo \$WINDOWID > '$dir/window'; '$build/demos/demo_ansi_cursor_report';
  touch '$dir/done'; sleep 600"
echo "demo_ansi_cursor_report: 1 picture"
wait_for "$dir/done"
shoot "$dir" demo_ansi_cursor_report
stop_xterm

# demo_screen: all it wrote up to where it leaves the alternate screen (its
# pauses are too short for vtseq_record to cut at), replayed into the xterm
# and pictured once: its last frame.
dir=$work/screen
mkdir -p "$dir"
"$build/docs/gen/vtseq_record" "$build/demos/demo_screen" "$dir" >/dev/null
python3 - "$dir" <<'EOF_PY'
import glob, os, sys
d = sys.argv[1]
names = sorted(glob.glob(d + "/*.bin"), key=lambda p: int(os.path.basename(p)[:-4]))
data = b"".join(open(n, "rb").read() for n in names)
# (before the cursor is shown again and the alternate screen left)
end = min(i for i in (data.rfind(b"\x1b[?25h"), data.rfind(b"\x1b[?1049l")) if i >= 0)
open(d + "/last-frame", "wb").write(data[:end])
EOF_PY
start_xterm demo_screen "echo \$WINDOWID > '$dir/window'; stty -echo; cat '$dir/last-frame'; touch '$dir/done'; sleep 600"
echo "demo_screen: 1 picture"
wait_for "$dir/done"
shoot "$dir" demo_screen
stop_xterm

# The same styles written at each colour level (Style::Write): direct
# colour, the 256-colour palette, the 16 named colours and none.
for level in direct 256 16 none; do
  dir=$work/styles-$level
  mkdir -p "$dir"
  start_xterm "styles $level" "echo \$WINDOWID > '$dir/window'; stty -echo; '$build/docs/gen/vtseq_styles' $level;
    touch '$dir/done'; sleep 600"
  echo "styles at level $level: 1 picture"
  wait_for "$dir/done"
  shoot "$dir" "styles-$level"
  stop_xterm
done

# The ReGIS demos, drawn by the renderer as a VT340 would show them.
for demo in "${regis[@]}"; do
  "$build/demos/$demo" | "$build/tools/vtseq-regis" -o "$out/$demo.png"
  echo "$demo: $demo.png (vtseq-regis)"
done

# The house in Debian's xterm as a VT340, which draws sixel but not ReGIS:
# vtseq-regis --run shows each ReGIS picture of the demo as sixel. The test
# regis_xterm_check takes the window and compares it with the PNG above.
bash "$root/tests/regis_xterm_check.sh" "$build/tools/vtseq-regis" "$build/demos/demo_regis_house" \
  "$out/demo_regis_house-xterm-sixel.png"
echo "demo_regis_house: demo_regis_house-xterm-sixel.png (xterm -ti vt340, vtseq-regis --run)"
