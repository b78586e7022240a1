#!/usr/bin/env python3
"""corv00-size on files as spreadsheets save them, read back by Python's csv.

Each form is a table of cases written as Excel or LibreOffice writes that
kind of file (separator, encoding, byte-order mark, line ends, quoting, a
decimal comma, a "sep=" line). The output must read back, after decoding as
UTF-8 with or without its mark, with the same column and case names as the
cases given and the same figures as the plain file's; it must begin with a
mark exactly when the input had one or was not UTF-8, and end its lines as
the input does.

Usage: spreadsheet_round_trip_test.py CORV00_SIZE
"""
import csv
import io
import os
import subprocess
import sys
import tempfile

COLUMNS = ["name", "height", "width", "depth", "covered", "ambient", "desired",
           "measured", "watts", "nema", "heater", "Raum", "Notiz zur Prüfung"]
CASES = [
    ["MCC-1", "36", "24", "12", "", "95", "80", "", "500", "N", "U", "B-12", "ok"],
    ["Schaltschrank Süd", "36.5", "24", "12", "TR", "95", "80.5", "", "750", "Y", "", "Halle 3", "zwei\nZeilen"],
    ['Ölpumpe "Ost", 2', "48", "30", "16", "", "104", "85", "", "1200", "N", "I", "Keller", "Größe; Typ"],
    ["PLC-4", "20", "16", "8", "", "80", "95", "", "150", "N", "", "", ""],
]
TEXT = {"name", "covered", "nema", "heater", "Raum", "Notiz zur Prüfung"}
# The figures compared with the plain file's (the line differs with a sep= line).
FIGURES = ["height", "total_area", "enclosure_temp", "wv6200_units", "air_flow", "fp710_temp", "ac_btuh",
           "ac_model", "heater_watts", "error"]

# name: (program, separator, encoding, byte-order mark, line end, decimal comma,
#        every text quoted, sep= line, trailing empty columns, options)
FORMS = {
    "Excel, CSV UTF-8": ("excel", ",", "utf-8", True, "\r\n", False, False, False, False, []),
    "Excel, CSV (Windows-1252)": ("excel", ",", "cp1252", False, "\r\n", False, False, False, False, []),
    "Excel, CSV UTF-8, German": ("excel", ";", "utf-8", True, "\r\n", True, False, False, False, []),
    "Excel, CSV (Windows-1252), German": ("excel", ";", "cp1252", False, "\r\n", True, False, False, False, []),
    "Excel, Unicode Text": ("excel", "\t", "utf-16-le", True, "\r\n", False, False, False, False, []),
    "Excel, sep= line": ("excel", ";", "utf-8", False, "\r\n", True, False, True, False, []),
    "Excel, empty columns at the end": ("excel", ",", "utf-8", True, "\r\n", False, False, False, True, []),
    "Excel for Mac, CSV (Macintosh)": ("excel", ",", "mac_roman", False, "\r", False, False, False, False,
                                       ["--encoding", "MACINTOSH"]),
    "LibreOffice, UTF-8": ("libreoffice", ",", "utf-8", False, "\n", False, False, False, False, []),
    "LibreOffice, UTF-8, text quoted": ("libreoffice", ",", "utf-8", False, "\n", False, True, False, False, []),
    "LibreOffice, semicolon, decimal comma": ("libreoffice", ";", "utf-8", False, "\n", True, True, False, False,
                                              []),
    "LibreOffice, tab, Unicode": ("libreoffice", "\t", "utf-16-le", True, "\n", False, False, False, False, []),
    "LibreOffice, Windows-1252": ("libreoffice", ",", "cp1252", False, "\n", False, False, False, False,
                                  ["--encoding", "CP1252"]),
}


def field(text, sep, quote_text, is_text):
    if quote_text and is_text or any(c in text for c in (sep, '"', "\r", "\n")):
        return '"' + text.replace('"', '""') + '"'
    return text


