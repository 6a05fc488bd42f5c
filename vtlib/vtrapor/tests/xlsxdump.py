"""Dumps a workbook as openpyxl reads it, as JSON on stdout, for the writer's tests.

Usage: xlsxdump.py FILE [full|readonly]. Exit code 77 when openpyxl is missing.
"""
import datetime
import json
import sys

try:
    import openpyxl
except ImportError:
    sys.exit(77)


def color(c):
    if c is None or c.type != "rgb":
        return None
    return c.rgb


def value(v):
    if isinstance(v, (datetime.datetime, datetime.date, datetime.time)):
        return {"datetime": v.isoformat()}
    return v


def main():
    path = sys.argv[1]
    mode = sys.argv[2] if len(sys.argv) > 2 else "full"
    wb = openpyxl.load_workbook(path, read_only=(mode == "readonly"))
    ws = wb.worksheets[0]
    out = {"sheets": wb.sheetnames}
    if mode == "readonly":
        out["dimensions"] = ws.calculate_dimension()
        out["first_row"] = [value(c.value) for c in next(ws.iter_rows(min_row=1, max_row=1))]
        print(json.dumps(out))
        return
    out["dimensions"] = ws.dimensions
    out["max_row"] = ws.max_row
    out["max_column"] = ws.max_column
    out["freeze"] = ws.freeze_panes
    out["widths"] = {k: v.width for k, v in ws.column_dimensions.items() if v.customWidth}
    cells = {}
    for row in ws.iter_rows():
        for c in row:
            if c.value is None and not c.has_style:
                continue
            cells[c.coordinate] = {
                "value": value(c.value),
                "type": c.data_type,
                "format": c.number_format,
                "font": c.font.name,
                "size": c.font.sz,
                "bold": bool(c.font.b),
                "color": color(c.font.color),
                "fill": c.fill.fill_type,
                "fillColor": color(c.fill.fgColor) if c.fill.fill_type else None,
                "align": c.alignment.horizontal,
            }
    out["cells"] = cells
    print(json.dumps(out))


main()
