#!/usr/bin/env python3
"""Writes the crafted fixtures of this folder: pictures made to hit a fault
of a decoder, each a few KB, and the same ones as seeds of the fuzz targets
that reach those decoders. Run it by hand after a change; CI uses the
committed files. Needs ImageMagick (convert) for the TIFF.

With a folder as its argument it writes there, instead, the full-size files
the small ones stand for, to measure them: a 6000 x 4000 progressive JPEG of
5,001 scans, and a grey JPEG 2000 codestream of 16 x 8,816,980 pixels in one
tile."""
import os, random, struct, subprocess, sys, zlib

here = os.path.dirname(os.path.abspath(__file__))
large = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else None
os.chdir(here)
seeds = os.path.join("..", "..", "fuzz", "regressions", "jpegsplit")
os.makedirs(seeds, exist_ok=True)


class Bits:
    """Scan bits, the first in the top bit, with a zero byte stuffed after each 0xFF."""
    def __init__(self):
        self.bits = []

    def put(self, value, count):
        self.bits += [(value >> (count - 1 - i)) & 1 for i in range(count)]

    def bytes(self, padding=1):
        bits = self.bits + [padding] * (-len(self.bits) % 8)
        out = bytearray()
        for i in range(0, len(bits), 8):
            byte = int("".join(map(str, bits[i:i + 8])), 2)
            out += bytes([byte, 0]) if byte == 0xFF else bytes([byte])
        return bytes(out)


def segment(marker, body):
    return bytes([0xFF, marker]) + struct.pack(">H", len(body) + 2) + body


def table(kind, number, lengths):
    """lengths: the symbols of each code length from 1 to 16; codes as the format assigns them."""
    counts = bytes(len(lengths.get(n, [])) for n in range(1, 17))
    values = bytes(v for n in range(1, 17) for v in lengths.get(n, []))
    return segment(0xC4, bytes([kind << 4 | number]) + counts + values)


def codes(lengths):
    """symbol -> (code, length) for the first code of each symbol, as a decoder assigns them."""
    out, code = {}, 0
    for n in range(1, 17):
        for symbol in lengths.get(n, []):
            out.setdefault(symbol, (code, n))
            code += 1
        code <<= 1
    return out


def jpeg(width, height, components, tables, scan, quant=1, tail=b""):
    """components: (h, v, DC table, AC table) each; tables: DHT segments; scan: its bytes."""
    frame = struct.pack(">BHHB", 8, height, width, len(components))
    frame += b"".join(bytes([i + 1, h << 4 | v, 0]) for i, (h, v, _, _) in enumerate(components))
    header = bytes([len(components)]) + b"".join(bytes([i + 1, dc << 4 | ac]) for i, (_, _, dc, ac) in enumerate(components))
    return (b"\xff\xd8" + segment(0xDB, bytes([0]) + bytes([quant] * 64)) + segment(0xC0, frame) + b"".join(tables)
            + segment(0xDA, header + b"\x00\x3f\x00") + scan + tail + b"\xff\xd9")


def write(name, data, seed=True):
    open(name, "wb").write(data)
    if seed:
        open(os.path.join(seeds, name), "wb").write(data)


