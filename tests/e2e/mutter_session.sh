# Sourced by the tests on headless mutter: the shared session (session.sh), mutter ended with
# it, the program's home and temporary files in the test's own folder, and the network
# namespace the program runs in.
# Usage: source mutter_session.sh <built program> <layout.sh of the build>
source "$(dirname "${BASH_SOURCE[0]}")/session.sh" "$@"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/mutter.sh"
eval "session_$(declare -f finish)"
finish() {
  mutter_stop
  session_finish
}
export TMPDIR=$work
mkdir -m 700 "$work/home"
own_network_start
pids+=("$own_network_pid")
