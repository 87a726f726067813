#!/usr/bin/env python3
"""Code page 936 (GBK) as a table, for a converter that has no iconv to ask (the browser build).

    python3 scripts/make_gbk_table.py          # writes text/gbk936_table.inc from glibc's iconv
    python3 scripts/make_gbk_table.py --check  # checks the written table

Either way the table is checked against tests/golden/gbk_digests.txt, every code point encoded
through the table alone, as the codec will encode it; --check also compares it with this
machine's iconv where that has GBK. Every double-byte code is asked of iconv in both directions,
and the two must agree: glibc's GBK is one-to-one (each of its 21791 double-byte characters has
one code and each code one character), so one list, by code, serves both directions.
"""
import os
import re
import sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "tests", "golden"))
from gbk_digests import Iconv, digest_lines  # noqa: E402

TABLE = os.path.join(root, "text", "gbk936_table.inc")
DIGESTS = os.path.join(root, "tests", "golden", "gbk_digests.txt")
LEADS = range(0x81, 0xFF)
TRAILS = [t for t in range(0x40, 0xFF) if t != 0x7F]
UNASSIGNED = "\uFFFD"
PER_LINE = 38  # wide characters: two columns each


def from_iconv():
    """{code: character} of every GBK code above ASCII (a byte, or lead * 256 + trail), from
    glibc's iconv, after checking that its encoder agrees with its decoder everywhere."""
    decode = Iconv("UTF-32LE", "GBK")
    encode = Iconv("GBK", "UTF-32LE")
    table = {}
    for code in list(range(0x80, 0x100)) + [(l << 8) | t for l in LEADS for t in TRAILS]:
        raw = decode(code.to_bytes(2 if code > 0xFF else 1, "big"))
        if raw is not None:
            assert len(raw) == 4, "code %X decodes to more than one character" % code
            table[code] = chr(int.from_bytes(raw, "little"))
    single = {c: ch for c, ch in table.items() if c <= 0xFF}
    assert single == {0x80: "\u20AC"}, "single bytes other than the euro sign: %r" % single
    seen = {}
    for code, ch in table.items():
        assert ord(ch) >= 0x80 and ch != UNASSIGNED, "code %X is %r" % (code, ch)
        assert ch not in seen, "U+%04X has codes %X and %X" % (ord(ch), seen[ch], code)
        seen[ch] = code
    for cp in range(0x80, 0x110000):
        if 0xD800 <= cp <= 0xDFFF:
            continue
        raw = encode(cp.to_bytes(4, "little"))
        want = seen.get(chr(cp))
        got = None if raw is None else int.from_bytes(raw, "big")
        assert got == want, "U+%04X encodes to %r, decodes from %r" % (cp, got, want)
    return table


def write(table):
    lines = [
        "// Code page 936 (GBK) as glibc's iconv has it: written by scripts/make_gbk_table.py, not",
        "// by hand. One string for each lead byte from 0x81 to 0xFE, holding the characters of the",
        "// trail bytes 0x40 to 0x7E and 0x80 to 0xFE in that order (190), U+FFFD where the code is",
        "// unassigned. Each character has one code, so the table serves both directions. Below",
        "// 0x80 the code page is ASCII; the one single byte above it is the euro sign.",
        "inline constexpr unsigned char kGbkEuroByte = 0x80;",
        "inline constexpr char32_t kGbkEuro = U'\\u20AC';",
        "inline constexpr unsigned char kGbkFirstLead = 0x81;",
        "inline constexpr std::size_t kGbkRowLength = 190;",
        "inline constexpr std::u8string_view kGbkRows[] = {",
    ]
    for lead in LEADS:
        row = "".join(table.get((lead << 8) | t, UNASSIGNED) for t in TRAILS)
        pieces = [row[i:i + PER_LINE] for i in range(0, len(row), PER_LINE)]
        lines.append("    // %02X" % lead)
        for i, piece in enumerate(pieces):
            lines.append('    u8"%s"%s' % (piece, "," if i == len(pieces) - 1 else ""))
    lines.append("};")
    with open(TABLE, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def read():
    """{code: character} from the written table."""
    with open(TABLE, encoding="utf-8") as f:
        text = f.read()
    body = text[text.index("kGbkRows[] = {"):]
    rows = ["".join(re.findall(r'u8"([^"]*)"', r)) for r in re.findall(r'((?:u8"[^"]*"\s*)+),', body)]
    assert len(rows) == len(LEADS), "%d rows" % len(rows)
    table = {0x80: "\u20AC"}
    for lead, row in zip(LEADS, rows):
        assert len(row) == len(TRAILS), "row %02X holds %d characters" % (lead, len(row))
        for trail, ch in zip(TRAILS, row):
            if ch != UNASSIGNED:
                table[(lead << 8) | trail] = ch
    return table


def check_digests(table):
    by_char = {ch: code for code, ch in table.items()}

    def encode(cp):
        code = by_char.get(chr(cp))
        return None if code is None else code.to_bytes(2 if code > 0xFF else 1, "big")

    with open(DIGESTS) as f:
        expected = f.read().split()
    got = " ".join(digest_lines(encode)).split()
    bad = [got[i] for i in range(0, len(got), 2) if got[i:i + 2] != expected[i:i + 2]]
    assert not bad, "blocks differ from gbk_digests.txt: %s" % " ".join(bad)
    assert len(table) == 21792, "%d characters" % len(table)


def main():
    if sys.argv[1:] == ["--check"]:
        table = read()
        check_digests(table)
        try:
            reference = from_iconv()
        except AssertionError as e:
            if "no GBK" not in str(e):
                raise
            print("no GBK in this iconv: checked against the digests only")
        else:
            assert table == reference, "the table differs from this machine's iconv"
        print("%s: %d characters, as gbk_digests.txt has them" % (TABLE, len(table)))
    elif sys.argv[1:] == []:
        table = from_iconv()
        check_digests(table)
        write(table)
        print("wrote %s: %d characters" % (TABLE, len(table)))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
