#!/usr/bin/env python3
"""Writes databases/LONGNAME.DIR: samples/SAMPLE.DIR with a long-name section
after its last record (docs/DATABASE_FORMAT.md), so that the fuzzers of the
loader and the companion programs start from a file that has one.

    python3 tests/fuzz/seeds/make_long_name_seed.py
"""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.normpath(os.path.join(here, "..", "..", ".."))
with open(os.path.join(root, "samples", "SAMPLE.DIR"), "rb") as f:
    records = f.read()
assert records.startswith(b"TALLYVOL\n")
head = records.index(b"\n", 9) + 1  # after the version line
disks, subdirs, files = struct.unpack_from("<3H", records, head)


def entry(kind, number, name):
    return kind + struct.pack("<IH", number, len(name)) + name


section = b"TVLNAMES\n1\n"
for n in range(1, min(subdirs, 3)):
    section += entry(b"S", n, b"\\Long folder %d" % n)
for n in range(0, min(files, 6), 2):
    section += entry(b"F", n, b"Long name of record %d.txt" % n)
section += b"E"
with open(os.path.join(here, "databases", "LONGNAME.DIR"), "wb") as f:
    f.write(records + section)
