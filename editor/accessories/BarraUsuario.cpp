// The user toolbar's store, its database and its loader.
#include "accessories/BarraUsuario.h"

#include "base/Files.h"
#include "sqlite/Sqlite.h"
#include "workspace/Module1.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace accessories {

int Slot::comando() const
{
    bool ok = false;
    // Skips the three characters of "ID_". An empty or shorter identifier leaves no digits, so the
    // conversion fails and the answer is 0.
    const int n = id.mid(3).toInt(&ok);
    return ok ? n : 0;
}

Slots &SSRib()
{
    // Built on the first call and shared by all callers for the rest of the run; the reference
    // stays valid.
    static Slots loja;
    return loja;
}

// ---- the table ----

struct TabelaBarra::Conexao {
    sqlite::Connection db;
};

TabelaBarra::TabelaBarra(QString arquivo) : arquivo_(std::move(arquivo)) {}
// Defined here because Conexao is complete only in this file, and unique_ptr needs the complete
// type to delete it.
TabelaBarra::~TabelaBarra() = default;

bool TabelaBarra::aberta() const { return db_ != nullptr; }

bool TabelaBarra::abre()
{
    // Dropped first, so a failed reopening leaves the table closed and not on the former
    // connection.
    db_.reset();
    if (!QFileInfo(arquivo_).isFile())
        return false;
    try {
        // Without the create flag, SQLite opens an existing file only and makes no empty database
        // in its place.
        auto c = std::make_unique<Conexao>(Conexao{sqlite::Connection(arquivo_, SQLITE_OPEN_READWRITE)});
        // Waits up to two seconds for a lock held by another connection before giving up.
        c->db.setBusyTimeout(2000);
        // A file that is not a database, or a database without the table as the program
        // writes it, fails here rather than on the first change.
        c->db.prepare(QStringLiteral("SELECT \"Código\", ID, texto, corTexto, corFundo, BMP, ICO FROM Tabela1 LIMIT 1")).step();
        // Stored only after the trial query, so a non-null db_ means a table with the expected
        // columns.
        db_ = std::move(c);
        return true;
    } catch (const sqlite::Error &) {
        return false;
    }
}

namespace {

Slot deLinha(const sqlite::Statement &s)
{
    // The positions follow the column order of Seleciona; column 0 is the key. Pictures stay bytes
    // here and are decoded by the loader.
    Slot r;
    r.id = s.columnText(1);
    r.texto = s.columnText(2);
    // Colours are signed 32-bit values: the button face 0x8000000F is -2147483633, and a record
    // holding 2147483663 narrows to that same value.
    r.corTexto = qint32(s.columnInt64(3));
    r.corFundo = qint32(s.columnInt64(4));
    r.bmp = s.columnBlob(5);
    r.ico = s.columnBlob(6);
    return r;
}

const char *const Seleciona = "SELECT \"Código\", ID, texto, corTexto, corFundo, BMP, ICO FROM Tabela1";

} // namespace

std::optional<Slot> TabelaBarra::le(int slot)
{
    if (!db_)
        return std::nullopt;
    try {
        sqlite::Statement s = db_->db.prepare(QString::fromUtf8(Seleciona) + QStringLiteral(" WHERE \"Código\" = ?"));
        s.bind(1, slot);
        if (s.step())
            return deLinha(s);
    } catch (const sqlite::Error &) {
    }
    return std::nullopt;
}

std::optional<Slots> TabelaBarra::leTodos()
{
    if (!db_)
        return std::nullopt;
    try {
        Slots r;
        // The limits also guard the array: its indexes end at 24, so a record under the spare key
        // 31 would be written past it.
        sqlite::Statement s = db_->db.prepare(QString::fromUtf8(Seleciona) + QStringLiteral(" WHERE \"Código\" BETWEEN 1 AND 24"));
        while (s.step())
            r[size_t(s.columnInt64(0))] = deLinha(s);
        return r;
    } catch (const sqlite::Error &) {
        return std::nullopt;
    }
}

