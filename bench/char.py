# SPDX-License-Identifier: MIT
# The job of `quwei char`, done in Python for comparison: every code of one character.
import sys

high, low = sys.argv[1].encode("gb2312")
row, cell = high - 0xA0, low - 0xA0
n = (row - 1) * 94 + (cell - 1)
digits = (n // 676, n // 26 % 26, n % 26)
print(f"{row:02X} {cell:02X}  {high:02X} {low:02X}  {sys.argv[1]}  {n} "
      + "".join(chr(65 + d) for d in digits) + "  " + " ".join(f"{d:02X}" for d in digits))
