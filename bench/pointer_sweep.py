#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Sweeps the X pointer back and forth across the middle 60 % of a window, every 30 ms, until
killed: what a player's mouse does during play, from one X connection through XTest, so that
the X server's CPU measured beside the game is the game's and not that of a new client for each
move (an xdotool call per move cost the server about 1.5 % of a core on its own).

    pointer_sweep.py LEFT TOP WIDTH HEIGHT      (the window's place on the screen)
"""
import ctypes
import sys
import time

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]


def main():
    left, top, width, height = (int(v) for v in sys.argv[1:5])
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("pointer_sweep.py: cannot open the display")
    y = top + height // 3
    xs = list(range(left + width * 2 // 10, left + width * 8 // 10 + 1, max(1, width // 60)))
    while True:
        for x in xs + xs[::-1]:
            xtst.XTestFakeMotionEvent(display, -1, x, y, 0)
            x11.XFlush(display)
            time.sleep(0.03)


if __name__ == "__main__":
    main()
