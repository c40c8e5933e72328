#!/usr/bin/env bash
# The X session starts only in the machine's network namespace: in one of its own (unshare -rn)
# its Xvfb would take the place of another X server's socket file. Only the check is run, no X
# server. Skipped (77) where no namespace can be made.
xsession=$(dirname "$0")/../../scripts/lib/xsession.sh
bash -c "source '$xsession' && xsession_in_machines_network" ||
  { echo "FAILED: the machine's namespace is not taken for it"; exit 1; }
unshare -rn true 2>/dev/null || { echo "no user and network namespace can be made here"; exit 77; }
if unshare -rn bash -c "source '$xsession' && xsession_in_machines_network"; then
  echo "FAILED: a namespace of its own is taken for the machine's"
  exit 1
fi
echo "ok: only the machine's network namespace"
