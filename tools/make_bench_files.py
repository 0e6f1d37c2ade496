#!/usr/bin/env python3
"""Writes the batch benchmark's input files from samples/TEST1.ISO (81 cp1251 records):
the records repeated until the count is reached, each copy with identifiers of its own
(the copy number written over the letters of "RU\\NLR\\" in 001 and in the links, as
bench/batch_bench.cpp does), in one of three encodings: cp1251 as it is, or transcoded to
cp866 or UTF-8 with field 100 declaring the code page ("79" or "50") and the leader and
directory rebuilt for the new lengths.
Usage: make_bench_files.py ENCODING COUNT OUTPUT   (ENCODING: cp1251, cp866, utf-8)"""
import sys
from pathlib import Path

FT, RT = b"\x1e", b"\x1d"


def records(data):
    start = 0
    while True:
        end = data.find(RT, start)
        if end < 0:
            return
        yield data[start:end + 1]
        start = end + 1


def split(record):
    base = int(record[12:17])
    directory = record[24:base - 1]
    fields = []
    for at in range(0, len(directory), 12):
        entry = directory[at:at + 12]
        length, offset = int(entry[3:7]), int(entry[7:12])
        fields.append((entry[:3], record[base + offset:base + offset + length]))
    return record[:24], fields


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


def main():
    encoding, count, output = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    sample = (Path(__file__).resolve().parent.parent / "samples" / "TEST1.ISO").read_bytes()
    prefix = b"RU\\NLR\\"
    written = 0
    copy = 0
    with open(output, "wb") as out:
        while written < count:
            data = bytearray(sample)
            mark = [65 + copy % 26, 65 + copy // 26 % 26, 65 + copy // 676 % 26]
            at = data.find(prefix)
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
