# Shared by the benchmarks: a private X session with openbox, the program's build and its layout.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD:-$root/build}
source "$root/scripts/lib/xsession.sh"
source "$root/scripts/lib/own-network.sh"
source "$build/layout.sh"
runtime=$(mktemp -d)
chmod 700 "$runtime"
own_network_start
trap 'kill "$own_network_pid"; xsession_stop; rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime TMPDIR=$runtime QT_QPA_PLATFORM=xcb
# The program in a network namespace of the bench's own, for the tools given a program to run.
program_in_own_network=$(own_network_program "$runtime" "$build/ruravove")
# Nor the user's session bus.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$runtime/no-bus
xsession_start
