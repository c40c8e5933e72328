#!/usr/bin/env bash
# Checks scripts/lib/prepare.sh, the set-up of scripts/run and scripts/test, against stand-ins
# for dpkg-query, apt-get and cmake on the PATH: what it installs, that it removes nothing, and
# that a second start with nothing changed calls neither apt nor cmake.
# Usage: prepare_checks.sh <source dir>
set -euo pipefail

source_dir=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/ruravove-prepare.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# A tree of its own: prepare.sh finds debian/control and build-release/ beside it.
tree=$work/tree
mkdir -p "$tree/scripts/lib" "$tree/debian" "$work/bin"
cp "$source_dir/scripts/lib/prepare.sh" "$tree/scripts/lib/"
cp "$source_dir/debian/control" "$tree/debian/"
echo 'int main() {}' >"$tree/main.cpp"

# dpkg-query knows the packages listed in $work/installed; apt-get and cmake log their calls,
# and apt-get -s prints $work/plan.
# dpkg-query takes patterns as the real one does; apt-cache knows the names in $work/known, which
# apt-get update fills from $work/lists.
cat >"$work/bin/dpkg-query" <<'EOF'
#!/usr/bin/env bash
for pattern in "${@:3}"; do
  while read -r package; do
    # shellcheck disable=SC2053  # a pattern
    [[ $package == $pattern ]] && echo "installed $package"
  done <"$WORK/installed"
done
true
EOF
cat >"$work/bin/apt-get" <<'EOF'
#!/usr/bin/env bash
echo "apt-get $*" >>"$WORK/calls"
[ "$1" = -s ] && cat "$WORK/plan"
[ "$1" = update ] && cp "$WORK/lists" "$WORK/known"
true
EOF
cat >"$work/bin/apt-cache" <<'EOF'
#!/usr/bin/env bash
[ "$1" = pkgnames ] && grep "^$2" "$WORK/known"
true
EOF
cat >"$work/bin/cmake" <<'EOF'
#!/usr/bin/env bash
echo "cmake $*" >>"$WORK/calls"
mkdir -p build-release && touch build-release/ruravove && chmod +x build-release/ruravove
EOF
# Not root: the commands go through sudo, here one that runs them as they are.
printf '%s\n' '#!/usr/bin/env bash' 'exec "$@"' >"$work/bin/sudo"
chmod +x "$work/bin"/*
export WORK=$work PATH="$work/bin:$PATH"

# Runs one step of prepare.sh in a shell of its own; its output in $work/out, its status echoed.
step() {
  : >"$work/calls"
  (cd "$tree" && bash -c "source scripts/lib/prepare.sh; $1") >"$work/out" 2>&1 && echo 0 || echo $?
}
calls() { cat "$work/calls"; }

# The list: debian/control's build and run dependencies with a compiler and make; none of
# debhelper's or dpkg's own.
list=$(step 'program_packages' >/dev/null; cat "$work/out")
for package in g++ make cmake pkgconf qt6-base-dev libsdl2-dev libasound2-dev fonts-liberation \
  qt6-wayland; do
  grep -qx "$package" <<<"$list" || fail "the program's packages lack $package"
done
grep -qE 'debhelper|\$|\(|,' <<<"$list" && fail "the program's packages hold more than names: $list"

# Everything installed: only dpkg-query is asked.
printf '%s\n' "$list" >"$work/installed"
[ "$(step 'install_packages $(program_packages)')" = 0 ] || fail "all installed: status not 0"
[ -z "$(calls)" ] || fail "all installed, yet apt was called: $(calls)"

# A missing package whose installation would remove another: nothing is installed, the script
# stops and names what apt would remove.
grep -vx cmake <<<"$list" >"$work/installed"
printf '%s\n' 'Inst cmake (3.25.1-1 Debian:12)' 'Remv pipewire-audio [0.3.65-3]' >"$work/plan"
status=$(step 'install_packages $(program_packages)')
[ "$status" != 0 ] || fail "a removal planned: status 0"
grep -q "would remove these installed packages: pipewire-audio" "$work/out" ||
  fail "a removal planned: the message does not name pipewire-audio: $(cat "$work/out")"
[ -z "$(calls | grep -v -e 'apt-get update' -e 'apt-get -s')" ] ||
  fail "a removal planned, yet apt installed: $(calls)"

# A missing package with nothing to remove: only it is installed, and apt may not remove.
echo 'Inst cmake (3.25.1-1 Debian:12)' >"$work/plan"
[ "$(step 'install_packages $(program_packages)')" = 0 ] || fail "one missing: status not 0"
install=$(calls | grep -v -e 'apt-get update' -e 'apt-get -s' || true)
[[ $install == *"--no-remove"* && $install == *" cmake" && $(wc -l <<<"$install") -eq 1 ]] ||
  fail "one missing: not installed alone with --no-remove: $(calls)"

# A package whose name holds a version, by what this release has: the newest installed, else
# the newest apt knows, after fetching apt's lists if it knows none.
printf '%s\n' libweston-9-dev libweston-14-0 libweston-14-dev libweston-10-dev >"$work/lists"
: >"$work/known"
printf '%s\n' libweston-10-dev libweston-10-0 >"$work/installed"
[ "$(step 'release_package libweston-N-dev')" = 0 ] && [ "$(cat "$work/out")" = libweston-10-dev ] ||
  fail "libweston-10-dev installed: not chosen: $(cat "$work/out")"
: >"$work/installed"
[ "$(step 'release_package libweston-N-dev')" = 0 ] &&
  [ "$(tail -n 1 "$work/out")" = libweston-14-dev ] && grep -qx 'apt-get update' "$work/calls" ||
  fail "no lists: not the newest after apt-get update: $(cat "$work/out") $(calls)"
step 'release_package libweston-N-dev' >/dev/null
[ "$(cat "$work/out")" = libweston-14-dev ] && [ -z "$(calls)" ] ||
  fail "with lists: not the newest, or apt-get called: $(cat "$work/out") $(calls)"
[ "$(step 'release_package libnone-N-dev')" != 0 ] &&
  grep -q "apt knows no package libnone-N-dev" "$work/out" ||
  fail "an unknown package: no failure naming it: $(cat "$work/out")"

# The release build: built once, not again while nothing changed, again after a change.
[ "$(step build_release)" = 0 ] || fail "first build: status not 0"
grep -q -- '--preset release' <<<"$(calls)" || fail "the first start does not build: $(calls)"
step build_release >/dev/null
[ -z "$(calls)" ] || fail "nothing changed, yet cmake was called: $(calls)"
sleep 1
touch "$tree/main.cpp"
step build_release >/dev/null
grep -q -- '--build --preset release' <<<"$(calls)" || fail "a changed file was not built: $(calls)"

[ "$failures" -eq 0 ] && echo "prepare.sh: all checks passed"
exit $((failures > 0))
