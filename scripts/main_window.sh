# Sourced by the scripts that start the real program under Xvfb.
# Prints the id of the visible window named Pinloom once it is there (up to 10 s); prints
# nothing and fails when none appears.
pinloom_main_window() {
  local window=""
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^Pinloom$' 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] && echo "$window"
}
