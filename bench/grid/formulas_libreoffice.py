#!/usr/bin/env python3
"""LibreOffice's side of the formula benchmark.

Writes, as OpenDocument spreadsheets, the books FormulaBench builds for itself:
  chain_1m    column A of 1,000,000 rows: A1 = 1, A(n) = A(n-1)+1
  chain_4m    the same chain over four columns of 1,000,000 rows (LibreOffice's sheets end at
              row 1,048,576): the first row of each column reads the last row of the one before
  chain_sums  100,000 rows: A(n) = A(n-1)+B(n) (A1 = B1), B(n) = n mod 7,
              C(n) = SUM(D(n):M(n)), D..M(n) = (n + column) mod 11
then starts one LibreOffice (headless, a profile of its own), connects to it through
python3-uno and measures, inside that running instance, how long loadComponentFromURL takes
for each book (its start-up excluded: a one-cell book is loaded first) and how long
calculateAll takes on chain_1m and chain_sums. Prints "load NAME SECONDS" and
"recalc NAME SECONDS" lines: a load's best of the rounds asked for (as FormulaBench takes its
own loads' best), a recalculation's median.

usage: formulas_libreoffice.py DIR [--rounds N] [--load-rounds-4m N]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import zipfile

ROWS = 1_000_000
SUM_ROWS = 100_000

HEAD = ('<?xml version="1.0" encoding="UTF-8"?>\n'
        '<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
        'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
        'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
        'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2">'
        '<office:body><office:spreadsheet><table:table table:name="Sheet1">'
        '<table:table-column table:number-columns-repeated="%d"/>\n')
TAIL = '</table:table></office:spreadsheet></office:body></office:document-content>\n'
MANIFEST = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" '
            'manifest:version="1.2">'
            '<manifest:file-entry manifest:full-path="/" manifest:version="1.2" '
            'manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>'
            '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>'
            '</manifest:manifest>\n')


def letters(col):
    s = ''
    while col > 0:
        col, r = divmod(col - 1, 26)
        s = chr(65 + r) + s
    return s


def value(v):
    return '<table:table-cell office:value-type="float" office:value="%d"/>' % v


def formula(f, v):
    return '<table:table-cell table:formula="of:=%s" office:value-type="float" office:value="%d"/>' % (f, v)


def write_ods(path, ncols, rows):
    with zipfile.ZipFile(path, 'w') as z:
        z.writestr(zipfile.ZipInfo('mimetype'), 'application/vnd.oasis.opendocument.spreadsheet')
        z.writestr('META-INF/manifest.xml', MANIFEST, compress_type=zipfile.ZIP_DEFLATED)
        info = zipfile.ZipInfo('content.xml')
        info.compress_type = zipfile.ZIP_DEFLATED
        with z.open(info, 'w', force_zip64=True) as out:
            out.write((HEAD % ncols).encode())
            chunk = []
            for cells in rows:
                chunk.append('<table:table-row>' + ''.join(cells) + '</table:table-row>\n')
                if len(chunk) >= 10000:
                    out.write(''.join(chunk).encode())
                    chunk = []
            out.write(''.join(chunk).encode())
            out.write(TAIL.encode())


def chain_rows(ncols):
    # row by row: cell (c, r) holds (c - 1) * ROWS + r
    for r in range(1, ROWS + 1):
        cells = []
        for c in range(1, ncols + 1):
            v = (c - 1) * ROWS + r
            if c == 1 and r == 1:
                cells.append(value(1))
            elif r == 1:
                cells.append(formula('[.%s%d]+1' % (letters(c - 1), ROWS), v))
            else:
                cells.append(formula('[.%s%d]+1' % (letters(c), r - 1), v))
        yield cells


def chain_sums_rows():
    a = 0
    for r in range(1, SUM_ROWS + 1):
        b = r % 7
        a = b if r == 1 else a + b
        ins = [(r + c) % 11 for c in range(4, 14)]
        cells = [formula('[.B1]' if r == 1 else '[.A%d]+[.B%d]' % (r - 1, r), a), value(b),
                 formula('SUM([.D%d:.M%d])' % (r, r), sum(ins))]
        cells += [value(v) for v in ins]
        yield cells


def connect(pipe, proc):
    import uno
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext('com.sun.star.bridge.UnoUrlResolver', local)
    # its start-up is not measured: on a busy shared machine it can take minutes
    deadline = time.monotonic() + 600
    while time.monotonic() < deadline:
        if proc.poll() is not None:
            raise RuntimeError('soffice ended before answering')
        try:
            ctx = resolver.resolve('uno:pipe,name=%s;urp;StarOffice.ComponentContext' % pipe)
            return ctx.ServiceManager.createInstanceWithContext('com.sun.star.frame.Desktop', ctx)
        except Exception:
            time.sleep(0.1)
    raise RuntimeError('no answer from soffice')


def main():
    args = sys.argv[1:]
    out = args[0]
    rounds, rounds4m = 2, 1
    if '--rounds' in args:
        rounds = int(args[args.index('--rounds') + 1])
    if '--load-rounds-4m' in args:
        rounds4m = int(args[args.index('--load-rounds-4m') + 1])
    os.makedirs(out, exist_ok=True)
    books = {
        'tiny': lambda p: write_ods(p, 1, iter([[value(1)]])),
        'chain_1m': lambda p: write_ods(p, 1, chain_rows(1)),
        'chain_4m': lambda p: write_ods(p, 4, chain_rows(4)),
        'chain_sums': lambda p: write_ods(p, 13, chain_sums_rows()),
    }
    paths = {}
    for name, make in books.items():
        paths[name] = os.path.join(out, name + '.ods')
        if not os.path.exists(paths[name]):  # the books do not change between runs
            make(paths[name] + '.part')
            os.replace(paths[name] + '.part', paths[name])

    import uno
    from com.sun.star.beans import PropertyValue

    def prop(name, v):
        p = PropertyValue()
        p.Name, p.Value = name, v
        return p

    profile = tempfile.mkdtemp(prefix='lo-profile-', dir=out)
    pipe = 'qorh_formula_bench_%d' % os.getpid()
    proc = subprocess.Popen(['soffice', '-env:UserInstallation=file://' + profile, '--headless', '--invisible',
                             '--nologo', '--norestore', '--nodefault',
                             '--accept=pipe,name=%s;urp;' % pipe],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        desktop = connect(pipe, proc)

        def load(name):
            url = uno.systemPathToFileUrl(os.path.abspath(paths[name]))
            t = time.perf_counter()
            doc = desktop.loadComponentFromURL(url, '_blank', 0, (prop('Hidden', True),))
            return doc, time.perf_counter() - t

        doc, _ = load('tiny')  # the first load starts the spreadsheet module
        doc.close(True)
        loads = {'chain_1m': [], 'chain_4m': [], 'chain_sums': []}
        recalcs = {'chain_1m': [], 'chain_sums': []}
        for name in ('chain_sums', 'chain_1m'):
            for _ in range(rounds):
                doc, s = load(name)
                loads[name].append(s)
                t = time.perf_counter()
                doc.calculateAll()
                recalcs[name].append(time.perf_counter() - t)
                last = doc.Sheets.getByIndex(0).getCellByPosition(0, (ROWS if name == 'chain_1m' else SUM_ROWS) - 1)
                if name == 'chain_1m' and last.getValue() != ROWS:
                    print('warning: LibreOffice computed %r at the end of the chain' % last.getValue(), flush=True)
                doc.close(True)
        for _ in range(rounds4m):
            doc, s = load('chain_4m')
            loads['chain_4m'].append(s)
            doc.close(True)
        for name, v in loads.items():
            print('load %s %.4f' % (name, min(v)), flush=True)
        for name, v in recalcs.items():
            print('recalc %s %.4f' % (name, statistics.median(v)), flush=True)
        try:
            desktop.terminate()
        except Exception:
            pass
    finally:
        try:
            proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == '__main__':
    main()
