#!/usr/bin/env bash
# Runs a command with a home and XDG folders of its own, removed afterwards.
set -euo pipefail
home=$(mktemp -d "${TMPDIR:-/tmp}/tolva-home-XXXXXX")
trap 'rm -rf "$home"' EXIT
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache \
  XDG_STATE_HOME=$home/.local/state "$@"
