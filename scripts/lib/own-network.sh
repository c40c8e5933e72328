# Sourced by the scripts that run the program: a network namespace of their own for its copies.
# The program's single-instance lock is a name in the abstract socket namespace, which each
# network namespace has its own of: the copies started there meet only each other, never the
# user's running copy nor another test's. Only the program goes there: an X server in a
# namespace of its own does not see the abstract sockets of the others and may take the display
# number of one outside, so X servers and everything else stay where they are.
#
#   own_network_start         makes the namespace, held by a process whose id is in
#                             $own_network_pid (end it when done)
#   in_own_network CMD...     runs CMD there, in place of the calling (sub)shell
#   own_network_program DIR PROGRAM
#                             writes DIR/ruravove, which runs PROGRAM there, for tools that are
#                             given a program to start; prints its path

own_network_start() {
  if [ "$(id -u)" -eq 0 ]; then
    unshare --net sleep infinity &
  else
    unshare --user --map-current-user --net sleep infinity &
  fi
  own_network_pid=$!
  local ours
  ours=$(readlink /proc/$$/ns/net)
  until [ "$(readlink "/proc/$own_network_pid/ns/net" 2>/dev/null)" != "$ours" ]; do
    kill -0 "$own_network_pid" || return 1
    sleep 0.01
  done
}

in_own_network() {
  if [ "$(id -u)" -eq 0 ]; then
    exec nsenter --target "$own_network_pid" --net -- "$@"
  fi
  exec nsenter --target "$own_network_pid" --user --net --preserve-credentials -- "$@"
}

own_network_program() {
  local user=()
  [ "$(id -u)" -eq 0 ] || user=(--user --preserve-credentials)
  printf '#!/bin/sh\nexec nsenter --target %s %s --net -- %q "$@"\n' "$own_network_pid" \
    "${user[*]}" "$2" >"$1/ruravove"
  chmod +x "$1/ruravove"
  echo "$1/ruravove"
}
