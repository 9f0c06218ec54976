#!/usr/bin/env python3
"""Draws the operation progress window's clock animation and writes it as an uncompressed 8-bit AVI, the kind
the system's animation control plays from a resource. The written file is committed; the build does not run this.
    resources/art/make-clock-avi.py [out]   (default: resources/clock.avi)
"""
import math
import os
import struct
import sys

SIZE = 48          # frame width and height in pixels
FRAMES = 12        # one turn of the minute hand
FPS = 8

# Palette: index 0 is the background; the control shows the window's own colour where the first pixel's colour is.
PALETTE = [
    (240, 240, 240),  # 0 background
    (64, 64, 64),     # 1 rim and hour marks
    (255, 255, 255),  # 2 face
    (0, 102, 204),    # 3 minute hand
    (32, 32, 32),     # 4 hour hand
    (200, 200, 200),  # 5 shadow
]


def draw(frame):
    c = (SIZE - 1) / 2.0
    radius = SIZE / 2.0 - 3
    px = [[0] * SIZE for _ in range(SIZE)]

    def segment(angle, length, width, colour):
        # a hand from the centre at `angle` (0 = twelve o'clock, clockwise)
        ex, ey = c + math.sin(angle) * length, c - math.cos(angle) * length
        for y in range(SIZE):
            for x in range(SIZE):
                vx, vy = ex - c, ey - c
                t = max(0.0, min(1.0, ((x - c) * vx + (y - c) * vy) / (vx * vx + vy * vy)))
                dx, dy = x - (c + t * vx), y - (c + t * vy)
                if dx * dx + dy * dy <= width * width / 4.0:
                    px[y][x] = colour

    for y in range(SIZE):
        for x in range(SIZE):
            d = math.hypot(x - c, y - c)
            ds = math.hypot(x - c - 1.5, y - c - 1.5)
            if d <= radius - 2:
                px[y][x] = 2
            elif d <= radius:
                px[y][x] = 1
            elif ds <= radius:
                px[y][x] = 5
    for h in range(12):
        a = h * math.pi / 6
        for r in range(int(radius - 6), int(radius - 2)):
            x, y = int(round(c + math.sin(a) * r)), int(round(c - math.cos(a) * r))
            px[y][x] = 1
    segment(2 * math.pi * frame / FRAMES / 12 + math.pi * 2 / 3, radius * 0.5, 3.2, 4)
    segment(2 * math.pi * frame / FRAMES, radius * 0.78, 2.2, 3)
    return px


def chunk(fourcc, data):
    pad = b"\0" if len(data) % 2 else b""
    return fourcc + struct.pack("<I", len(data)) + data + pad


def riff_list(kind, fourcc, payload):
    return kind + struct.pack("<I", len(payload) + 4) + fourcc + payload


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(here), "clock.avi")
    row = (SIZE + 3) & ~3
    frame_size = row * SIZE
    frames = []
    for f in range(FRAMES):
        px = draw(f)
        data = bytearray()
        for y in reversed(range(SIZE)):  # bottom-up rows
            data += bytes(px[y]) + b"\0" * (row - SIZE)
        frames.append(bytes(data))

    avih = struct.pack("<14I", 1000000 // FPS, frame_size * FPS, 0, 0x10, FRAMES, 0, 1, frame_size, SIZE, SIZE,
                       0, 0, 0, 0)
    strh = struct.pack("<4s4sIHHIIIIIIIIhhhh", b"vids", b"DIB ", 0, 0, 0, 0, 1, FPS, 0, FRAMES, frame_size,
                       0xFFFFFFFF, 0, 0, 0, SIZE, SIZE)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE + [(0, 0, 0)] * (256 - len(PALETTE)))
    strf = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 8, 0, frame_size, 0, 0, 256, 0) + palette
    hdrl = riff_list(b"LIST", b"hdrl",
                     chunk(b"avih", avih) + riff_list(b"LIST", b"strl", chunk(b"strh", strh) + chunk(b"strf", strf)))

    movi_payload = b""
    index = b""
    for data in frames:
        offset = 4 + len(movi_payload)  # from the list's 'movi' type
        movi_payload += chunk(b"00db", data)
        index += struct.pack("<4sIII", b"00db", 0x10, offset, len(data))
    movi = riff_list(b"LIST", b"movi", movi_payload)
    avi = riff_list(b"RIFF", b"AVI ", hdrl + movi + chunk(b"idx1", index))
    with open(out, "wb") as f:
        f.write(avi)


if __name__ == "__main__":
    main()
