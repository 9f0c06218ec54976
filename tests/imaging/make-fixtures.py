#!/usr/bin/env python3
"""Writes the decoder's test pictures into fixtures/ and the fuzzers' seed files into corpus-*/.

Each good picture comes with <name>.bgra: the pixels it must decode to, 8-bit blue, green, red, alpha, rows top-down,
worked out here from the same sample values the file was built from. The files are committed; run this again only
to change them.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "fixtures")
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def chunk(kind, body, crc=None):
    if crc is None:
        crc = zlib.crc32(kind + body) & 0xFFFFFFFF
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", crc)


def pack_row(samples, depth):
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    if depth == 8:
        return bytes(samples)
    out, acc, n = bytearray(), 0, 0
    for s in samples:
        acc = (acc << depth) | s
        n += depth
        if n == 8:
            out.append(acc)
            acc, n = 0, 0
    if n:
        out.append(acc << (8 - n))
    return bytes(out)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filter_rows(rows, bpp):
    """Filters each row with type (row number % 5), so every filter is exercised."""
    out, prev = bytearray(), bytes(len(rows[0])) if rows else b""
    for y, row in enumerate(rows):
        kind = y % 5
        out.append(kind)
        for i, v in enumerate(row):
            a = row[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            pred = [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]
            out.append((v - pred) & 0xFF)
        prev = row
    return bytes(out)


def sample(kind, depth, x, y, c):
    """A deterministic pattern that reaches both ends of the sample range."""
    top = (1 << depth) - 1
    if kind == 3:
        return (x * 3 + y * 5) % min(top + 1, PALETTE_SIZE)
    return (x * 37 + y * 91 + c * 53 + (x * y * 7)) % (top + 1) if depth < 16 else (x * 4099 + y * 7919 + c * 12345) & 0xFFFF


PALETTE_SIZE = 13


def palette():
    return [((i * 50) % 256, (i * 90 + 30) % 256, (255 - i * 19) % 256) for i in range(PALETTE_SIZE)]


def to8(v, depth):
    if depth == 16:
        return v >> 8
    return v * 255 // ((1 << depth) - 1)


def make_png(kind, depth, w, h, interlace=False, trns=None, split=1):
    ch = CHANNELS[kind]
    px = [[[sample(kind, depth, x, y, c) for c in range(ch)] for x in range(w)] for y in range(h)]
    bpp = max(1, ch * depth // 8)
    if interlace:
        raw = b""
        for x0, y0, dx, dy in ADAM7:
            sub = [[px[y][x] for x in range(x0, w, dx)] for y in range(y0, h, dy)]
            if sub and sub[0]:
                raw += filter_rows([pack_row([s for p in r for s in p], depth) for r in sub], bpp)
    else:
        raw = filter_rows([pack_row([s for p in r for s in p], depth) for r in px], bpp)
    data = zlib.compress(raw, 9)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, depth, kind, 0, 0, int(interlace)))
    out += chunk(b"tEXt", b"Comment\x00fixture")  # an ancillary chunk to skip
    pal = palette()
    if kind == 3:
        out += chunk(b"PLTE", b"".join(bytes(p) for p in pal))
    if trns is not None:
        out += chunk(b"tRNS", trns)
    step = (len(data) + split - 1) // split
    for i in range(0, len(data), step):
        out += chunk(b"IDAT", data[i:i + step])
    out += chunk(b"IEND", b"")

    key = None
    if trns is not None and kind == 0:
        key = struct.unpack(">H", trns)
    elif trns is not None and kind == 2:
        key = struct.unpack(">HHH", trns)
    bgra = bytearray()
    for y in range(h):
        for x in range(w):
            s = px[y][x]
            a = 255
            if kind == 3:
                r, g, b = pal[s[0]]
                if trns is not None and s[0] < len(trns):
                    a = trns[s[0]]
            elif kind in (0, 4):
                r = g = b = to8(s[0], depth)
                if kind == 4:
                    a = to8(s[1], depth)
                elif key is not None and s[0] == key[0]:
                    a = 0
            else:
                r, g, b = (to8(v, depth) for v in s[:3])
                if kind == 6:
                    a = to8(s[3], depth)
                elif key is not None and tuple(s) == key:
                    a = 0
            bgra += bytes((b, g, r, a))
    return out, bytes(bgra)


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def good(name, *args, **kw):
    png, bgra = make_png(*args, **kw)
    write(name + ".png", png)
    write(name + ".bgra", bgra)
    return png


def dib_entry(w, h, bits, seed):
    """A bitmap icon entry; returns the entry bytes and the pixels it must decode to."""
    colours = [((i * 71 + seed) % 256, (i * 29 + seed * 3) % 256, (i * 113) % 256) for i in range(1 << min(bits, 8))]
    used = len(colours) if bits <= 8 else 0
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, bits, 0, 0, 0, 0, used, 0)
    table = b"".join(bytes((b, g, r, 0)) for (b, g, r) in colours) if bits <= 8 else b""
    rows, mask_rows, expect = [], [], [None] * h
    for y in range(h):
        values, line, mask = [], bytearray(), []
        for x in range(w):
            hole = (x + y) % 7 == 0
            mask.append(1 if hole else 0)
            if bits <= 8:
                i = (x * 5 + y * 3 + seed) % len(colours)
                values.append(i)
                b, g, r = colours[i]
                a = 0 if hole else 255
            else:
                b, g, r = (x * 9 + seed) % 256, (y * 17) % 256, (x * y + seed) % 256
                a = (x * 40 + y * 13) % 256 if bits == 32 else (0 if hole else 255)
                line += bytes((b, g, r, a)) if bits == 32 else bytes((b, g, r))
            values_row = (b, g, r, a)
            expect_row = expect[y] or bytearray()
            expect_row += bytes(values_row)
            expect[y] = expect_row
        if bits <= 8:
            line = bytearray(pack_row(values, bits))
        line += bytes(-len(line) % 4)
        rows.append(bytes(line))
        m = bytearray(pack_row(mask, 1))
        m += bytes(-len(m) % 4)
        mask_rows.append(bytes(m))
    body = header + table + b"".join(reversed(rows)) + b"".join(reversed(mask_rows))
    return body, b"".join(expect)


def make_ico(entries):
    head = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    directory, blobs = b"", b""
    for w, h, bits, body in entries:
        directory += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, bits, len(body), offset + len(blobs))
        blobs += body
    return head + directory + blobs


def main():
    os.makedirs(OUT, exist_ok=True)
    for kind, depths in ((0, (1, 2, 4, 8, 16)), (2, (8, 16)), (3, (1, 2, 4, 8)), (4, (8, 16)), (6, (8, 16))):
        for depth in depths:
            good(f"type{kind}-depth{depth}", kind, depth, 13, 11)
    good("type6-depth8-adam7", 6, 8, 13, 11, interlace=True)
    good("type0-depth1-adam7", 0, 1, 13, 11, interlace=True)
    good("type3-depth4-adam7", 3, 4, 9, 9, interlace=True)
    good("type2-depth16-adam7", 2, 16, 5, 3, interlace=True)
    good("tiny-adam7", 6, 8, 1, 1, interlace=True)
    good("type0-depth8-trns", 0, 8, 13, 11, trns=struct.pack(">H", sample(0, 8, 2, 3, 0)))
    good("type2-depth16-trns", 2, 16, 13, 11, trns=struct.pack(">HHH", *(sample(2, 16, 4, 5, c) for c in range(3))))
    good("type3-depth8-trns", 3, 8, 13, 11, trns=bytes((0, 128, 255, 7)))
    good("type2-depth8-split", 2, 8, 13, 11, split=5)

    base, _ = make_png(2, 8, 13, 11)
    write("truncated.png", base[:len(base) // 2])
    bad = bytearray(base)
    bad[-20] ^= 0x55  # inside the IDAT data, so its CRC no longer matches
    write("bad-crc.png", bytes(bad))
    huge_ihdr = struct.pack(">IIBBBBB", 100000, 100000, 8, 6, 0, 0, 0)
    write("huge.png", base[:8] + chunk(b"IHDR", huge_ihdr) + chunk(b"IDAT", zlib.compress(b"\0" * 100)) +
          chunk(b"IEND", b""))
    short_ihdr = struct.pack(">IIBBBBB", 13, 11, 8, 2, 0, 0, 0)
    write("short-data.png", base[:8] + chunk(b"IHDR", short_ihdr) +
          chunk(b"IDAT", zlib.compress(b"\0" * 40)) + chunk(b"IEND", b""))
    write("bad-filter.png", base[:8] + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 1, 8, 0, 0, 0, 0)) +
          chunk(b"IDAT", zlib.compress(b"\x07\x01\x02")) + chunk(b"IEND", b""))
    write("bad-depth.png", base[:8] + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 1, 4, 2, 0, 0, 0)) +
          chunk(b"IDAT", zlib.compress(b"\0\0\0")) + chunk(b"IEND", b""))
    write("no-plte.png", base[:8] + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 1, 8, 3, 0, 0, 0)) +
          chunk(b"IDAT", zlib.compress(b"\0\0\0")) + chunk(b"IEND", b""))
    write("index-past-palette.png", base[:8] + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 1, 8, 3, 0, 0, 0)) +
          chunk(b"PLTE", b"\1\2\3") + chunk(b"IDAT", zlib.compress(b"\0\0\1")) + chunk(b"IEND", b""))
    write("no-iend.png", base[:base.rindex(b"IEND") - 4])

    png48, png48_bgra = make_png(6, 8, 48, 48)
    e16, x16 = dib_entry(16, 16, 32, 1)
    e24, x24 = dib_entry(24, 24, 4, 2)
    e32, x32 = dib_entry(32, 32, 8, 3)
    e32b, x32b = dib_entry(32, 32, 1, 4)
    e20, x20 = dib_entry(20, 20, 24, 5)
    write("sizes.ico", make_ico([(16, 16, 32, e16), (32, 32, 1, e32b), (32, 32, 8, e32), (24, 24, 4, e24),
                                 (20, 20, 24, e20), (48, 48, 32, png48)]))
    for name, data in (("16", x16), ("24", x24), ("32", x32), ("20", x20), ("48", png48_bgra)):
        write(f"sizes-{name}.bgra", data)
    write("outside.ico", make_ico([(16, 16, 32, e16)])[:-10])

    seeds = {
        "corpus-png": ["type6-depth8-adam7.png", "type3-depth4-adam7.png", "type0-depth8-trns.png",
                       "type2-depth16-trns.png", "type4-depth16.png", "type0-depth2.png"],
        "corpus-ico": ["sizes.ico"],
    }
    for folder, names in seeds.items():
        os.makedirs(os.path.join(HERE, folder), exist_ok=True)
        for n in names:
            with open(os.path.join(OUT, n), "rb") as src, open(os.path.join(HERE, folder, n), "wb") as dst:
                dst.write(src.read())


if __name__ == "__main__":
    main()
