// The payroll entry converter on small installations: the event map and the unit conversion as
// tables of cases, then each pass's rows read back one by one (pass 1 on months the template
// already holds, pass 2's flags, derived items and line limit, the item-614 arithmetic and its
// year, pass 3's families, pass 4's standing entries and open months), message 10 answered both
// ways and the progress texts.
#include "../companies/Bancada.h"

#include "entries/Lancamentos.h"
#include "fixtures/InstalacaoLancamentos.h"
#include "workflow/Planilhas.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

using namespace bancada;
using fixtures::fechamentoFolha;
using fixtures::funcionarioFolha;
using fixtures::Incidencias;
using fixtures::lancamentoFolha;

// Worksheet marks of columns 5 to 11 written as seven characters: 'X' the mark, 'x' a small
// letter, 's' a blank before the mark, '.' an empty cell.
QString textoMarca(QChar c)
{
    // A character other than these three gives an empty cell, so a slip in a test's pattern acts
    // like '.'.
    if (c == 'X') return "X";
    if (c == 'x') return "x";
    if (c == 's') return " X";
    return QString();
}

// Column 2 and the marks of the rows given, every other row of those columns emptied.
void preparaPlanilha(grid::Spread &g, const std::map<int, QString> &coluna2, const std::map<int, QString> &marcas = {})
{
    // The size is set before any cell is written. Each row is then rewritten in full, so a second
    // call leaves nothing of the first; Adiantamento13 relies on this when a test replaces the map
    // of its SetUp.
    g.SetMaxCols(workflow::ColunasPlanilhaEventos);
    g.SetMaxRows(workflow::LinhasPlanilhaEventos);
    for (int r = 1; r <= workflow::LinhasPlanilhaEventos; ++r) {
        const auto c2 = coluna2.find(r);
        // SetCol and SetRow choose the cell SetText writes. The row chosen here stays in force for
        // the seven marks below, which move the column only.
        g.SetCol(workflow::ColLirvo);
        g.SetRow(r);
        g.SetText(c2 == coluna2.end() ? QString() : c2->second);
        const auto m = marcas.find(r);
        // Each pattern needs seven characters, as at(c) is read for 0 to 6.
        for (int c = 0; c < 7; ++c) {
            g.SetCol(workflow::ColBaseA + c);
            g.SetText(m == marcas.end() ? QString() : textoMarca(m->second.at(c)));
        }
    }
}

// The map's elements that are set, as "event>item".
QStringList mapeados(const lancamentos::MapaEventos &mapa)
{
    // The map is indexed by event and holds the item, with 0 for none. Texts come out in ascending
    // order of event, not of worksheet row, which is why the expected lists are sorted by their
    // left number.
    QStringList out;
    for (int e = 0; e <= 530; ++e)
        if (mapa[size_t(e)]) out << QStringLiteral("%1>%2").arg(e).arg(mapa[size_t(e)]);
    return out;
}