def ceil_div(a, b):
    return -(-a // b)


def progressive(width, height, sampling, ac_scans):
    """A progressive JPEG: one DC scan of every component, each difference 0,
    then ac_scans AC scans of the first component, two bytes each: a run of
    16,384 empty bands, past the end of a small picture. Every scan costs a
    pass over the component's blocks."""
    frame = struct.pack(">BHHB", 8, height, width, len(sampling))
    frame += b"".join(bytes([i + 1, h << 4 | v, 0]) for i, (h, v) in enumerate(sampling))
    if len(sampling) == 1:  # a scan of one component goes block by block
        blocks = ceil_div(width, 8) * ceil_div(height, 8)
    else:
        hmax, vmax = max(h for h, _ in sampling), max(v for _, v in sampling)
        blocks = ceil_div(width, 8 * hmax) * ceil_div(height, 8 * vmax) * sum(h * v for h, v in sampling)
    dc_bits = Bits()
    dc_bits.put(0, blocks)  # the one code: a difference of 0
    dc = segment(0xDA, bytes([len(sampling)]) + b"".join(bytes([i + 1, 0]) for i in range(len(sampling)))
                 + b"\x00\x00\x00") + dc_bits.bytes()
    run = Bits()
    run.put(0, 15)  # the one code, a run of 2^14 bands and 14 bits more
    ac = segment(0xDA, b"\x01\x01\x00\x01\x3f\x00") + run.bytes()
    return (b"\xff\xd8" + segment(0xDB, bytes([0]) + bytes([1] * 64)) + segment(0xC2, frame)
            + table(0, 0, {1: [0]}) + table(1, 0, {1: [0xE0]}) + dc + ac * ac_scans + b"\xff\xd9")


def codestream(width, height, components, levels=5, size=19 * 1024):
    """A JPEG 2000 codestream of one tile whose packets are all empty: a flat
    picture of any size, padded with a comment to size bytes so that its claim
    is one its data may hold."""
    siz = struct.pack(">HIIIIIIIIH", 0, width, height, 0, 0, width, height, 0, 0, components)
    siz += b"\x07\x01\x01" * components  # 8-bit unsigned samples, no subsampling
    cod = bytes([0, 0]) + struct.pack(">H", 1) + bytes([0, levels, 4, 4, 0, 1])  # LRCP, 1 layer, 64 x 64 blocks, 5/3
    # No quantisation, two guard bits; the exponents of 8-bit samples in the LL, HL, LH and HH bands.
    qcd = bytes([0x40, 8 << 3]) + bytes([9 << 3, 9 << 3, 10 << 3]) * levels
    # An empty packet, one byte, for each precinct (2^15 a side) of each resolution and component.
    precincts = lambda side, r: ceil_div(ceil_div(side, 1 << (levels - r)), 1 << 15)
    packets = components * sum(precincts(width, r) * precincts(height, r) for r in range(levels + 1))
    main = b"\xff\x4f" + segment(0x51, siz) + segment(0x52, cod) + segment(0x5C, qcd)
    main += segment(0x64, b"\x00\x01" + bytes(max(0, size - len(main) - 26 - packets)))
    tile = segment(0x90, struct.pack(">HIBB", 0, 14 + packets, 0, 1)) + b"\xff\x93" + bytes(packets)
    return main + tile + b"\xff\xd9"


if large:
    os.makedirs(large, exist_ok=True)
    open(os.path.join(large, "jpeg-5001-scans-6000x4000.jpg"), "wb").write(
        progressive(6000, 4000, [(2, 2), (1, 1), (1, 1)], 5000))
    open(os.path.join(large, "j2k-grey-16x8816980.j2k"), "wb").write(codestream(16, 8816980, 1))
    sys.exit()

# Three components sampled 4x4, 4x4 and 4x2: 40 blocks a unit, more than
# libjpeg decodes. Its one 16-bit code of each table reads the zeros of the
# scan as one unit of 32 x 32 pixels.
one_code = {16: [0]}
write("jpeg-40-blocks-a-unit.jpg",
      jpeg(32, 32, [(4, 4, 0, 0), (4, 4, 0, 0), (4, 2, 0, 0)], [table(0, 0, one_code), table(1, 0, one_code)],
           bytes(40 * 4)))

# Grey, two units a row: the first row's DC values add up to -32768 (or
# -32767), where every later row starts; the second row comes back to 0,
# so that a band started from a wrong value decodes to other pixels.
dc_lengths = {2: [0, 1, 15]}
end_of_block = {1: [0]}
for last in (32768, 32767):
    dc = codes(dc_lengths)
    bits = Bits()
    def unit(difference):
        size = abs(difference).bit_length()
        bits.put(*dc[size])
        if size:
            bits.put(difference if difference > 0 else difference + (1 << size) - 1, size)
        bits.put(0, 1)  # end of block
    for difference in (-32767, 32767 - last, 32767, last - 32767, 0, 0):
        unit(difference)
    grey = lambda scan: jpeg(16, 24, [(1, 1, 0, 0)], [table(0, 0, dc_lengths), table(1, 0, end_of_block)], scan, quant=8)
    write(f"jpeg-rows-start-from-dc-{-last}.jpg", grey(bits.bytes()))
    # Its six bits of padding as zeros, which libjpeg takes as well as ones.
    if last == 32768:
        write("jpeg-last-byte-padded-with-zeros.jpg", grey(bits.bytes(padding=0)))

# Every code with its value bits is 16 bits long, and nearly every bit string
# is a code; after one unit of 1,280 bytes, the random bits are broken every
# 1,200 bytes by 48 one-bits, no code, and a unit of ten blocks without an end
# of block is longer than that, so that a reading from any bit after the first
# unit fails late. The second and third components' tables differ from the
# first's by one code.
def late_failing(first):
    # Sizes 11 to 1 with codes of 5 to 15 bits, 16 codes each.
    return {n: [16 - n] * (16 if first or n != 15 else 15) for n in range(5, 16)}
random.seed(50)
# No run of ones in the first unit: eleven at the start of a code are none.
scan = bytearray(random.getrandbits(7) for _ in range(1300))
while len(scan) < 6000:
    scan += bytes(random.getrandbits(8) for _ in range(1200)) + b"\xff" * 6
scan = scan.replace(b"\xff", b"\xff\x00")
write("jpeg-every-try-fails-late.jpg",
      jpeg(32, 16, [(4, 2, 0, 0), (1, 1, 1, 1), (1, 1, 1, 1)],
           [table(0, 0, late_failing(True)), table(1, 0, late_failing(True)),
            table(0, 1, late_failing(False)), table(1, 1, late_failing(False))], bytes(scan)))

# An 8-bit palette TIFF, which Qt reads as indexed, whose deflated strip is
# damaged: Qt's reader fails on it and closes its handle for good.
subprocess.run(["convert", "-size", "64x64", "gradient:red-blue", "-colors", "64", "-type", "Palette", "-depth", "8",
                "-compress", "zip", "palette.tif"], check=True)
data = bytearray(open("palette.tif", "rb").read())
os.remove("palette.tif")
strip = 8  # ImageMagick writes the one strip right after the file header
for at in range(strip + 40, strip + 80):
    data[at] ^= 0x5A
write("palette-damaged-deflate.tif", bytes(data), seed=False)

# Small sound photos, so that the fuzz target's short runs start from codes
# that split as well as from the crafted ones.
for name, sampling in [("420", "2x2"), ("444", "1x1")]:
    subprocess.run(["convert", "-seed", "7", "-size", "96x64", "plasma:", "-quality", "85", "-sampling-factor", sampling,
                    os.path.join(seeds, f"photo-{name}.jpg")], check=True)

# Progressive, with as many scans as the reader takes and one more; the same
# in CMYK, which Qt's reader decodes.
write("jpeg-100-scans.jpg", progressive(16, 16, [(1, 1)], 99), seed=False)
for name, sampling in [("jpeg-101-scans.jpg", [(1, 1)]), ("jpeg-cmyk-101-scans.jpg", [(1, 1)] * 4)]:
    write(name, progressive(16, 16, sampling, 100), seed=False)
    open(os.path.join("..", "..", "fuzz", "regressions", "imagesource", name), "wb").write(
        progressive(16, 16, sampling, 100))

# Three components of 16 x 8,816,980 in one tile: a picture of 564 MB whose
# decoder keeps three times as much beside it.
write("j2k-rgb-16x8816980.j2k", codestream(16, 8816980, 3), seed=False)
