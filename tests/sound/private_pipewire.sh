#!/usr/bin/env bash
# The tests' private PipeWire (scripts/lib/soundserver.sh) has WirePlumber load none of its
# device monitors (ALSA, Bluetooth, V4L2, libcamera), so it opens no device of the machine,
# whether WirePlumber 0.4 (Lua configuration) or 0.5 (SPA-JSON) runs it. WirePlumber's debug log
# names each component it loads.
# Usage: private_pipewire.sh <soundserver.sh>
set -euo pipefail
soundserver=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/ruravove-pipewire.XXXXXX")
trap 'bash "$soundserver" stop "$work"; rm -rf "$work"' EXIT

WIREPLUMBER_DEBUG=4 bash "$soundserver" start "$work" >/dev/null
# "TYPE NAME" of each: 0.5 logs "load 'NAME', type 'TYPE'", 0.4 "load component: NAME (TYPE)".
loaded=$(sed -n -e "s/.*wp_core_load_component:.* load '\([^']*\)', type '\([^']*\)'.*/\2 \1/p" \
  -e 's/.*load_components: load component: \([^ ]*\) (\([^)]*\)).*/\2 \1/p' "$work/server.log")
if ! grep -q '^script/lua ' <<<"$loaded"; then
  echo "FAILED: WirePlumber's log names no script it loads:"
  tail -n 20 "$work/server.log"
  exit 1
fi
monitors=$(grep -F 'monitors/' <<<"$loaded" || true)
if [ -n "$monitors" ]; then
  echo "FAILED: WirePlumber loaded device monitors: $monitors"
  exit 1
fi
echo "ok: WirePlumber loaded $(wc -l <<<"$loaded") components, no device monitor"
