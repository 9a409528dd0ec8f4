#!/usr/bin/env python3
"""LibreOffice Calc's time for the formatting the formatting benchmark gives a block: the same
block (A1 over SIDE x SIDE cells, numbers in every cell, texts for the case change), the same
formatting, timed around the API calls only in an instance that is already running (its start
and the document's creation are not counted). Undo stays on, as in a user's document.

Each formatting runs on its own, in a document of its own: one that fails (the instance gone
under it, as a DisposedException says) is printed as "lo-missing: NAME WHY" and the next starts
a fresh instance. Prints one line per formatting, "lo: NAME SECONDS", the median of the rounds;
"lo-error: ..." and exit status 1 when LibreOffice or its Python bridge cannot be used at all.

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


class Office:
    """A running instance of soffice with its own profile, reached through the bridge."""

    def __init__(self, profile):
        import uno
        self.port = free_port()
        self.process = subprocess.Popen(
            ["soffice", "-env:UserInstallation=file://" + profile, "--headless", "--invisible", "--norestore",
             "--nologo", "--nodefault",
             "--accept=socket,host=127.0.0.1,port=%d;urp;StarOffice.ComponentContext" % self.port],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        ctx = None
        deadline = time.time() + 120
        while ctx is None:
            try:
                ctx = resolver.resolve(
                    "uno:socket,host=127.0.0.1,port=%d;urp;StarOffice.ComponentContext" % self.port)
            except Exception:
                if time.time() > deadline or self.process.poll() is not None:
                    self.stop()
                    raise RuntimeError("soffice did not answer")
                time.sleep(0.25)
        smgr = ctx.ServiceManager
        self.desktop = smgr.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        self.dispatcher = smgr.createInstanceWithContext("com.sun.star.frame.DispatchHelper", ctx)

    def stop(self):
        try:
            self.desktop.terminate()
        except Exception:
            pass
        try:
            self.process.wait(timeout=30)
        except Exception:
            self.process.kill()
            self.process.wait()


def prop(name, value):
    from com.sun.star.beans import PropertyValue
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


def formattings(office, doc, side):
    """name: (contents kind, formatting) over the document's block A1 of side x side cells."""
    import uno
    from com.sun.star.table import BorderLine2, TableBorder2
    from com.sun.star.util import CellProtection
    from com.sun.star.lang import Locale

    sheet = doc.Sheets.getByIndex(0)
    block = sheet.getCellRangeByPosition(0, 0, side - 1, side - 1)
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
            office.dispatcher.executeDispatch(doc.CurrentController.Frame, command, "", 0, ())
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

    work = {
        "moeda": ("numbers", lambda: block.setPropertyValue("NumberFormat", currency)),
        "numero": ("numbers", lambda: block.setPropertyValue("NumberFormat", number)),
        "data": ("numbers", lambda: block.setPropertyValue("NumberFormat", date)),
        "texto": ("numbers", lambda: block.setPropertyValue("NumberFormat", text)),
        "estatico": ("numbers", lambda: block.setPropertyValues(("IsTextWrapped", "NumberFormat"), (True, text))),
        "bordas": ("numbers", lambda: block.setPropertyValues(border_names, (line(), line(), line(), line()))),
        "contorno": ("numbers", lambda: block.setPropertyValue("TableBorder2", outline())),
        "fundo": ("numbers", lambda: block.setPropertyValue("CellBackColor", 0x00FFFF)),
        "fonte": ("numbers", lambda: block.setPropertyValues(
            font_names, (0x0000FF, "Liberation Serif", 12.0, italic, 1, 1, 150.0))),
        "alinhamento": ("numbers", lambda: block.setPropertyValue("HoriJustify", center)),
        "bloqueio": ("numbers", lambda: block.setPropertyValue("CellProtection", locked())),
        "caixa": ("texts", select_and(".uno:ChangeCaseToUpper")),
        "calendario": ("numbers", calendar),
    }
    # the same formattings of an empty block, whose cells hold nothing yet
    for name in ("moeda", "bordas", "fundo", "fonte"):
        work[name + "_vazio"] = ("empty", work[name][1])
    return sheet, block, work


NAMES = ("moeda", "numero", "data", "texto", "estatico", "bordas", "contorno", "fundo", "fonte", "alinhamento",
         "bloqueio", "caixa", "calendario", "moeda_vazio", "bordas_vazio", "fundo_vazio", "fonte_vazio")


def measure(office, name, contents, side, rounds):
    """The median of the rounds of one formatting, in a new document closed after it."""
    doc = office.desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
    try:
        sheet, block, work = formattings(office, doc, side)
        kind, formatting = work[name]
        hard = 32 | 64 | 256  # hard attributes, styles, edit attributes
        writes_contents = {"caixa", "calendario"}  # the others change formats alone
        block.setDataArray(contents[kind])
        times = []
        for i in range(rounds):
            block.clearContents(hard)
            if i > 0 and name in writes_contents:
                block.setDataArray(contents[kind])
            doc.UndoManager.clear()
            start = time.perf_counter()
            formatting()
            # a call that returns only once the formatting above is done
            sheet.getCellByPosition(side - 1, side - 1).getPropertyValue("NumberFormat")
            times.append(time.perf_counter() - start)
        return statistics.median(times)
    finally:
        try:
            doc.close(True)
        except Exception:
            pass


def main():
    try:
        import uno  # noqa: F401
    except Exception as e:  # the bridge is not installed
        print("lo-error: python3-uno: %s" % e)
        return 1
    profile = os.path.abspath(sys.argv[1])
    side = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    contents = {
        "numbers": tuple(tuple(float(r * side + c + 1) for c in range(side)) for r in range(side)),
        "texts": tuple(tuple("texto %d" % (r * side + c + 1) for c in range(side)) for r in range(side)),
        "empty": tuple(tuple("" for _ in range(side)) for _ in range(side)),
    }
    only = set(os.environ.get("QORH_LO_ONLY", "").split(",")) - {""}
    def why(e):
        return (type(e).__name__ + ": " + str(e)).replace("\n", " ").strip()

    office = None
    instances = measured = 0
    names = [name for name in NAMES if not only or name in only]
    try:
        for at, name in enumerate(names):
            if office is None:
                # each instance in a profile of its own: one that died leaves its profile locked
                instances += 1
                try:
                    office = Office(os.path.join(profile, str(instances)))
                except Exception as e:
                    for rest in names[at:]:
                        print("lo-missing: %s soffice did not start (%s)" % (rest, why(e)), flush=True)
                    break
            try:
                print("lo: %s %.6f" % (name, measure(office, name, contents, side, rounds)), flush=True)
                measured += 1
            except Exception as e:
                print("lo-missing: %s %s" % (name, why(e)), flush=True)
                office.stop()  # it may be gone, or hold the failed document: the next starts afresh
                office = None
    finally:
        if office is not None:
            office.stop()
    if measured == 0:
        print("lo-error: no formatting could be measured")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
