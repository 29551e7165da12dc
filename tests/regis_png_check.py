#!/usr/bin/env python3
"""The renderer's PNG files read by an independent decoder (Python's zlib).

    regis_png_check.py WRITER TOOL HOUSE_DEMO

WRITER (regis_png_writer) writes one picture as a deflate PNG, a stored PNG
and its raw registers; both PNGs must decode to exactly those registers and
colour map. Then the house demo's output goes through TOOL (vtseq-regis) on
standard input, and its PNG must show the house's door, roof apex and sun at
the points the demo's script names.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

WIDTH, HEIGHT = 800, 480


def decode(path):
    """Chunks with their CRCs checked; returns (palette, rows of indices)."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path}: no PNG signature"
    pos, chunks = 8, []
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        assert zlib.crc32(kind + body) == crc, f"{path}: bad CRC in {kind}"
        chunks.append((kind, body))
        pos += 12 + length
    assert pos == len(data), f"{path}: bytes after the last chunk"
    kinds = [k for k, _ in chunks]
    assert kinds[0] == b"IHDR" and kinds[-1] == b"IEND", f"{path}: chunk order {kinds}"
    width, height, depth, colour, compression, filt, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    assert (width, height, depth, colour, compression, filt, interlace) == (WIDTH, HEIGHT, 4, 3, 0, 0, 0), \
        f"{path}: header {width}x{height} depth {depth} type {colour}"
    palette = next(b for k, b in chunks if k == b"PLTE")
    assert len(palette) == 48, f"{path}: palette of {len(palette)} bytes"
    # zlib.decompress checks the stream's header and its Adler-32.
    raw = zlib.decompress(b"".join(b for k, b in chunks if k == b"IDAT"))
    stride = WIDTH // 2
    assert len(raw) == HEIGHT * (stride + 1), f"{path}: {len(raw)} bytes of image data"
    rows, previous = [], bytes(stride)
    for y in range(HEIGHT):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 1] if i else 0
            up, corner = previous[i], previous[i - 1] if i else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
            else:
                assert kind == 0, f"{path}: filter {kind}"
        previous = bytes(line)
        rows.append([v for b in line for v in (b >> 4, b & 15)])
    return palette, rows


def main():
    writer, tool, house = sys.argv[1:4]
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        subprocess.run([writer, work], check=True)
        raw = open(os.path.join(work, "pixels.bin"), "rb").read()
        pixels, palette = raw[:WIDTH * HEIGHT], raw[WIDTH * HEIGHT:]
        assert len(set(pixels)) == 16, "the picture should use every register"
        for name in ("deflate.png", "stored.png"):
            got_palette, rows = decode(os.path.join(work, name))
            ok = got_palette == palette and all(
                rows[y][x] == pixels[y * WIDTH + x] for y in range(HEIGHT) for x in range(WIDTH))
            print(f"{name}: {'decodes to the picture' if ok else 'DIFFERS from the picture'}")
            failures += not ok
        size = os.path.getsize(os.path.join(work, "deflate.png"))
        stored = os.path.getsize(os.path.join(work, "stored.png"))
        print(f"deflate.png {size} bytes, stored.png {stored} bytes")
        if size * 4 > stored:
            print("deflate.png is not compressed")
            failures += 1

        out = os.path.join(work, "house.png")
        demo = subprocess.run([house], check=True, capture_output=True).stdout
        subprocess.run([tool, "-o", out], input=demo, check=True)
        palette, rows = decode(out)
        colour = lambda x, y: palette[rows[y][x] * 3:rows[y][x] * 3 + 3]
        grey = bytes([135, 135, 135])  # register 7, 53 percent
        for name, (x, y), want in [("door", (380, 360), grey), ("door top", (400, 320), grey),
                                   ("inside the door", (400, 360), bytes(3)), ("roof apex", (400, 150), grey),
                                   ("sun", (700, 120), grey), ("sun", (650, 70), grey),
                                   ("sun's centre", (650, 120), bytes(3))]:
            ok = colour(x, y) == want
            print(f"house.png {name} ({x},{y}): {colour(x, y).hex()} {'ok' if ok else 'WRONG, want ' + want.hex()}")
            failures += not ok
    print(f"{3 + 7 - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
