#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets, one folder per target under OUTPUT, made
from the real files of tests/data/real (and nothing else), each seed small enough for its
target to run it fast and under the target's input limit of tools/fuzz.sh:

- record_reader_fuzz, record_check_fuzz: every record of every file alone, the first two
  records of each file together (a record read after another), and every file that is
  small enough whole (damaged files, an unterminated end, XML that is no ISO 2709).
- card_render_fuzz: the fields of six real records dealt out as the target deals its
  pieces (the n-th piece to the n-th record of its file, in turn), so that each record of
  the target's file gets the fields of one real record; the first byte varies the options
  and the second walks through every record, display mode and rendering (the view's and
  the export's).
- settings_file_fuzz: patches of the built-in settings file, one kind of setting each.

Usage: make_fuzz_seeds.py OUTPUT"""
import hashlib
import struct
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # no __pycache__ left in the checkout
from make_bench_files import FT, records, split  # noqa: E402

REPO = Path(__file__).resolve().parent.parent
REAL = REPO / "tests" / "data" / "real"

# The input limits of tools/fuzz.sh.
RECORD_LIMIT = 4096
CARD_LIMIT = 2048

# As fuzz/card_render_fuzz.cpp: six records, at most 40 pieces of at most 600 bytes,
# each record, each of the five display modes and each of the two renderings picked by
# the second byte.
CARD_RECORDS = 6
CARD_MODES = 5
CARD_RENDERINGS = 2
CARD_PIECES = 40
CARD_PIECE = 600
# The fields the target's records hold of their own, and the tags the cards read first.
SKELETON_TAGS = {b"001", b"100"}
CARD_TAGS_FIRST = [b"200", b"700", b"210", b"215", b"225", b"010", b"101", b"300", b"320",
                   b"606", b"675", b"701", b"702", b"710", b"600", b"610", b"686", b"801"]


def real_files():
    return sorted(p for p in REAL.rglob("*") if p.is_file() and p.suffix.lower() != ".md"
                  and p.suffix.lower() != ".txt")


def write(folder, name, data, written):
    digest = hashlib.sha1(data).hexdigest()
    if digest in written:
        return
    written.add(digest)
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def record_seeds(out):
    written = set()
    for target in ("record_reader_fuzz", "record_check_fuzz"):
        folder = out / target
        written.clear()
        for path in real_files():
            data = path.read_bytes()
            stem = path.parent.name + "-" + path.stem
            found = list(records(data))
            for k, record in enumerate(found, 1):
                if len(record) <= RECORD_LIMIT:
                    write(folder, "%s-%03d" % (stem, k), record, written)
            if len(found) >= 2 and len(found[0]) + len(found[1]) <= RECORD_LIMIT:
                write(folder, stem + "-pair", found[0] + found[1], written)
            if len(data) <= RECORD_LIMIT:
                write(folder, stem + "-whole", data, written)


def card_fields(record):
    """The fields of a record the card target can take, card tags first; none for a
    record whose directory cannot be read."""
    try:
        _, fields = split(record)
    except ValueError:
        return []
    fields = [(tag, body[:-1] if body.endswith(FT) else body) for tag, body in fields
              if tag.isdigit() and tag not in SKELETON_TAGS]
    rank = {tag: k for k, tag in enumerate(CARD_TAGS_FIRST)}
    return sorted(fields, key=lambda f: rank.get(f[0], len(rank)))


def card_seeds(out):
    folder = out / "card_render_fuzz"
    written = set()
    sources = []
    for path in real_files():
        for record in records(path.read_bytes()):
            fields = card_fields(record)
            if fields:
                sources.append(fields)
    for k in range(len(sources)):
        group = [sources[(k + r) % len(sources)] for r in range(CARD_RECORDS)]
        pick = k % (CARD_RECORDS * CARD_MODES * CARD_RENDERINGS)
        options = (k * 37) & 0xFF
        seed = bytes([options, pick])
        for piece in range(CARD_PIECES):
            fields = group[piece % CARD_RECORDS]
            at = piece // CARD_RECORDS
            if at >= len(fields):
                continue
            tag, body = fields[at]
            bytes_ = tag + body[:CARD_PIECE - 3] + FT
            if len(seed) + len(bytes_) > CARD_LIMIT:
                break
            seed += bytes_
        write(folder, "real-%03d" % k, seed, written)


# The layout of a settings file (src/settings/settings_file.h): 1000 records of 5280
# bytes; the header of record 0 holds the switches and the field lists, record k the
# profile texts of tag k + 1.
SETTINGS_RECORD = 5280
CHECK_KINDS, RECORD_SCOPE, TAG_SWITCHES, PROTOCOL_LAYOUT = 0, 68, 116, 4116
LIST_OPTIONS, MANDATORY_FIELDS, NON_REPEATABLE_FIELDS = 4120, 4140, 4540
IND1, IND2, ALLOWED, MANDATORY_SUBFIELDS, NON_REPEATABLE_SUBFIELDS = (
    4940, 4960, 4980, 5080, 5180)


def patch(offset, data):
    """One patch of the target's input: three bytes of offset, one of length, the bytes."""
    assert len(data) < 256
    return struct.pack(">I", offset)[1:] + bytes([len(data)]) + data


def utf16(text):
    return text.encode("utf-16-le") + b"\0\0"


def profile(tag, slot):
    return (tag - 1) * SETTINGS_RECORD + slot


def settings_seeds(out):
    folder = out / "settings_file_fuzz"
    written = set()
    seeds = {
        "built-in": b"",
        "checks-off": patch(CHECK_KINDS, b"\0" * 68),
        "scope": patch(RECORD_SCOPE, struct.pack("<i", 2)),
        "tag-switches": patch(TAG_SWITCHES + 4 * 200, struct.pack("<ii", 1, 0)),
        "odd-values": patch(PROTOCOL_LAYOUT, struct.pack("<iii", -1, 7, 2)),
        "list-options": patch(LIST_OPTIONS, struct.pack("<5i", 1, 1, 0, 1, 1)),
        "mandatory-fields": patch(MANDATORY_FIELDS, utf16("001,200,700,,9999")),
        "non-repeatable-fields": patch(NON_REPEATABLE_FIELDS, utf16("200 ,010,")),
        "indicators": patch(profile(200, IND1), utf16("01#")) +
                      patch(profile(200, IND2), utf16("")),
        "subfields": patch(profile(200, ALLOWED), utf16("abcdefghiv")) +
                     patch(profile(200, MANDATORY_SUBFIELDS), utf16("a")) +
                     patch(profile(700, NON_REPEATABLE_SUBFIELDS), utf16("ab4")),
        "slot-unterminated": patch(profile(700, ALLOWED), b"a\0" * 50),
        "wrong-length": b"\xff" + b"\0" * 64,
    }
    for name, data in seeds.items():
        write(folder, name, data, written)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = Path(sys.argv[1])
    record_seeds(out)
    card_seeds(out)
    settings_seeds(out)


if __name__ == "__main__":
    main()
