"""Writes pictures with EXIF orientation, and small pictures whose headers claim far more than
their data holds. Usage: picture_seeds.py FOLDER (which holds ImageMagick's pictures)"""
import struct
import sys
import zlib
from pathlib import Path


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png_claiming(width, height):
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr)
            + png_chunk(b"IDAT", zlib.compress(b"\0" * 64)) + png_chunk(b"IEND", b""))


def gif_frames(count, screen):
    """A GIF of `count` 1x1 frames on a screen x screen canvas."""
    head = b"GIF89a" + struct.pack("<HHBBB", screen, screen, 0x80, 0, 0) + b"\0\0\0\xff\xff\xff"
    loop = b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    frame = (b"\x21\xf9\x04\x00\x01\x00\x00\x00"
             + b"\x2c" + struct.pack("<HHHHB", 0, 0, 1, 1, 0) + b"\x02\x02\x44\x01\x00")
    return head + loop + frame * count + b"\x3b"


def jpeg_claiming(jpeg, width, height):
    """The JPEG with its frame header's size replaced."""
    data = bytearray(jpeg)
    i = 2
    while i + 4 < len(data):
        marker = data[i + 1]
        length = struct.unpack(">H", data[i + 2:i + 4])[0]
        if marker in (0xC0, 0xC1, 0xC2):
            data[i + 5:i + 9] = struct.pack(">HH", height, width)
            return bytes(data)
        i += 2 + length
    raise ValueError("no frame header")


def exif_orientation(value):
    """A big-endian TIFF block with one IFD entry: Orientation = value."""
    return (b"MM\0*\0\0\0\x08" + struct.pack(">H", 1)
            + struct.pack(">HHIHH", 0x0112, 3, 1, value, 0) + b"\0\0\0\0")


def jpeg_with_exif(jpeg, value):
    app1 = b"Exif\0\0" + exif_orientation(value)
    return jpeg[:2] + b"\xff\xe1" + struct.pack(">H", len(app1) + 2) + app1 + jpeg[2:]


def png_with_exif(png, value):
    end_of_ihdr = 8 + 25
    return png[:end_of_ihdr] + png_chunk(b"eXIf", exif_orientation(value)) + png[end_of_ihdr:]


def plain_png(width, height, depth, colour_type, extra=b"", chunk_size=1 << 20):
    """A PNG of the given kind whose rows use each filter type in turn; `extra` (whole chunks)
    goes before the image data, which is split into chunks of chunk_size bytes."""
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]
    row_bytes = (width * channels * depth + 7) // 8
    rows = b"".join(bytes([y % 5]) + bytes((x * 37 + y * 11) % 251 for x in range(row_bytes))
                    for y in range(height))
    data = zlib.compress(rows)
    ihdr = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr) + extra
            + b"".join(png_chunk(b"IDAT", data[i:i + chunk_size])
                       for i in range(0, len(data), chunk_size))
            + png_chunk(b"IEND", b""))


def plain_pngs(folder):
    """Every kind of PNG the program decodes without Qt's reader."""
    for depth in (1, 2, 4, 8):
        (folder / f"p_grey{depth}.png").write_bytes(plain_png(9, 5, depth, 0))
        (folder / f"p_grey{depth}_key.png").write_bytes(
            plain_png(9, 5, depth, 0, png_chunk(b"tRNS", struct.pack(">H", 1))))
        colours = min(16, 1 << depth)
        (folder / f"p_palette{depth}.png").write_bytes(plain_png(
            9, 5, depth, 3, png_chunk(b"PLTE", bytes(range(3 * colours)))
            + png_chunk(b"tRNS", bytes([0, 128, 255][:colours]))))
    (folder / "p_rgb_key.png").write_bytes(
        plain_png(7, 6, 8, 2, png_chunk(b"tRNS", struct.pack(">HHH", 37, 74, 111)), 7))
    (folder / "p_grey_alpha.png").write_bytes(
        plain_png(7, 6, 8, 4, png_chunk(b"gAMA", struct.pack(">I", 45455))))


folder = Path(sys.argv[1])
plain_pngs(folder)
(folder / "j_orient6.jpg").write_bytes(jpeg_with_exif((folder / "j_orient6.jpg").read_bytes(), 6))
(folder / "j_orient3.jpg").write_bytes(jpeg_with_exif((folder / "j_plain.jpg").read_bytes(), 3))
(folder / "p_orient8.png").write_bytes(png_with_exif((folder / "p_rgba.png").read_bytes(), 8))
(folder / "h_png_50000.png").write_bytes(png_claiming(50000, 50000))
(folder / "h_gif_many.gif").write_bytes(gif_frames(200, 2000))
(folder / "h_jpeg_huge.jpg").write_bytes(
    jpeg_claiming((folder / "j_plain.jpg").read_bytes(), 65500, 65500))
