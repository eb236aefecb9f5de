# SPDX-License-Identifier: MIT
# Checks the structure of the chart as the browser parsed it (its DOM, dumped by Chromium).
import collections
import re
import sys
from html.parser import HTMLParser

EXPECTED_REGIONS = {"gb2312-symbols": 682, "gb2312-level1": 3755, "gb2312-level2": 3008, "gbk-addition": 33,
                    "private-use": 1358}


class Chart(HTMLParser):
    def __init__(self):
        super().__init__()
        self.cells = []  # (quwei, region, title, text)
        self.tables = []  # the header text of each row's table
        self.legend = 0
        self.forbidden = []
        self._cell = None
        self._header = None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag in ("script", "link", "img", "iframe", "object", "embed") or "src" in attrs or "href" in attrs:
            self.forbidden.append(tag)
        if tag == "table" and "qu" in attrs.get("class", ""):
            self.tables.append("")
        if tag == "th" and attrs.get("colspan") == "11":
            self._header = ""
        if tag == "td" and "data-quwei" in attrs:
            self._cell = [attrs["data-quwei"], attrs.get("data-region"), attrs.get("title", ""), ""]
        if tag == "li":
            self.legend += 1

    def handle_data(self, data):
        if self._cell is not None:
            self._cell[3] += data
        if self._header is not None:
            self._header += data

    def handle_endtag(self, tag):
        if tag == "td" and self._cell is not None:
            self.cells.append(tuple(self._cell))
            self._cell = None
        if tag == "th" and self._header is not None:
            self.tables[-1] = self._header
            self._header = None


def main(path):
    chart = Chart()
    with open(path, encoding="utf-8") as dom:
        chart.feed(dom.read())
    problems = []
    if chart.forbidden:
        problems.append(f"elements that fetch from elsewhere: {chart.forbidden}")
    expected = [f"{row:02}{cell:02}" for row in range(1, 95) for cell in range(1, 95)]
    if [cell[0] for cell in chart.cells] != expected:
        problems.append(f"data-quwei is not 0101..9494 in order ({len(chart.cells)} cells)")
    regions = collections.Counter(cell[1] for cell in chart.cells)
    if regions != EXPECTED_REGIONS:
        problems.append(f"regions {dict(regions)}")
    for quwei, _, title, text in chart.cells:
        row, cell = int(quwei[:2]), int(quwei[2:])
        neima = f"{row + 0xA0:02X}{cell + 0xA0:02X}"
        # Unihan's first reading and definition follow, where it has them; every hanzi has a reading.
        match = re.fullmatch(r"区位码 (\d{4}) · 内码 ([0-9A-F]{4}) · U\+([0-9A-F]{4,6})((?: · [^·]+)*)", title)
        hanzi = cell <= 89 if row == 55 else 16 <= row <= 87
        if (not match or match[1] != quwei or match[2] != neima or len(text) != 1 or ord(text) != int(match[3], 16)
                or (hanzi and not match[4])):
            problems.append(f"cell {quwei}: title {title!r}, text {text!r}")
            break
    titles = {cell[0]: cell[2] for cell in chart.cells}
    for quwei, title in (("1601", "区位码 1601 · 内码 B0A1 · U+554A · a · exclamatory particle"),
                         ("0301", "区位码 0301 · 内码 A3A1 · U+FF01")):
        if titles.get(quwei) != title:
            problems.append(f"cell {quwei}: title {titles.get(quwei)!r}, not {title!r}")
    headers = [f"第 {row:02} 区" for row in range(1, 95)]
    if len(chart.tables) != 94 or any(not t.startswith(h) for t, h in zip(chart.tables, headers)):
        problems.append(f"row tables: {chart.tables[:3]}... ({len(chart.tables)})")
    if chart.legend != 5:
        problems.append(f"{chart.legend} legend entries")
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
