# Shared by scripts/run and scripts/test: the Debian packages they need, installed without
# touching any package already there, and the builds.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# What builds and runs the program: a compiler and make, and debian/control's Build-Depends
# (less debhelper, which only the .deb needs), Depends and Recommends.
program_packages() {
  printf "%s\n" g++ make
  awk '
    /^[A-Za-z-]+:/ { field = $1; sub(/^[^:]*:/, "") }
    /^$/ { field = "" }
    field == "Build-Depends:" || field == "Depends:" || field == "Recommends:" { print }
  ' "$root/debian/control" | tr ',' '\n' |
    sed -e 's/|.*//' -e 's/[[(<].*//' -e 's/[[:space:]]//g' |
    grep -v -e '^$' -e '^\$' -e '^debhelper-compat$'
}

installed() { [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" = installed ]; }

# The newest of the package names on standard input that match the pattern $1.
newest_matching() { grep -E "$1" | sort -V | tail -n 1 || true; }

# The name this release gives a package whose name holds a version, N in $1 (libweston-N-dev:
# libweston-10-dev on Debian 12, libweston-14-dev on 13): the newest installed, else the newest
# that apt knows.
release_package() {
  local prefix=${1%%N*} pattern="^${1/N/[0-9]+}\$" name
  name=$(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "$prefix*" 2>/dev/null |
    sed -n 's/^installed //p' | newest_matching "$pattern" || true)
  [ -n "$name" ] || name=$(apt-cache pkgnames "$prefix" | newest_matching "$pattern")
  # A fresh system may have no package lists yet.
  if [ -z "$name" ]; then
    as_root apt-get update >&2
    name=$(apt-cache pkgnames "$prefix" | newest_matching "$pattern")
  fi
  [ -n "$name" ] || { echo "apt knows no package $1" >&2; return 1; }
  echo "$name"
}

# The first of the named packages that this release has, for a program that releases package
# under other names: installed, else known to apt.
release_choice() {
  local name
  for name in "$@"; do installed "$name" && { echo "$name"; return 0; }; done
  for name in "$@"; do apt-cache show "$name" >/dev/null 2>&1 && { echo "$name"; return 0; }; done
  # A fresh system may have no package lists yet.
  as_root apt-get update >&2
  for name in "$@"; do apt-cache show "$name" >/dev/null 2>&1 && { echo "$name"; return 0; }; done
  echo "apt knows none of the packages $*" >&2
  return 1
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    echo "Run as root, or install sudo: $*" >&2
    exit 1
  fi
}

# Installs those of the named packages that are missing. apt first only simulates: if it would
# remove (or replace) any installed package, nothing is installed and the script stops.
install_packages() {
  local missing=() package status
  # One dpkg-query for all: it names those it knows, with their state.
  status=$(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "$@" 2>/dev/null || true)
  for package in "$@"; do grep -Fqx "installed $package" <<<"$status" || missing+=("$package"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Missing Debian packages: ${missing[*]}"
  as_root apt-get update
  local plan removed
  plan=$(LC_ALL=C apt-get -s install --no-install-recommends "${missing[@]}" 2>&1) || {
    echo "$plan" >&2
    echo "apt cannot install: ${missing[*]}; nothing was changed." >&2
    exit 1
  }
  removed=$(sed -n 's/^Remv \([^ ]*\).*/\1/p' <<<"$plan" | tr '\n' ' ')
  if [ -n "$removed" ]; then
    echo "Installing ${missing[*]} would remove these installed packages: $removed" >&2
    echo "Nothing was changed. If you accept that, run it yourself:" >&2
    echo "  sudo apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  echo "apt will install $(grep -c '^Inst ' <<<"$plan") packages, remove none."
  # --no-remove: should apt's plan change, it stops rather than remove anything.
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-remove \
    --no-install-recommends "${missing[@]}"
}

# The program alone, optimised, into build-release/. A stamp marks the last good build: when no
# file of the tree is newer, cmake is not even called.
build_release() {
  local stamp=$root/build-release/.built
  if [ -f "$stamp" ] && [ -x "$root/build-release/ruravove" ] &&
    [ -z "$(find "$root" \( -path "$root/.git" -o -path "$root/build*" \) -prune -o \
      -newer "$stamp" -print -quit)" ]; then
    return 0
  fi
  [ -f "$root/build-release/CMakeCache.txt" ] || (cd "$root" && cmake --preset release)
  (cd "$root" && cmake --build --preset release --parallel "$(nproc)")
  touch "$stamp"
}

# Everything, tests included, into build/.
build_all() {
  local build=$root/build
  [ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$build" --parallel "$(nproc)"
}
