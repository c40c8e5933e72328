#!/usr/bin/env bash
# A machine without sound: ALSA, with a configuration of nothing at all, fails to open its
# default device and would print its failures to standard error. START opens the sound output;
# the program must go on swinging, silent, with nothing of ALSA's on the terminal. The
# configuration is a pipe, so the test knows when ALSA has read it; ALSA reads it more than
# once, and each read gets the empty configuration.
source "$(dirname "$0")/session.sh" "$@"
config=$work/alsa.conf
mkfifo "$config"
# Each open for writing waits for ALSA to open the pipe for reading.
(while :; do : >"$config"; echo read >>"$work/reads"; done) &
pids+=($!)
alsa_read() { [ -s "$work/reads" ]; }

start_session
(audio_driver=alsa ALSA_CONFIG_PATH=$config exec_program) >>"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
wait_for_window
click_on Check1  # START
expect "ALSA read its configuration after START" wait_for alsa_read
sleep 1
expect_eq "the program swings on" "$(kill -0 "$program_pid" && echo running)" running
expect_eq "ALSA's lines on the terminal" "$(grep -c ALSA "$work/program.log" || true)" 0
report
