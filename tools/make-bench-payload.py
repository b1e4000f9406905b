#!/usr/bin/env python3
"""Writes the large payload of the install benchmark below DIR: about 3,000
files and 150-200 MB of the kinds a product ships, always the same bytes
(seeded generators only):

  DOC/...      documentation: text and HTML pages of seeded words
  INCLUDE/...  headers: C-like text
  BIN/...      program files and libraries: structured, partly compressible bytes
  MEDIA/...    already-compressed data (pictures, archives): incompressible bytes

    tools/make-bench-payload.py DIR [--scale FACTOR]

--scale shrinks or grows every count (1.0 makes the full payload; 0.05 a
small one for a quick try)."""
import argparse
import os
import random

DATE = 1772445600  # every file gets the same modification time


def words(rng, count):
    letters = "abcdefghijklmnopqrstuvwxyz"
    return ["".join(rng.choice(letters) for _ in range(rng.randint(2, 10))) for _ in range(count)]


def text(rng, vocabulary, size, width=72):
    out, line, length = [], [], 0
    total = 0
    while total < size:
        # A skewed pick: some words are far more common, as in real text.
        w = vocabulary[int(len(vocabulary) * rng.random() ** 3)]
        line.append(w)
        length += len(w) + 1
        if length > width:
            s = " ".join(line) + "\r\n"
            out.append(s)
            total += len(s)
            line, length = [], 0
    return "".join(out).encode("ascii")[:size]


def header(rng, vocabulary, size):
    out, total, n = [], 0, 0
    while total < size:
        name = vocabulary[rng.randrange(len(vocabulary))]
        kind = rng.choice(["int", "double", "void", "const char*", "size_t"])
        args = ", ".join(rng.choice(["int", "double*", "size_t"]) + " " + vocabulary[rng.randrange(len(vocabulary))]
                         for _ in range(rng.randint(0, 4)))
        s = f"/* {name} {n} */\r\n{kind} qz_{name}_{n}({args});\r\n#define QZ_{name.upper()}_{n} {rng.randint(0, 65535)}\r\n"
        out.append(s)
        total += len(s)
        n += 1
    return "".join(out).encode("ascii")[:size]


def binary(rng, size):
    # Machine-code-like: random bytes, a third of them zeroed, with runs of
    # padding and repeated tables, so that deflate gains about a third.
    data = bytearray(rng.randbytes(size))
    for i in range(0, size, 3):
        data[i] = 0
    for _ in range(size // 4096):
        start = rng.randrange(size)
        data[start:start + 256] = bytes(min(256, size - start))
    return bytes(data[:size])


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    os.utime(path, (DATE, DATE))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dir")
    parser.add_argument("--scale", type=float, default=1.0)
    args = parser.parse_args()
    rng = random.Random(24)
    vocabulary = words(rng, 5000)

    def count(n):
        return max(1, int(n * args.scale))

    for i in range(count(1500)):
        size = rng.randint(1000, 40000)
        write(os.path.join(args.dir, "DOC", f"part{i % 30:02d}", f"page{i:04d}.txt"), text(rng, vocabulary, size))
    for i in range(count(300)):
        size = rng.randint(2000, 30000)
        body = b"<html><body><pre>\r\n" + text(rng, vocabulary, size) + b"</pre></body></html>\r\n"
        write(os.path.join(args.dir, "DOC", "html", f"topic{i:03d}.html"), body)
    for i in range(count(700)):
        size = rng.randint(500, 20000)
        write(os.path.join(args.dir, "INCLUDE", f"group{i % 12:02d}", f"qz_{i:03d}.h"), header(rng, vocabulary, size))
    for i in range(count(300)):
        size = int(rng.lognormvariate(11.5, 1.0))  # mostly 30-300 KB, a few MB
        size = min(max(size, 4096), 6 * 1024 * 1024)
        ext = "dll" if i % 3 else "exe"
        write(os.path.join(args.dir, "BIN", f"module{i:03d}.{ext}"), binary(rng, size))
    for i in range(count(200)):
        size = int(rng.lognormvariate(12.3, 0.9))
        size = min(max(size, 8192), 8 * 1024 * 1024)
        ext = ("gif", "jpg", "zip", "cab")[i % 4]
        write(os.path.join(args.dir, "MEDIA", f"item{i:03d}.{ext}"), rng.randbytes(size))


if __name__ == "__main__":
    main()
