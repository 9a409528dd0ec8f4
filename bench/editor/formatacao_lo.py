#!/usr/bin/env python3
"""LibreOffice Calc's time for the formatting the formatting benchmark gives a block: the same
block (A1 over SIDE x SIDE cells, numbers in every cell, texts for the case change), the same
formatting, timed around the API calls only in an instance that is already running (its start
and the document's creation are not counted). Undo stays on, as in a user's document.

Prints one line per formatting, "lo: NAME SECONDS", the median of the rounds; "lo-error: ..."
and exit status 1 when LibreOffice or its Python bridge cannot be used.

usage: formatacao_lo.py PROFILE_DIR [SIDE] [ROUNDS]
"""
import os
import socket
import statistics
import subprocess
import sys
import time


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    try:
        import uno
        from com.sun.star.beans import PropertyValue
        from com.sun.star.table import BorderLine2, TableBorder2
        from com.sun.star.util import CellProtection
        from com.sun.star.lang import Locale
    except Exception as e:  # the bridge is not installed
        print("lo-error: python3-uno: %s" % e)
        return 1
    profile = os.path.abspath(sys.argv[1])
    side = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    port = free_port()
    office = subprocess.Popen(
        ["soffice", "-env:UserInstallation=file://" + profile, "--headless", "--invisible", "--norestore",
         "--nologo", "--nodefault", "--accept=socket,host=127.0.0.1,port=%d;urp;StarOffice.ComponentContext" % port],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        ctx = None
        deadline = time.time() + 120
        while ctx is None:
            try:
                ctx = resolver.resolve(
                    "uno:socket,host=127.0.0.1,port=%d;urp;StarOffice.ComponentContext" % port)
            except Exception:
                if time.time() > deadline or office.poll() is not None:
                    print("lo-error: soffice did not answer")
                    return 1
                time.sleep(0.25)
        smgr = ctx.ServiceManager
        desktop = smgr.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        dispatcher = smgr.createInstanceWithContext("com.sun.star.frame.DispatchHelper", ctx)

        def prop(name, value):
            p = PropertyValue()
            p.Name, p.Value = name, value
            return p

        doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
        sheet = doc.Sheets.getByIndex(0)
        block = sheet.getCellRangeByPosition(0, 0, side - 1, side - 1)
        numbers = tuple(tuple(float(r * side + c + 1) for c in range(side)) for r in range(side))
        texts = tuple(tuple("texto %d" % (r * side + c + 1) for c in range(side)) for r in range(side))

        formats = doc.NumberFormats
        brazil = Locale("pt", "BR", "")

        def key(code):
            k = formats.queryKey(code, brazil, False)
            return k if k >= 0 else formats.addNew(code, brazil)

        # com.sun.star.util.NumberFormat: DATE 2, CURRENCY 8, TEXT 256
        currency = formats.getStandardFormat(8, brazil)
        number = key('#.##0,00;[RED]-#.##0,00')
        date = formats.getStandardFormat(2, brazil)
        text = formats.getStandardFormat(256, brazil)

        def line(width=18, color=0xFF0000):
            b = BorderLine2()
            b.Color, b.OuterLineWidth, b.LineWidth, b.LineStyle = color, width, width, 0
            return b

        def outline():
            t = TableBorder2()
            for side_name in ("Top", "Bottom", "Left", "Right"):
                setattr(t, side_name + "Line", line())
                setattr(t, "Is" + side_name + "LineValid", True)
            return t

        def locked():
            p = CellProtection()
            p.IsLocked = True
            return p

        def select_and(command):
            def run():
                doc.CurrentController.select(block)
                dispatcher.executeDispatch(doc.CurrentController.Frame, command, "", 0, ())
            return run

        def calendar():
            # the date format and the same day in every cell, filled by Calc itself from the
            # first cell (a data array would time Python's building of a million values)
            right = uno.Enum("com.sun.star.sheet.FillDirection", "TO_RIGHT")
            down = uno.Enum("com.sun.star.sheet.FillDirection", "TO_BOTTOM")
            simple = uno.Enum("com.sun.star.sheet.FillMode", "SIMPLE")
            day = uno.Enum("com.sun.star.sheet.FillDateMode", "FILL_DATE_DAY")
            block.setPropertyValue("NumberFormat", date)
            sheet.getCellByPosition(0, 0).setValue(46027.0)
            sheet.getCellRangeByPosition(0, 0, side - 1, 0).fillSeries(right, simple, day, 0.0, 0.0)
            block.fillSeries(down, simple, day, 0.0, 0.0)

        center = uno.Enum("com.sun.star.table.CellHoriJustify", "CENTER")
        font_names = ("CharColor", "CharFontName", "CharHeight", "CharPosture", "CharStrikeout", "CharUnderline",
                      "CharWeight")
        italic = uno.Enum("com.sun.star.awt.FontSlant", "ITALIC")
        border_names = ("BottomBorder", "LeftBorder", "RightBorder", "TopBorder")

        # name: (contents, formatting)
        work = {
            "moeda": (numbers, lambda: block.setPropertyValue("NumberFormat", currency)),
            "numero": (numbers, lambda: block.setPropertyValue("NumberFormat", number)),
            "data": (numbers, lambda: block.setPropertyValue("NumberFormat", date)),
            "texto": (numbers, lambda: block.setPropertyValue("NumberFormat", text)),
            "estatico": (numbers, lambda: block.setPropertyValues(("IsTextWrapped", "NumberFormat"), (True, text))),
            "bordas": (numbers, lambda: block.setPropertyValues(border_names, (line(), line(), line(), line()))),
            "contorno": (numbers, lambda: block.setPropertyValue("TableBorder2", outline())),
            "fundo": (numbers, lambda: block.setPropertyValue("CellBackColor", 0x00FFFF)),
            "fonte": (numbers, lambda: block.setPropertyValues(
                font_names, (0x0000FF, "Liberation Serif", 12.0, italic, 1, 1, 150.0))),
            "alinhamento": (numbers, lambda: block.setPropertyValue("HoriJustify", center)),
            "bloqueio": (numbers, lambda: block.setPropertyValue("CellProtection", locked())),
            "caixa": (texts, select_and(".uno:ChangeCaseToUpper")),
            "calendario": (numbers, calendar),
        }
        # the same formattings of an empty block, whose cells hold nothing yet
        empty = tuple(tuple("" for _ in range(side)) for _ in range(side))
        for name in ("moeda", "bordas", "fundo", "fonte"):
            work[name + "_vazio"] = (empty, work[name][1])
        only = set(os.environ.get("QORH_LO_ONLY", "").split(",")) - {""}
        hard = 32 | 64 | 256  # hard attributes, styles, edit attributes
        writes_contents = {"caixa", "calendario"}  # the others change formats alone
        for name, (contents, formatting) in work.items():
            if only and name not in only:
                continue
            block.clearContents(1023)
            block.setDataArray(contents)
            times = []
            for i in range(rounds):
                block.clearContents(hard)
                if i > 0 and name in writes_contents:
                    block.setDataArray(contents)
                doc.UndoManager.clear()
                start = time.perf_counter()
                formatting()
                # a call that returns only once the formatting above is done
                sheet.getCellByPosition(side - 1, side - 1).getPropertyValue("NumberFormat")
                times.append(time.perf_counter() - start)
            print("lo: %s %.6f" % (name, statistics.median(times)), flush=True)
        doc.close(True)
        try:
            desktop.terminate()
        except Exception:
            pass
        return 0
    finally:
        try:
            office.wait(timeout=30)
        except Exception:
            office.kill()


if __name__ == "__main__":
    sys.exit(main())
