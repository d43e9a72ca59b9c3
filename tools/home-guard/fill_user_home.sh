#!/usr/bin/env bash
# fill_user_home.sh TREE HOME
# Makes HOME anew, filled as a user's home is once the main job ran and the plug-in was used:
# the bundle of TREE and its factory presets installed, a session's preferences and preset index,
# a preset of the user's own, a MIDI configuration and preferences.
set -euo pipefail
tree=$1
home=$2
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$home"
mkdir -p "$home"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache \
  XDG_STATE_HOME=$home/.local/state

cmake --build "$tree" --target Tolva-Pre_install >/dev/null
# A short session in a host: the plug-in writes its preferences and indexes the presets.
"$tree/tools/vst3-testhost/vst3-testhost" "$HOME/.vst3/Tolva-Pre.vst3" --signal sine:220:0.1 --seconds 0.2 \
  --rate 48000 --block 64 --out "$HOME/session.wav" >/dev/null

presets=$XDG_DATA_HOME/Corvane/Presets/Tolva-Pre
mkdir -p "$presets/User/My Bank"
cp "$presets/Factory/Vocals/Warm Vocal" "$presets/User/My Bank/My Vocal"
config=$XDG_CONFIG_HOME/Corvane/Tolva-Pre
mkdir -p "$config"
cp "$here/../../resources/plugin.prefmidi.xml" "$config/plugin.prefmidi.xml"
cat >"$config/plugin.pref.xml" <<'PREFERENCES'
<?xml version="1.0" encoding="UTF-8"?>
<rootnode>
  <gui name="GUISize" value="1.5"/>
  <param name="Stereo Link" value="1"/>
</rootnode>
PREFERENCES
echo "filled $home: $(find "$home" -type f | wc -l) files"
