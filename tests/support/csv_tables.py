#!/usr/bin/env python3
"""Reads a text report written with the separator ";" the way a spreadsheet reads
semicolon-separated values: Python's own csv module, one line a record.

A table is a run of lines that hold the separator; its first line is its header. Lines made
of frame characters only (rules) may stand among its rows; any other line ends it. Prints
one line per table: TABLE, the header's line number, the header's field count, the number
of rows under it and the header's fields. Prints BAD, the line number and why, for a row
whose field count is not its header's and for a field that starts as a number and does not
read as one."""
import csv
import re
import sys

FRAME = set("—+|T¬L ")
NUMBER_START = re.compile(r"^[-+]?\.?\d")


def main():
    with open(sys.argv[1], encoding="cp1251", newline="") as f:
        lines = f.read().split("\r\n")
    tables = []
    current = None
    for number, line in enumerate(lines, 1):
        if ";" in line:
            fields = next(csv.reader([line], delimiter=";"))
            if current is None:
                current = {"line": number, "header": fields, "rows": []}
                tables.append(current)
            else:
                current["rows"].append((number, fields))
        elif not (line.strip() and set(line) <= FRAME):
            current = None
    for table in tables:
        width = len(table["header"])
        print("TABLE", table["line"], width, len(table["rows"]),
              "|".join(field.strip() for field in table["header"]))
        for number, fields in table["rows"]:
            if len(fields) != width:
                print("BAD", number, f"{len(fields)} fields under a header of {width}:", ";".join(fields))
            for field in fields:
                text = field.strip()
                if not NUMBER_START.match(text):
                    continue
                try:
                    float(text)
                except ValueError:
                    print("BAD", number, f"not a number: {text!r}")


if __name__ == "__main__":
    main()
