#!/usr/bin/env python3
"""Reads OpenClonk's packed group files (.ocd, .ocg, .ocf, .ocs ...): standard library only.

A packed group is a gzip stream whose two magic bytes are stored as 0x1E 0x8C. Unpacked, it is
a group: a 204-byte header (scrambled: every byte XORed with 237, then the bytes of each
three-byte run swapped end for end) that starts "RedWolf Design GrpFolder" and holds the entry
count as its third integer after the 28-byte id, then one 316-byte entry core per entry (a
260-byte file name, then Packed, ChildGroup, Size, reserved, Offset as little-endian integers),
then the entries' data, each at its Offset from the end of the entry cores. An entry with
ChildGroup set is a group of its own, stored the same way but not compressed.

Usage: c4group.py GROUP OUTDIR   writes every file of GROUP, its child groups unpacked as
                                 folders, under OUTDIR.
"""
import os
import struct
import sys
import zlib

HEADER_SIZE = 204
ENTRY_SIZE = 316
GROUP_ID = b"RedWolf Design GrpFolder"


class GroupError(Exception):
    pass


def unscramble(header):
    data = bytearray(b ^ 237 for b in header)
    for i in range(0, len(data) - 2, 3):
        data[i], data[i + 2] = data[i + 2], data[i]
    return bytes(data)


def unpack(packed):
    """The group held in a packed group file's bytes."""
    if packed[:2] != b"\x1e\x8c":
        raise GroupError("not a packed group")
    try:
        return zlib.decompress(b"\x1f\x8b" + packed[2:], 16 + zlib.MAX_WBITS)
    except zlib.error as e:
        raise GroupError("damaged packed group: %s" % e) from e


def entries(group, start=0, end=None):
    """(name, is_group, data start, data end) of each entry of the group at group[start:end]."""
    end = len(group) if end is None else end
    if end - start < HEADER_SIZE:
        raise GroupError("group header cut short")
    header = unscramble(group[start:start + HEADER_SIZE])
    if not header.startswith(GROUP_ID):
        raise GroupError("not a group")
    count = struct.unpack_from("<i", header, 36)[0]
    cores = start + HEADER_SIZE
    data = cores + count * ENTRY_SIZE
    if count < 0 or data > end:
        raise GroupError("entry list cut short")
    found = []
    for n in range(count):
        core = group[cores + n * ENTRY_SIZE:cores + (n + 1) * ENTRY_SIZE]
        name = core[:260].split(b"\0", 1)[0].decode("latin-1")
        _, child, size, _, offset = struct.unpack_from("<iiiii", core, 260)
        if offset < 0 or size < 0 or data + offset + size > end:
            raise GroupError("entry %s reaches past its group" % name)
        if not name or "/" in name or "\\" in name or name in (".", ".."):
            raise GroupError("unsafe entry name %r" % name)
        found.append((name, bool(child), data + offset, data + offset + size))
    return found


def walk(group, prefix="", start=0, end=None):
    """(path inside the group, bytes) of every file, child groups' files included."""
    for name, child, left, right in entries(group, start, end):
        path = prefix + name
        if child:
            yield from walk(group, path + "/", left, right)
        else:
            yield path, group[left:right]


def read_group(path):
    """Every file of the packed group file at path as {path inside: bytes}."""
    with open(path, "rb") as f:
        return dict(walk(unpack(f.read())))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    for inner, data in read_group(sys.argv[1]).items():
        out = os.path.join(sys.argv[2], inner)
        os.makedirs(os.path.dirname(out), exist_ok=True)
        with open(out, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