bool TabelaBarra::grava(int slot, const Slot &c)
{
    if (!db_)
        return false;
    try {
        // Takes the write lock at the start, so waiting for another writer happens here and not
        // halfway through the change.
        sqlite::Transaction t(db_->db, "BEGIN IMMEDIATE");
        sqlite::Statement s = db_->db.prepare(QStringLiteral(
            "INSERT OR REPLACE INTO Tabela1 (\"Código\", ID, texto, corTexto, corFundo, BMP, ICO) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        s.bind(1, slot).bind(2, c.id).bind(3, c.texto).bind(4, qint64(c.corTexto)).bind(5, qint64(c.corFundo));
        // An absent picture is stored as an empty field, so the old one never stays behind.
        s.bindBlob(6, c.bmp.isNull() ? QByteArray("") : c.bmp).bindBlob(7, c.ico.isNull() ? QByteArray("") : c.ico);
        s.run();
        t.commit();
        return true;
    } catch (const sqlite::Error &) {
        return false;
    }
}

bool TabelaBarra::recolore(int slot, bool texto, qint32 cor, bool &existia)
{
    existia = false;
    if (!db_)
        return false;
    try {
        sqlite::Transaction t(db_->db, "BEGIN IMMEDIATE");
        // SQL parameters stand for values, not column names, so each colour has its own statement.
        sqlite::Statement s = db_->db.prepare(texto ? QStringLiteral("UPDATE Tabela1 SET corTexto = ? WHERE \"Código\" = ?")
                                                    : QStringLiteral("UPDATE Tabela1 SET corFundo = ? WHERE \"Código\" = ?"));
        s.bind(1, qint64(cor)).bind(2, slot);
        s.run();
        // Read right after the update, before another statement can change the count. A slot
        // without a record returns true with `existia` false.
        existia = db_->db.changes() > 0;
        t.commit();
        return true;
    } catch (const sqlite::Error &) {
        return false;
    }
}

bool TabelaBarra::apaga(int slot)
{
    if (!db_)
        return false;
    try {
        sqlite::Transaction t(db_->db, "BEGIN IMMEDIATE");
        db_->db.prepare(QStringLiteral("DELETE FROM Tabela1 WHERE \"Código\" = ?")).bind(1, slot).run();
        t.commit();
        return true;
    } catch (const sqlite::Error &) {
        return false;
    }
}

bool TabelaBarra::troca(int a, int b)
{
    if (!db_)
        return false;
    try {
        sqlite::Transaction t(db_->db, "BEGIN IMMEDIATE");
        auto renumera = [&](int de, int para) {
            db_->db.prepare(QStringLiteral("UPDATE Tabela1 SET \"Código\" = ? WHERE \"Código\" = ?")).bind(1, para).bind(2, de).run();
        };
        // A record left under the spare key would stand in the way of the first move.
        db_->db.prepare(QStringLiteral("DELETE FROM Tabela1 WHERE \"Código\" = 31")).run();
        // For slots 3 and 7: 7 goes to 31, 3 to 7, then 31 to 3, so each key is free before it is
        // taken. If 7 is empty, the first and last steps change nothing.
        renumera(b, 31);
        renumera(a, b);
        renumera(31, a);
        t.commit();
        return true;
    } catch (const sqlite::Error &) {
        return false;
    }
}

// ---- the loader ----

namespace {

// The user's copy, made from the shipped one when the user has none, through the one
// file-writing path: a failed copy leaves no half database under the user's name.
bool GaranteCopiaUsuario(const QString &usuario)
{
    // An existing file is kept even if damaged: the user's buttons are not overwritten by the
    // shipped ones.
    if (QFileInfo::exists(usuario))
        return true;
    const QString enviado = Module1::PastaPrograma + QStringLiteral("/BarraQO-S8.Mdb");
    if (!QFileInfo(enviado).isFile())
        return false;
    QDir().mkpath(QFileInfo(usuario).absolutePath());
    try {
        base::copyFile(enviado, usuario);
    } catch (const std::exception &) {
        return false;
    }
    // A copy can carry over a read-only mark, and the table is opened for writing.
    QFile(usuario).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

} // namespace

void CarregaBarraUsuario()
{
    const QString arquivo = Module1::ArquivoBarra;
    if (!GaranteCopiaUsuario(arquivo)) {
        Module1::ExibeMensagem(51);
        return;
    }
    TabelaBarra tabela(arquivo);
    std::optional<Slots> lidos;
    if (tabela.abre())
        lidos = tabela.leTodos();
    // Covers both a failed opening and a failed reading; the shared store has not been touched
    // yet.
    if (!lidos) {
        Module1::ExibeMensagem(130, QDir::toNativeSeparators(arquivo));
        return;
    }
    int semFigura = 0;
    for (int n = 1; n <= QtdSlots; ++n) {
        Slot &s = (*lidos)[size_t(n)];
        // Two separate statements, so a picture that fails does not keep the icon from being
        // decoded.
        const bool figura = Module1::CarregaImagemBMP(s);
        const bool icone = Module1::CarregaImagemICO(s);
        // Remembers only the lowest failing slot, so several bad pictures still give one message.
        if (!(figura && icone) && semFigura == 0)
            semFigura = n;
        // Slots without a record are copied too, which clears what the store held there. Slot 0 is
        // left alone.
        SSRib()[size_t(n)] = s;
    }
    QCoreApplication::processEvents();
    if (semFigura > 0)
        Module1::ExibeMensagem(131, QStringLiteral("Botão %1 da barra").arg(semFigura));
}

} // namespace accessories

namespace Module1 {

namespace {

// A field's bytes (a picture file) into a picture: none for an empty field or bytes that do not
// decode.
bool CarregaImagem(const QByteArray &campo, QPixmap &figura)
{
    // Cleared before decoding, so a reloaded slot does not keep its former picture when the new
    // bytes are empty or bad.
    figura = QPixmap();
    return campo.isEmpty() || figura.loadFromData(campo);
}

} // namespace

bool CarregaImagemBMP(accessories::Slot &botao) { return CarregaImagem(botao.bmp, botao.figura); }

bool CarregaImagemICO(accessories::Slot &botao) { return CarregaImagem(botao.ico, botao.icone); }

} // namespace Module1
