// The demonstration rows and installations.
#include "converter/Demonstracao.h"

#include "base/Files.h"
#include "fixtures/EscritorJet.h"
#include "fixtures/InstalacaoFeriasCustos.h"
#include "fixtures/InstalacaoLancamentos.h"
#include "fixtures/InstalacaoLinhas.h"
#include "fixtures/InstalacaoLinhasFuncionario.h"
#include "grid/Spread.h"
#include "grid/WorkbookFile.h"
#include "workflow/Planilhas.h"
#include "workflow/Publicas.h"

#include <QDate>
#include <QDir>
#include <stdexcept>
#include <algorithm>
#include <map>

namespace demonstracao {

namespace {

// A value of the field's type for row n (1, 2, 3...), short enough for the field.
dao::Variant valor(const dao::FieldDef &f, int n, bool chave)
{
    using T = dao::DataType;
    // chave changes the result for Integer, Long and Text. A key takes n itself, so row 3 of one
    // table and row 3 of another carry the same key and can refer to each other, while a plain
    // field takes a multiple of n (Long in row 3: key 3, otherwise 300).
    switch (f.type) {
    case T::Boolean: return dao::Variant(n % 2 == 1);
    // The cast keeps the low eight bits: row 255 gives 255, row 256 gives 0 and row 257 gives 1
    // again.
    case T::Byte: return dao::Variant::byte(quint8(n));
    // The value must fit 16 bits: a plain field reaches 32760 in row 3276, a key goes up to row
    // 32767.
    case T::Integer: return dao::Variant(short(chave ? n : n * 10));
    case T::Long: return dao::Variant(chave ? n : n * 100);
    case T::Currency: return dao::Variant::currency(n * 1250.5);
    case T::Single: return dao::Variant(float(n * 1.5));
    case T::Double: return dao::Variant(n * 2.25);
    // The step is a fixed 31 days, so the day drifts from the first of the month: row 2 is 1
    // February 2024, row 3 is 3 March.
    case T::Date: return dao::Variant::date(45292 + 31 * (n - 1)); // 1 January 2024, then a month apart
    case T::Memo: return dao::Variant(QStringLiteral("Linha %1\nLinha %2").arg(n).arg(n + 1));
    case T::Text: {
        // A text field that declares no size is treated as 255 characters wide.
        const int tamanho = f.size > 0 ? f.size : 255;
        QString t;
        // These names are tested before the key rules, so a year-month field inside a primary key
        // still gets a real month. Row 1 gives 202401, row 12 gives 202412 and row 13 gives
        // 202501: the division moves the year and the remainder the month.
        if (f.name.contains(QStringLiteral("AnoMês"), Qt::CaseInsensitive) ||
            f.name.contains(QStringLiteral("Período"), Qt::CaseInsensitive))
            t = QStringLiteral("%1%2").arg(2024 + (n - 1) / 12).arg((n - 1) % 12 + 1, 2, 10, QLatin1Char('0'));
        else if (chave && tamanho < 3)
            t = QString::number(n, 36).toUpper().rightJustified(tamanho, QLatin1Char('0')); // as many as fit
        else if (chave || tamanho <= 3)
            t = QString::number(n).rightJustified(qMin(tamanho, 3), QLatin1Char('0'));
        else
            t = QStringLiteral("%1 %2").arg(f.name).arg(n);
        // The cut applies to every form above. A long field name can lose its row number here,
        // which makes the rows alike in that field. A key one character wide stays distinct up to
        // row 35 (Z), one of two characters up to row 1295 (ZZ) and one of three up to row 999.
        return dao::Variant(t.left(tamanho));
    }
    // A type with no case gives a null, and linhas() then leaves the field out of the row.
    default: return dao::Variant();
    }
}

// The payroll unit that step 3 turns into the worksheet unit given (the unit translation read
// backwards); a unit the template leaves empty is a value in money.
QString unidadeFolha(const QString &unidade, const grid::Spread &modelo)
{
    // The fixed names come first because two of them also begin with a percent sign: %SbA and %Min
    // would otherwise reach the branch that reads a row number after the sign, and end up as U.
    if (unidade == QLatin1String("DiaA")) return QStringLiteral("D");
    if (unidade == QLatin1String("HorA")) return QStringLiteral("H");
    if (unidade == QLatin1String("%SbA")) return QStringLiteral("%S");
    if (unidade == QLatin1String("%Min")) return QStringLiteral("%M");
    // Units that begin with HF or F pass through unchanged.
    if (unidade.startsWith(QLatin1String("HF")) || unidade.startsWith(QLatin1Char('F'))) return unidade;
    if (unidade.startsWith(QLatin1Char('%'))) {
        // A percentage of the event the worksheet row names: the payroll event mapped there.
        const int row = unidade.mid(1).toInt();
        // Text after the sign that is not a number converts to 0, so the range test rejects it
        // along with rows outside the worksheet. With %24 and a template whose row 24 maps event
        // 5, the result is %5.
        const QString evento = row >= 1 && row <= workflow::LinhasPlanilhaEventos
                                   ? modelo.GetText(workflow::ColLirvo, row) : QString();
        // A row that maps no positive event falls through to U below.
        if (evento.toInt() > 0) return QLatin1Char('%') + evento;
    }
    return QStringLiteral("U");
}

} // namespace

// Every event the worksheet template maps in its column 2, with the description, unit, incidence
// marks and eSocial codes of the row that maps it, and a few events no row maps (step 3 appends
// them to the rows users fill).
std::vector<fixtures::Campos> eventosFolha()
{
    // The template is loaded anew on each call, so the events follow whatever CarregaModelo
    // supplies and no list of them is kept here.
    grid::Spread modelo;
    workflow::CarregaModelo(modelo);
    const auto texto = [&](int col, int row) { return modelo.GetText(col, row); };
    // A mark counts as set when its cell holds anything but blanks, whatever the text is.
    const auto marca = [&](int col, int row) { return dao::Variant(!texto(col, row).trimmed().isEmpty()); };
    // The map does two jobs: it rejects a second row for the same event code and it puts the
    // result in ascending order of code.
    std::map<int, fixtures::Campos> porCodigo;
    for (int row = 2; row <= workflow::LinhasPlanilhaEventos; ++row) {
        const int codigo = texto(workflow::ColLirvo, row).toInt();
        const QString descricao = texto(workflow::ColDescricaoQoRH, row).trimmed();
        // The first row that maps an event wins. A cell with no number reads as 0, so headings and
        // unmapped rows drop out here too, as do rows without a description.
        if (codigo <= 0 || descricao.isEmpty() || porCodigo.count(codigo)) continue;
        // ItemSocial: nature 1-4, type 6, INSS 8-9, IRRF 11-12, FGTS 14-15.
        QString social(20, QLatin1Char(' '));
        // pos counts from 0, one less than the positions named above. The gaps at 4, 6, 9 and 12
        // stay blank as separators.
        const struct { int col, pos, len; } partes[] = {{workflow::ColNatureza, 0, 4}, {workflow::ColTipo, 5, 1},
                                                        {workflow::ColSocialInss, 7, 2}, {workflow::ColSocialIrrf, 10, 2},
                                                        {workflow::ColSocialFgts, 13, 2}};
        // Each piece is cut and padded to its exact width, so a short or empty cell cannot shift
        // the pieces after it within the buffer. Nature 1000, type 1 and codes 11, 11 and 00 give
        // "1000 1 11 11 00".
        for (const auto &p : partes) social.replace(p.pos, p.len, texto(p.col, row).left(p.len).leftJustified(p.len));
        porCodigo[codigo] = {{"Código", codigo},
                             {"Descrição", descricao},
                             {"Unidade", unidadeFolha(texto(workflow::ColUnidade, row), modelo)},
                             {"InBase", marca(workflow::ColBaseA, row)},
                             {"inIrrf", marca(workflow::ColIncIrrf, row)},
                             {"inInss", marca(workflow::ColIncInss, row)},
                             {"inFgts", marca(workflow::ColIncFgts, row)},
                             {"inSfam", marca(workflow::ColIncSfam, row)},
                             {"ItemSocial", social.trimmed()}};
    }
    // Event 109 is also used by lancamentosFolha, so its entries and closings need this row to
    // have a matching event. The single flag incide sets the base, IRRF, INSS and FGTS marks
    // together.
    const struct { int codigo; const char *descricao, *unidade; bool incide; } proprios[] = {
        {109, "Prêmio Assiduidade", "U", true},
        {113, "Ajuda de Custo Viagem", "U", false},
        {327, "Desconto Convênio Farmácia", "U", false},
        {336, "Desconto Refeitório", "D", false},
    };
    // The template has priority: an event it already maps keeps the row built above.
    for (const auto &e : proprios)
        if (!porCodigo.count(e.codigo))
            porCodigo[e.codigo] = {{"Código", e.codigo}, {"Descrição", QString::fromUtf8(e.descricao)},
                                   {"Unidade", QString::fromUtf8(e.unidade)}, {"InBase", e.incide},
                                   {"inIrrf", e.incide}, {"inInss", e.incide}, {"inFgts", e.incide},
                                   {"inSfam", false}, {"ItemSocial", QString()}};
    std::vector<fixtures::Campos> out;
    for (auto &[codigo, linha] : porCodigo) out.push_back(std::move(linha));
    return out;
}

namespace {

// The slot must exist on the Origem side of the catalogue, since the pointer tabela() returns is
// used without a test.
std::vector<fixtures::Campos> linhasDe(int slotOrigem, int quantas)
{
    return linhas(catalogo::tabela(catalogo::Lado::Origem, slotOrigem)->definicao, quantas);
}

} // namespace

// Names, codes the recodings know, weekday schedules and a few eSocial lines.
std::vector<fixtures::Campos> funcionarios(int fonte, int quantas)
{
    static const char *const nomes[][3] = {{"Ana Maria Souza", "F", "CA"}, {"Bruno Lima", "M", "SO"}, {"Carla Dias", "F", "DI"}};
    // The generated rows supply the key and all the fields not listed below; the loop then lays
    // the listed values over them, so employee codes still run from 1 to quantas.
    std::vector<fixtures::Campos> out = linhasDe(41, quantas);
    for (int i = 0; i < quantas; ++i) {
        const char *const *nome = nomes[i % 3];
        // The number runs from 1 to 20 and starts over: employee 20 gets 20 and employee 21 gets
        // 1.
        const QString numero = QString::number(i % 20 + 1);
        out[size_t(i)] = fixtures::com(
            out[size_t(i)],
            {{"Nome", nome[0]}, {"Nome70", ""}, {"Apelido", ""}, {"Sexo", nome[1]}, {"EstadoCivil", nome[2]},
             {"Raça", "2"}, {"Instrução", "10"}, {"Nacionalidade", "10"}, {"Deficiente", "N"}, {"PisPasep", "1"},
             {"Ddd", "011"}, {"DddCel", "011"}, {"Sangue", "O"}, {"FatorRH", "+"}, {"CcBanco", "1"},
             {"Sindicato", numero}, {"Fonte", fonte}, {"Reserva1", ""}, {"Reserva2", "N"}, {"Escala", "N"},
             {"PpOpção", "S"}, {"AdmModoRais", "1"}, {"AdmCategoria", "10"}, {"AdmVínculo", "10"},
             {"HtSeg", "001"}, {"HtTer", "001"}, {"HtQua", "001"}, {"HtQui", "001"}, {"HtSex", "001"},
             {"HtSab", "000"}, {"HtDom", "000"},
             {"eSocial", fixtures::memoFolha({{3, "Brasileira"}, {16, "105"}, {23, "N"}, {36, "101"}, {65, "Campinas"}}, 132)},
             {"eSociaR", fixtures::memoFolha({{4, "01"}}, 28)}, {"CagedMt", fixtures::memoFolha({{1, "1"}}, 5)}});
    }
    return out;
}

namespace {

// The closings and entries of a source's employees 1 to quantas, with events the worksheet
// template maps and one it does not (109): months 2023-11 and 2023-12 closed for everyone (the
// 13th-salary advance and profit sharing in December), 2024-01 closed for employee 1 only and
// 2024-02 open, with the standing entries and units of every kind the conversion knows.
std::vector<fixtures::Campos> lancamentosFolha(int slot, int fonte, int quantas)
{
    using fixtures::Incidencias;
    const Incidencias todas{true, true, true, true, true};
    std::vector<fixtures::Campos> out;
    for (qint32 c = 1; c <= quantas; ++c) {
        // The salary tells both employee and source apart in the output: employee 1 of source 1
        // earns 3110, employee 2 of source 2 earns 3220.
        const double salario = 3000 + 100 * c + 10 * fonte;
        // This list serves both slots: 52 writes the closings of these months and the other slot
        // their entries. Keeping it in one place makes the two tables agree on which months are
        // closed.
        QStringList fechados{QStringLiteral("202311"), QStringLiteral("202312")};
        if (c == 1) fechados << QStringLiteral("202401");
        if (slot == 52) {
            for (const QString &mes : fechados) {
                const bool dezembro = mes == QLatin1String("202312");
                // A value of 0 means the event has no closing that month, and the loop below skips
                // it. November therefore gets five rows per employee and December eleven, the
                // extra ones being 50, 276, 88, 329, 330 and 502.
                const std::pair<int, double> eventos[] = {
                    {2, salario}, {24, 150}, {109, 80}, {451, salario}, {487, 240}, {50, dezembro ? 500 : 0},
                    {276, dezembro ? 50 : 0}, {88, dezembro ? 100 : 0}, {329, dezembro ? 50 : 0},
                    {330, dezembro ? 20 : 0}, {502, dezembro ? salario / 2 : 0}};
                for (auto [evento, valor] : eventos)
                    if (valor != 0) out.push_back(fixtures::fechamentoFolha(c, mes, evento, valor, evento == 451 ? 220 : 0));
            }
            continue;
        }
        // Month 000000 holds the standing entries, which belong to no particular month.
        out.push_back(fixtures::lancamentoFolha(c, QStringLiteral("000000"), 2, 1, salario, QStringLiteral("Und$"), todas));
        out.push_back(fixtures::lancamentoFolha(c, QStringLiteral("000000"), 42, 2, 5, QStringLiteral("%Min")));
        // A closed month gets just the salary entry, with the fourth incidence mark off, unlike
        // the standing salary entry where all five are on.
        for (const QString &mes : fechados)
            out.push_back(fixtures::lancamentoFolha(c, mes, 2, 1, salario, QStringLiteral("Und$"), {true, true, true, false, true}));
        // The open months complement fechados: employee 1 has 202401 closed and so gets 202402
        // alone, while the others get 202401 and 202402. Adding a closed month above means
        // adjusting this list, or the month would be both closed and open.
        QStringList abertos{QStringLiteral("202402")};
        if (c != 1) abertos.prepend(QStringLiteral("202401"));
        for (const QString &mes : abertos) {
            // Each entry carries a different way of stating a value, except the two in Und$.
            // Dropping one takes its unit out of the demonstration.
            const struct { int evento; double valor; const char *unidade; } entradas[] = {
                {2, salario, "Und$"}, {24, 10, "Hora"}, {10, 2, "Dias"}, {43, 30, "%Sal"}, {41, 15, "%24"},
                {5, 40, "P01"},       {18, 4, "HF01"},  {15, 1, "D"},    {109, 80, "Und$"}};
            int linha = 0;
            for (const auto &e : entradas)
                out.push_back(fixtures::lancamentoFolha(c, mes, e.evento, ++linha, e.valor, QString::fromLatin1(e.unidade)));
        }
    }
    return out;
}

// Each employee's vesting period of 2023, its vacation taken at once; the first employee also
// has the period of 2024, its vacation split in two halves, the second one paid and begun but
// with no last day yet (it gets no entry marker).
std::vector<fixtures::Campos> ferias(int quantas)
{
    using fixtures::comGozo;
    std::vector<fixtures::Campos> out;
    for (int codigo = 1; codigo <= quantas; ++codigo) {
        out.push_back(fixtures::feriasFolha(codigo, QDate(2023, 1, 1)));
        if (codigo != 1) continue;
        // The split is built in steps, each call taking the row the previous one returned: 15 days
        // from 1 February 2025, then 15 from 1 July.
        fixtures::Campos dividido = comGozo(fixtures::feriasFolha(codigo, QDate(2024, 1, 1)), 1, QStringLiteral("6"),
                                            QDate(2025, 1, 15), QDate(2025, 2, 1), 15);
        dividido = comGozo(dividido, 2, QStringLiteral("6"), QDate(2025, 6, 15), QDate(2025, 7, 1), 15);
        // The empty date has to be laid on last, after both comGozo calls, so that neither can
        // fill the field again.
        out.push_back(fixtures::com(dividido, {{"P2DtGf", Publicas::DataVazia}}));
    }
    return out;
}

// Each employee's cost charged to the source's first centre; the first employee's split between
// two centres from February on.
std::vector<fixtures::Campos> custos(int fonte, int quantas)
{
    // For source 1 both codes are among the centres cadastros() writes in slot 31; change them
    // together.
    const QString centro = fonte == 1 ? QStringLiteral("010101") : QStringLiteral("050101");
    const QString outro = fonte == 1 ? QStringLiteral("010102") : QStringLiteral("050102");
    std::vector<fixtures::Campos> out;
    for (int codigo = 1; codigo <= quantas; ++codigo) {
        out.push_back(fixtures::custoFolha(codigo, QStringLiteral("202401"), centro, 100));
        if (codigo != 1) continue;
        // The two shares of a month add up to 100: 60 and 40 here, against the single 100 of
        // January.
        out.push_back(fixtures::custoFolha(codigo, QStringLiteral("202402"), centro, 60));
        out.push_back(fixtures::custoFolha(codigo, QStringLiteral("202402"), outro, 40));
    }
    return out;
}

// The employees' history: three months of contract for each (the salary paid through the event
// of worksheet row 6; source 2 keeps no departments), two dependants of employee 1 with their
// shares, a leave of employee 2, and the professions the periods name.
std::vector<fixtures::Campos> historico(int slot, int fonte, int quantas)
{
    using fixtures::com;
    std::vector<fixtures::Campos> out;
    switch (slot) {
    // Like slots 42, 47 and 48, this one returns a fixed set of rows and ignores quantas and
    // fonte.
    case 27:
        return {fixtures::profissaoFolha(1, QStringLiteral("252105"), QStringLiteral("Analista de Pessoal")),
                fixtures::profissaoFolha(2, QStringLiteral("252105"), QStringLiteral("Assistente de Pessoal")),
                fixtures::profissaoFolha(3, QStringLiteral("411010"), QStringLiteral("Auxiliar de Escritório"))};
    case 45: {
        grid::Spread modelo;
        workflow::CarregaModelo(modelo);
        // The event code comes from the template so that the contract periods name the same event
        // as the worksheet. A cell without a number would give 0.
        const qint32 salario = modelo.GetText(workflow::ColLirvo, 6).toInt();
        for (int codigo = 1; codigo <= quantas; ++codigo)
            for (const char *mes : {"202401", "202402", "202403"}) {
                // A source other than 1 gets a null department laid over the one the fixture
                // supplies.
                fixtures::Campos p = fixtures::periodoFolha(codigo, QString::fromLatin1(mes), salario);
                out.push_back(fonte == 1 ? p : com(p, {{"Departamento", dao::Variant()}}));
            }
        return out;
    }
    case 42: return {fixtures::dependenteFolha(1, 1), fixtures::dependenteFolha(1, 2)};
    case 48:
        // The employee and dependant numbers must match the rows of slot 42: dependant 1 has
        // shares in January and February, dependant 2 in January.
        return {fixtures::cotaFolha(1, 1, QStringLiteral("202401")), fixtures::cotaFolha(1, 1, QStringLiteral("202402")),
                fixtures::cotaFolha(1, 2, QStringLiteral("202401"))};
    // The leave belongs to employee 2, who exists in slot 41 when quantas is at least 2.
    case 47: return {fixtures::afastamentoFolha(2, QStringLiteral("202403"), QStringLiteral("1"))};
    default: return out;
    }
}

// The tables the company and establishment converters read, for the two sources. Company 1 is
// source 1, company 2 source 2; each source has its own processes and service takers; company
// 1's memo names source 1's first process.
std::vector<fixtures::Campos> cadastros(int slot, int fonte, int quantas)
{
    using fixtures::com;
    // An empty result tells escreve() that the slot has no rows of its own, and it then fills the
    // table with the generic rows of linhas().
    switch (slot) {
    case 21: return eventosFolha();
    case 23:
        return {fixtures::formulaFolha(1, QStringLiteral("se(c1>0;c2*e30/100;0)")),
                fixtures::formulaFolha(2, QStringLiteral("e1+b2+f1")), fixtures::formulaFolha(3, QStringLiteral("t1*s1"))};
    case 11:
        return {com(fixtures::empresaFolha(1),
                    {{"eSocial", fixtures::memoFolha({{4, "1"}, {5, "2"}, {13, "123.456.789-09"},
                                                      {60, "0000000-00.2023.5.02.0101"}, {62, "1+2+3"}, {63, "1"}},
                                                     80)}}),
                fixtures::empresaFolha(2)};
    case 13:
        return {fixtures::processoFolha(1, 1, 101), com(fixtures::processoFolha(1, 2, 102), {{"Itens", "I002 I016"}}),
                fixtures::processoFolha(2, 1, 201)};
    case 24:
        // Source 1 has a row for each of the three months that historico() gives its employees;
        // source 2 has one, for February. Both sources come from a single call, since fonte is not
        // consulted here.
        return {fixtures::fonteFolha(1, QStringLiteral("202401")), fixtures::fonteFolha(1, QStringLiteral("202402")),
                fixtures::fonteFolha(1, QStringLiteral("202403")),
                com(fixtures::fonteFolha(2, QStringLiteral("202402")), {{"Reserva1", "2,0"}, {"TipoInscrição", "2"}})};
    case 31:
        // The centres depend on the source asked for, so each source's table gets its own list.
        // Source 1 mixes codes of several shapes: six digits, four digits and codes with a point.
        if (fonte == 1)
            return {fixtures::centroFolha(QStringLiteral("010101")), fixtures::centroFolha(QStringLiteral("010102")),
                    fixtures::centroFolha(QStringLiteral("020101")),
                    com(fixtures::centroFolha(QStringLiteral("0301")), {{"Nome", "Centro interno"}}),
                    com(fixtures::centroFolha(QStringLiteral("01.004")),
                        {{"CGC", ""}, {"Nome", "Departamento Pessoal"}, {"CCLivre", "DP"}}),
                    com(fixtures::centroFolha(QStringLiteral("02.001")),
                        {{"CGC", ""}, {"Nome", "Manutenção"}, {"CCLivre", "MAN"}})};
        return {fixtures::centroFolha(QStringLiteral("050101"))};
    case 41: return funcionarios(fonte, quantas);
    case 43: return ferias(quantas);
    case 46: return custos(fonte, quantas);
    case 27:
    case 42:
    case 45:
    case 47:
    case 48: return historico(slot, fonte, quantas);
    case 51:
    case 52: return lancamentosFolha(slot, fonte, quantas);
    default: return {};
    }
}

// The side files a payroll installation keeps beside its databases, in the grid's own workbook
// format for the two workbooks: health plans, each source's payment dates (two years) and
// averages flags (the events the worksheet template maps), and the bureau data; the
// human-resources installation has its own bureau file already.
void escreveLivro(const QString &caminho, const std::vector<std::vector<QStringList>> &folhas)
{
    // The initial sheets are removed so that the book ends up with exactly one sheet for each
    // element of folhas.
    grid::Workbook livro;
    livro.sheets.clear();
    for (size_t s = 0; s < folhas.size(); ++s) {
        grid::Sheet folha;
        folha.name = grid::defaultSheetName(int(s) + 1);
        // Ten columns is a fixed width: a row given to this function may hold at most ten texts.
        // The payment dates use all ten, with the 13th salary in the last.
        folha.setMaxCols(10);
        folha.setMaxRows(int(folhas[s].size()));
        // Cells count from 1 and the lists from 0, hence the subtractions. An empty text writes
        // nothing, so callers use it to skip a column.
        for (int r = 1; r <= int(folhas[s].size()); ++r)
            for (int c = 1; c <= int(folhas[s][size_t(r - 1)].size()); ++c)
                if (!folhas[s][size_t(r - 1)][c - 1].isEmpty()) folha.setText(c, r, folhas[s][size_t(r - 1)][c - 1]);
        livro.sheets.push_back(folha);
    }
    const grid::FileResult r = grid::saveWorkbook(livro, caminho);
    // A failed save throws and so stops the whole installation from being reported as written.
    if (!r.ok) throw std::runtime_error(r.error.toStdString());
}

void escreveArquivosLaterais(const fixtures::InstalacaoFolha &folha, const fixtures::InstalacaoFolha &outra,
                             const QString &dirQoRH)
{
    // Basico is written once, through the first source; the files that differ by source go to each
    // one's own folder in the loop below.
    const QString basico = folha.dirLirvo() + QStringLiteral("/Basico/");
    // The braces nest as sheets, rows and columns: one sheet with two plans of three texts each.
    escreveLivro(basico + QStringLiteral("Tbl_PSAU.Vts"),
                 {{{QStringLiteral("Saúde Integral"), QStringLiteral("12.345.678/0001-95"), QStringLiteral("312345")},
                   {QStringLiteral("Vida Plena Odonto"), QStringLiteral("98.765.432/0001-10"), QStringLiteral("412345")}}});
    for (const fixtures::InstalacaoFolha *f : {&folha, &outra}) {
        const QString pasta = f->dirLirvo() + QLatin1Char('/') + f->pastaFonte() + QLatin1Char('/');
        // The payment day differs by source, 5 for source 1 and 6 for source 2, so a mix-up
        // between the folders shows in the result.
        const QString dia = QString::number(4 + f->numeroFonte());
        // Months 1 and 2 of 2018 and 2019: salary (column 1), advance (2) and 13th salary (10).
        const std::vector<QStringList> meses = {{dia, QStringLiteral("20"), {}, {}, {}, {}, {}, {}, {}, QStringLiteral("15")},
                                                {dia, QStringLiteral("20")}};
        // The same months go into two sheets, one per year.
        escreveLivro(pasta + QStringLiteral("DiasPag.Vts"), {meses, meses});
        QByteArray medias;
        // Four blocks of 99 lines follow each other with no heading, so position alone tells a
        // line's block and row. The first three rows of each block name events 002, 003 and 004,
        // and the flag is true where block and row agree: 002 in block 1, 003 in block 2, 004 in
        // block 3, none in block 4. The other rows are fillers that keep the length fixed.
        for (int b = 1; b <= 4; ++b)
            for (int r = 1; r <= 99; ++r)
                medias += r <= 3 ? QStringLiteral("\"%1\",%2\r\n").arg(r + 1, 3, 10, QLatin1Char('0')).arg(b == r ? QStringLiteral("#TRUE#") : QStringLiteral("#FALSE#")).toLatin1()
                                 : QByteArray("\"000\",#FALSE#\r\n");
        base::writeFile(pasta + QStringLiteral("Médias.Txt"), medias);
    }
    QByteArray bureaux;
    // The lines carry no names, so an item is known by its place: keep the order, and keep a line
    // even when its value is empty.
    for (const char *item : {"Escritório Contábil Demo", "Rua das Flores", "100", "Sala 2", "Centro", "01001000",
                             "São Paulo", "SP1", "1", "12.345.678/0001-95", "11", "3333-4444", "Contador Demo",
                             "1SP000001", "contato@demo.example", "(11) 3333-4444", "Responsável Demo"})
        bureaux += '"' + QString::fromUtf8(item).toLatin1() + "\"\r\n"; // Windows-1252, as the payroll system writes
    base::writeFile(basico + QStringLiteral("Bureaux.Txt"), bureaux);
    QByteArray biro;
    // The file has 26 quoted lines, all empty but the second, whose text makes it recognisable as
    // the human-resources side's own file.
    for (int i = 1; i <= 26; ++i) biro += i == 2 ? QByteArray("\"Mantido pelo RH\"\r\n") : QByteArray("\"\"\r\n");
    base::writeFile(dirQoRH + QStringLiteral("/Basico/Birô.Txt"), biro);
}

}  // namespace

// Builds quantas generic rows from a table's definition alone, asking valor() for each field. All
// the key fields of row n are derived from the same n, so a composite key runs (1, 1), (2, 2) and
// so on.
std::vector<fixtures::Campos> linhas(const dao::TableDef &t, int quantas)
{
    // A table without an index of this name gives a null pointer, and all its fields are then
    // filled as plain ones.
    const dao::IndexDef *pk = t.index(QStringLiteral("PrimaryKey"));
    std::vector<fixtures::Campos> out;
    for (int n = 1; n <= quantas; ++n) {
        fixtures::Campos linha;
        for (size_t i = 0; i < t.fields.size(); ++i) {
            // The index lists its fields by position in t.fields, hence the search for i and not
            // for the name.
            const bool chave = pk && std::find(pk->fields.begin(), pk->fields.end(), int(i)) != pk->fields.end();
            const dao::Variant v = valor(t.fields[i], n, chave);
            if (!v.isNull()) linha.emplace_back(t.fields[i].name, v);
        }
        out.push_back(linha);
    }
    return out;
}

// Writes the payroll installation with two sources and the human-resources one under raiz, then
// the side files, and returns three absolute paths: source 1's OrgFUN database, the
// human-resources DestFUN model and source 2's OrgFUN database. The slots in proprias are left for
// the caller to fill in source 1.
Instalacao escreve(const QString &raiz, int n, const std::set<int> &proprias)
{
    const QDir pasta(raiz);
    const fixtures::InstalacaoFolha folha(pasta.filePath(QStringLiteral("Folha")), 1);
    const fixtures::InstalacaoFolha outra = folha.outraFonte(2);
    const fixtures::InstalacaoRH rh(pasta.filePath(QStringLiteral("RH")));
    for (const catalogo::Tabela &t : catalogo::tabelas()) {
        // Tables of the other side are skipped: the loop fills just the payroll databases that the
        // conversion reads.
        if (t.lado != catalogo::Lado::Origem) continue;
        // The common tables are written once, each source folder's for both sources.
        const bool daPastaFonte = catalogo::banco(t.banco).pasta == catalogo::Pasta::FonteFolha;
        for (const fixtures::InstalacaoFolha *f : {&folha, &outra}) {
            // Leaving the loop is enough because outra is the last element.
            if (f == &outra && !daPastaFonte) break;
            // The exclusion holds for source 1 alone. Source 2 still gets its rows when the table
            // lies in the source folder; a common table listed here is written for neither.
            if (f == &folha && proprias.count(t.slot)) continue;
            // This local hides the parameter of the same name until the end of the loop body, so
            // the test on the caller's slots has to stay above it.
            const std::vector<fixtures::Campos> proprias = cadastros(t.slot, f->numeroFonte(), n);
            f->adiciona(t.slot, proprias.empty() ? linhas(t.definicao, n) : proprias);
        }
    }
    escreveArquivosLaterais(folha, outra, rh.dirQoRH());
    // Here proprias is the parameter again. When the caller has slots of its own to fill, the
    // conversion is left to it, to be done with folhaEmJet() once those rows are in.
    if (proprias.empty()) folhaEmJet(raiz);
    return {QDir(folha.caminho(catalogo::Banco::OrgFUN)).absolutePath(), QDir(rh.modelo(catalogo::Banco::DestFUN)).absolutePath(),
            QDir(outra.caminho(catalogo::Banco::OrgFUN)).absolutePath()};
}

// Converts the payroll databases already on disk under raiz, opening each source with existente()
// instead of building the installation again. It relies on the folder name Folha and the source
// numbers 1 and 2 that escreve() uses.
void folhaEmJet(const QString &raiz)
{
    using catalogo::Banco;
    const fixtures::InstalacaoFolha folha = fixtures::InstalacaoFolha::existente(QDir(raiz).filePath(QStringLiteral("Folha")), 1);
    for (Banco b : {Banco::OrgGeral, Banco::OrgDBE, Banco::OrgGER, Banco::OrgFUN, Banco::OrgLAN}) fixtures::converteParaJet(folha.caminho(b));
    const fixtures::InstalacaoFolha outra = fixtures::InstalacaoFolha::existente(QDir(raiz).filePath(QStringLiteral("Folha")), 2);
    // The list for source 2 is shorter: OrgGeral and OrgDBE are converted through source 1 above.
    for (Banco b : {Banco::OrgGER, Banco::OrgFUN, Banco::OrgLAN}) fixtures::converteParaJet(outra.caminho(b));
}

} // namespace demonstracao
