#!/usr/bin/python3
"""Two X11 questions that no standard command-line tool answers, asked through Xlib.

  xprobe.py owner SELECTION [SECONDS]  prints the window id (hex) owning SELECTION, or 0x0;
                                       with SECONDS, waits that long for an owner and exits 1
                                       if none appeared
  xprobe.py close WINDOW               sends WINDOW the window manager's close request
                                       (WM_PROTOCOLS / WM_DELETE_WINDOW), as a close button does

DISPLAY names the server. Exit status 2: the display could not be opened.
"""
import ctypes
import sys
import time

xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
xlib.XInternAtom.restype = ctypes.c_ulong
xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
xlib.XGetSelectionOwner.restype = ctypes.c_ulong
xlib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                            ctypes.c_void_p]
xlib.XFlush.argtypes = [ctypes.c_void_p]


class ClientMessage(ctypes.Structure):
    # XClientMessageEvent with format 32; padded to the size of the XEvent union (24 longs).
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
                ("pad", ctypes.c_long * 12)]


def owner(dpy, name, seconds):
    atom = xlib.XInternAtom(dpy, name.encode(), 0)
    deadline = time.monotonic() + seconds
    while True:
        win = xlib.XGetSelectionOwner(dpy, atom)
        if win or time.monotonic() >= deadline:
            print(hex(win))
            return 0 if win or seconds == 0 else 1
        time.sleep(0.01)


def close(dpy, window):
    ev = ClientMessage()
    ev.type = 33  # ClientMessage
    ev.window = window
    ev.message_type = xlib.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    ev.format = 32
    ev.data[0] = xlib.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    ev.data[1] = 0  # CurrentTime
    xlib.XSendEvent(dpy, window, 0, 0, ctypes.byref(ev))
    xlib.XFlush(dpy)
    return 0


def main(argv):
    if len(argv) < 3 or argv[1] not in ("owner", "close"):
        sys.stderr.write(__doc__)
        return 64
    dpy = xlib.XOpenDisplay(None)
    if not dpy:
        sys.stderr.write("xprobe: cannot open display\n")
        return 2
    try:
        if argv[1] == "owner":
            return owner(dpy, argv[2], float(argv[3]) if len(argv) > 3 else 0)
        return close(dpy, int(argv[2], 0))
    finally:
        xlib.XCloseDisplay(dpy)


sys.exit(main(sys.argv))
