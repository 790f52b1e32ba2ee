#!/usr/bin/env python3
"""Writes SAMPLE_EXT.DIR: samples/SAMPLE.DIR in the extended variant ("TVEXTEND",
counts, disk numbers and indices as 32-bit longs, the member flag in bit 31), so
that the fuzzer of the Extended edition's loader starts from such a file.

    python3 tests/fuzz/seeds/extended/make_extended_seed.py
"""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.normpath(os.path.join(here, "..", "..", "..", ".."))
with open(os.path.join(root, "samples", "SAMPLE.DIR"), "rb") as f:
    data = f.read()
assert data.startswith(b"TALLYVOL\n")
at = data.index(b"\n", 9) + 1  # after the version line
out = b"TVEXTEND\n" + data[9:at]
disks, subdirs, files = struct.unpack_from("<3H", data, at)
at += 6
out += struct.pack("<3I", disks, subdirs, files)


def line():
    global at
    end = data.index(b"\n", at) + 1
    text = data[at:end]
    at = end
    return text


for _ in range(disks):
    name, total, free, nfiles, nsubdirs, date, boot = struct.unpack_from("<11sIIHHHc", data, at)
    at += 26
    out += name + struct.pack("<IIIHHc", total, free, nfiles, nsubdirs, date, boot)
for _ in range(subdirs):
    (disk,) = struct.unpack_from("<H", data, at)
    at += 2
    out += struct.pack("<I", disk) + line()
for _ in range(files):
    head = data[at:at + 21]
    disk, parent = struct.unpack_from("<HH", data, at + 21)
    at += 25
    wide_disk = (disk & 0x7FFF) | (0x80000000 if disk & 0x8000 else 0)
    out += head + struct.pack("<II", wide_disk, parent)
    for _field in range(2):  # comment, category
        marker = data[at:at + 1]
        at += 1
        out += marker
        if marker == b"C":
            out += line()
with open(os.path.join(here, "SAMPLE_EXT.DIR"), "wb") as f:
    f.write(out + data[at:])
