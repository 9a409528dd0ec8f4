#!/usr/bin/env python3
"""Small XLSX books written by openpyxl or by hand with zipfile (not by our writer) for the grid's
XLSX tests, and a dump of any XLSX book as JSON, so the tests compare what we read and write with
an outside reader.

    xlsx_books.py make FOLDER     writes formats.xlsx, layout.xlsx, shared.xlsx, mac1904.xlsx and
                                  strings.xlsx into FOLDER
    xlsx_books.py stream FOLDER   writes stream.xlsx and cut.xlsx (hand-written packages) into FOLDER
    xlsx_books.py dump FILE       prints the book as JSON on standard output
    xlsx_books.py texts XLS XLSX  prints, as JSON, the text cells of XLS (read by xlrd) that XLSX
                                  (read by openpyxl, the values stored) does not hold as those texts
    xlsx_books.py cells XLS       prints, as JSON, every cell of XLS that xlrd reads and is not blank
    xlsx_books.py numbers XLSX    prints, as JSON, every number XLSX stores (formulas' results too)
"""
import datetime
import json
import sys

import openpyxl
from openpyxl.comments import Comment
from openpyxl.styles import Alignment, Border, Font, PatternFill, Side
from openpyxl.utils import get_column_letter


def make_formats(path):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Formatos"
    rows = [
        ("texto", "Ação", "General"),
        ("inteiro", 42, "0"),
        ("milhar", 1234567.891, "#,##0.00"),
        ("negativo", -1234.5, "#,##0.00;(#,##0.00)"),
        ("vermelho", -3.25, "0.00;[Red]-0.00"),
        ("moeda", 1234.5, '"R$" #,##0.00'),
        ("moeda neg", -99.9, '[$R$-416] #,##0.00;-[$R$-416] #,##0.00'),
        ("percentual", 0.125, "0.00%"),
        ("data", datetime.date(2024, 2, 29), "dd/mm/yyyy"),
        ("data iso", datetime.date(1999, 12, 31), "yyyy-mm-dd"),
        ("arroba", "00123", "@"),
        ("verdade", True, "General"),
    ]
    for i, (label, value, fmt) in enumerate(rows, start=1):
        ws.cell(row=i, column=1, value=label)
        c = ws.cell(row=i, column=2, value=value)
        c.number_format = fmt
    ws["C1"] = "=B2*2"
    ws["C2"] = '=A1&" "&A2'
    ws["C3"] = "=IF(B2>40,TRUE,FALSE)"
    ws["C4"] = "=SUM(B2:B3)"
    ws["D1"] = "negrito"
    ws["D1"].font = Font(name="Arial", size=14, bold=True, italic=True, underline="single", color="FF0000")
    ws["D2"] = "fundo"
    ws["D2"].fill = PatternFill("solid", fgColor="FFFF00")
    ws["D3"] = "centro"
    ws["D3"].alignment = Alignment(horizontal="center", vertical="top", wrap_text=True)
    ws["D4"] = "bordas"
    thin, thick = Side(style="thin", color="0000FF"), Side(style="thick")
    ws["D4"].border = Border(left=thin, right=thick, top=Side(style="dashed"), bottom=Side(style="dotted"))
    ws["D5"] = "virado"
    ws["D5"].alignment = Alignment(text_rotation=90)
    wb.save(path)


def make_layout(path):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Leiaute"
    for r in range(1, 8):
        for c in range(1, 6):
            ws.cell(row=r, column=c, value=f"{get_column_letter(c)}{r}")
    ws.merge_cells("A1:C1")
    ws.merge_cells("E2:E5")
    ws.column_dimensions["A"].width = 20
    ws.column_dimensions["B"].width = 4.5
    ws.column_dimensions["D"].hidden = True
    ws.row_dimensions[2].height = 30
    ws.row_dimensions[6].hidden = True
    ws.freeze_panes = "B3"
    ws["B2"].comment = Comment("Primeira linha\nsegunda linha", "autor")
    ws["C7"].comment = Comment("Nota em C7", "autor")
    ws.page_setup.orientation = "landscape"
    ws.page_margins.left = 1.0
    ws.page_margins.top = 0.5
    ws.oddHeader.center.text = "Relatório &P de &N"
    ws.oddHeader.center.font = "Arial,Bold"
    ws.oddFooter.right.text = "&D"
    second = wb.create_sheet("Segunda")
    second["A1"] = "outra"
    second["B2"] = 7
    wb.save(path)


