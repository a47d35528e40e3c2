#!/usr/bin/env python3
"""Runs dialog_over_window.exe under Wine and, every 0.5 s while the dialog is open, reads
the display where the dialog stands in two ways: the X server's own image of the root
window (x_screen_grab, one XGetImage) and `xwd -root`. Prints the share of the dialog's
pixels that are black in each.

    measure.py GRAB EXE [name=value ...]   (DISPLAY, WINEPREFIX and the like from the caller)
"""
import struct
import subprocess
import sys
import time


def black_in_grab(grab, rect):
    left, top, right, bottom = rect
    ppm = subprocess.run([grab, "-", str(left), str(top), str(right - left), str(bottom - top)],
                         check=True, capture_output=True).stdout
    # "P6\nW H\n255\n", then 3 bytes a pixel
    start = ppm.index(b"\n", ppm.index(b"\n", ppm.index(b"\n") + 1) + 1) + 1
    pixels = ppm[start:]
    black = sum(1 for i in range(0, len(pixels), 3) if pixels[i:i + 3] == b"\0\0\0")
    return black / (len(pixels) // 3)


def black_in_xwd(rect):
    data = subprocess.run(["xwd", "-root", "-silent"], check=True, capture_output=True).stdout
    fields = struct.unpack(">25I", data[:100])
    header_size, byte_order, bpp, stride, ncolors = (fields[0], fields[7], fields[11],
                                                     fields[12], fields[19])
    start, size = header_size + 12 * ncolors, bpp // 8
    order = "little" if byte_order == 0 else "big"
    left, top, right, bottom = rect
    total = black = 0
    for y in range(top, bottom):
        row = start + y * stride
        for x in range(left, right):
            total += 1
            black += int.from_bytes(data[row + x * size:row + (x + 1) * size], order) == 0
    return black / total


def main():
    grab, exe, args = sys.argv[1], sys.argv[2], sys.argv[3:]
    proc = subprocess.Popen(["wine", exe, *args], stdout=subprocess.PIPE, text=True)
    rect = None
    for line in proc.stdout:
        if line.startswith("dialog "):
            rect = tuple(int(v) for v in line.split()[1:5])
            break
    if rect is None:
        sys.exit("measure: the dialog never reported its place")
    reads = []
    while proc.poll() is None:
        reads.append((black_in_grab(grab, rect), black_in_xwd(rect)))
        time.sleep(0.5)
    reads = reads[:-1] or reads  # the last read may come after the dialog closed
    print(f"{' '.join(args):40} | dialog {rect} | black on the X server:",
          " ".join(f"{g:.0%}" for g, _ in reads), "| in xwd -root:",
          " ".join(f"{x:.0%}" for _, x in reads))


if __name__ == "__main__":
    main()
