// The user toolbar's 24 slots: the main window's store that the pop-up and the configuration
// window copy from, the database table that keeps them (one record per filled slot, keyed by
// the slot number) and the loader that fills the store from it.
#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QString>
#include <array>
#include <memory>
#include <optional>

namespace accessories {

inline constexpr qint32 CorFaceBotao = qint32(0x8000000F);
inline constexpr int QtdSlots = 24;

// A slot's content. An empty slot has no command, no caption, black text on the button face
// and no picture.
struct Slot {
    QString id;                      // "ID_" and the command number with three digits; "" empty
    QString texto;                   // the caption
    qint32 corTexto = 0;
    qint32 corFundo = CorFaceBotao;
    QByteArray bmp;                  // the picture's file bytes (a Windows bitmap)
    QByteArray ico;                  // the drag icon's file bytes
    QPixmap figura;                  // both decoded
    QPixmap icone;
    bool vazio() const { return id.isEmpty(); }
    // The command the identifier names ("ID_058" gives 58), 0 when none.
    int comando() const;
};

// The store, slots 1 to 24; 0 is the always-empty template.
using Slots = std::array<Slot, QtdSlots + 1>;
Slots &SSRib();

// Fills the store from the user's database (copied from the shipped one on first use). A
// missing shipped copy shows message 51 and a user copy that cannot be read message 130 with
// its path; in both cases the store keeps its contents and the user's file is left as it was.
// A picture that cannot be decoded leaves that slot without it (message 131, once).
void CarregaBarraUsuario();

// The table Tabela1 of the user's toolbar database. Every change runs in one transaction, so a
// failure (reported by the caller) leaves the records as they were.
class TabelaBarra {
public:
    explicit TabelaBarra(QString arquivo);
    ~TabelaBarra();
    TabelaBarra(const TabelaBarra &) = delete;
    TabelaBarra &operator=(const TabelaBarra &) = delete;

    // Opens the database; false (and nothing else works) when it is missing or not one.
    bool abre();
    bool aberta() const;
    const QString &arquivo() const { return arquivo_; }

    // The slot's record, or none.
    std::optional<Slot> le(int slot);
    // Every slot 1 to 24 (empty where there is no record); none when the table cannot be read.
    std::optional<Slots> leTodos();
    // Writes the slot's whole record (added when missing, else replaced).
    bool grava(int slot, const Slot &conteudo);
    // The slot's text or background colour; `existia` tells whether there was a record.
    bool recolore(int slot, bool texto, qint32 cor, bool &existia);
    // Deletes the slot's record (none is no fault).
    bool apaga(int slot);
    // Exchanges the records of two slots through the spare key 31 (a move when one is empty).
    bool troca(int a, int b);

private:
    struct Conexao;
    QString arquivo_;
    std::unique_ptr<Conexao> db_;
};

} // namespace accessories

namespace Module1 {

// The picture loaders, one routine for two fields: the slot's picture from its BMP bytes, and its
// drag icon from its ICO bytes. An empty field leaves the slot without one; false when the bytes
// do not decode (the slot is then left without one too).
bool CarregaImagemBMP(accessories::Slot &botao);
bool CarregaImagemICO(accessories::Slot &botao);

} // namespace Module1
