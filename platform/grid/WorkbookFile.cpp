// The workbook file: one transaction of prepared inserts on save, one pass of selects on load.
// Cells go in column order, so loading appends to each column's run.
#include "grid/WorkbookFile.h"
#include "base/Errors.h"
#include "base/FileReplacement.h"
#include "grid/BlockCodec.h"
#include "grid/FormatCodec.h"
#include "grid/SaveReasons.h"
#include "grid/formula/Value.h"
#include "sqlite/Sqlite.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <unistd.h>
#include <unordered_map>

namespace grid {

namespace {

// A failure of ours, in the program's words.
struct DbError {
    // The whole message for the user: loadWorkbook hands it on unchanged, without adding the path
    // or a prefix.
    QString text;
};

using Db = sqlite::Connection;
using Stmt = sqlite::Statement;

// Why SQLite failed, in the program's words (SQLite's own texts are English).
QString why(const sqlite::Error &e) {
    // Disk full and busy are asked for first. The switch then goes by the primary code, so the
    // variants of one failure share a text, while the default case reports the full code.
    if (e.diskFull()) return base::errorDescription(base::DiskFull);
    if (e.busy()) return QStringLiteral("O arquivo está em uso por outro programa");
    switch (e.primary()) {
    case SQLITE_NOTADB: return QStringLiteral("Não é um arquivo de planilha");
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH: return QStringLiteral("Sem permissão para abrir o arquivo, ou o arquivo está inacessível");
    case SQLITE_READONLY: return QStringLiteral("O arquivo só pode ser lido");
    case SQLITE_IOERR: return QStringLiteral("Erro de disco ao ler ou gravar o arquivo");
    case SQLITE_NOMEM: return QStringLiteral("Memória insuficiente");
    case SQLITE_CORRUPT:
    case SQLITE_ERROR: // a table or column the format has is missing
    case SQLITE_MISMATCH:
    case SQLITE_CONSTRAINT: return QStringLiteral("Arquivo danificado");
    default: return QStringLiteral("Erro do banco de dados da planilha (código %1)").arg(e.code());
    }
}

// A cell's value: NULL when it holds none, REAL a number, TEXT a text (the empty text too), BLOB
// an error value's token. A reader that knows no error values takes the BLOB for the token's
// text and the empty TEXT for an empty cell, so the schema's version need not change for them.
const char *kSchema = R"(
CREATE TABLE book(key TEXT PRIMARY KEY, value) WITHOUT ROWID;
CREATE TABLE styles(id INTEGER PRIMARY KEY, data BLOB NOT NULL);
CREATE TABLE sheets(num INTEGER PRIMARY KEY, name TEXT NOT NULL, max_cols INTEGER NOT NULL,
  max_rows INTEGER NOT NULL, active_col INTEGER NOT NULL, active_row INTEGER NOT NULL,
  default_style INTEGER NOT NULL, default_col_width REAL NOT NULL, default_row_height REAL NOT NULL);
CREATE TABLE settings(sheet INTEGER NOT NULL, key TEXT NOT NULL, value, PRIMARY KEY(sheet, key)) WITHOUT ROWID;
CREATE TABLE cells(sheet INTEGER NOT NULL, col INTEGER NOT NULL, row INTEGER NOT NULL,
  style INTEGER NOT NULL, value);
CREATE TABLE extras(sheet INTEGER NOT NULL, col INTEGER NOT NULL, row INTEGER NOT NULL, data BLOB NOT NULL);
CREATE TABLE lines(sheet INTEGER NOT NULL, axis TEXT NOT NULL, line INTEGER NOT NULL, style INTEGER, size REAL);
CREATE TABLE spans(sheet INTEGER NOT NULL, col INTEGER NOT NULL, row INTEGER NOT NULL,
  ncols INTEGER NOT NULL, nrows INTEGER NOT NULL);
CREATE TABLE page_breaks(sheet INTEGER NOT NULL, row INTEGER NOT NULL);
CREATE TABLE selection(sheet INTEGER NOT NULL, idx INTEGER NOT NULL, col INTEGER NOT NULL, row INTEGER NOT NULL,
  col2 INTEGER NOT NULL, row2 INTEGER NOT NULL);
)";

// Sheet-wide settings as named values, one list for both directions.
template <class V> void settingFields(V &&v, SheetLook &l, PrintSettings &p) {
    // These key strings are part of the file format. On load a stored key that matches no name
    // here is passed over, and a name with no stored row leaves the field as a new Sheet has it.
    // So a setting can be added freely, but renaming a key loses that setting from files already
    // written. Each name must stay unique, or one stored row would fill two fields.
    v("look.gridShowVert", l.gridShowVert); v("look.gridShowHoriz", l.gridShowHoriz); v("look.gridSolid", l.gridSolid);
    v("look.gridColor", l.gridColor); v("look.oddBack", l.oddBack); v("look.oddFore", l.oddFore);
    v("look.evenBack", l.evenBack); v("look.evenFore", l.evenFore); v("look.lockBackColor", l.lockBackColor);
    v("look.lockForeColor", l.lockForeColor); v("look.backColorStyle", l.backColorStyle);
    v("look.appearanceStyle", l.appearanceStyle); v("look.appearance", l.appearance); v("look.scrollBars", l.scrollBars);
    v("look.scrollBarsOnlyWhenNeeded", l.scrollBarsOnlyWhenNeeded); v("look.rowsFrozen", l.rowsFrozen);
    v("look.colsFrozen", l.colsFrozen); v("look.userResize", l.userResize); v("look.userMoveRows", l.userMoveRows);
    v("look.userMoveCols", l.userMoveCols); v("look.displayRowHeaders", l.displayRowHeaders);
    v("look.displayColHeaders", l.displayColHeaders); v("look.colHeaderRows", l.colHeaderRows);
    v("look.colHeaderDisplay", l.colHeaderDisplay); v("look.rowHeaderDisplay", l.rowHeaderDisplay);
    v("look.textTip", l.textTip); v("look.textTip.fontName", l.textTipLook.fontName);
    v("look.textTip.fontSize", l.textTipLook.fontSize); v("look.textTip.bold", l.textTipLook.bold);
    v("look.textTip.italic", l.textTipLook.italic); v("look.textTip.backColor", l.textTipLook.backColor);
    v("look.textTip.foreColor", l.textTipLook.foreColor); v("look.selectionPolicy", l.selectionPolicy);
    v("look.selectBlockOptions", l.selectBlockOptions);
    v("print.type", p.type); v("print.range.col", p.range.col); v("print.range.row", p.range.row);
    v("print.range.col2", p.range.col2); v("print.range.row2", p.range.row2); v("print.pageStart", p.pageStart);
    v("print.pageEnd", p.pageEnd); v("print.orientation", p.orientation); v("print.marginTop", p.marginTop);
    v("print.marginLeft", p.marginLeft); v("print.marginRight", p.marginRight); v("print.marginBottom", p.marginBottom);
    v("print.scalingMethod", p.scalingMethod); v("print.zoomFactor", p.zoomFactor);
    v("print.bestFitPagesWide", p.bestFitPagesWide); v("print.bestFitPagesTall", p.bestFitPagesTall);
    v("print.pageOrder", p.pageOrder); v("print.firstPageNumber", p.firstPageNumber);
    v("print.centerOnPageH", p.centerOnPageH); v("print.centerOnPageV", p.centerOnPageV);
    v("print.colHeaders", p.colHeaders); v("print.rowHeaders", p.rowHeaders); v("print.shadows", p.shadows);
    v("print.border", p.border); v("print.gridLines", p.gridLines); v("print.color", p.color);
    v("print.header", p.header); v("print.footer", p.footer); v("print.jobName", p.jobName);
}

// Packs a formula and the cell's extra data into one blob for the extras table. The stream version
// is pinned so that the bytes do not change with the Qt the program is built against; changing it
// would alter the format of stored files.
QByteArray extraBytes(const QString &formula, const CellExtra &x) {
    QByteArray bytes;
    QDataStream d(&bytes, QIODevice::WriteOnly);
    d.setVersion(QDataStream::Qt_6_0);
    writeExtra(d, formula, x);
    return bytes;
}

// Expects an empty database, since the schema's CREATE TABLE statements fail on existing tables,
// and leaves the transaction to its caller. With dataOnly the file keeps sheet names, dimensions,
// active cells, values and formulas. Looks, print settings, other cell extras, line formats and
// sizes, spans, page breaks and selections are left out, and each style becomes the default one.
void writeBook(Db &db, const Workbook &book, bool dataOnly) {
    db.exec(kSchema);
    Stmt bookSt = db.prepare("INSERT INTO book(key, value) VALUES(?, ?)");
    bookSt.bind(1, QStringLiteral("activeSheet")).bind(2, book.activeSheet).run();

    // Styles once each, numbered in the file.
    std::unordered_map<styles::Id, qint64> fileIds;
    Stmt styleSt = db.prepare("INSERT INTO styles(id, data) VALUES(?, ?)");
    // Gives the file's number for a style and writes its row the first time the style is met. The
    // map's size is taken before the insertion, so numbers run from 0: styles met in the order 40,
    // 7, 40 give 0, 1, 0 and two rows. With dataOnly every id turns into the default cell style
    // first, which leaves one row, numbered 0.
    auto styleOf = [&](styles::Id id) -> qint64 {
        if (dataOnly) id = styles::defaultCell();
        auto [it, fresh] = fileIds.try_emplace(id, qint64(fileIds.size()));
        if (fresh) styleSt.bind(1, it->second).bindBlob(2, encodeFormat(styles::get(id))).run();
        return it->second;
    };

    Stmt sheetSt = db.prepare("INSERT INTO sheets VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Stmt setSt = db.prepare("INSERT INTO settings(sheet, key, value) VALUES(?, ?, ?)");
    Stmt cellSt = db.prepare("INSERT INTO cells(sheet, col, row, style, value) VALUES(?, ?, ?, ?, ?)");
    Stmt extraSt = db.prepare("INSERT INTO extras(sheet, col, row, data) VALUES(?, ?, ?, ?)");
    Stmt lineSt = db.prepare("INSERT INTO lines(sheet, axis, line, style, size) VALUES(?, ?, ?, ?, ?)");
    Stmt spanSt = db.prepare("INSERT INTO spans VALUES(?, ?, ?, ?, ?)");
    Stmt breakSt = db.prepare("INSERT INTO page_breaks VALUES(?, ?)");
    Stmt selSt = db.prepare("INSERT INTO selection VALUES(?, ?, ?, ?, ?, ?)");
    // Stands in for the sheet's own layout when only data is saved, so the NOT NULL default style
    // and sizes still get the values of a new sheet.
    const Sheet fresh;
    for (std::size_t i = 0; i < book.sheets.size(); ++i) {
        const Sheet &s = book.sheets[i];
        // Sheets are numbered from 1 in every table; readBook insists on this numbering without
        // gaps.
        const int n = int(i + 1);
        const Sheet &layout = dataOnly ? fresh : s;
        sheetSt.bind(1, n).bind(2, s.name).bind(3, s.maxCols()).bind(4, s.maxRows()).bind(5, s.activeCol)
            .bind(6, s.activeRow).bind(7, styleOf(layout.defaultFormat())).bind(8, layout.defaultColWidth())
            .bind(9, layout.defaultRowHeight()).run();
        if (!dataOnly) {
            // Copies, because settingFields takes its structures by non-const reference to serve
            // loading too, and the book here is const.
            SheetLook look = s.look;
            PrintSettings print = s.print;
            settingFields(
                [&](const char *key, const auto &value) {
                    setSt.bind(1, n).bind(2, QString::fromLatin1(key));
                    using T = std::decay_t<decltype(value)>;
                    // Texts go in as TEXT and doubles as REAL; flags, integers and colours all go
                    // through qint64. A colour such as 0x80000005 is unsigned, so it is stored as
                    // 2147483653 and not as a negative number, and the cast on load gives the same
                    // value back.
                    if constexpr (std::is_same_v<T, QString>) setSt.bind(3, value);
                    else if constexpr (std::is_same_v<T, double>) setSt.bind(3, value);
                    else setSt.bind(3, qint64(value));
                    setSt.run();
                },
                look, print);
        }
        // The order of this walk becomes the order of the rows in the file, which loading relies
        // on to append cells rather than insert them.
        s.forEachCell([&](int col, int row) {
            // Calling styleOf here may insert into styles halfway through binding this row. That
            // works because it uses a statement of its own.
            cellSt.bind(1, n).bind(2, col).bind(3, row).bind(4, styleOf(s.styleId(col, row)));
            switch (s.kind(col, row)) {
            case ContentKind::Number: cellSt.bind(5, s.number(col, row)); break;
            case ContentKind::Text: cellSt.bind(5, s.text(col, row)); break;
            case ContentKind::Error: cellSt.bindBlob(5, s.text(col, row).toLatin1()); break;
            // A visited cell without a value still gets its row, since the row carries its style.
            // NULL is bound explicitly because SQLite keeps a statement's bindings over a reset,
            // and the previous cell's value would otherwise be a candidate for this one.
            case ContentKind::Empty: cellSt.bindNull(5); break;
            }
            cellSt.run();
            // With dataOnly the extra data is ignored but the formula is not: a formula alone
            // still makes an extras row, paired with an empty CellExtra.
            const CellExtra *x = dataOnly ? nullptr : s.extra(col, row);
            const QStringView formula = s.formulaView(col, row);
            if ((x && !x->isEmpty()) || !formula.isEmpty())
                extraSt.bind(1, n).bind(2, col).bind(3, row)
                    .bindBlob(4, extraBytes(formula.isEmpty() ? QString() : formula.toString(), x ? *x : CellExtra{}))
                    .run();
        });
        if (dataOnly) continue;
        // The axis code has two letters: c or r for column or row, then f for a format, or w and h
        // for a width or height. Format rows leave size NULL and size rows leave style NULL, so a
        // line with both takes two rows.
        for (auto &[line, id] : s.colFormats())
            lineSt.bind(1, n).bind(2, QStringLiteral("cf")).bind(3, line).bind(4, styleOf(id)).bindNull(5).run();
        for (auto &[line, id] : s.rowFormats())
            lineSt.bind(1, n).bind(2, QStringLiteral("rf")).bind(3, line).bind(4, styleOf(id)).bindNull(5).run();
        for (auto &[line, w] : s.colWidths())
            lineSt.bind(1, n).bind(2, QStringLiteral("cw")).bind(3, line).bindNull(4).bind(5, w).run();
        for (auto &[line, h] : s.rowHeights())
            lineSt.bind(1, n).bind(2, QStringLiteral("rh")).bind(3, line).bindNull(4).bind(5, h).run();
        for (const Span &sp : s.spans())
            spanSt.bind(1, n).bind(2, sp.col).bind(3, sp.row).bind(4, sp.ncols).bind(5, sp.nrows).run();
        for (int r : s.rowPageBreaks) breakSt.bind(1, n).bind(2, r).run();
        // The index is stored because the order of the selected blocks is part of the workbook's
        // value; loading sorts by it.
        for (std::size_t k = 0; k < s.selection.size(); ++k) {
            const Block &b = s.selection[k];
            selSt.bind(1, n).bind(2, int(k)).bind(3, b.col).bind(4, b.row).bind(5, b.col2).bind(6, b.row2).run();
        }
    }
}

// Ends the load by throwing. Being noreturn, it lets the checks below go straight on to use the
// value they have just tested.
[[noreturn]] void damaged(const QString &what) { throw DbError{QStringLiteral("Arquivo danificado: %1").arg(what)}; }

// Accepts 0, which hides a line, up to and including 1e6. The test is written as a negated range
// so that a NaN, which fails both comparisons, is refused too.
double size(double v) {
    if (!(v >= 0 && v <= 1e6)) damaged(QStringLiteral("tamanho de linha"));
    return v;
}

// The order of the steps matters: styles come before everything that names them, and sheets with
// their dimensions before the cells, lines and spans checked against them. Anything refused
// throws, leaving the book half filled, so the caller must pass one it can discard.
void readBook(Db &db, Workbook &book) {
    {
        // The application id is tested before any table is read, so another program's SQLite
        // database is reported as not being a spreadsheet rather than as a damaged one.
        Stmt app = db.prepare("PRAGMA application_id");
        if (!app.step() || app.columnInt64(0) != kFileApplicationId) throw DbError{QStringLiteral("Não é um arquivo de planilha")};
        // Versions from 1 up to the one this program writes are read; a higher number is refused
        // before its tables are touched.
        Stmt ver = db.prepare("PRAGMA user_version");
        if (!ver.step() || ver.columnInt64(0) < 1 || ver.columnInt64(0) > kFileSchemaVersion)
            throw DbError{QStringLiteral("Versão de arquivo desconhecida")};
    }
    // From the numbers in the file to the ids of the running program. The two are unrelated:
    // interning hands out the id, so a number from the file must never be used as a styles::Id
    // directly.
    std::unordered_map<qint64, styles::Id> styleIds;
    {
        Stmt st = db.prepare("SELECT id, data FROM styles");
        while (st.step()) {
            auto f = decodeFormat(st.columnBlob(1));
            if (!f) damaged(QStringLiteral("estilo"));
            styleIds[st.columnInt64(0)] = styles::intern(*f);
        }
    }
    auto style = [&](qint64 id) {
        auto it = styleIds.find(id);
        if (it == styleIds.end()) damaged(QStringLiteral("estilo inexistente"));
        return it->second;
    };
    // The Workbook constructor has already made one sheet, which would otherwise come before the
    // file's own.
    book.sheets.clear();
    {
        Stmt st = db.prepare("SELECT num, name, max_cols, max_rows, active_col, active_row, default_style, "
                    "default_col_width, default_row_height FROM sheets ORDER BY num");
        while (st.step()) {
            // The other tables refer to a sheet by its number, used as position plus one, so
            // numbers must run 1, 2, 3. With 1 and 3 stored, the second row is expected to be 2
            // and the file is refused.
            if (st.columnInt64(0) != qint64(book.sheets.size()) + 1) damaged(QStringLiteral("planilhas"));
            const qint64 mc = st.columnInt64(2), mr = st.columnInt64(3);
            // Checked while still 64 bits wide, so that narrowing to int below cannot turn an
            // oversized number into a plausible one.
            if (mc < 0 || mc > kMaxColsLimit || mr < 0 || mr > kMaxRowsLimit) damaged(QStringLiteral("dimensões"));
            Sheet &s = book.sheets.emplace_back();
            s.name = st.columnText(1);
            s.setMaxCols(int(mc));
            s.setMaxRows(int(mr));
            // An active cell beyond the grid's limits is pulled back instead of refusing the file:
            // column 20000 becomes 16384, and a negative one 0.
            s.activeCol = int(std::clamp<qint64>(st.columnInt64(4), 0, kMaxColsLimit));
            s.activeRow = int(std::clamp<qint64>(st.columnInt64(5), 0, kMaxRowsLimit));
            // Only the defaults are set here; the maps of single lines stay empty until the lines
            // table is read, which passes these defaults in again.
            s.setLineFormats(style(st.columnInt64(6)), {}, {});
            s.setSizes(size(st.columnDouble(7)), size(st.columnDouble(8)), {}, {});
        }
    }
    // Besides refusing an empty book, this keeps count at 1 or more, which the clamp of the active
    // sheet needs for a valid range.
    if (book.sheets.empty()) damaged(QStringLiteral("sem planilhas"));
    const qint64 count = qint64(book.sheets.size());
    auto sheetOf = [&](qint64 n) -> Sheet & {
        if (n < 1 || n > count) damaged(QStringLiteral("planilha inexistente"));
        return book.sheets[std::size_t(n - 1)];
    };
    // Column 0 and row 0 are accepted, as is the second header row, -999. In a sheet of 10
    // columns, columns 0 to 10 pass and 11 is refused. The range also makes the later casts to int
    // exact.
    auto checkCell = [&](const Sheet &s, qint64 col, qint64 row) {
        if (col < 0 || col > s.maxCols() || !(row == kHeader2 || (row >= 0 && row <= s.maxRows())))
            damaged(QStringLiteral("célula fora da planilha"));
    };
    {
        Stmt st = db.prepare("SELECT value FROM book WHERE key = 'activeSheet'");
        // In a book of 3 sheets a stored 5 opens sheet 3 and a stored 0 opens sheet 1; without the
        // row, sheet 1 is shown.
        book.activeSheet = st.step() ? int(std::clamp<qint64>(st.columnInt64(0), 1, count)) : 1;
    }
    {
        Stmt st = db.prepare("SELECT sheet, key, value FROM settings");
        while (st.step()) {
            Sheet &s = sheetOf(st.columnInt64(0));
            const QString key = st.columnText(1);
            // Runs the whole list for each stored row and assigns only the field whose name equals
            // the key.
            settingFields(
                [&](const char *name, auto &value) {
                    if (key != QLatin1String(name)) return;
                    using T = std::decay_t<decltype(value)>;
                    if constexpr (std::is_same_v<T, QString>) value = st.columnText(2);
                    else if constexpr (std::is_same_v<T, double>) value = st.columnDouble(2);
                    else value = T(st.columnInt64(2));
                },
                s.look, s.print);
        }
        // Done after all rows are in, since they come in no useful order. Sheets for which nothing
        // was stored are checked as well, with their initial values.
        for (const Sheet &s : book.sheets)
            if (s.look.colHeaderRows < 1 || s.look.colHeaderRows > 2 || s.look.rowsFrozen < 0 || s.look.colsFrozen < 0)
                damaged(QStringLiteral("configuração da planilha"));
    }
    {
        // No ORDER BY: SQLite scans this table by rowid, which is the order the cells were written
        // in.
        Stmt st = db.prepare("SELECT sheet, col, row, style, value FROM cells");
        // Numbers written by writeBook start at 0, so -1 makes the first cell look its style up.
        qint64 lastFileStyle = -1;
        styles::Id lastStyle = 0;
        while (st.step()) {
            Sheet &s = sheetOf(st.columnInt64(0));
            const qint64 col = st.columnInt64(1), row = st.columnInt64(2);
            checkCell(s, col, row);
            const qint64 fileStyle = st.columnInt64(3);
            if (fileStyle != lastFileStyle) { // cells come in runs of one style
                lastStyle = style(fileStyle);
                lastFileStyle = fileStyle;
            }
            switch (st.columnType(4)) {
            case SQLITE_NULL: s.loadCell(int(col), int(row), lastStyle, ContentKind::Empty, 0, nullptr, 0); break;
            // Both numeric storage classes are read as double, so a whole number stored as INTEGER
            // loads as a number too.
            case SQLITE_INTEGER:
            case SQLITE_FLOAT: s.loadCell(int(col), int(row), lastStyle, ContentKind::Number, st.columnDouble(4), nullptr, 0); break;
            case SQLITE_BLOB: { // an error value, its token apart from the texts
                const QByteArray token = st.columnBlob(4);
                // The token must be one the formula code knows; an unknown one refuses the file
                // instead of entering the sheet as an error without meaning.
                if (formula::errorFromToken(QString::fromLatin1(token)) == formula::Err::None) damaged(QStringLiteral("valor de erro"));
                s.loadCell(int(col), int(row), lastStyle, ContentKind::Error, 0, token.constData(), int(token.size()));
                break;
            }
            default: {
                // The pointer belongs to the statement's current row, so it has to be used before
                // the next step. The text is asked for before its length, so that the length is
                // that of the UTF-8 form.
                const char *text = st.columnUtf8(4);
                s.loadCell(int(col), int(row), lastStyle, ContentKind::Text, 0, text, st.columnBytes(4));
            }
            }
        }
    }
    {
        Stmt st = db.prepare("SELECT sheet, col, row, data FROM extras");
        while (st.step()) {
            Sheet &s = sheetOf(st.columnInt64(0));
            const qint64 col = st.columnInt64(1), row = st.columnInt64(2);
            checkCell(s, col, row);
            CellExtra x;
            QString formula;
            if (!readExtra(st.columnBlob(3), formula, x)) damaged(QStringLiteral("dados de célula"));
            // a row of the table may hold a formula, other extra data or both
            if (!formula.isEmpty()) s.setFormula(int(col), int(row), formula);
            if (!x.isEmpty()) s.extraRef(int(col), int(row)) = std::move(x);
        }
    }
    {
        // Gathered per sheet and handed over at the end, because setLineFormats and setSizes take
        // whole maps rather than single lines.
        std::vector<std::map<int, styles::Id>> cf(book.sheets.size()), rf(book.sheets.size());
        std::vector<std::map<int, double>> cw(book.sheets.size()), rh(book.sheets.size());
        Stmt st = db.prepare("SELECT sheet, axis, line, style, size FROM lines");
        while (st.step()) {
            const Sheet &s = sheetOf(st.columnInt64(0));
            // Safe to subtract only after sheetOf has accepted the number as 1 or more; sheet 1
            // gives index 0.
            const std::size_t i = std::size_t(st.columnInt64(0) - 1);
            const QString axis = st.columnText(1);
            const qint64 line = st.columnInt64(2);
            const bool col = axis.startsWith(QLatin1Char('c'));
            // Columns start at 0, while rows may also be the second header row, -999, the one
            // negative line allowed.
            if (col ? line < 0 : !(line == kHeader2 || line >= 0)) damaged(QStringLiteral("linha fora da planilha"));
            // earlier versions wrote the widths a book gave columns past its sheet's last one:
            // settings of lines the sheet does not have, so of nothing
            if (line > (col ? s.maxCols() : s.maxRows())) continue;
            if (axis == QLatin1String("cf")) cf[i][int(line)] = style(st.columnInt64(3));
            else if (axis == QLatin1String("rf")) rf[i][int(line)] = style(st.columnInt64(3));
            else if (axis == QLatin1String("cw")) cw[i][int(line)] = size(st.columnDouble(4));
            else if (axis == QLatin1String("rh")) rh[i][int(line)] = size(st.columnDouble(4));
            else damaged(QStringLiteral("linha"));
        }
        for (std::size_t i = 0; i < book.sheets.size(); ++i) {
            Sheet &s = book.sheets[i];
            s.setLineFormats(s.defaultFormat(), std::move(cf[i]), std::move(rf[i]));
            // Header sizes missing from the file, as in one saved with dataOnly, are filled in
            // from a new Sheet, for column 0, row 0 and the second header row alike.
            if (!cw[i].count(0)) cw[i][0] = Sheet().colWidth(0);
            if (!rh[i].count(0)) rh[i][0] = Sheet().rowHeight(0);
            if (!rh[i].count(kHeader2)) rh[i][kHeader2] = Sheet().rowHeight(kHeader2);
            s.setSizes(s.defaultColWidth(), s.defaultRowHeight(), std::move(cw[i]), std::move(rh[i]));
        }
    }
    {
        Stmt st = db.prepare("SELECT sheet, col, row, ncols, nrows FROM spans");
        while (st.step()) {
            Sheet &s = sheetOf(st.columnInt64(0));
            checkCell(s, st.columnInt64(1), st.columnInt64(2));
            // The start cell has been checked against the sheet; these bounds keep each extent at
            // 1 or more and within int before the casts below.
            if (st.columnInt64(3) < 1 || st.columnInt64(4) < 1 || st.columnInt64(3) > kMaxColsLimit || st.columnInt64(4) > kMaxRowsLimit)
                damaged(QStringLiteral("junção"));
            s.addSpan({int(st.columnInt64(1)), int(st.columnInt64(2)), int(st.columnInt64(3)), int(st.columnInt64(4))});
        }
    }
    {
        Stmt st = db.prepare("SELECT sheet, row FROM page_breaks");
        while (st.step()) sheetOf(st.columnInt64(0)).rowPageBreaks.insert(int(st.columnInt64(1)));
    }
    {
        Stmt st = db.prepare("SELECT sheet, col, row, col2, row2 FROM selection ORDER BY sheet, idx");
        while (st.step())
            sheetOf(st.columnInt64(0)).selection.push_back(
                {int(st.columnInt64(1)), int(st.columnInt64(2)), int(st.columnInt64(3)), int(st.columnInt64(4))});
    }
}

} // namespace

// Builds the database in a temporary file and puts it in place of the target only when it is
// complete. SQLite failures and those of the file replacement come back as a FileResult with the
// path in the text.
FileResult saveWorkbook(const Workbook &book, const QString &path, bool dataOnly) {
    const QFileInfo target(path);
    if (const QString folder = folderInTheWay(path); !folder.isEmpty()) return {false, folder};
    if (!QFileInfo(target.absolutePath()).isDir())
        return {false, QStringLiteral("A pasta %1 não existe").arg(target.absolutePath())};
    try {
        base::FileReplacement file(path);
        {
            // Opened without SQLITE_OPEN_CREATE, so the temporary file must already exist; SQLite
            // takes an empty file as an empty database.
            Db db(file.temporaryPath(), SQLITE_OPEN_READWRITE);
            // No rollback journal and no syncing, for speed on a file nobody else reads yet.
            // Without a journal a failed write cannot be undone, which is tolerable only because a
            // failure skips file.commit() below.
            db.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;");
            // Both numbers live in the database header, where readBook looks before it reads any
            // table.
            db.exec(("PRAGMA application_id=" + std::to_string(kFileApplicationId) +
                     "; PRAGMA user_version=" + std::to_string(kFileSchemaVersion) + ";").c_str());
            sqlite::Transaction tx(db);
            writeBook(db, book, dataOnly);
            tx.commit();
            // The connection must be closed before the file is put in place, hence also the inner
            // block: db and tx are gone by the time file.commit() runs.
            db.close();
        }
        file.commit();
    } catch (const sqlite::Error &e) {
        return {false, QStringLiteral("Falha ao gravar %1: %2").arg(path, why(e))};
    } catch (const base::RuntimeError &e) {
        return {false, QStringLiteral("Falha ao gravar %1: %2").arg(path, e.description())};
    }
    return {true, {}};
}

// Reads into a local book and moves it to out as the last step, so on any failure the caller's
// workbook is as it was.
FileResult loadWorkbook(const QString &path, Workbook &out) {
    const QFileInfo info(path);
    if (const QString folder = folderInTheWay(path); !folder.isEmpty()) return {false, folder};
    if (!info.exists()) return {false, QStringLiteral("Arquivo não encontrado: %1").arg(path)};
    if (!info.isFile()) return {false, QStringLiteral("%1 não é um arquivo comum").arg(path)};
    Workbook book;
    try {
        Db db(path, SQLITE_OPEN_READONLY);
        sqlite::Transaction tx(db); // one consistent read of the whole file
        readBook(db, book);
        tx.commit();
    } catch (const DbError &e) {
        return {false, e.text};
    } catch (const sqlite::Error &e) {
        return {false, why(e)};
    } catch (const Error &e) {
        // A value the grid itself refuses while the sheets are being filled ends the load with the
        // grid's own text.
        return {false, e.text()};
    }
    out = std::move(book);
    return {true, {}};
}

} // namespace grid
