#!/usr/bin/env bash
# Runs a command on the current X display (an Xvfb from xvfb-run) once the window-manager atoms
# exist, with Mesa's software GL, and stops the atom holder afterwards. The command's status is
# the script's.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
fifo="$(mktemp -u)"
mkfifo "$fifo"
"$here/hold_wm_atoms.py" > "$fifo" &
holder=$!
trap 'kill "$holder" 2>/dev/null || true; rm -f "$fifo"' EXIT
if ! read -r -t 20 line < "$fifo" || [ "$line" != "ready" ]; then
  echo "run_with_atoms: the atom holder did not start" >&2
  exit 1
fi
LIBGL_ALWAYS_SOFTWARE=1 "$@"
