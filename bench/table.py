# SPDX-License-Identifier: MIT
# The job of `quwei table`, done in Python for comparison. Python's GBK codec lacks the
# private-use cells, which come out as U+FFFD.
import sys

lines = []
for n in range(94 * 94):
    row, cell = n // 94 + 1, n % 94 + 1
    high, low = row + 0xA0, cell + 0xA0
    character = bytes((high, low)).decode("cp936", errors="replace")
    digits = (n // 676, n // 26 % 26, n % 26)
    letters = "".join(chr(65 + d) for d in digits)
    lines.append(f"{row:02X}\t{cell:02X}\t{high:02X}\t{low:02X}\t{character}\t{letters}\t{n}\t"
                 + "\t".join(f"{d:02X}" for d in digits))
sys.stdout.write("\n".join(lines) + "\n")
