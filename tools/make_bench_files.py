#!/usr/bin/env python3
"""Writes the batch benchmark's input files, the records repeated until the count is
reached:
- cp1251, cp866, utf-8: samples/TEST1.ISO (81 cp1251 records), each copy with identifiers
  of its own (the copy number written over the letters of "RU\\NLR\\" in 001 and in the
  links), cp1251 as it is, or transcoded to cp866 or UTF-8 with field 100 declaring the
  code page ("79" or "50") and the leader and directory rebuilt for the new lengths;
- test1: samples/TEST1.ISO as it is, its identifiers repeated in every copy, so that a
  set gathers the volumes of every copy;
- real-utf-8: the UTF-8 RUSMARC records of tests/data/real/neb (records of two national
  libraries, field 100 declaring "50"), byte for byte, each copy with identifiers of its
  own (the copy number written over the first three characters of every identifier, in
  001 and in the links).
Usage: make_bench_files.py KIND COUNT OUTPUT   (KIND: cp1251, cp866, utf-8, test1, real-utf-8)"""
import sys
from pathlib import Path

FT, RT = b"\x1e", b"\x1d"

# The files are written a megabyte at a time, as a copy or a download writes a file: a file
# written a record at a time lies in the page cache in pages of its own, which makes a
# program that maps its input pay for every page where one that reads it hardly notices.
kWriteBlock = 1 << 20


def records(data):
    start = 0
    while True:
        end = data.find(RT, start)
        if end < 0:
            return
        yield data[start:end + 1]
        start = end + 1


def entries(record):
    """Each directory entry's tag and where its field begins and ends in the record."""
    base = int(record[12:17])
    directory = record[24:base - 1]
    for at in range(0, len(directory), 12):
        entry = directory[at:at + 12]
        length, offset = int(entry[3:7]), int(entry[7:12])
        yield entry[:3], base + offset, base + offset + length


def split(record):
    return record[:24], [(tag, record[begin:end]) for tag, begin, end in entries(record)]


def join(leader, fields):
    directory = b""
    offset = 0
    for tag, body in fields:
        directory += tag + b"%04d%05d" % (len(body), offset)
        offset += len(body)
    base = 24 + len(directory) + 1
    total = base + offset + 1
    leader = b"%05d" % total + leader[5:12] + b"%05d" % base + leader[17:]
    return leader + directory + FT + b"".join(body for _, body in fields) + RT


def transcode(record, codec, declared):
    leader, fields = split(record)
    out = []
    for tag, body in fields:
        body = body.decode("cp1251").encode(codec, errors="replace")
        if tag == b"100":
            # $a begins after the indicators and "\x1fa": positions 26-29 of the data
            # hold the two character-set codes.
            at = body.find(b"\x1fa") + 2
            text = bytearray(body)
            text[at + 26:at + 30] = b"01" + declared
            body = bytes(text)
        out.append((tag, body))
    return join(leader, out)


# The sound UTF-8 RUSMARC records of the real files, in this order.
REAL_UTF8 = [
    "neb/7-rusmarc.mrc",
    "neb/nlr-005177748.mrc",
    "neb/nlr-005177757-p9.mrc",
    "neb/nlr-009670326-language.mrc",
    "neb/nlr-009671045-series.mrc",
    "neb/rgb-01002988236-rusmarc.iso",
    "neb/rgb-01003543129-1-series.iso",
    "neb/rgb-01003543129-2-series.iso",
    "neb/rgb-01010085686-set.iso",
    "neb/rusmarc2marc.mrc",
]


def mark_of(copy):
    return bytes([65 + copy % 26, 65 + copy // 26 % 26, 65 + copy // 676 % 26])


def with_own_identifiers(record, mark):
    """The record with the first three characters of every identifier (the 001 and each
    "$1001" of a link) replaced by mark; the lengths stay as they were."""
    data = bytearray(record)
    starts = []
    for tag, begin, end in entries(record):
        if tag == b"001":
            starts.append(begin)
        found = record.find(b"\x1f1001", begin, end)
        while found >= 0:
            starts.append(found + 5)
            found = record.find(b"\x1f1001", found + 1, end)
    for start in starts:
        end = start
        while end < len(data) and data[end] not in (0x1E, 0x1F, 0x1D):
            end += 1
        if end - start >= 3 and all(c < 0x80 for c in data[start:start + 3]):
            data[start:start + 3] = mark
    return bytes(data)


def real_utf8(count, out):
    root = Path(__file__).resolve().parent.parent / "tests" / "data" / "real"
    sample = [(root / name).read_bytes() for name in REAL_UTF8]
    written = 0
    copy = 0
    while written < count:
        for record in sample:
            if written == count:
                break
            out.write(with_own_identifiers(record, mark_of(copy)))
            written += 1
        copy += 1


def main():
    encoding, count, output = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    sample = (Path(__file__).resolve().parent.parent / "samples" / "TEST1.ISO").read_bytes()
    if encoding == "real-utf-8":
        with open(output, "wb", buffering=kWriteBlock) as out:
            real_utf8(count, out)
        return
    prefix = b"RU\\NLR\\"
    written = 0
    copy = 0
    with open(output, "wb", buffering=kWriteBlock) as out:
        while written < count:
            data = bytearray(sample)
            mark = mark_of(copy)
            at = data.find(prefix) if encoding != "test1" else -1
            while at >= 0:
                data[at], data[at + 1], data[at + 3] = mark
                at = data.find(prefix, at + 1)
            for record in records(bytes(data)):
                if written == count:
                    break
                if encoding == "cp866":
                    record = transcode(record, "cp866", b"79")
                elif encoding == "utf-8":
                    record = transcode(record, "utf-8", b"50")
                out.write(record)
                written += 1
            copy += 1


if __name__ == "__main__":
    main()
