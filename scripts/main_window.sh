# shellcheck shell=bash
# Sourced by the scripts that start the real program under Xvfb.
# shellcheck source-path=SCRIPTDIR source=../tests/ui/test_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tests/ui/test_lib.sh"
# Prints the id of the visible window named Pinloom once it is there (up to 10 s); prints
# nothing and fails when none appears.
pinloom_main_window() {
  pinloom_wait_for 10 "a visible window named Pinloom" pinloom_window_named '^Pinloom$'
}
