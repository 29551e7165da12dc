# Sourced by the scripts that picture a real terminal: start_xvfb WORK
# starts a private X server, which tells its display number on a
# descriptor, with its log and that number in the folder WORK; it sets
# xvfb_pid (for the caller's clean-up) and exports DISPLAY. Returns 1, with
# the server's log on standard error, when it does not start within 20 s.
start_xvfb() {
  local work=$1
  exec 3> >(cat >"$work/display")
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.1; done
  if [ ! -s "$work/display" ]; then
    echo "Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$work/display")"
}
