#!/usr/bin/env python3
"""A font cut down to the characters a page shows: the browser has no fonts of the system for Qt
to draw with, so the program carries its own, and a whole CJK face is megabytes.

    font_subset.py OUT FONT[#INDEX] [--qm FILE[:CONTEXT,...]]... [--check FILE@ENCODING]... SOURCE...

Takes every character above ASCII in the SOURCE files (UTF-8: the window's captions, the About
text, the messages and the program texts; a character in a comment only costs its glyph), the
translations of the named contexts of each Qt .qm file (all of it without contexts), and
printable ASCII; fails when a --check file (a golden program, in its encoding) holds a character
outside that set; then cuts face INDEX of FONT (of a .ttc) to them with fontTools' pyftsubset
(Debian's fonttools) into OUT, and prints what it kept and the sizes.
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import gzip


def qm_texts(path, contexts):
    """The translations of a Qt .qm file, of the given contexts only (all when empty)."""
    with open(path, "rb") as f:
        data = f.read()
    magic = bytes.fromhex("3cb86418caef9c95cd211cbf60a1bddd")
    if not data.startswith(magic):
        sys.exit("%s is not a Qt translation file" % path)
    pos = len(magic)
    messages = b""
    while pos + 5 <= len(data):
        tag, length = data[pos], struct.unpack(">I", data[pos + 1:pos + 5])[0]
        if tag == 0x69:  # the messages block
            messages = data[pos + 5:pos + 5 + length]
        pos += 5 + length
    texts = []
    translations, context = [], None
    pos = 0
    while pos < len(messages):
        tag = messages[pos]
        pos += 1
        if tag == 1:  # end of a message
            if not contexts or context in contexts:
                texts.extend(translations)
            translations, context = [], None
        elif tag == 3:  # a translation, UTF-16BE (0xFFFFFFFF: none)
            length = struct.unpack(">I", messages[pos:pos + 4])[0]
            pos += 4
            if length != 0xFFFFFFFF:
                translations.append(messages[pos:pos + length].decode("utf-16-be"))
                pos += length
        elif tag in (6, 7, 8):  # source text, context, comment: 8-bit
            length = struct.unpack(">I", messages[pos:pos + 4])[0]
            if tag == 7:
                context = messages[pos + 4:pos + 4 + length].decode("utf-8", "replace")
            pos += 4 + length
        elif tag == 5:  # obsolete: a 32-bit hash
            pos += 4
        else:
            sys.exit("%s: message tag %d is not known" % (path, tag))
    return texts


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("out")
    parser.add_argument("font")
    parser.add_argument("sources", nargs="*")
    parser.add_argument("--qm", action="append", default=[])
    parser.add_argument("--check", action="append", default=[])
    args = parser.parse_intermixed_args()

    chars = {chr(c) for c in range(0x20, 0x7F)}
    for source in args.sources:
        with open(source, encoding="utf-8") as f:
            chars |= {c for c in f.read() if ord(c) >= 0x80}
    from_sources = len(chars)
    for qm in args.qm:
        path, _, contexts = qm.partition(":")
        for text in qm_texts(path, set(filter(None, contexts.split(",")))):
            chars |= {c for c in text if ord(c) >= 0x20}
    for check in args.check:
        path, _, encoding = check.rpartition("@")
        with open(path, encoding=encoding) as f:
            missing = {c for c in f.read() if ord(c) >= 0x20} - chars
        if missing:
            sys.exit("%s holds characters outside the set: %s" % (path, "".join(sorted(missing))))

    font, _, index = args.font.partition("#")
    pyftsubset = shutil.which("pyftsubset") or sys.exit("pyftsubset (Debian's fonttools) is missing")
    with tempfile.TemporaryDirectory() as scratch:
        text = os.path.join(scratch, "text.txt")
        with open(text, "w", encoding="utf-8") as f:
            f.write("".join(sorted(chars)))
        subprocess.run([pyftsubset, font, "--font-number=" + (index or "0"),
                        "--text-file=" + text, "--output-file=" + args.out,
                        "--no-hinting", "--desubroutinize", "--layout-features=",
                        "--name-IDs=*", "--name-languages=*", "--notdef-outline"], check=True)
    with open(args.out, "rb") as f:
        subset = f.read()
    print("%s: %d characters (%d from the sources), %d bytes, %d gzipped" % (
        args.out, len(chars), from_sources, len(subset), len(gzip.compress(subset, 9, mtime=0))))


if __name__ == "__main__":
    main()
