#!/usr/bin/env bash
# A session bus that takes connections and never answers, as a stopped bus daemon: the window
# shows all the same (Qt's accessibility bridge would wait on the bus for good before it), the
# program says it goes on without the bus, and a second start reaches it through the lock's
# socket.
source "$(dirname "$0")/session.sh" "$@"
start_session
start_session_bus
bus=${pids[-1]}
kill -STOP "$bus"
# A stopped daemon ends only once continued.
trap 'kill -CONT "$bus"; finish' EXIT
bus_address=$session_bus
# A desktop's UTF-8 locale, whatever the caller's: in any other Qt 6.8 adds a warning of its own
# to what the program says.
export LC_ALL=C.UTF-8

start_program
wait_for_window
said="ruravove: the session bus does not answer; going on without it"
expect_eq "the first start says so" "$(cat "$work/program.log")" "$said"
started=${EPOCHREALTIME/./}
status=0
second=$( (exec_program --tempo=90) 2>&1) || status=$?
took_ms=$(((${EPOCHREALTIME/./} - started) / 1000))
expect_eq "a second start hands over: status" "$status" 0
expect_eq "it says so too" "$second" "$said"
expect "it ends within 2 s (took $took_ms ms)" test "$took_ms" -lt 2000
expect_eq "one window" "$(windows_shown)" 1
report
