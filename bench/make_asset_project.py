#!/usr/bin/env python3
# The 200-asset project of the build benchmarks (20 fonts at 5 sizes in every format, 100
# pictures): glyphmill.toml, the same conversions one by one (serial.sh), as a list of
# commands (commands.txt) and as a Makefile, written into the current folder.
# Usage: make_asset_project.py GLYPHMILL_CLI
import struct, sys
cli = sys.argv[1]
faces = ["DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "Liberation Sans", "Liberation Serif", "Liberation Mono"]
styles = ["regular", "bold", "italic", "bolditalic"]
fonts = [(f, s) for f in faces for s in styles][:20]
sizes = [10, 12, 16, 24, 32]
project = ['output = "out"', ""]
serial = ["set -e", "mkdir -p serial"]
n = 0
for face, style in fonts:
    for size in sizes:
        n += 1
        name = f"font{n:03d}"
        fmt = ["module", "lvgl", "u8g2", "gfxfont", "bdf"][n % 5]
        project += [f"[font.{name}]", f'face = "{face}"', f'style = "{style}"', f'size = "{size}px"',
                    'range = ["32-126"]', f'format = "{fmt}"', ""]
        if fmt == "module":
            out = f"--source-out serial/{name}.c --header-out serial/{name}.h"
        else:
            out = f"--source-out serial/{name}{'.h' if fmt == 'gfxfont' else '.bdf' if fmt == 'bdf' else '.c'}"
        serial.append(f"'{cli}' font -f '{face}' --style {style} -s {size}px --range 32-126 --format {fmt} {out} 2>/dev/null")
def bmp(path, w, h, seed):
    row = (w * 3 + 3) // 4 * 4
    data = bytearray()
    for y in range(h):
        line = bytearray()
        for x in range(w):
            v = (x * 7 + y * 13 + seed * 31) % 256
            line += bytes([v, (v * 3) % 256, 255 - v])
        data += line + b"\0" * (row - len(line))
    hdr = b"BM" + struct.pack("<IHHI", 54 + len(data), 0, 0, 54) + struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    open(path, "wb").write(hdr + data)
for i in range(100):
    w, h = (128, 64) if i % 2 else (320, 240)
    bmp(f"p{i:03d}.bmp", w, h, i)
    if i % 2:
        project += [f"[mono.pic{i:03d}]", f'input = "p{i:03d}.bmp"', "threshold = 0x808080", "rle = true", ""]
        serial.append(f"'{cli}' mono p{i:03d}.bmp serial/pic{i:03d}.c -t 0x808080 --rle")
    else:
        project += [f"[rgb.pic{i:03d}]", f'input = "p{i:03d}.bmp"', "format = 565", ""]
        serial.append(f"'{cli}' rgb p{i:03d}.bmp serial/pic{i:03d} -f 565")
open("glyphmill.toml", "w").write("\n".join(project))
open("serial.sh", "w").write("\n".join(serial) + "\n")
# The same conversions as a list of commands (xargs -P) and as a Makefile whose targets are
# their outputs and whose prerequisites are their picture inputs (make's own no-op).
commands = serial[2:]
open("commands.txt", "w").write("\n".join(commands) + "\n")
make = ["all:"]
for k, command in enumerate(commands):
    target = f"serial/.done{k:03d}"
    inputs = [w for w in command.split() if w.endswith(".bmp")]
    make[0] += " " + target
    make += [f"{target}: {' '.join(inputs)}", "\t@mkdir -p serial", "\t@" + command.replace("$", "$$"), "\t@touch $@"]
open("Makefile", "w").write("\n".join(make) + "\n")
