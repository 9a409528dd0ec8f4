// The palette's vocabulary and its drawn pictures.
#include "accessories/Paleta.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>

namespace accessories {

// Holds the palette's commands in one table and draws each command's picture from it. ItemDaPaleta
// searches the table, PoeComando narrows that answer to the entries that place a command, and
// CorDoGrupo takes a colour from the column where the entry stands. Desenha joins that colour with
// the glyph from Sinal, and FiguraComando and IconeComando fix the size. BytesBmp and BytesIco
// turn a finished pixmap into file bytes in memory. The table is built once and then only read,
// but the pixmap functions need a running QGuiApplication.
const std::vector<ColunaPaleta> &ColunasPaleta()
{
    // Built at the first call and kept until the program ends. The order of the columns carries
    // meaning, since CorDoGrupo pairs each position with a colour. Numbers must stay unique across
    // all columns, because both searches stop at the first match.
    static const std::vector<ColunaPaleta> colunas = {
        {QStringLiteral("PASTA"),
         {{1, QStringLiteral("Limpar Planilha Ativa"), true}, {11, QStringLiteral("Abrir"), false},
          {14, QStringLiteral("Abrir Picture (imagem)"), false}, {17, QStringLiteral("Importar Arquivo Texto"), false},
          {12, QStringLiteral("Salvar"), false}, {13, QStringLiteral("Salvar Como"), false},
          {4, QStringLiteral("Inserir Planilha"), false}, {5, QStringLiteral("Remover Planilha"), false},
          {6, QStringLiteral("Título da Planilha Ativa"), false}, {81, QStringLiteral("Auxílio"), false},
          {83, QStringLiteral("Sobre o Aplicativo"), false}, {2, QStringLiteral("Pasta Principal"), false},
          {3, QStringLiteral("Pasta Auxiliar"), false}, {91, QStringLiteral("Janelas Verticais"), false},
          {92, QStringLiteral("Janelas Horizontais"), false}}},
        {QStringLiteral("COLUNAS"),
         {{89, QStringLiteral("Título da Coluna Ativa"), true}, {70, QStringLiteral("Header (exibir/ocultar)"), false},
          {49, QStringLiteral("Congelar à Esquerda"), false}, {44, QStringLiteral("Mover (ativa/desativa)"), false},
          {65, QStringLiteral("Inserir Coluna"), false}, {66, QStringLiteral("Deletar Coluna"), false},
          {67, QStringLiteral("Exibir Coluna"), false}, {68, QStringLiteral("Ocultar Coluna"), false},
          {23, QStringLiteral("Esquerda"), false}, {24, QStringLiteral("Centralizado"), true},
          {25, QStringLiteral("Direita"), false}, {15, QStringLiteral("Picture Header Coluna"), false},
          {93, QStringLiteral("Janelas em Cascata"), false}, {95, QStringLiteral("Maximizar Janela Ativa"), false}}},
        {QStringLiteral("LINHAS"),
         {{88, QStringLiteral("Título da Linha Ativa"), true}, {69, QStringLiteral("Header (exibir/ocultar)"), false},
          {48, QStringLiteral("Congelar Acima"), false}, {43, QStringLiteral("Mover (ativa/desativa)"), false},
          {61, QStringLiteral("Inserir Linha"), false}, {62, QStringLiteral("Deletar Linha"), false},
          {63, QStringLiteral("Exibir Linha"), false}, {64, QStringLiteral("Ocultar Linha"), false},
          {26, QStringLiteral("Superior"), false}, {27, QStringLiteral("Centralizado"), true},
          {28, QStringLiteral("Inferior"), false}, {16, QStringLiteral("Picture Header Linha"), false},
          {97, QStringLiteral("Limpar Barra"), true}}},
        {QStringLiteral("FORMATAÇÃO"),
         {{41, QStringLiteral("Tipo de Dado"), true}, {50, QStringLiteral("Check Box"), false},
          {58, QStringLiteral("Botão de Seleção"), false}, {72, QStringLiteral("Combo Box"), false},
          {32, QStringLiteral("Bordas de Células"), false}, {29, QStringLiteral("Fonte de Letras"), false},
          {30, QStringLiteral("Cor de Preenchimento"), false}, {33, QStringLiteral("Grids e Headers (cores)"), false},
          {31, QStringLiteral("Dimensões Gerais"), false}, {45, QStringLiteral("Notificações (Ins/Del)"), false},
          {46, QStringLiteral("Bloquear Escrita"), false}, {47, QStringLiteral("Desbloquear Escrita"), false},
          {21, QStringLiteral("Expandir Células"), false}, {36, QStringLiteral("Selecionar Cor de Texto"), false},
          {7, QStringLiteral("(texto)"), false}}},
        {QStringLiteral("IMPRESSÃO"),
         {{86, QStringLiteral("Quebra-Página Inserir"), true}, {87, QStringLiteral("Quebra-Página Retirar"), true},
          {52, QStringLiteral("Área Selecionada Tmp"), true}, {51, QStringLiteral("Configurar Página"), true},
          {53, QStringLiteral("Pré-Visualizar"), true}, {54, QStringLiteral("Imprimir Planilha Ativa"), true},
          {39, QStringLiteral("Opcionais do Aplicativo"), false}, {96, QStringLiteral("Menu de Configuração"), false},
          {37, QStringLiteral("Selecionar Cor de Fundo"), false}, {8, QStringLiteral("(fundo)"), false}}},
        {QStringLiteral("OUTROS"),
         {{76, QStringLiteral("Copiar"), false}, {77, QStringLiteral("Colar"), false},
          {73, QStringLiteral("Marcar Copiar"), false}, {78, QStringLiteral("Colar Especial"), false},
          {18, QStringLiteral("Desfazer (UnDo)"), false}, {19, QStringLiteral("Refazer (ReDo)"), false},
          {56, QStringLiteral("Ordenar Crescente"), false}, {57, QStringLiteral("Ordenar Decrescente"), false},
          {74, QStringLiteral("Localizar (e Substituir)"), false}, {55, QStringLiteral("Fórmula"), false},
          {79, QStringLiteral("Recalcular Planilha"), false}, {71, QStringLiteral("Calculadora RPN"), false},
          {42, QStringLiteral("Calendário"), false}, {10, QStringLiteral("Fechar Barra Usuário"), false},
          {99, QStringLiteral("Fechar Aplicativo"), false}, {38, QStringLiteral(" Fechar esta janela"), false}}},
    };
    // A reference to the one table, so pointers to its items stay good for later callers.
    return colunas;
}

// Searches column by column and returns a pointer into the static table, which the caller must not
// delete. Number 24, for example, is passed over in the first column and found in the second.
const ItemPaleta *ItemDaPaleta(int indice)
{
    // Both loops go by reference. With copies the returned pointer would point at an item that is
    // gone when the loop ends.
    for (const ColunaPaleta &c : ColunasPaleta())
        for (const ItemPaleta &i : c.itens)
            if (i.indice == indice)
                return &i;
    // An ordinary answer that callers must test for: a number can be a registered command, such as
    // 84, and still have no place in the palette.
    return nullptr;
}

// The lookup comes first, so numbers without an entry, such as 9 or 84, give false before the
// exceptions are looked at. Of the entries, 7, 8, 97 and the range 36 to 38 are refused: 38 gives
// false, 39 gives true.
bool PoeComando(int indice)
{
    return ItemDaPaleta(indice) && indice != 7 && indice != 8 && indice != 97 && (indice < 36 || indice > 38);
}

namespace {

// Each column has its own hue, so that a placed command shows where it came from.
QColor CorDoGrupo(int indice)
{
    // One colour for each column, in the table's order. A column added to the table needs a colour
    // added here, because the index below is not checked against the array's length.
    static const QColor cores[] = {QColor(0x2e, 0x6d, 0xb4), QColor(0x2e, 0x8b, 0x57), QColor(0x8a, 0x5a, 0x2b),
                                   QColor(0x7b, 0x3f, 0x9e), QColor(0xb0, 0x3a, 0x2e), QColor(0x3a, 0x6e, 0x6e)};
    // Counts the columns already passed, so it is the position of the column being searched.
    // Number 41 stands in the fourth column: three are passed, and cores[3] is returned.
    int coluna = 0;
    for (const ColunaPaleta &c : ColunasPaleta()) {
        for (const ItemPaleta &i : c.itens)
            if (i.indice == indice)
                return cores[coluna];
        ++coluna;
    }
    // Grey for a number that is in no column, so that Desenha can still draw it.
    return QColor(0x55, 0x55, 0x55);
}

// The glyph drawn on a command's picture: a short sign of what the command does.
QString Sinal(int indice)
{
    // Commands of the same kind in different columns share a sign, and the group colour tells them
    // apart: 61 and 65 both show a plus, one in the colour of the rows and the other in that of
    // the columns.
    switch (indice) {
    case 1: return QStringLiteral("⌫");
    case 2: return QStringLiteral("1");
    case 3: return QStringLiteral("2");
    case 4: return QStringLiteral("+");
    case 5: return QStringLiteral("−");
    case 6: case 88: case 89: return QStringLiteral("T");
    case 7: return QStringLiteral("A");
    case 8: return QStringLiteral("▨");
    case 10: return QStringLiteral("×");
    case 11: return QStringLiteral("▤");
    case 12: return QStringLiteral("▼");
    case 13: return QStringLiteral("▽");
    case 14: case 15: case 16: return QStringLiteral("▣");
    case 17: return QStringLiteral("¶");
    case 18: return QStringLiteral("↶");
    case 19: return QStringLiteral("↷");
    case 21: return QStringLiteral("⇔");
    case 23: return QStringLiteral("⇤");
    case 24: case 27: return QStringLiteral("≡");
    case 25: return QStringLiteral("⇥");
    case 26: return QStringLiteral("⤒");
    case 28: return QStringLiteral("⤓");
    case 29: return QStringLiteral("F");
    case 30: return QStringLiteral("◧");
    case 31: return QStringLiteral("↔");
    case 32: return QStringLiteral("▢");
    case 33: return QStringLiteral("#");
    case 36: case 37: return QStringLiteral("◐");
    case 38: return QStringLiteral("✕");
    case 39: return QStringLiteral("✓");
    case 41: return QStringLiteral("$");
    case 42: return QStringLiteral("▦");
    case 43: case 44: return QStringLiteral("✥");
    case 45: return QStringLiteral("✎");
    case 46: return QStringLiteral("⊠");
    case 47: return QStringLiteral("⊡");
    case 48: return QStringLiteral("⊤");
    case 49: return QStringLiteral("⊢");
    case 50: return QStringLiteral("☑");
    case 51: return QStringLiteral("◰");
    case 52: return QStringLiteral("⬚");
    case 53: return QStringLiteral("◉");
    case 54: return QStringLiteral("P");
    case 55: return QStringLiteral("ƒ");
    case 56: return QStringLiteral("↑");
    case 57: return QStringLiteral("↓");
    case 58: return QStringLiteral("◘");
    case 61: case 65: return QStringLiteral("+");
    case 62: case 66: return QStringLiteral("−");
    case 63: case 67: return QStringLiteral("◎");
    case 64: case 68: return QStringLiteral("○");
    case 69: case 70: return QStringLiteral("H");
    case 71: return QStringLiteral("∑");
    case 72: return QStringLiteral("▾");
    case 73: return QStringLiteral("M");
    case 74: return QStringLiteral("⌕");
    case 76: return QStringLiteral("C");
    case 77: return QStringLiteral("V");
    case 78: return QStringLiteral("E");
    case 79: return QStringLiteral("=");
    case 81: return QStringLiteral("?");
    case 83: return QStringLiteral("i");
    case 86: return QStringLiteral("⤵");
    case 87: return QStringLiteral("⤴");
    case 91: return QStringLiteral("▥");
    case 92: return QStringLiteral("▤");
    case 93: return QStringLiteral("❐");
    case 95: return QStringLiteral("□");
    case 96: return QStringLiteral("⚙");
    case 97: return QStringLiteral("⌧");
    case 99: return QStringLiteral("⊗");
    // An entry without a sign of its own shows its number, so a new command gets a usable picture
    // before a case is added for it.
    default: return QString::number(indice);
    }
}

// Draws from back to front: clear ground, filled box, outline, sign. All measures derive from
// lado, so both sizes share one design.
QPixmap Desenha(int indice, int lado)
{
    QPixmap p(lado, lado);
    // A new pixmap has undefined contents. The transparent fill also leaves the corners outside
    // the rounded box clear.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor cor = CorDoGrupo(indice);
    QPainterPath caixa;
    // The half-pixel inset centres the one-pixel outline on the outermost pixels, so that it is
    // neither cut off nor smeared over two rows. For 20 the box runs from 0.5 to 19.5 with a
    // corner radius of 4.
    caixa.addRoundedRect(QRectF(0.5, 0.5, lado - 1, lado - 1), lado / 5.0, lado / 5.0);
    g.fillPath(caixa, cor);
    g.setPen(cor.darker(140));
    g.drawPath(caixa);
    QFont f(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the sign in proportion to the box at any screen resolution: 20 gives
    // 12 and 32 gives 20. The multiplication must come first, since 5 / 8 in integers is 0.
    f.setPixelSize(lado * 5 / 8);
    f.setBold(true);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(QRect(0, 0, lado, lado), Qt::AlignCenter, Sinal(indice));
    return p;
}

} // namespace

// Drawn anew at each call; nothing is cached.
QPixmap FiguraComando(int indice) { return Desenha(indice, 20); }
QPixmap IconeComando(int indice) { return Desenha(indice, 32); }

// The colour is the same for every command, so the argument is ignored. The constant is larger
// than the greatest qint32: the cast keeps its 32 bits and the result is negative.
qint32 CorTextoComando(int) { return qint32(0x80000012); }
qint32 CorFundoComando(int) { return qint32(0x8000000F); }

namespace {

// Returns an empty array both for a null picture and for a failed write, so callers cannot tell
// the two apart.
QByteArray Bytes(const QPixmap &p, const char *formato)
{
    if (p.isNull())
        return {};
    // Declared before the buffer, which writes straight into it and so must be destroyed first.
    QByteArray r;
    QBuffer b(&r);
    b.open(QIODevice::WriteOnly);
    // True when a bitmap is asked for and also when Qt cannot write the wanted format. The
    // comparison minds upper and lower case and Qt lists its formats in lower case, so the name
    // has to be passed that way to be found.
    const bool bmp = !QImageWriter::supportedImageFormats().contains(formato) || qstrcmp(formato, "BMP") == 0;
    QImage imagem = p.toImage();
    if (bmp) {
        // A bitmap has no transparency: the picture lies on the button face.
        QImage fundo(imagem.size(), QImage::Format_RGB32);
        // Fills the new image, whose pixels are undefined until then, so that the half-transparent
        // edges blend with a known colour.
        fundo.fill(QColor(0xf0, 0xf0, 0xf0));
        // The painter is a temporary and ends with this statement, so the drawing is complete
        // before the image is assigned.
        QPainter(&fundo).drawImage(0, 0, imagem);
        imagem = fundo;
    }
    // Without the icon writer the icon travels as a bitmap; the loader reads both.
    if (!imagem.save(&b, bmp ? "BMP" : formato))
        return {};
    return r;
}

} // namespace

// The spelling must be the one that Bytes compares with.
QByteArray BytesBmp(const QPixmap &figura) { return Bytes(figura, "BMP"); }
// Keeps the transparency when the icon writer is present; otherwise the result is a bitmap on the
// grey ground.
QByteArray BytesIco(const QPixmap &icone) { return Bytes(icone, "ico"); }

} // namespace accessories
