#!/usr/bin/env bash
# Ardour's save and reopen of a session with the plug-in, LINK on and channel 2's gain edited:
#   tools/ardour-roundtrip/ardour_roundtrip.sh build/release/Tolva-Pre.vst3
# Headless (Ardour's Lua session on its dummy engine), in a home folder of its own. Passes when
# the reopened session holds and plays the values saved, and channel 1's gain follows channel 2's,
# before the save and after the reopen.
# Exits 77 (skipped) when Ardour's Lua session is not installed (ARDOUR_LUA names another one).
set -euo pipefail

bundle=$(realpath "${1:?usage: ardour_roundtrip.sh <Tolva-Pre.vst3>}")
here=$(dirname "$(realpath "$0")")
lua=${ARDOUR_LUA:-$(command -v ardour7-lua || command -v ardour8-lua || true)}
if [[ ! -x $lua ]]; then
  echo "ardour7-lua not installed: skipped"
  exit 77
fi

home=$(mktemp -d "${TMPDIR:-/tmp}/tolva-ardour-XXXXXX")
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
  XDG_CACHE_HOME=$home/.cache XDG_STATE_HOME=$home/.local/state
mkdir -p "$home/vst3" "$XDG_CONFIG_HOME/ardour7" "$XDG_CONFIG_HOME/ardour8"
ln -s "$bundle" "$home/vst3/Tolva-Pre.vst3"
# The dummy engine is hidden unless asked for; the plug-in is found in a folder of its own.
for version in 7 8; do
  cat > "$XDG_CONFIG_HOME/ardour$version/config" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="plugin-path-vst3" value="$home/vst3"/>
  </Config>
</Ardour>
EOF
done
"${CC:-cc}" -shared -fPIC -o "$home/plugin_scan.so" "$here/plugin_scan.c" -ldl

run() {
  (cd "$home" && LD_PRELOAD=$home/plugin_scan.so timeout 120 "$lua" "$here/roundtrip.lua" "$@") | tee "$home/$1.log"
}
run create "$home/session"
run reopen "$home/session"

status=0
saved=$(grep '^param ' "$home/create.log" || true)
reopened=$(grep '^param ' "$home/reopen.log" || true)
if [[ -z $saved || $saved != "$reopened" ]]; then
  echo "FAIL: the reopened session differs from the saved one:"
  diff <(echo "$saved") <(echo "$reopened") || true
  status=1
fi
for log in create reopen; do
  ch1=$(sed -n 's/^param Ch\.1: Input Gain = //p' "$home/$log.log")
  ch2=$(sed -n 's/^param Ch\.2: Input Gain = //p' "$home/$log.log")
  if [[ -z $ch2 || $ch1 != "$ch2" ]]; then
    echo "FAIL ($log): linked, channel 1's gain $ch1 does not follow channel 2's $ch2"
    status=1
  fi
  # What plays: the same sine on both inputs comes out equally loud on both channels.
  if ! awk '/^level 1 = /{a=$4} /^level 2 = /{b=$4} END{exit !(a != "" && b != "" && (a-b)^2 < 0.01)}' \
      "$home/$log.log"; then
    echo "FAIL ($log): the two channels do not play at the same level"
    status=1
  fi
done
ch1=$(sed -n 's/^again Ch\.1: Input Gain = //p' "$home/reopen.log")
ch2=$(sed -n 's/^again Ch\.2: Input Gain = //p' "$home/reopen.log")
if [[ -z $ch2 || $ch1 != "$ch2" ]]; then
  echo "FAIL: reopened, channel 1's gain $ch1 does not follow channel 2's new $ch2"
  status=1
fi
# And the reopened session plays as loud as the saved one did.
if ! awk '/^level 1 = /{v[FILENAME]=$4} END{for (f in v) n++; exit !(n == 2 && (v[ARGV[1]]-v[ARGV[2]])^2 < 0.01)}' \
    "$home/create.log" "$home/reopen.log"; then
  echo "FAIL: the reopened session plays at another level than the saved one"
  status=1
fi
[[ $status == 0 ]] && echo "PASS: Ardour reopened the session with the values it saved"
exit $status
