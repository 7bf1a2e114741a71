#!/usr/bin/env python3
"""Writes the image-intake fixtures of this folder. Run it by hand after a
change; CI uses the committed files. Needs ImageMagick (convert), vips and
exiftool. Every file is a few KB at most and named after what it shows."""
import os, shutil, struct, subprocess, zlib

here = os.path.dirname(os.path.abspath(__file__))
os.chdir(here)

def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)

def png(path, width, height, rows, colour_type=6, bit_depth=8, extra=b""):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + r for r in rows)
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 0))
            + extra + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    open(path, "wb").write(data)

# Quadrants red, green / blue, white on a 16 x 8 picture, stored under each
# orientation code: the reader must show them upright (see the test's table).
run("convert", "-size", "8x4", "xc:red", "-size", "8x4", "xc:lime", "+append",
    "(", "-size", "8x4", "xc:blue", "-size", "8x4", "xc:white", "+append", ")", "-append",
    "-quality", "100", "-sampling-factor", "1x1", "quadrants.jpg")
for code in range(1, 9):
    name = f"orient{code}.jpg"
    run("cp", "quadrants.jpg", name)
    run("exiftool", "-q", "-overwrite_original", f"-Orientation#={code}", name)
os.remove("quadrants.jpg")

# Metadata in every sub-dictionary, stored a quarter turn clockwise.
run("convert", "-size", "12x6", "gradient:navy-orange", "-quality", "90", "metadata.jpg")
run("exiftool", "-q", "-overwrite_original",
    "-Orientation#=6", "-Make=Qor Camera Works", "-Model=QC-1", "-Software=Original Software 1.0",
    "-ModifyDate=2021:02:03 04:05:06", "-Artist=A. Photographer", "-Copyright=(c) 2021 A. Photographer",
    "-XResolution=300", "-YResolution=300", "-ResolutionUnit=inches",
    "-ExposureTime=1/125", "-FNumber=2.8", "-ISO=200", "-DateTimeOriginal=2021:02:03 04:05:06",
    "-FocalLength=35", "-ExifIFD:Flash#=16", "-UserComment=first light", "-ExifImageWidth=12", "-ExifImageHeight=6",
    "-LensModel=QC 35mm F2.8",
    "-GPSLatitude=48.5", "-GPSLatitudeRef=N", "-GPSLongitude=2.25", "-GPSLongitudeRef=W",
    "-GPSAltitude=120", "-GPSAltitudeRef=0", "-GPSTimeStamp=12:30:15",
    "-IPTC:Keywords=harbour", "-IPTC:Keywords=dawn", "-IPTC:Caption-Abstract=Boats at dawn",
    "-IPTC:City=Brest", "-IPTC:By-line=A. Photographer",
    "-XMP-aux:Lens=QC 35mm F2.8 aux", "-XMP-aux:SerialNumber=SN 4711",
    "metadata.jpg")

# A GPS time stamp of 2280000000 hours, which is no time of day.
run("convert", "-size", "8x8", "xc:gray", "-quality", "90", "gps-time-2280000000h.jpg")
run("exiftool", "-q", "-overwrite_original", "-GPSTimeStamp#=2280000000 0 0", "gps-time-2280000000h.jpg")
# The image fuzz target found it; it replays it too.
shutil.copy("gps-time-2280000000h.jpg", os.path.join("..", "..", "fuzz", "regressions", "imagesource"))

# A PNG without any orientation, with a half-transparent right half.
run("convert", "-size", "10x6", "xc:teal", "(", "-size", "5x6", "xc:none", "-size", "5x6", "xc:white", "+append", ")",
    "-alpha", "off", "-compose", "copy_opacity", "-composite", "alpha-half.png")