OUTSIDE = ('<c r="C1"><f>_xlfn.XLOOKUP(3,A1:A5,B1:B5)</f><v>42</v></c>'
           '<c r="D1" t="str"><f>_xlfn.TEXTJOIN("-",TRUE,A1:A2)</f><v>1-2</v></c></row>')


def make_shared(path):
    """A column filled down with one shared formula, as spreadsheets store a fill, and formulas of
    functions outside the grid's catalogue with the results the file stored (a number, a text)."""
    import zipfile

    rows = "".join(
        f'<row r="{r}"><c r="A{r}"><v>{r}</v></c>'
        + (f'<c r="B{r}"><f t="shared" ref="B1:B5" si="0">A1*2+$A$1</f><v>{r * 2 + 1}</v></c>' if r == 1
           else f'<c r="B{r}"><f t="shared" si="0"/><v>{r * 2 + 1}</v></c>')
        + "</row>"
        for r in range(1, 6))
    files = {
        "[Content_Types].xml": '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>',
        "_rels/.rels": '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>',
        "xl/workbook.xml": '<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Soma" sheetId="1" r:id="rId1"/></sheets></workbook>',
        "xl/_rels/workbook.xml.rels": '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>',
        "xl/worksheets/sheet1.xml": '<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>' + rows.replace("</row>", OUTSIDE, 1) + "</sheetData></worksheet>",
    }
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in files.items():
            z.writestr(name, text)


def raw_book(path, sheet_xml, shared_strings=None):
    """A one-sheet package around the given worksheet XML (and shared-string table), written with
    zipfile."""
    import zipfile

    strings_type = ('<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
                    if shared_strings is not None else "")
    strings_rel = ('<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>'
                   if shared_strings is not None else "")
    files = {
        "[Content_Types].xml": '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>' + strings_type + '</Types>',
        "_rels/.rels": '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>',
        "xl/workbook.xml": '<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Fluxo" sheetId="1" r:id="rId1"/></sheets></workbook>',
        "xl/_rels/workbook.xml.rels": '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>' + strings_rel + '</Relationships>',
        "xl/worksheets/sheet1.xml": sheet_xml,
    }
    if shared_strings is not None:
        files["xl/sharedStrings.xml"] = ('<?xml version="1.0" encoding="UTF-8"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
                                         + "".join(shared_strings) + "</sst>")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in files.items():
            z.writestr(name, text)


def make_mac1904(path):
    """A book counted from 1904, as Excel for the Mac kept them: a date, a date with its time, a
    time alone and a plain number (which no epoch moves)."""
    from openpyxl.utils.datetime import CALENDAR_MAC_1904

    wb = openpyxl.Workbook()
    wb.epoch = CALENDAR_MAC_1904
    ws = wb.active
    ws.title = "Mac"
    ws["A1"] = datetime.date(2024, 2, 29)
    ws["A1"].number_format = "dd/mm/yyyy"
    ws["A2"] = datetime.datetime(1999, 12, 31, 18, 0)
    ws["A2"].number_format = "dd/mm/yyyy hh:mm"
    ws["A3"] = 42
    ws["A4"] = datetime.time(6, 30)
    ws["A4"].number_format = "hh:mm"
    wb.save(path)


# Every way a shared-string item can say the empty text, each followed by a text, so that an
# item read as its neighbour's text shows.
EMPTY_STRINGS = ["<si><t>abc</t></si>", "<si><t></t></si>", "<si><t>xyz</t></si>", "<si><t/></si>",
                 "<si><t>antes</t></si>", "<si/>", "<si><t>meio</t></si>",
                 "<si><r><t></t></r><r><rPr><b/></rPr><t/></r></si>", "<si><t>depois</t></si>",
                 '<si><t xml:space="preserve"></t><rPh sb="0" eb="0"><t>ふり</t></rPh></si>', "<si><t>fim</t></si>",
                 "<si><r><rPr><i/></rPr></r></si>"]


