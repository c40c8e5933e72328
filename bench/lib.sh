# Shared by the benchmarks: a private X session with openbox, the program's build and its layout.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD:-$root/build}
source "$root/scripts/lib/xsession.sh"
source "$build/layout.sh"
runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'xsession_stop; rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime TMPDIR=$runtime QT_QPA_PLATFORM=xcb
xsession_start