# Bad input.
run("convert", "-size", "4x4", "xc:orange", "png-with-jpeg-extension.png")
os.replace("png-with-jpeg-extension.png", "png-with-jpeg-extension.jpg")
run("convert", "-size", "64x64", "gradient:red-blue", "-quality", "90", "whole.jpeg")
data = open("whole.jpeg", "rb").read()
open("corrupted.jpeg", "wb").write(data[: len(data) // 3])
os.remove("whole.jpeg")
png("1x10k.png", 1, 10000, [b"\x00\x80\x00\xff"] * 10000)
# The header claims 100000 x 100000 pixels; the data holds a few rows.
png("claims-100000x100000.png", 100000, 100000, [b"\0" * 300000] * 2)
# A TIFF claiming the largest size its reader takes, whose bytes overflow 64 bits.
side = 2**31 - 1
entries = [(256, 4, side), (257, 4, side), (258, 3, 8), (259, 3, 1), (262, 3, 1), (273, 4, 8 + 2 + 9 * 12 + 4),
           (277, 3, 1), (278, 4, side), (279, 4, 64)]
open("claims-2147483647x2147483647.tif", "wb").write(
    b"II*\0" + struct.pack("<IH", 8, len(entries)) + b"".join(struct.pack("<HHII", tag, kind, 1, value) for tag, kind, value in entries)
    + struct.pack("<I", 0) + b"\0" * 64)
# 4000 x 4000 pixels could be opened, but not from the few bytes this holds.
png("claims-4000x4000.png", 4000, 4000, [b"\0" * 16000] * 2)
# A gradient whose pixel data stops half way.
png("whole.png", 64, 64, [bytes((x * 4, y * 4, 128, 255)[i % 4] for x in range(64) for i in range(4)) for y in range(64)])
data = open("whole.png", "rb").read()
open("truncated.png", "wb").write(data[: len(data) // 2])
os.remove("whole.png")

# Formats, each the 12 x 8 picture of a gradient from red (top) to blue
# (bottom) written by another tool; with alpha at half opacity, or opaque.
run("convert", "-size", "12x8", "gradient:red-blue", "-depth", "8", "format-opaque.png")
run("convert", "format-opaque.png", "-alpha", "set", "-channel", "A", "-evaluate", "set", "50%", "+channel", "format-alpha.png")
run("vips", "jp2ksave", "format-alpha.png", "format.jp2", "--lossless")
run("convert", "format-alpha.png", "format.psd")
run("convert", "format-opaque.png", "-alpha", "off", "-type", "TrueColor", "format-flat.psd")
run("convert", "format-opaque.png", "-alpha", "off", "-type", "TrueColor", "format.bmp")
run("convert", "format-alpha.png", "-define", "webp:lossless=true", "format.webp")
run("convert", "format-opaque.png", "-alpha", "off", "format.gif")
os.remove("format-opaque.png")
run("convert", "-size", "12x8", "xc:red", "-size", "5x5", "xc:blue", "multipage.tif")
run("convert", "-delay", "10", "-size", "12x8", "xc:red", "-size", "12x8", "xc:blue", "animated.gif")

# JPEG variants of one 17 x 13 picture (partial blocks at two edges) that the
# JPEG reader must decode as Qt's reader does.
run("convert", "-seed", "7", "-size", "17x13", "plasma:", "jpeg-source.png")
for name, options in [("420", ["-sampling-factor", "2x2"]), ("422", ["-sampling-factor", "2x1"]),
                      ("444", ["-sampling-factor", "1x1"]), ("progressive", ["-interlace", "JPEG"]),
                      ("grey", ["-colorspace", "Gray"]), ("cmyk", ["-colorspace", "CMYK"])]:
    run("convert", "jpeg-source.png", "-quality", "85", *options, f"jpeg-{name}.jpg")
run("vips", "jpegsave", "jpeg-source.png", "jpeg-restart.jpg", "--Q", "85", "--restart-interval", "1",
    "--strip", "--subsample-mode", "off")
os.remove("jpeg-source.png")


def pdf(path, pages):
    """pages: list of (media box, content stream)."""
    objects = []
    kids = []
    for box, content in pages:
        stream = content.encode()
        objects.append(f"<< /Length {len(stream)} >>\nstream\n".encode() + stream + b"\nendstream")
        content_id = len(objects) + 2
        objects.append(f"<< /Type /Page /Parent 2 0 R /MediaBox [{box}] /Contents {content_id} 0 R >>".encode())
        kids.append(len(objects) + 2)
    body = [b"<< /Type /Catalog /Pages 2 0 R >>",
            f"<< /Type /Pages /Kids [{' '.join(f'{k} 0 R' for k in kids)}] /Count {len(kids)} >>".encode()] + objects
    out = b"%PDF-1.4\n"
    offsets = []
    for i, obj in enumerate(body, 1):
        offsets.append(len(out))
        out += f"{i} 0 obj\n".encode() + obj + b"\nendobj\n"
    xref = len(out)
    out += f"xref\n0 {len(body) + 1}\n0000000000 65535 f \n".encode()
    out += b"".join(f"{o:010d} 00000 n \n".encode() for o in offsets)
    out += f"trailer\n<< /Size {len(body) + 1} /Root 1 0 R >>\nstartxref\n{xref}\n%%EOF\n".encode()
    open(path, "wb").write(out)

# Red square of 100 points at (0, 0) from the lower left; the rest unpainted.
pdf("page-842x595.pdf", [("0 0 842 595", "1 0 0 rg 0 0 100 100 re f"), ("0 0 200 200", "0 0 1 rg 0 0 200 200 re f")])
# The same square at the lower left of a media box that starts at (100, 50).
pdf("mediabox-offset.pdf", [("100 50 942 645", "1 0 0 rg 100 50 100 100 re f")])
# 30000 x 20000 points: red at the lower left, blue at the top right.
pdf("page-30000x20000.pdf", [("0 0 30000 20000", "1 0 0 rg 0 0 100 100 re f 0 0 1 rg 29900 19900 100 100 re f")])
data = open("page-842x595.pdf", "rb").read()
open("corrupted.pdf", "wb").write(data[: len(data) // 2])