def make_strings(path):
    """A column of the shared strings above, one a row, in the shared-string table's order."""
    rows = "".join(f'<row r="{i}"><c r="A{i}" t="s"><v>{i - 1}</v></c></row>' for i in range(1, len(EMPTY_STRINGS) + 1))
    raw_book(path, '<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
             + rows + "</sheetData></worksheet>", EMPTY_STRINGS)


STREAM_ROWS = 30001


def make_stream(folder):
    """stream.xlsx: a sheet written the ways other writers write one, several megabytes long: a
    namespace prefix, cells and rows without addresses, attributes in single quotes and across
    lines, a comment, an inline string of several runs and a phonetic run, a boolean, an error, an
    ISO date, a formula with its text result, a cell of a format alone, then rows 2 to 30001 of a
    number, a text and a number in exponent form. cut.xlsx: the same sheet cut inside its cells."""
    head = ("<?xml version='1.0' encoding='UTF-8'?>\n"
            "<x:worksheet xmlns:x='http://schemas.openxmlformats.org/spreadsheetml/2006/main'>"
            "<x:sheetViews><x:sheetView workbookViewId='0'><x:pane xSplit='0' ySplit='1' topLeftCell='A2' state='frozen'/></x:sheetView></x:sheetViews>"
            "<x:cols><x:col min='2' max='3' width='30.5' customWidth='1'/></x:cols>\n<x:sheetData>\n")
    first = ("<x:row r='1'>"
             "<x:c r='A1' t='inlineStr'><x:is><x:r><x:t>ri</x:t></x:r><x:r><x:t xml:space='preserve'>co &amp; </x:t></x:r>"
             "<x:rPh sb='0' eb='1'><x:t>フリ</x:t></x:rPh></x:is></x:c>"
             "<x:c t='b'><x:v>1</x:v></x:c>"
             "<x:c\n   r='C1'\n   t='e'><x:v>#N/A</x:v></x:c>"
             "<!-- a comment between cells -->"
             "<x:c r='D1' t='d'><x:v>2024-02-29T12:00:00</x:v></x:c>"
             "<x:c r='E1' t='str'><x:f>A1&amp;\"!\"</x:f><x:v>rico &amp; !</x:v></x:c>"
             "<x:c r='F1' s='0'/>"
             "</x:row>\n")
    rows = []
    for r in range(2, STREAM_ROWS + 1):
        address = f" r='{r}'" if r % 2 else ""
        rows.append(f"<x:row{address} ht='{12 + r % 3}'><x:c><x:v>{r * 1.5}</x:v></x:c><x:c t='inlineStr'><x:is><x:t>linha {r}</x:t></x:is></x:c>"
                    f"<x:c r='C{r}'><x:v>{r}E0</x:v></x:c></x:row>\n")
    body = first + "".join(rows)
    tail = "</x:sheetData><x:mergeCells count='1'><x:mergeCell ref='E1:F1'/></x:mergeCells></x:worksheet>"
    raw_book(folder + "/stream.xlsx", head + body + tail)
    raw_book(folder + "/cut.xlsx", head + body[: len(body) // 2])


def cell_json(c):
    v = c.value
    if isinstance(v, (datetime.datetime, datetime.date)):
        v = v.isoformat()
    return {"type": c.data_type, "value": v, "format": c.number_format,
            "bold": bool(c.font and c.font.b), "wrap": bool(c.alignment and c.alignment.wrap_text),
            "halign": c.alignment.horizontal if c.alignment else None,
            "fill": (c.fill.fgColor.rgb if c.fill and c.fill.fill_type == "solid" else None),
            "comment": c.comment.text if c.comment else None}


def dump(path):
    wb = openpyxl.load_workbook(path)
    out = []
    for ws in wb.worksheets:
        cells = {}
        for row in ws.iter_rows():
            for c in row:
                if c.value is not None or c.comment is not None:
                    cells[c.coordinate] = cell_json(c)
        out.append({
            "name": ws.title,
            "cells": cells,
            "merges": sorted(str(r) for r in ws.merged_cells.ranges),
            "widths": {k: v.width for k, v in ws.column_dimensions.items() if v.customWidth},
            "hiddenCols": sorted(k for k, v in ws.column_dimensions.items() if v.hidden),
            "heights": {str(k): v.height for k, v in ws.row_dimensions.items() if v.height is not None},
            "hiddenRows": sorted(k for k, v in ws.row_dimensions.items() if v.hidden),
            "freeze": ws.freeze_panes,
            "orientation": ws.page_setup.orientation,
            "margins": [ws.page_margins.left, ws.page_margins.right, ws.page_margins.top, ws.page_margins.bottom],
            "header": str(ws.oddHeader.center.text or ""),
            "footer": str(ws.oddFooter.center.text or ""),
            "printTitleRows": ws.print_title_rows,
        })
    json.dump({"sheets": out, "active": wb.index(wb.active)}, sys.stdout, ensure_ascii=False, default=str)


def texts(xls, xlsx):
    """The XLS book's texts (an empty one is a formula's empty result) against the values the XLSX
    book stores in the same cells: {"compared": n, "differ": [[sheet, col, row, text, type, value]]}."""
    import xlrd

    book = xlrd.open_workbook(xls)
    out = openpyxl.load_workbook(xlsx, data_only=True)
    compared, differ = 0, []
    for i, s in enumerate(book.sheets()):
        ws = out.worksheets[i]
        for r in range(s.nrows):
            for c in range(s.ncols):
                cell = s.cell(r, c)
                if cell.ctype != xlrd.XL_CELL_TEXT:
                    continue
                compared += 1
                got = ws.cell(row=r + 1, column=c + 1)
                same = (got.data_type in ("s", "str") and (got.value or "") == cell.value)
                if not same:
                    differ.append([i, c + 1, r + 1, cell.value, got.data_type, str(got.value)])
    json.dump({"compared": compared, "differ": differ}, sys.stdout, ensure_ascii=False)


def cells(xls):
    """Every cell xlrd holds that is not blank: {"datemode": 0 or 1, "sheets": [{"name", "cells":
    [[row, col, ctype, value]]}]}, counted from 0; an error's value is its text."""
    import xlrd

    book = xlrd.open_workbook(xls, logfile=sys.stderr)  # its warnings are no part of the JSON
    sheets = []
    for s in book.sheets():
        found = []
        for r in range(s.nrows):
            for c in range(s.ncols):
                cell = s.cell(r, c)
                if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                    continue
                value = xlrd.error_text_from_code.get(cell.value) if cell.ctype == xlrd.XL_CELL_ERROR else cell.value
                found.append([r, c, cell.ctype, value])
        sheets.append({"name": s.name, "cells": found})
    json.dump({"datemode": book.datemode, "sheets": sheets}, sys.stdout, ensure_ascii=False)


def numbers(xlsx):
    """The numbers the book stores, as openpyxl reads them: {"sheets": [{"name", "numbers": {"A1":
    value}}]}, a formula's result in its cell."""
    book = openpyxl.load_workbook(xlsx, data_only=True)
    sheets = []
    for ws in book.worksheets:
        found = {c.coordinate: c.value for row in ws.iter_rows() for c in row
                 if isinstance(c.value, (int, float)) and not isinstance(c.value, bool)}
        sheets.append({"name": ws.title, "numbers": found})
    json.dump({"sheets": sheets}, sys.stdout)


if __name__ == "__main__":
    if sys.argv[1] == "make":
        folder = sys.argv[2]
        make_formats(folder + "/formats.xlsx")
        make_layout(folder + "/layout.xlsx")
        make_shared(folder + "/shared.xlsx")
        make_mac1904(folder + "/mac1904.xlsx")
        make_strings(folder + "/strings.xlsx")
    elif sys.argv[1] == "stream":
        make_stream(sys.argv[2])
    elif sys.argv[1] == "texts":
        texts(sys.argv[2], sys.argv[3])
    elif sys.argv[1] == "cells":
        cells(sys.argv[2])
    elif sys.argv[1] == "numbers":
        numbers(sys.argv[2])
    else:
        dump(sys.argv[2])