TEST(MapaEventos, ColumnTwoTextsAsTheMapReadsThem)
{
    // The key of coluna2 is the worksheet row, which is also the item: {101, "12"} puts event 12
    // in row 101 and must give "12>101".
    struct Caso {
        const char *mostra;
        std::map<int, QString> coluna2;
        QStringList esperado;
    };
    // The number is read from the start of the text and rounded before its range is tested: 530.6
    // becomes 531 and falls out, 0.4 becomes 0, which means no event, and 0.6 becomes 1. For
    // halves the even neighbour is taken, so 12.5 gives 12 and 13.5 gives 14.
    const Caso casos[] = {
        {"a plain number", {{101, "12"}}, {"12>101"}},
        {"leading zeros", {{101, "012"}}, {"12>101"}},
        {"leading blanks", {{101, "  7"}}, {"7>101"}},
        {"a number followed by text", {{101, "45 - Hora"}}, {"45>101"}},
        {"no event", {{101, "( não tem )"}}, {}},
        {"a dash", {{101, "-"}}, {}},
        {"zero", {{101, "0"}}, {}},
        {"past the map", {{101, "531"}}, {}},
        {"negative", {{101, "-5"}}, {}},
        {"the last event", {{101, "530"}}, {"530>101"}},
        {"rounded up past the map before the test", {{101, "530.6"}}, {}},
        {"rounded down to no event", {{101, "0.4"}}, {}},
        {"rounded up to event 1", {{101, "0.6"}}, {"1>101"}},
        {"a half goes to the even event", {{101, "12.5"}, {102, "13.5"}}, {"12>101", "14>102"}},
        {"event 328 is never mapped", {{101, "328"}}, {}},
        {"the highest row wins", {{101, "12"}, {250, "12"}, {180, "012"}}, {"12>250"}},
        {"title rows count like any other", {{1, "3"}, {999, "4"}}, {"3>1", "4>999"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mostra);
        // A new grid for each case, so no text of the case before can supply an event.
        grid::Spread g;
        preparaPlanilha(g, c.coluna2);
        EXPECT_EQ(mapeados(lancamentos::MontaMapaEventos(g)), c.esperado);
    }
}

TEST(ConverteUnidade, EveryRuleOfTheTable)
{
    // Only events 12 and 530 have an item, and 530 is the last event the map can hold. The
    // percentage units need both: "%12" turns into "%007" and "%530" into "%999".
    lancamentos::MapaEventos mapa{};
    mapa[12] = 7;
    mapa[530] = 999;
    struct Caso {
        const char *unidade;
        int item;
        const char *esperado;
    };
    // The item matters for "Hora" alone: items 43 to 52 give EA01 to EA10, the item less 42, and
    // their neighbours 42 and 53 give HorA. A percentage of an event becomes that event's item in
    // three digits, or %000 when it has none or lies past the map. P units keep their last two
    // characters after %F, so "PF05" gives "%F05" and a lone "P" gives "%FP". Case counts: "hora"
    // and "%SAL" miss the rules that "Hora" and "%Sal" meet.
    const Caso casos[] = {
        {"Und$", 2, "Real"},   {"und$", 2, "Real"},  {"", 2, "Real"},      {"Dias", 18, "DiaA"},
        {"Dia", 18, "Real"},   {"%Sal", 62, "%SbA"}, {"%SAL", 62, "%000"}, {"%Min", 60, "%Min"},
        {"Hora", 42, "HorA"},  {"Hora", 43, "EA01"}, {"Hora", 47, "EA05"}, {"Hora", 52, "EA10"},
        {"Hora", 53, "HorA"},  {"hora", 43, "Real"}, {"%", 5, "%000"},     {"%12", 5, "%007"},
        {"%12.5", 5, "%007"},  {"%530", 5, "%999"},  {"%531", 5, "%000"},  {"%-3", 5, "%000"},
        {"% 12", 5, "%007"},   {"P12", 5, "%F12"},   {"PF05", 5, "%F05"},  {"P", 5, "%FP"},
        {"H", 5, "H"},         {"HF01", 5, "HF01"},  {"T1", 5, "T1"},      {"Ftx", 5, "Ftx"},
        {"X", 5, "Real"},      {"Real", 5, "Real"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(lancamentos::ConverteUnidade(c.unidade, c.item, mapa), c.esperado) << c.unidade << " item " << c.item;
}

// Tests fill the worksheet, the payroll and the template, run the converter once and compare whole
// tables as lists of texts, so an unexpected extra row fails as surely as a missing one.
class Lancamentos : public Bancada {
protected:
    void SetUp() override
    {
        Bancada::SetUp();
        // The answer is read from resposta at the moment of the question, so a test can change it
        // between two runs without setting the hook again.
        workflow::ligacoes().mensagem = [this](qint32 n, const QString &) {
            mensagens << n;
            return resposta;
        };
        // Starts with no event mapped: a test that does not call planilha() gets header rows but
        // no values or entries from its closings.
        preparaPlanilha(Publicas::GradesDaJanela().Grade1, {});
    }

    void planilha(const std::map<int, QString> &coluna2, const std::map<int, QString> &marcas = {})
    {
        preparaPlanilha(Publicas::GradesDaJanela().Grade1, coluna2, marcas);
    }
    // This name hides the base's converte, so the base has to be named in the call.
    void converte() { Bancada::converte(Module1::ConverteLancamentos); }

    // FechaMensal rows as "employee/month/item value r<Referência> <flags>": flags i, n, f, t for
    // inIrrf, inInss, inFgts, inTrib, '-' when false.
    QStringList fechaMensal(const QString &mes = QString()) const
    {
        // An empty month means all months. Rows keep the order in which linhas() reads them, and
        // the comparisons depend on it.
        QStringList out;
        for (const Linha &l : linhas(48)) {
            if (!mes.isEmpty() && txt(l.at("AnoMês")) != mes) continue;
            QString flags;
            // The first element names its type so that the bare braces after it can be read as
            // pairs too.
            for (auto [campo, letra] : {std::pair{"inIrrf", 'i'}, {"inInss", 'n'}, {"inFgts", 'f'}, {"inTrib", 't'}})
                flags += l.at(campo).toBool() ? QChar(letra) : QChar('-');
            out << QStringLiteral("%1/%2/%3 %4 r%5 %6")
                       .arg(txt(l.at("Código")), txt(l.at("AnoMês")), txt(l.at("Item")), txt(l.at("Valor")),
                            txt(l.at("Referência")), flags);
        }
        return out;
    }
    // LançaMensal rows as "employee/month/line item unit quantity <flags>": flags A, B, C, i, n, f, s.
    QStringList lancaMensal(const QString &mes = QString()) const
    {
        QStringList out;
        for (const Linha &l : linhas(45)) {
            if (!mes.isEmpty() && txt(l.at("AnoMês")) != mes) continue;
            QString flags;
            for (auto [campo, letra] : {std::pair{"BaseA", 'A'}, {"BaseB", 'B'}, {"BaseC", 'C'}, {"inIrrf", 'i'},
                                        {"inInss", 'n'}, {"inFgts", 'f'}, {"inSfam", 's'}})
                flags += l.at(campo).toBool() ? QChar(letra) : QChar('-');
            // All values go in with a single arg() call, which replaces the place markers in one
            // pass. With chained calls a unit such as "%002" would itself be taken for a marker by
            // the next call.
            out << QStringLiteral("%1/%2/%3 %4 %5 %6 %7")
                       .arg(txt(l.at("Código")), txt(l.at("AnoMês")), txt(l.at("linha")), txt(l.at("Item")),
                            txt(l.at("Unidade")), txt(l.at("Quantidade")), flags);
        }
        return out;
    }
    static QStringList comPrefixo(const QStringList &linhas, const QString &prefixo)
    {
        // Prefixes in the tests end the employee with '/', so "1/" does not also take employee 12.
        QStringList out;
        for (const QString &l : linhas)
            if (l.startsWith(prefixo)) out << l;
        return out;
    }

    // Numbers of the messages shown, in order; an empty list proves the converter asked nothing.
    QList<qint32> mensagens;
    // 6 is Yes, the answer unless a test changes it.
    qint16 resposta = 6;
};

// ---- Pass 1 ----

TEST_F(Lancamentos, AClosedMonthStartsEmptyWithItsHeaderRow)
{
    // Nothing mapped: passes 2 to 4 write nothing of their own.
    folha->adiciona(52, {fechamentoFolha(1, "202401", 5, 10), fechamentoFolha(1, "202401", 6, 20),
                         fechamentoFolha(2, "202401", 5, 30), fechamentoFolha(0, "202401", 5, 40)});
    // Employee 1's 202401 is closed in the payroll, so its three rows must go, including the old
    // header with its 5 and its inIrrf mark; the new header has 0 and no flags. 202312 is not
    // closed there and keeps its row, whose Null Referência shows that it was not rewritten.
    rh->adicionaModelo(48, {Campos{{"Código", 1}, {"AnoMês", "202401"}, {"Item", short(0)}, {"Valor", 5.0}, {"inIrrf", true}},
                            Campos{{"Código", 1}, {"AnoMês", "202401"}, {"Item", short(101)}, {"Valor", 7.0}},
                            Campos{{"Código", 1}, {"AnoMês", "202401"}, {"Item", short(851)}, {"Valor", 9.0}},
                            Campos{{"Código", 1}, {"AnoMês", "202312"}, {"Item", short(101)}, {"Valor", 3.0}}});
    // The same division for the entries: both lines of the closed 202401 go, the other two months
    // stay.
    rh->adicionaModelo(45, {Campos{{"Código", 1}, {"AnoMês", "202401"}, {"linha", short(1)}, {"Item", short(2)}},
                            Campos{{"Código", 1}, {"AnoMês", "202401"}, {"linha", short(2)}, {"Item", short(3)}},
                            Campos{{"Código", 1}, {"AnoMês", "000000"}, {"linha", short(1)}, {"Item", short(2)}},
                            Campos{{"Código", 1}, {"AnoMês", "202312"}, {"linha", short(1)}, {"Item", short(2)}}});
    converte();
    EXPECT_EQ(fechaMensal(), (QStringList{"1/202312/101 3 r<Null> ----", "1/202401/0 0 r0 ----", "2/202401/0 0 r0 ----"}))
        << "one header row per employee and month; a month not closed and employee 0 untouched";
    EXPECT_EQ(lancaMensal(), (QStringList{"1/000000/1 2 <Null> <Null> -------", "1/202312/1 2 <Null> <Null> -------"}))
        << "the standing entries and the months not closed stay (employee 1 is not in Funcionários)";
    EXPECT_TRUE(workflow::FalhasGravacao().empty());
    // Closings exist, so message 10 is not called for.
    EXPECT_TRUE(mensagens.isEmpty());
}

// ---- Pass 2 ----

TEST_F(Lancamentos, ClosingsBecomeValuesAndEntriesWithTheirFlags)
{
    // Rows are items and texts are events, so event 21 is paid into item 101. Item 300 has no
    // marks on purpose: any flag it ends up with must come from the payroll entry of event 23.
    planilha({{101, "21"}, {102, "22"}, {851, "451"}, {913, "487"}, {916, "490"}, {970, "491"}, {300, "23"}},
             {{101, "XXX.X.X"}, {102, "X..XXXX"}, {851, "X.XX..."}, {913, ".....X."}});
    // Event 99 has no item and must leave no row. Events 451, 487, 490 and 491 feed the items that
    // are treated differently below.
    folha->adiciona(52, {fechamentoFolha(1, "202401", 21, 150, 10), fechamentoFolha(1, "202401", 22, 75.5, 2),
                         fechamentoFolha(1, "202401", 23, 5), fechamentoFolha(1, "202401", 99, 1),
                         fechamentoFolha(1, "202401", 451, 3000, 220), fechamentoFolha(1, "202401", 487, 40),
                         fechamentoFolha(1, "202401", 490, 41), fechamentoFolha(1, "202401", 491, 42)});
    // Event 21's entry overrides Base A and the four incidences; event 22 has none of its own in
    // the month (only in another month and as another event).
    folha->adiciona(51, {lancamentoFolha(1, "202401", 21, 7, 150, "Hora", {true, false, true, false, true}),
                         lancamentoFolha(1, "202312", 22, 1, 1, "Und$", {true, true, true, true, true}),
                         lancamentoFolha(1, "202401", 23, 2, 1, "Und$", {true, true, true, true, true})});
    converte();
    // Items 855 and 859 have no closing of their own: both repeat item 851 with its value,
    // reference and flags. Item 300 shows i, n and f from its entry, while item 102 has them from
    // the worksheet.
    EXPECT_EQ(fechaMensal("202401"), (QStringList{
                                         "1/202401/0 0 r0 ----",
                                         "1/202401/101 150 r10 -n--",
                                         "1/202401/102 75,5 r2 inf-",
                                         "1/202401/300 5 r0 inf-",
                                         "1/202401/851 3000 r220 i---",
                                         "1/202401/855 3000 r220 i---",
                                         "1/202401/859 3000 r220 i---",
                                         "1/202401/913 40 r0 --f-",
                                         "1/202401/916 41 r0 ----",
                                         "1/202401/970 42 r0 ----",
                                     }));
    EXPECT_EQ(lancaMensal("202401"), (QStringList{
                                         "1/202401/1 101 Real 150 ABC-n-s",
                                         "1/202401/2 102 Real 75,5 A--infs",
                                         "1/202401/3 300 Real 5 A--infs",
                                         "1/202401/4 913 Real 40 -----f-",
                                     }))
        << "lines in the order of the closings, unit Real and the closing amount whatever the entry holds";
    EXPECT_TRUE(workflow::FalhasGravacao().empty());
}

TEST_F(Lancamentos, ADerivedItemThatMeetsAMappedOneIsLoggedWithItsPayrollEvent)
{
    // The order of events decides the collision: 450 is below 451, so item 855 is already written
    // with 12 when item 851 tries to derive its own 855.
    planilha({{851, "451"}, {855, "450"}});
    folha->adiciona(52, {fechamentoFolha(1, "202401", 451, 3000, 220), fechamentoFolha(1, "202401", 450, 12)});
    converte();
    EXPECT_EQ(fechaMensal(), (QStringList{"1/202401/0 0 r0 ----", "1/202401/851 3000 r220 ----",
                                          "1/202401/855 12 r0 ----", "1/202401/859 3000 r220 ----"}))
        << "the mapped event came first (key order); its derived twin is not written, the other one is";
    // One failure only, since the derived 859 met a free key.
    ASSERT_EQ(workflow::FalhasGravacao().size(), 1u);
    const workflow::FalhaGravacao &f = workflow::FalhasGravacao()[0];
    EXPECT_EQ(f.tabela, "FechaMensal");
    EXPECT_EQ(f.chave, "Código=1; AnoMês=202401; Item=855");
    EXPECT_EQ(f.numero, dao::ErrDuplicateKey);
    // The detail names the event and the source item, because the key alone would point to the
    // mapped row that was written.
    EXPECT_EQ(f.detalhe, "evento da folha 451, item 855 derivado do item 851");
}

TEST_F(Lancamentos, FiftyLinesAMonthAndTheRestLoggedPerMonth)
{
    std::map<int, QString> coluna2;
    std::vector<Campos> fechamentos;
    for (int e = 1; e <= 52; ++e) {
        coluna2[e + 100] = QString::number(e);
        fechamentos.push_back(fechamentoFolha(1, "202401", e, e));
    }
    // A closing in the following month shows that neither the line count nor the full state is
    // carried over.
    fechamentos.push_back(fechamentoFolha(1, "202402", 1, 1));
    planilha(coluna2);
    folha->adiciona(52, fechamentos);
    converte();
    // The limit applies to entries only: 52 values plus the header make 53 rows.
    EXPECT_EQ(fechaMensal("202401").size(), 53) << "the header and all 52 closing values";
    const QStringList entradas = lancaMensal("202401");
    ASSERT_EQ(entradas.size(), 50);
    EXPECT_EQ(entradas.first(), "1/202401/1 101 Real 1 -------");
    EXPECT_EQ(entradas.last(), "1/202401/50 150 Real 50 -------");
    EXPECT_EQ(lancaMensal("202402"), QStringList{"1/202402/1 101 Real 1 -------"}) << "the next month starts at line 1";
    ASSERT_EQ(workflow::Avisos().size(), 1u);
    EXPECT_EQ(workflow::Avisos()[0].chave, "Código=1; AnoMês=202401");
    // Events 51 and 52 found no line. They are counted in one notice for the month rather than
    // listed singly.
    EXPECT_EQ(workflow::Avisos()[0].quantidade, 2);
    EXPECT_EQ(workflow::ResumoAvisos(), QStringList{"2 lançamento(s) sem linha livre"});
    EXPECT_TRUE(workflow::FalhasGravacao().empty());
}

// ---- The item-614 pass ----

class Adiantamento13 : public Lancamentos {
protected:
    // The base SetUp comes first because it empties the worksheet. Event 328 is put in row 614
    // although the map never takes it, so any item 614 in these tests is a derived one unless a
    // test maps another event there.
    void SetUp() override
    {
        Lancamentos::SetUp();
        planilha({{972, "502"}, {615, "329"}, {616, "330"}, {214, "88"}, {218, "89"}, {614, "328"}});
    }
    // The month's closings of the advance: net 972, then 615, 616, 214 and 218 (none when 0).
    static std::vector<Campos> mes(qint32 codigo, const QString &anoMes, double liquido, double mediaDescontos,
                                   double descontoExtra, double mediaProventos, double arredondamento)
    {
        // The net closing is added even when it is small or 0, while the other four are left out
        // at 0, so a test can leave a part missing altogether.
        std::vector<Campos> out{fechamentoFolha(codigo, anoMes, 502, liquido)};
        const std::pair<int, double> outros[] = {{329, mediaDescontos}, {330, descontoExtra}, {88, mediaProventos}, {89, arredondamento}};
        for (auto [evento, valor] : outros)
            if (valor != 0) out.push_back(fechamentoFolha(codigo, anoMes, evento, valor));
        return out;
    }
};

TEST_F(Adiantamento13, DerivedFromTheNetAdvanceAndItsParts)
{
    folha->adiciona(41, {funcionarioFolha(1), funcionarioFolha(2), funcionarioFolha(3), funcionarioFolha(4),
                         funcionarioFolha(5)});
    // The net and both deductions are added and both earnings taken off: 1000 + 50 + 20 - 100 -
    // 0.5 = 969.5. Employee 2 has no 616 and comes to 949.5.
    std::vector<Campos> f = mes(1, "202312", 1000, 50, 20, 100, 0.5);
    for (const Campos &c : mes(2, "202312", 1000, 50, 0, 100, 0.5)) f.push_back(c);
    // 100 - 99.9995 leaves 0.0005. Together with the 0.001 and 0.002 of employees 4 and 5 this
    // surrounds the threshold: a value must be greater than 0.001 to be written.
    for (const Campos &c : mes(3, "202312", 100, 0, 0, 99.9995, 0)) f.push_back(c);
    f.push_back(fechamentoFolha(4, "202312", 502, 0.001));
    f.push_back(fechamentoFolha(5, "202312", 502, 0.002));
    folha->adiciona(52, f);
    converte();
    // Item 972 ends at 1000 + 20 = 1020. If 614 were worked out from that raised value, the 20
    // would count twice and give 989.5.
    EXPECT_EQ(comPrefixo(fechaMensal(), "1/"), (QStringList{"1/202312/0 0 r0 ----", "1/202312/214 100 r0 ----",
                                                           "1/202312/218 0,5 r0 ----", "1/202312/614 969,5 r0 --f-",
                                                           "1/202312/615 50 r0 ----", "1/202312/616 20 r0 ----",
                                                           "1/202312/972 1020 r0 ----"}))
        << "972 raised by 616; 614 from the unraised 972";
    EXPECT_EQ(comPrefixo(lancaMensal(), "1/"), (QStringList{"1/202312/1 214 Real 100 -------", "1/202312/2 218 Real 0,5 -------",
                                                           "1/202312/3 615 Real 50 -------", "1/202312/4 616 Real 20 -------",
                                                           "1/202312/5 614 Real 969,5 -----f-"}))
        << "the derived entry on the first line after pass 2's";
    EXPECT_EQ(comPrefixo(fechaMensal(), "2/202312/9"), QStringList{"2/202312/972 1000 r0 ----"}) << "no 616: 972 stays";
    EXPECT_EQ(comPrefixo(fechaMensal(), "2/202312/614"), QStringList{"2/202312/614 949,5 r0 --f-"});
    EXPECT_TRUE(comPrefixo(fechaMensal(), "3/202312/614").isEmpty()) << "0.0005 is not above 0.001";
    EXPECT_TRUE(comPrefixo(fechaMensal(), "4/202312/614").isEmpty()) << "0.001 itself writes nothing";
    EXPECT_EQ(comPrefixo(fechaMensal(), "5/202312/614"), QStringList{"5/202312/614 0,002 r0 --f-"});
}

TEST_F(Adiantamento13, MonthsUpToTheYear2023AndTheFirstAfterIt)
{
    folha->adiciona(41, {funcionarioFolha(1), funcionarioFolha(2), funcionarioFolha(3)});
    std::vector<Campos> f;
    // The months are added out of order, so the result also shows that the payroll's own key
    // order, not the order of insertion, decides which month is the last.
    for (auto [codigo, anoMes] : {std::pair{1, "202311"}, {1, "202403"}, {2, "202312"}, {2, "202403"}, {2, "202212"}})
        f.push_back(fechamentoFolha(codigo, anoMes, 502, 100));
    folha->adiciona(52, f);
    converte();
    // Each month is searched for by itself, and one without item 614 adds nothing to the list.
    // Employee 2's 202403 is asked for too and must be absent.
    const QStringList itens614 = comPrefixo(fechaMensal(), "1/202311/614") + comPrefixo(fechaMensal(), "1/202403/614") +
                                 comPrefixo(fechaMensal(), "2/202212/614") + comPrefixo(fechaMensal(), "2/202312/614") +
                                 comPrefixo(fechaMensal(), "2/202403/614");
    EXPECT_EQ(itens614, (QStringList{"1/202311/614 100 r0 --f-", "1/202403/614 100 r0 --f-", "2/202212/614 100 r0 --f-",
                                     "2/202312/614 100 r0 --f-"}))
        << "after November 2023 the next month is still processed, after December 2023 none";
    // Employee 3 is registered, so the pass reaches it and must neither fail nor write.
    EXPECT_TRUE(comPrefixo(fechaMensal(), "3/").isEmpty()) << "an employee without closings gets nothing";
}

TEST_F(Adiantamento13, AnItem614MappedByTheUserKeepsTheDerivedOneOut)
{
    // Event 77 takes the place of 328 in row 614, so pass 2 has already written the item when the
    // derivation comes to it.
    planilha({{972, "502"}, {614, "77"}});
    folha->adiciona(41, funcionarioFolha(1));
    folha->adiciona(52, {fechamentoFolha(1, "202312", 77, 5), fechamentoFolha(1, "202312", 502, 100)});
    converte();
    // The derived value would have been 100; the 5 shows that the mapped row was not overwritten.
    EXPECT_EQ(fechaMensal(), (QStringList{"1/202312/0 0 r0 ----", "1/202312/614 5 r0 ----", "1/202312/972 100 r0 ----"}));
    EXPECT_EQ(lancaMensal(), QStringList{"1/202312/1 614 Real 5 -------"}) << "no second entry of item 614";
    ASSERT_EQ(workflow::FalhasGravacao().size(), 1u);
    EXPECT_EQ(workflow::FalhasGravacao()[0].chave, "Código=1; AnoMês=202312; Item=614");
    EXPECT_TRUE(workflow::FalhasGravacao()[0].detalhe.startsWith("item 614 derivado"));
}

TEST_F(Adiantamento13, AFullMonthGetsTheValueAndNoEntry)
{
    std::map<int, QString> coluna2{{972, "502"}};
    std::vector<Campos> f{fechamentoFolha(1, "202312", 502, 100)};
    for (int e = 1; e <= 50; ++e) {
        coluna2[e + 100] = QString::number(e);
        f.push_back(fechamentoFolha(1, "202312", e, e));
    }
    planilha(coluna2);
    folha->adiciona(41, funcionarioFolha(1));
    folha->adiciona(52, f);
    converte();
    // The value does not depend on a free line: it is written with the full 100, and only the
    // entry is dropped and reported.
    EXPECT_EQ(comPrefixo(fechaMensal(), "1/202312/614"), QStringList{"1/202312/614 100 r0 --f-"});
    EXPECT_EQ(lancaMensal().size(), 50);
    // One notice for the month, although pass 2 itself placed all of its entries.
    ASSERT_EQ(workflow::Avisos().size(), 1u);
    EXPECT_EQ(workflow::Avisos()[0].chave, "Código=1; AnoMês=202312");
}

// The item-614 pass reads a month's taken lines in one walk; the lines it then gives out are the
// ones a seek per line finds free, also with gaps, lines outside 1 to 50, a full month, an empty
// one and rows of the neighbouring months and employees.
TEST_F(Lancamentos, OneWalkOfAMonthFindsTheFreeLinesTheSeekPerLineFinds)
{
    std::vector<Campos> modelo;
    // Only the line number matters to the search, so every row has the same item.
    auto linhasDe = [&](qint32 codigo, const char *anoMes, std::initializer_list<int> linhas) {
        for (int l : linhas) modelo.push_back(Campos{{"Código", codigo}, {"AnoMês", anoMes}, {"linha", short(l)}, {"Item", short(2)}});
    };
    linhasDe(1, "202311", {1, 2, 3, 4, 5});
    linhasDe(1, "202312", {1, 3, 4, 7, 50, 51, 0, -2});
    linhasDe(1, "202401", {2});
    linhasDe(2, "202312", {2, 49});
    linhasDe(0, "202312", {1});
    for (int l = 1; l <= 50; ++l) linhasDe(3, "202312", {l});
    rh->adicionaModelo(45, modelo);
    // Opens the tables without converting anything; the calls below work directly on the open
    // destination table.
    abre();
    const lancamentos::Execucao x = lancamentos::PreparaExecucao(Publicas::GradesDaJanela().Grade1);
    // Every line given out in turn, each taken before the next is asked for.
    auto livres = [](lancamentos::LinhasDoMes &linhas, qint32 codigo, const QString &anoMes) {
        QList<int> out;
        // 0 means the month is full and ends the loop. Each line must be marked as taken before
        // the next request, or the same one would come back without end.
        for (qint16 l; (l = linhas.PrimeiraLivre(codigo, anoMes)) != 0;) {
            out << l;
            linhas.Ocupa(l);
        }
        return out;
    };
    // Beside the months with rows, employee 4 and month 000000 have none, so their searches start
    // from an empty month.
    for (auto [codigo, anoMes] : {std::pair{1, "202312"}, {1, "202311"}, {1, "202401"}, {2, "202312"}, {3, "202312"},
                                  {4, "202312"}, {1, "000000"}}) {
        // Both methods use the same open table but need different indexes: the seek per line needs
        // LinhaPK, the walk of a month PrimaryKey. The index therefore has to be changed before
        // each one is started.
        lancamentos::PoeIndice(Publicas::DstLancaMensal, "LinhaPK");
        lancamentos::LinhasDoMes porLinha;
        porLinha.Inicia(false);
        const QList<int> esperadas = livres(porLinha, codigo, anoMes);
        lancamentos::PoeIndice(Publicas::DstLancaMensal, "PrimaryKey");
        lancamentos::LinhasDoMes porMes;
        porMes.Le(x, codigo, anoMes);
        EXPECT_EQ(livres(porMes, codigo, anoMes), esperadas) << codigo << "/" << anoMes;
        // Fixed expectations for a few months, since two methods wrong in the same way would still
        // agree with each other. The month is compared as text because anoMes is a plain character
        // pointer.
        if (codigo == 1 && QLatin1String(anoMes) == QLatin1String("202312"))
            EXPECT_EQ(esperadas.mid(0, 4), (QList<int>{2, 5, 6, 8}));
        if (codigo == 3) EXPECT_TRUE(esperadas.isEmpty());
        if (codigo == 4) EXPECT_EQ(esperadas.size(), 50);
    }
}

// ---- Pass 3 ----

TEST_F(Lancamentos, TotalsByFamilyWhenEarningsAndDeductionsAddUpAboveZero)
{
    // One closed month elsewhere takes the road through the closings; the months summed are
    // the template's.
    folha->adiciona(52, fechamentoFolha(9, "202401", 5, 1));
    auto fcm = [](qint32 codigo, const char *mes, int item, double valor) {
        return Campos{{"Código", codigo}, {"AnoMês", mes}, {"Item", short(item)}, {"Valor", valor}};
    };
    // Items 301 to 303 add up to 986, 701 to 703 to 987, and 988 is the difference: 50 - 80 = -30
    // is written because the sum, 130, is above 0. In the second family 221 to 229 give 982, 621
    // to 629 give 983 and 984 is their difference, 15 - 3 = 12. Equal sides, 7 and 7, leave no
    // 984. The items just outside each range must not count.
    rh->adicionaModelo(48, {
                               fcm(1, "202301", 301, 60), fcm(1, "202301", 303, 40),  // earnings only
                               fcm(1, "202302", 302, 50), fcm(1, "202302", 702, 80),  // 50 - 80
                               fcm(1, "202303", 301, -100), fcm(1, "202303", 701, 50), // sums to -50
                               fcm(1, "202304", 301, 0),                               // sums to 0
                               fcm(2, "202301", 221, 10), fcm(2, "202301", 222, 5), fcm(2, "202301", 628, 3),
                               fcm(2, "202302", 300, 1), fcm(2, "202302", 304, 1), fcm(2, "202302", 700, 1),
                               fcm(2, "202302", 704, 1), fcm(2, "202302", 220, 1), fcm(2, "202302", 230, 1),
                               fcm(2, "202302", 620, 1), fcm(2, "202302", 630, 1), // in no family
                               fcm(2, "202303", 229, 7), fcm(2, "202303", 621, 7),  // 982 and 983, no 984
                           });
    converte();
    const QStringList totais = [&] {
        QStringList out;
        // Keeps only the total rows; the blank after the item makes sure the whole number was
        // matched.
        for (const QString &l : fechaMensal())
            if (QRegularExpression("^\\d+/\\d+/98[2-8] ").match(l).hasMatch()) out << l;
        return out;
    }();
    // A total of 0 has no row: January of employee 1 has no deductions and so no 987.
    EXPECT_EQ(totais, (QStringList{"1/202301/986 100 r0 ----", "1/202301/988 100 r0 ----", "1/202302/986 50 r0 ----",
                                   "1/202302/987 80 r0 ----", "1/202302/988 -30 r0 ----", "2/202301/982 15 r0 ----",
                                   "2/202301/983 3 r0 ----", "2/202301/984 12 r0 ----", "2/202303/982 7 r0 ----",
                                   "2/202303/983 7 r0 ----"}));
    // inTrib is written False on total rows only.
    for (const Linha &l : linhas(48))
        if (l.at("Item").toInt64() >= 982) EXPECT_EQ(txt(l.at("inTrib")), txt(dao::Variant(false)));
}

// ---- Pass 4 ----

TEST_F(Lancamentos, StandingEntriesAndOpenMonthsPerEmployee)
{
    // Row 43 tries the marks that do not count: the small letter and the X after a blank give
    // nothing, and only the plain X for inInss is taken.
    planilha({{2, "2"}, {43, "24"}, {21, "10"}, {101, "41"}, {102, "42"}},
             {{2, "XXXXXXX"}, {43, "x.s.X.."}, {21, "...X..."}});
    // Employee 3 has an entry below but is not registered here, so it must not appear.
    folha->adiciona(41, {funcionarioFolha(1), funcionarioFolha(2)});
    // The two employees are closed in different months, so 202401 is closed for one and open for
    // the other; the test for a closed month has to look at both employee and month.
    folha->adiciona(52, {fechamentoFolha(1, "202401", 2, 3000), fechamentoFolha(2, "202312", 2, 2000)});
    folha->adiciona(51, {
                            lancamentoFolha(1, "000000", 2, 1, 100, "Und$"),
                            lancamentoFolha(1, "000000", 24, 2, 10, "Hora"),
                            lancamentoFolha(1, "000000", 328, 3, 1, "Und$"), // never carried
                            lancamentoFolha(1, "000000", 0, 4, 1, "Und$"),   // no event
                            lancamentoFolha(1, "000000", 600, 5, 1, "Und$"), // beyond the events
                            lancamentoFolha(1, "202401", 2, 1, 3000, "Dias"),  // closed: pass 2's
                            lancamentoFolha(1, "202402", 10, 1, 5, "Dias"),
                            lancamentoFolha(1, "202402", 41, 2, 15, "%2"),
                            lancamentoFolha(1, "202402", 42, 3, 4, "P07"),
                            lancamentoFolha(2, "202312", 2, 1, 2000, "Und$"),  // closed for employee 2
                            lancamentoFolha(2, "202401", 2, 1, 2100, "Und$"),  // open for employee 2
                            lancamentoFolha(3, "202401", 2, 1, 1, "Und$"),     // not an employee
                        });
    // The template's standing rows of employee 1 are replaced; an open month's row stays.
    rh->adicionaModelo(45, {Campos{{"Código", 1}, {"AnoMês", "000000"}, {"linha", short(1)}, {"Item", short(9)}},
                            Campos{{"Código", 1}, {"AnoMês", "000000"}, {"linha", short(7)}, {"Item", short(9)}},
                            Campos{{"Código", 2}, {"AnoMês", "202401"}, {"linha", short(1)}, {"Item", short(9)}}});
    converte();
    // Item 2 shows both origins of the flags: the standing entry has all seven worksheet marks,
    // while in the closed months pass 2 lets the payroll entry switch off Base A and the
    // incidences, leaving B and C. Units are converted only in pass 4: "Dias" is Real in closed
    // 202401 but DiaA in open 202402. "%2" becomes "%002" because event 2 is item 2.
    EXPECT_EQ(lancaMensal(), (QStringList{
                                 "1/000000/1 2 Real 100 ABCinfs",
                                 "1/000000/2 43 EA01 10 ----n--",
                                 "1/202401/1 2 Real 3000 -BC----",
                                 "1/202402/1 21 DiaA 5 ---i---",
                                 "1/202402/2 101 %002 15 -------",
                                 "1/202402/3 102 %F07 4 -------",
                                 "2/202312/1 2 Real 2000 -BC----",
                                 "2/202401/1 9 <Null> <Null> -------",
                             }));
    ASSERT_EQ(workflow::FalhasGravacao().size(), 1u) << "the open month's line 1 was taken";
    EXPECT_EQ(workflow::FalhasGravacao()[0].chave, "Código=2; AnoMês=202401; linha=1");
    // The public employee code is left at the last one processed.
    EXPECT_EQ(Publicas::CodigoFuncionario, 2) << "the last employee";
}

TEST_F(Lancamentos, WithoutClosingsMessage10DecidesAndSimConvertsTheEntriesAlone)
{
    planilha({{2, "2"}});
    folha->adiciona(41, funcionarioFolha(1));
    folha->adiciona(52, fechamentoFolha(0, "202401", 2, 1)); // employee 0's closings do not count
    // Entries in two ordinary months besides the standing one: without closings every month is
    // open, so all three must arrive.
    folha->adiciona(51, {lancamentoFolha(1, "000000", 2, 1, 100, "Und$"), lancamentoFolha(1, "202401", 2, 1, 200, "Und$"),
                         lancamentoFolha(1, "202402", 2, 1, 300, "Und$")});
    // A closing in the template does not count as one of the payroll, so the question must still
    // be asked.
    rh->adicionaModelo(48, Campos{{"Código", 5}, {"AnoMês", "202001"}, {"Item", short(1)}, {"Valor", 1.0}});
    converte();
    EXPECT_EQ(mensagens, QList<qint32>{10});
    EXPECT_EQ(lancaMensal(), (QStringList{"1/000000/1 2 Real 100 -------", "1/202401/1 2 Real 200 -------",
                                          "1/202402/1 2 Real 300 -------"}));
    // No header rows either: those belong to closed months, and there are none.
    EXPECT_EQ(fechaMensal(), QStringList{"5/202001/1 1 r<Null> ----"}) << "the template's closing only";
    EXPECT_TRUE(workflow::Avisos().empty());
}

TEST_F(Lancamentos, WithoutClosingsNaoLeavesBothTablesAsTheTemplateHasThem)
{
    planilha({{2, "2"}});
    folha->adiciona(41, funcionarioFolha(1));
    folha->adiciona(51, lancamentoFolha(1, "000000", 2, 1, 100, "Und$"));
    rh->adicionaModelo(45, Campos{{"Código", 1}, {"AnoMês", "000000"}, {"linha", short(3)}, {"Item", short(9)}});
    // Both answers other than Yes must have the same effect: 7 is No and 2 is what a closed box
    // returns.
    for (qint16 r : {qint16(7), qint16(2)}) {
        SCOPED_TRACE(r);
        resposta = r; // Não, and the box closed
        // Messages and notices are emptied before each run, so the counts below belong to one
        // answer only.
        mensagens.clear();
        workflow::LimpaFalhas();
        converte();
        EXPECT_EQ(mensagens, QList<qint32>{10});
        EXPECT_EQ(lancaMensal(), QStringList{"1/000000/3 9 <Null> <Null> -------"});
        EXPECT_TRUE(fechaMensal().isEmpty());
        // The refusal leaves a notice, so the user can later see why the entries are missing.
        EXPECT_EQ(workflow::ResumoAvisos(), QStringList{"lançamentos não convertidos (LIRVO sem períodos fechados)"});
    }
}

// ---- The passes' progress texts ----

TEST_F(Lancamentos, ProgressTextsPerPassChangeOnlyWithTheEmployee)
{
    planilha({{2, "2"}, {972, "502"}});
    // Codes of one and two digits show the padding to five places.
    folha->adiciona(41, {funcionarioFolha(1), funcionarioFolha(12)});
    // Employee 1 has two closed months and employee 12 two closings in one month. Neither may
    // repeat a text within a pass.
    folha->adiciona(52, {fechamentoFolha(1, "202401", 2, 1), fechamentoFolha(1, "202402", 2, 1),
                         fechamentoFolha(12, "202401", 2, 1), fechamentoFolha(12, "202401", 502, 1)});
    converte();
    // The whole list is compared in order: each pass goes through all employees before the next
    // begins, and the walk over entries without closings comes last, also when every employee has
    // closings.
    EXPECT_EQ(etapas, (QStringList{
                          "FchRs/LanRS-P1/4 => Fun=00001", "FchRs/LanRS-P1/4 => Fun=00012",
                          "FchRs/LanRS-P2/4 => Fun=00001", "FchRs/LanRS-P2/4 => Fun=00012",
                          "FchRs/LanRS-P3/4 => Fun=00001", "FchRs/LanRS-P3/4 => Fun=00012",
                          "FchRs/LanRS-P4/4 => Fun=00001", "FchRs/LanRS-P4/4 => Fun=00012",
                          "Lançamentos SEM Fechamentos => Fun=00001", "Lançamentos SEM Fechamentos => Fun=00012",
                      }));
}

} // namespace
