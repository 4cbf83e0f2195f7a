#!/usr/bin/env python3
"""Widens a Korean Tesseract model's output list to every Hangul syllable its codes spell.

The model's network does not name syllables: it emits one code for the initial, one
for the vowel and one for the final (or for "no final") of each, and its recoder lists
which code sequences are syllables. The list shipped holds only the syllables the model
was trained on, so any other syllable can never be read right. The codes of each jamo
follow from the syllables listed (the recoder numbers them in jamo order); every
syllable whose three jamo all have a code is added to the character set and to the
recoder with the codes they spell. The network's weights are not touched.

usage: widen_tessdata.py kor.traineddata OUT_DIR
writes OUT_DIR/kor.traineddata and OUT_DIR/spellable.txt (the spellable syllables, one
a line, as UTF-8)
"""
import os
import struct
import subprocess
import sys
import tempfile

FIRST, LAST = 0xAC00, 0xD7A3


def jamo(c):
    s = c - FIRST
    return s // 588, (s % 588) // 28, s % 28


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: widen_tessdata.py kor.traineddata OUT_DIR")
    source, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        prefix = os.path.join(work, "kor.")
        subprocess.run(["combine_tessdata", "-u", source, prefix], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(prefix + "lstm-unicharset", encoding="utf-8") as f:
            lines = f.read().split("\n")
        count = int(lines[0])
        chars = [line.split(" ")[0] for line in lines[1:count + 1]]
        with open(prefix + "lstm-recoder", "rb") as f:
            data = f.read()
        # The recoder: a count, then each character's codes (normalised flag, length, codes).
        entries, at = [], 4
        for _ in range(struct.unpack_from("<i", data, 0)[0]):
            length = struct.unpack_from("<i", data, at + 1)[0]
            entries.append((data[at], struct.unpack_from("<%di" % length, data, at + 5)))
            at += 5 + 4 * length
        if at != len(data) or len(entries) != count:
            sys.exit("widen_tessdata: the recoder is not laid out as expected")
        # Each jamo's code, from the syllables listed; a jamo with two codes is an error.
        codes = [{}, {}, {}]
        listed = set()
        for ch, (_, code) in zip(chars, entries):
            if len(ch) != 1 or not FIRST <= ord(ch) <= LAST:
                continue
            if len(code) != 3:
                sys.exit("widen_tessdata: %s is not spelled with three codes" % ch)
            listed.add(ord(ch))
            for kind, value in enumerate(jamo(ord(ch))):
                if codes[kind].setdefault(value, code[kind]) != code[kind]:
                    sys.exit("widen_tessdata: jamo codes are not consistent")
        spellable = [c for c in range(FIRST, LAST + 1)
                     if all(v in codes[k] for k, v in enumerate(jamo(c)))]
        added = [c for c in spellable if c not in listed]
        template = next(line for line in lines[1:] if line.startswith(chr(FIRST) + " ") or
                        (line[:1] and FIRST <= ord(line[0]) <= LAST))
        fields = template.split("\t")[0].split(" ")
        new_lines = []
        for i, c in enumerate(added):
            index = str(count + i)
            f = list(fields)
            f[0] = chr(c)
            f[4] = index   # its other case: itself
            f[6] = index   # its mirror: itself
            f[7] = chr(c)  # its normalised form
            new_lines.append(" ".join(f) + "\t# %s [%x ]x" % (chr(c), c))
        body = lines[1:count + 1] + new_lines + lines[count + 1:]
        with open(prefix + "lstm-unicharset", "w", encoding="utf-8") as f:
            f.write("\n".join([str(count + len(added))] + body))
        recoder = bytearray(struct.pack("<i", count + len(added)))
        for normalised, code in entries:
            recoder += struct.pack("<bi", normalised, len(code)) + struct.pack("<%di" % len(code), *code)
        for c in added:
            code = [codes[k][v] for k, v in enumerate(jamo(c))]
            recoder += struct.pack("<bi", 1, 3) + struct.pack("<3i", *code)
        with open(prefix + "lstm-recoder", "wb") as f:
            f.write(recoder)
        target = os.path.join(out, "kor.traineddata")
        with open(source, "rb") as f, open(target, "wb") as t:
            t.write(f.read())
        subprocess.run(["combine_tessdata", "-o", target, prefix + "lstm-unicharset",
                        prefix + "lstm-recoder"], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(os.path.join(out, "spellable.txt"), "w", encoding="utf-8") as f:
        f.write("".join(chr(c) + "\n" for c in spellable))
    print("widen_tessdata: %d syllables listed, %d spellable, %d added" %
          (len(listed), len(spellable), len(added)))


if __name__ == "__main__":
    main()
