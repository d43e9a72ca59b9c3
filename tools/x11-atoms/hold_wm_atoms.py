#!/usr/bin/env python3
"""Interns the window-manager atoms on the X display and stays connected until stopped.

On a bare Xvfb no client has interned WM_PROTOCOLS and friends yet; JUCE 7.0.5 looks them up
with only-if-exists and its addToDesktop then fails with BadAtom. Run this beside the tests that
need a display:

    tools/x11-atoms/hold_wm_atoms.py &    # prints "ready" once the atoms exist
"""
import ctypes
import ctypes.util
import signal
import sys

ATOMS = [
    "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "WM_STATE", "WM_CHANGE_STATE",
    "_NET_WM_PING", "_NET_WM_STATE", "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_FULLSCREEN",
    "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_WINDOW_TYPE_TOOLTIP",
    "_NET_WM_WINDOW_TYPE_DND", "_NET_WM_NAME", "_NET_WM_ICON", "_NET_WM_PID", "_NET_WORKAREA",
    "_NET_FRAME_EXTENTS", "_NET_ACTIVE_WINDOW", "_MOTIF_WM_HINTS", "UTF8_STRING", "CLIPBOARD",
    "TARGETS", "XdndAware", "XdndEnter", "XdndLeave", "XdndPosition", "XdndStatus", "XdndDrop",
    "XdndFinished", "XdndSelection", "XdndTypeList", "XdndActionList", "XdndActionCopy",
    "XdndActionPrivate", "XdndActionDescription", "XdndActionMove", "XdndActionLink", "XdndActionAsk",
    "JXSelectionWindowProperty", "_NET_WM_USER_TIME", "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_RESIZE",
    "_NET_WM_ACTION_FULLSCREEN", "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_CLOSE",
    "_NET_WM_WINDOW_TYPE_COMBO", "_XEMBED", "_XEMBED_INFO", "_WIN_HINTS", "KWM_WIN_DECORATION",
    "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE",
]


def main():
    name = ctypes.util.find_library("X11") or "libX11.so.6"
    x11 = ctypes.CDLL(name)
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    display = x11.XOpenDisplay(None)
    if not display:
        print("hold_wm_atoms: cannot open the X display", file=sys.stderr)
        return 1
    for atom in ATOMS:
        x11.XInternAtom(display, atom.encode(), 0)
    x11.XFlush(display)
    print("ready", flush=True)

    # Atoms live as long as the server once interned, but stay here so that the server keeps
    # a client (a bare Xvfb resets when its last client leaves).
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    try:
        signal.pause()
    except KeyboardInterrupt:
        pass
    finally:
        x11.XCloseDisplay(display)
    return 0


if __name__ == "__main__":
    sys.exit(main())
