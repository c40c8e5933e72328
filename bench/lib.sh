# Shared by the benchmarks: a private X session with openbox, the program's build and its layout.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# In a network namespace of its own, where the program's copies meet no other copy's lock.
[ -n "${RURAVOVE_OWN_NETWORK:-}" ] || RURAVOVE_OWN_NETWORK=1 exec "$root/scripts/lib/own-network" bash "$0" "$@"
build=${BUILD:-$root/build}
source "$root/scripts/lib/xsession.sh"
source "$build/layout.sh"
runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'xsession_stop; rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime TMPDIR=$runtime QT_QPA_PLATFORM=xcb
# Nor the user's session bus.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$runtime/no-bus
xsession_start