def write_form(form):
    _, sep, encoding, mark, line_end, comma, quote_text, sep_line, trailing, _ = form
    lines = []
    if sep_line:
        lines.append("sep=" + sep)
    extra = [""] * 3 if trailing else []
    lines.append(sep.join(field(c, sep, quote_text, True) for c in COLUMNS + extra))
    for case in CASES:
        cells = []
        for column, value in zip(COLUMNS, case):
            number = column not in TEXT
            if number and comma:
                value = value.replace(".", ",")
            cells.append(field(value, sep, quote_text, not number))
        lines.append(sep.join(cells + extra))
    text = line_end.join(lines) + line_end
    data = text.encode(encoding)
    if mark:
        data = (b"\xff\xfe" if encoding == "utf-16-le" else b"\xef\xbb\xbf") + data
    return data


def size(binary, data, options):
    with tempfile.NamedTemporaryFile(suffix=".csv", delete=False) as f:
        f.write(data)
        path = f.name
    try:
        run = subprocess.run([binary, *options, path], capture_output=True, timeout=60)
    finally:
        os.unlink(path)
    return run


def read_back(out, sep):
    text = out.decode("utf-8-sig")
    rows = list(csv.reader(io.StringIO(text, newline=""), delimiter=sep))
    if rows and rows[0] and rows[0][0].startswith("sep="):
        rows = rows[1:]
    header = rows[0]
    return header, [dict(zip(header, r)) for r in rows[1:]]


def main():
    binary = sys.argv[1]
    failures = []
    plain = size(binary, write_form(("", ",", "utf-8", False, "\n", False, False, False, False, [])), [])
    assert plain.returncode == 0, plain.stderr
    _, expected = read_back(plain.stdout, ",")
    for name, form in FORMS.items():
        _, sep, encoding, mark, line_end, comma, _, sep_line, _, options = form
        run = size(binary, write_form(form), options)
        problems = []
        if run.returncode != 0:
            problems.append(f"exit {run.returncode}: {run.stderr.decode(errors='replace')}")
        else:
            out = run.stdout
            wants_mark = mark or encoding != "utf-8"
            if out.startswith(b"\xef\xbb\xbf") != wants_mark:
                problems.append("a byte-order mark" + (" missing" if wants_mark else " not asked for"))
            # Records end as the input's lines do (CR alone comes back as LF);
            # the line end inside a quoted note stays as it was.
            records = len(CASES) + 1 + sep_line
            ends = b"\r\n" if line_end == "\r\n" else b"\n"
            if out.count(b"\n") != records + 1 or out.count(b"\r\n") != (records if ends == b"\r\n" else 0):
                problems.append(f"line ends not {ends!r}")
            if sep_line and not out.lstrip(b"\xef\xbb\xbf").startswith(b"sep=" + sep.encode() + ends):
                problems.append("the sep= line not written back")
            header, rows = read_back(out, sep)
            for column in ("Raum", "Notiz zur Prüfung"):
                if column not in header:
                    problems.append(f"column {column!r} not in {header}")
            if [r.get("name") for r in rows] != [c[0] for c in CASES]:
                problems.append(f"names {[r.get('name') for r in rows]}")
            if [r.get("Notiz zur Prüfung") for r in rows] != [c[-1] for c in CASES]:
                problems.append(f"notes {[r.get('Notiz zur Prüfung') for r in rows]}")
            for got, want in zip(rows, expected):
                for column in FIGURES:
                    value = got.get(column, "")
                    # The output's decimal mark goes with its separator.
                    if sep != ",":
                        value = value.replace(",", ".")
                    if value != want[column]:
                        problems.append(f"{got.get('name')}: {column} {value!r}, plain {want[column]!r}")
        if problems:
            failures.append(name + ":\n  " + "\n  ".join(problems))
    for f in failures:
        print(f, file=sys.stderr)
    print(f"{len(FORMS) - len(failures)} of {len(FORMS)} forms came back whole")
    sys.stdout.flush()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
