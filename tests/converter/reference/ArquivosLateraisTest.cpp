// The side-file converters over small side files written by the tests: health plans and payment
// dates from workbooks, averages flags and the bureau merge, with the failure log they leave.
#include "Bancada.h"
#include "support/TestSupport.h"

#include "base/Errors.h"
#include "base/Files.h"
#include "base/TextFiles.h"
#include "grid/WorkbookFile.h"
#include "shared/DateText.h"
#include "workflow/TextoDelimitado.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <sys/resource.h>

namespace {

using namespace bancada;

// A sheet of a side workbook: its name and cells by (row, column).
struct Folha {
    // Rows and columns count from 1, as the failure log does: the cell keyed {2, 4} is reported as
    // "linha 2, coluna 4".
    QString nome;
    std::map<std::pair<int, int>, QString> celulas;
};

// Being fatal, the assertion ends this helper alone. The calling test goes on and then fails on
// what it expects of the conversion, so look for the first failure in the output.
void escreveLivro(const QString &caminho, const std::vector<Folha> &folhas)
{
    grid::Workbook livro;
    // Clearing first makes the file hold exactly the sheets given. Position matters to the payment
    // dates, where the first sheet is 2018 and the eighth 2025, so one sheet too many in front
    // would shift the years.
    livro.sheets.clear();
    for (const Folha &f : folhas) {
        grid::Sheet s;
        s.name = f.nome;
        // Cells given by a test have to fit in these 12 columns and 100 rows; the furthest ones
        // used here are row 13 and column 11.
        s.setMaxCols(12);
        s.setMaxRows(100);
        // setText takes the column before the row, the reverse of the key's order, hence second
        // before first.
        for (const auto &[rc, texto] : f.celulas) s.setText(rc.second, rc.first, texto);
        livro.sheets.push_back(s);
    }
    ASSERT_TRUE(grid::saveWorkbook(livro, caminho).ok) << caminho.toStdString();
}

// Opening with WriteOnly empties a file that is already there, so a test can call this again to
// replace its input. It does not create folders. The file is closed when f goes out of scope, so
// the bytes are on disk before a converter runs.
void escreveBytes(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
    f.write(bytes);
}


// Adds to Bancada the folders of the side files, the two-stage bureau run and a view of the
// failure log limited to the current test.
class ArquivosLaterais : public Bancada {
protected:
    void SetUp() override
    {
        Bancada::SetUp();
        // The failure log is global to the process, so its length is noted before the test does
        // anything and falhas() starts reading from there.
        falhasAntes = workflow::FalhasGravacao().size();
    }
    // Tbl_PSAU.Vts and Bureaux.Txt are read from this folder, DiasPag.Vts and Médias.Txt from
    // pastaFonte().
    QString basicoFolha() const { return folha->dirLirvo() + "/Basico"; }
    QString pastaFonte() const { return folha->dirLirvo() + '/' + folha->pastaFonte(); }
    QString biro() const { return rh->dirQoRH() + QStringLiteral("/Basico/Birô.Txt"); }
    // The converter prepares Birô.Txt with the run's databases; the run's placing puts it in.
    void converteBureau()
    {
        // Called directly rather than through converte(), because the result does not reach its
        // final folder until RetomaColocacao() has run.
        workflow::ConverteBureau();
        if (!QFileInfo::exists(workflow::PastaPreparo())) return; // nothing prepared
        // The empty .completa file goes in after ConverteBureau() has returned and before the
        // placing, which is asked here to take up a preparation that is finished.
        escreveBytes(workflow::PastaPreparo() + "/.completa", QByteArray());
        ASSERT_TRUE(workflow::RetomaColocacao());
        // Several tests run the bureau conversion more than once. The preparation folder has to be
        // gone after each placing, or the check at the top would take the leftovers for new
        // output.
        EXPECT_FALSE(QFileInfo::exists(workflow::PastaPreparo()));
    }
    // The log lines this test added: "file | where | operation | description".
    QStringList falhas() const
    {
        // Relies on the log only growing during a test. An entry without a key shows as two spaces
        // between bars, as in "Tbl_PSAU.Vts |  | Ler".
        QStringList out;
        const auto &f = workflow::FalhasGravacao();
        for (size_t i = falhasAntes; i < f.size(); ++i)
            out << f[i].tabela + " | " + f[i].chave + " | " + f[i].operacao + " | " + f[i].descricao;
        return out;
    }
    // Length of the global failure log when the test began; entries below this index belong to
    // earlier work.
    size_t falhasAntes = 0;
};

// ---- Health plans ----

TEST_F(ArquivosLaterais, HealthPlansByRowTrimmedAndCut)
{
    // The code of a plan is its row number in the workbook. Rows 3 and 4 exist beforehand to show
    // a blank row leaving its plan alone and a filled row replacing it; code 9 has no cells at
    // all.
    rh->adicionaModelo(6, {{{"Código", 3}, {"Nome", "Plano antigo"}, {"CNPJ", "1"}, {"ANS", "2"}},
                           {{"Código", 4}, {"Nome", "Outro"}, {"CNPJ", "x"}, {"ANS", "y"}},
                           {{"Código", 9}, {"Nome", "Sem linha"}}});
    // This run comes before the workbook is written. The step is still announced, but the three
    // stored plans must come through unchanged.
    converte(workflow::ConvertePlanosSaude);
    EXPECT_EQ(etapas, QStringList{"PsaRs"});
    EXPECT_EQ(chaves(6), (QStringList{"3", "4", "9"})) << "no workbook: nothing written";

    // Sixty characters against a limit of 50, so the cut falls inside the run of N and the ABCDE
    // at the end must vanish.
    const QString sessenta = QString(55, 'N') + "ABCDE";
    escreveLivro(basicoFolha() + "/Tbl_PSAU.Vts",
                 {{"Plan1",
                   {{{1, 1}, sessenta},
                    {{1, 2}, "12.345.678/0001-90XYZ"},
                    {{1, 3}, "123456789012"},
                    {{2, 2}, "99.999.999/0001-99  "},
                    {{3, 1}, "   "},
                    {{4, 1}, "Saúde Total   "},
                    {{7, 3}, "ANS7"}}}});
    converte(workflow::ConvertePlanosSaude);
    // One filled cell among the three columns is enough to create a plan: row 2 has just the CNPJ
    // and row 7 just the ANS. Row 3 holds spaces, which count as blank, and is here because it was
    // stored already.
    EXPECT_EQ(chaves(6), (QStringList{"1", "2", "3", "4", "7", "9"}));
    // The cuts are 50 characters for the name, 18 for the CNPJ (21 were given) and 10 for the ANS
    // (12 were given).
    confere(linha(6, "1"), {{"Nome", sessenta.left(50)}, {"CNPJ", "12.345.678/0001-90"}, {"ANS", "1234567890"}});
    confere(linha(6, "2"), {{"Nome", ""}, {"CNPJ", "99.999.999/0001-99"}, {"ANS", ""}});
    confere(linha(6, "3"), {{"Nome", "Plano antigo"}, {"CNPJ", "1"}, {"ANS", "2"}}); // blank cells write nothing
    // Once a row has one value, its three fields are all written: the stored "x" and "y" are
    // emptied because columns 2 and 3 of row 4 are blank.
    confere(linha(6, "4"), {{"Nome", "Saúde Total"}, {"CNPJ", ""}, {"ANS", ""}});
    confere(linha(6, "7"), {{"Nome", ""}, {"ANS", "ANS7"}});
    confere(linha(6, "9"), {{"Nome", "Sem linha"}});
    EXPECT_EQ(falhas(), QStringList{});
}

TEST_F(ArquivosLaterais, SideWorkbookFoundByNameCaseAndNormalisationOrByItsFormat)
{
    // The folder and the file named otherwise than the converter writes them.
    QDir(folha->dirLirvo()).rename("Basico", "BASICO");
    // The path is spelled out because basicoFolha() still says "Basico", which on a case-sensitive
    // file system no longer exists after the rename.
    escreveLivro(folha->dirLirvo() + "/BASICO/tbl_psau.VTS", {{"Plan1", {{{1, 1}, "Plano um"}}}});
    converte(workflow::ConvertePlanosSaude);
    EXPECT_EQ(chaves(6), QStringList{"1"});

    // A payment-date workbook under its format's own extension.
    escreveLivro(pastaFonte() + "/diaspag.qs8", {{"Plan1", {{{1, 2}, "5"}}}});
    // Sheet 1, row 1, column 2 gives the key 001201801/12: year 2018, month 01, and kind 12 for
    // the second column.
    converte(workflow::ConverteDatasPagamento);
    EXPECT_EQ(chaves(10), QStringList{"001201801/12"});
    EXPECT_EQ(falhas(), QStringList{});
}

TEST_F(ArquivosLaterais, WorkbookNoReaderRecognisesCountsAsMissingAndIsLogged)
{
    rh->adicionaModelo(6, {{"Código", 1}, {"Nome", "Fica"}});
    // The length is passed because the bytes contain a NUL, at which a QByteArray built from the
    // literal alone would stop. The 26 bytes are the whole literal without its terminator.
    escreveBytes(basicoFolha() + "/Tbl_PSAU.Vts", QByteArray("VTS1\x00\x01 not a workbook here", 26));
    converte(workflow::ConvertePlanosSaude);
    confere(linha(6, "1"), {{"Nome", "Fica"}});
    // Fatal, so that falhas()[0] below is not read from an empty list.
    ASSERT_EQ(falhas().size(), 1);
    // Only the start of the message is compared; what follows "QS8: " is the reader's own wording
    // and may change freely.
    EXPECT_TRUE(falhas()[0].startsWith("Tbl_PSAU.Vts |  | Ler | planilha não reconhecida, tratada como ausente (QS8: "))
        << falhas()[0].toStdString();
}

// ---- Payment dates ----

TEST_F(ArquivosLaterais, PaymentDatesByKindWithEarlyDaysInTheNextMonth)
{
    // Stored dates: one the workbook replaces, one whose new day does not exist in its month.
    rh->adicionaModelo(10, {{{"FteAnoMês", "001201812"}, {"Tipo", 12}, {"DataPaga", dao::Variant::date(1)}},
                            {{"FteAnoMês", "001201804"}, {"Tipo", 6}, {"DataPaga", dao::Variant::date(43190)}},
                            {{"FteAnoMês", "002201801"}, {"Tipo", 6}, {"DataPaga", dao::Variant::date(7)}}});
    // Sheets 1 to 8 stand for 2018 to 2025, rows for months and columns for kinds of payment. The
    // cells of the first sheet each try one rule: days kept or moved to the next month, impossible
    // days, a full date, fractions, values of zero and below, and cells outside the 12 months and
    // 10 columns.
    std::vector<Folha> folhas(9);
    folhas[0] = {"Plan1",
                 {{{12, 1}, "5"},
                  {{12, 2}, "5"},
                  {{11, 1}, "20"},
                  {{4, 3}, "31"},
                  {{2, 4}, "30"},
                  {{3, 5}, "15/03/2018"},
                  {{5, 6}, "4.5"},
                  {{5, 7}, "5.5"},
                  {{6, 9}, "19"},
                  {{6, 10}, "0"},
                  {{6, 8}, "-3"},
                  {{7, 8}, "40"},
                  {{13, 1}, "9"},
                  {{1, 11}, "9"}}};
    for (int s = 2; s <= 7; ++s) folhas[size_t(s - 1)].nome = "Plan" + QString::number(s);
    // December of the eighth sheet, 2025, with day 10 in column 10: the date moves to the next
    // month and so crosses the year, giving 10/01/2026.
    folhas[7] = {"Plan8", {{{12, 10}, "10"}}};
    // After the eighth sheet the year comes from the name, so this is 2030 and not 2026, the next
    // in sequence.
    folhas[8] = {"2030", {{{1, 2}, "2"}}}; // a ninth sheet, named by its year
    escreveLivro(pastaFonte() + "/DiasPag.Vts", folhas);
    converte(workflow::ConverteDatasPagamento);
    EXPECT_EQ(etapas, QStringList{"DtpRs"});

    auto data = [](const char *t) { return dao::Variant::date(shared::ValorData(QString::fromLatin1(t))); };
    // Column 1 feeds kinds 1, 2 and 3 at once. Its day 20 stays in November while its day 5 of
    // December becomes 05/01/2019; column 2 keeps the same day 5 in December, so the shift depends
    // on the column. Halves go to the even day: "4.5" gives 4 and "5.5" gives 6. The day 31 typed
    // for April does not exist, so 001201804/6 keeps its stored date, as does the 002 row that the
    // workbook does not concern.
    const std::map<QString, dao::Variant> esperado = {
        {"001201803/8", data("15/03/2018")}, {"001201804/6", dao::Variant::date(43190)},
        {"001201805/9", data("04/05/2018")}, {"001201805/10", data("06/05/2018")},
        {"001201806/5", data("19/07/2018")}, {"001201811/1", data("20/11/2018")},
        {"001201811/2", data("20/11/2018")}, {"001201811/3", data("20/11/2018")},
        {"001201812/1", data("05/01/2019")}, {"001201812/2", data("05/01/2019")},
        {"001201812/3", data("05/01/2019")}, {"001201812/12", data("05/12/2018")},
        {"001202512/4", data("10/01/2026")}, {"001203001/12", data("02/01/2030")},
        {"002201801/6", dao::Variant::date(7)},
    };
    std::map<QString, dao::Variant> lido;
    for (const Linha &l : linhas(10)) lido[txt(l.at("FteAnoMês")) + '/' + txt(l.at("Tipo"))] = l.at("DataPaga");
    // Compared before the loop, because lido[k] adds an empty entry for a key that is missing and
    // would change the size. It also catches rows written in excess.
    EXPECT_EQ(lido.size(), esperado.size());
    for (const auto &[k, v] : esperado) EXPECT_EQ(txt(lido[k]), txt(v)) << k.toStdString();
    // Entries come in row order. The cells holding "0" and "-3" and those in row 13 and column 11
    // write no date and are not logged either; a day above zero that its month lacks is.
    EXPECT_EQ(falhas(), (QStringList{
                            "DiasPag.Vts | planilha Plan1 (1), linha 2, coluna 4 | Ler | o dia 30 não existe em 02/2018: data não gravada",
                            "DiasPag.Vts | planilha Plan1 (1), linha 4, coluna 3 | Ler | o dia 31 não existe em 04/2018: data não gravada",
                            "DiasPag.Vts | planilha Plan1 (1), linha 7, coluna 8 | Ler | o dia 40 não existe em 07/2018: data não gravada",
                        }));
}

TEST_F(ArquivosLaterais, AWorkbookOfThreeSheetsConvertsThreeYears)
{
    // The year follows from the sheet's position, so three sheets give 2018, 2019 and 2020, and
    // the five that are absent are neither an error nor a source of rows.
    escreveLivro(pastaFonte() + "/DiasPag.Vts",
                 {{"Plan1", {{{1, 2}, "3"}}}, {"Plan2", {{{1, 2}, "3"}}}, {"Plan3", {{{1, 2}, "3"}}}});
    converte(workflow::ConverteDatasPagamento);
    EXPECT_EQ(chaves(10), (QStringList{"001201801/12", "001201901/12", "001202001/12"}));
}

// ---- Averages ----

// "Médias.Txt" of four blocks of 99 records from the records given, by block (1 to 4).
QByteArray medias(const std::map<int, std::vector<std::pair<QString, QString>>> &blocos)
{
    // Blocks are told apart by position alone, 99 records each, so short lists are filled up with
    // the empty record "000",0. A list longer than 99 would lose its tail here, which is why the
    // test of the hundred codes spreads them over two blocks.
    QByteArray out;
    for (int b = 1; b <= 4; ++b) {
        const auto it = blocos.find(b);
        for (int r = 0; r < 99; ++r) {
            if (it != blocos.end() && size_t(r) < it->second.size())
                out += '"' + it->second[size_t(r)].first.toLatin1() + "\"," + it->second[size_t(r)].second.toLatin1() + "\r\n";
            else
                out += "\"000\",0\r\n";
        }
    }
    return out;
}

TEST_F(ArquivosLaterais, AveragesPositionsByBlockAndTheBaseRow)
{
    // The keys are worksheet rows and the values event codes; the row becomes the Item of the
    // stored record. Code 55 sits on two rows, code 60 only on row 900, and code 450 is mapped
    // although it is not converted.
    mapeia({{10, "7"}, {11, "8"}, {12, "9"}, {13, "1"}, {14, "449"}, {120, "55"}, {340, "55"}, {900, "60"}, {15, "450"}});
    escreveBytes(pastaFonte() + "/Médias.Txt",
                 medias({{1, {{"7", "-1"}, {"9", "0"}, {"0", "-1"}, {"450", "-1"}, {"-3", "-1"}, {"1", "#TRUE#"}, {"55", "0"}, {"60", "0"}, {"77", "0"}}},
                         {2, {{"8", "0"}, {"9", "#TRUE#"}, {"449", "#FALSE#"}}},
                         {3, {{"9", "0"}, {"9", "#FALSE#"}}},
                         {4, {{"9", "-1"}}}}));
    // A row already there for Item 11, filled with values the converter does not produce, so that
    // anything left of it would show.
    rh->adicionaModelo(27, {{"AnoMês", "195002"}, {"Item", 11}, {"SimNão", "999999"}, {"HorVal", "XXXXXX"}});
    converte(workflow::ConverteMedias);
    EXPECT_EQ(etapas, QStringList{"MedRs"});
    // Code 55 goes to row 120, the first of its two. Codes 0, -3, 450 and the unmapped 77 give no
    // row and no log line.
    EXPECT_EQ(chaves(27), (QStringList{"195002/0", "195002/10", "195002/11", "195002/12", "195002/13", "195002/14", "195002/120"}));
    confere(linha(27, "195002", "0"), {{"SimNão", "000000"}, {"HorVal", "HHHHHH"}});
    // SimNão starts as 000011 for a converted code and each block turns on one position: block 1
    // the second, block 2 the first, block 3 the third, block 4 the fourth. In HorVal the same
    // position becomes V for "0" or "#FALSE#" and stays H for "-1" or "#TRUE#".
    confere(linha(27, "195002", "10"), {{"SimNão", "010011"}, {"HorVal", "HHHHHH"}});
    confere(linha(27, "195002", "11"), {{"SimNão", "100011"}, {"HorVal", "VHHHHH"}});
    // Code 9 is in all four blocks: "0" in block 1 gives V in second place, "#TRUE#" in block 2 H
    // in first, the false values of block 3 V in third and "-1" in block 4 H in fourth, hence
    // HVVHHH.
    confere(linha(27, "195002", "12"), {{"SimNão", "111111"}, {"HorVal", "HVVHHH"}});
    confere(linha(27, "195002", "13"), {{"SimNão", "010011"}, {"HorVal", "HHHHHH"}});
    confere(linha(27, "195002", "14"), {{"SimNão", "100011"}, {"HorVal", "VHHHHH"}});
    confere(linha(27, "195002", "120"), {{"SimNão", "010011"}, {"HorVal", "HVHHHH"}});
    EXPECT_EQ(falhas(), QStringList{"Médias.Txt | código 60 | Ler | o evento está só na linha 900 da planilha, depois da 849: não convertido"});
}

TEST_F(ArquivosLaterais, AveragesWithoutCodesWriteNothingAndAnExistingBaseRowStays)
{
    // A mapped code is not enough by itself: it has to appear in Médias.Txt, whose records are all
    // empty in this first run.
    mapeia({{2, "5"}});
    escreveBytes(pastaFonte() + "/Médias.Txt", medias({}));
    converte(workflow::ConverteMedias);
    EXPECT_EQ(chaves(27), QStringList{}) << "every record empty: not even the base row";

    // Values unlike the initial 000000 and HHHHHH, so a base row written again would be noticed.
    rh->adicionaModelo(27, {{"AnoMês", "195002"}, {"Item", 0}, {"SimNão", "123456"}, {"HorVal", "VVVVVV"}});
    escreveBytes(pastaFonte() + "/Médias.Txt", medias({{1, {{"6", "0"}}}}));
    converte(workflow::ConverteMedias);
    EXPECT_EQ(chaves(27), QStringList{"195002/0"}) << "a code the worksheet does not map";
    confere(linha(27, "195002", "0"), {{"SimNão", "123456"}, {"HorVal", "VVVVVV"}});
}

TEST_F(ArquivosLaterais, TheHundredAndFirstCodeIsLoggedAndIgnored)
{
    // Codes 1 to 99 fill block 1 and go to rows 101 to 199. Block 2 brings the hundredth code, two
    // beyond the limit, one of these again, and a code already counted.
    std::map<int, QString> mapa;
    std::vector<std::pair<QString, QString>> bloco1, bloco2;
    for (int c = 1; c <= 99; ++c) {
        mapa[c + 100] = QString::number(c);
        bloco1.push_back({QString::number(c), "0"});
    }
    mapa[300] = "100";
    mapa[301] = "101";
    mapa[302] = "102";
    bloco2 = {{"100", "0"}, {"101", "0"}, {"102", "0"}, {"101", "0"}, {"5", "0"}};
    mapeia(mapa);
    escreveBytes(pastaFonte() + "/Médias.Txt", medias({{1, bloco1}, {2, bloco2}}));
    converte(workflow::ConverteMedias);
    const QStringList k = chaves(27);
    EXPECT_EQ(k.size(), 101) << "the base row and 100 codes";
    EXPECT_TRUE(k.contains("195002/300"));
    EXPECT_FALSE(k.contains("195002/301"));
    // The limit is on distinct codes, not on records: code 5 comes after the refused ones and is
    // still applied, giving V in the second place from block 1 and in the first from block 2.
    confere(linha(27, "195002", "105"), {{"SimNão", "110011"}, {"HorVal", "VVHHHH"}}); // code 5 still counts in block 2
    // Code 101 occurs in records 2 and 4 of the block but is logged once, at its first occurrence.
    EXPECT_EQ(falhas(), (QStringList{"Médias.Txt | bloco 2, registro 2 | Ler | código 101 não convertido: o arquivo já tem 100 códigos",
                                     "Médias.Txt | bloco 2, registro 3 | Ler | código 102 não convertido: o arquivo já tem 100 códigos"}));
}

// ---- Bureau ----

// Bureaux.Txt items 1 to n: "B1", "B2", ... with items 8 and 9 as given.
QByteArray bureaux(int n, const QString &item8 = "PR123", const QString &item9 = "1")
{
    // Items 8 and 9 can be chosen because they are not copied as they stand: they decide items 10
    // and 11 of Birô.Txt.
    QByteArray out;
    for (int i = 1; i <= n; ++i)
        out += '"' + (i == 8 ? item8 : i == 9 ? item9 : "B" + QString::number(i)).toLatin1() + "\"\r\n";
    return out;
}
// Birô.Txt as written: one quoted item a line, CR LF.
QByteArray linhasBiro(const QStringList &itens, base::TextEncoding enc)
{
    QString t;
    for (const QString &i : itens) t += '"' + i + "\"\r\n";
    // The result of encodeText is dereferenced unchecked, so the items given must be representable
    // in the encoding asked for.
    return *base::encodeText(t, enc);
}
QStringList itensBiro(const QString &arquivo)
{
    // Reads with the converter's own item reader and returns a list counted from 0, so itens[9] is
    // item 10. It hides encoding and line ends, which is why some tests compare the raw bytes as
    // well.
    const base::TextFile f = base::readTextFile(arquivo);
    workflow::LeitorItens l(f.text);
    QStringList out;
    while (const auto i = l.Proximo()) out << *i;
    return out;
}

TEST_F(ArquivosLaterais, ANewBiroTakesTheBureauValuesInTheirPlaces)
{
    escreveBytes(basicoFolha() + "/Bureaux.Txt", bureaux(17));
    converteBureau();
    // Seventeen bureau items spread over 26 places; the blanks are places no bureau item feeds.
    // Two are derived: "PR123" is cut to "PR" in place 10, and the "1" of item 9 becomes "1 =
    // CNPJ" in place 11.
    const QStringList esperado = {"B1", "",    "B2",  "B3", "B4", "B5", "B6", "", "B7",  "PR", "1 = CNPJ", "B10", "",
                                  "",   "B11", "B12", "",   "B13", "",  "",   "B14", "", "B15", "B16", "", "B17"};
    EXPECT_EQ(itensBiro(biro()), esperado);
    QStringList linhas;
    for (const QString &i : esperado) linhas << i;
    EXPECT_EQ(testsupport::readBytes(biro()), linhasBiro(linhas, base::TextEncoding::Windows1252)) << "26 quoted lines ending CR LF";
    // The conversion also leaves its items in the shared TextoAux array, where item 11 of Birô.Txt
    // is at 31, hence 20 + 11. Index 18 is one past the last bureau item and must be empty.
    EXPECT_EQ(Publicas::TextoAux[1], "B1");
    EXPECT_EQ(Publicas::TextoAux[20 + 11], "1 = CNPJ");
    EXPECT_EQ(Publicas::TextoAux[18], "");

    // Fifteen items: 24 and 26 emptied.
    escreveBytes(basicoFolha() + "/Bureaux.Txt", bureaux(15));
    converteBureau();
    // This second run rewrites the file the first one made. Places 24 and 26 are fed by bureau
    // items 16 and 17, so they must be emptied and not keep "B16" and "B17".
    const QStringList quinze = itensBiro(biro());
    EXPECT_EQ(quinze[23], "");
    EXPECT_EQ(quinze[25], "");
    EXPECT_EQ(quinze[22], "B15");
    EXPECT_EQ(falhas(), QStringList{});
}

TEST_F(ArquivosLaterais, BiroItemsTenAndElevenByTheBureauItemsEightAndNine)
{
    // Item 10 is the first two characters of bureau item 8. Item 11 depends on the first character
    // of item 9, and the number in its text is not the digit read: "2" gives the 4= text and "3"
    // gives "2 = CPF". Other characters, a leading space and an empty item leave "antigo" in
    // place.
    const struct {
        const char *item8, *item9, *item10, *item11;
    } casos[] = {
        {"ABCDEFGHIJ", "1x", "AB", "1 = CNPJ"},
        {"Z", "2", "Z", "4=CNO (Cadastro Nacional de Obra)"},
        {"", "3", "", "2 = CPF"},
        {"12", "9", "12", "antigo"},
        {"12", "A", "12", "antigo"},
        {"12", " 1", "12", "antigo"},
        {"12", "", "12", "antigo"},
    };
    for (const auto &c : casos) {
        QStringList antigo;
        for (int i = 1; i <= 26; ++i) antigo << (i == 11 ? "antigo" : "v" + QString::number(i));
        // Birô.Txt is put back for each case; otherwise "antigo" would be gone after the first and
        // the cases that keep it would prove nothing.
        escreveBytes(biro(), linhasBiro(antigo, base::TextEncoding::Windows1252));
        escreveBytes(basicoFolha() + "/Bureaux.Txt", bureaux(17, c.item8, c.item9));
        converteBureau();
        const QStringList itens = itensBiro(biro());
        EXPECT_EQ(itens[9], c.item10) << c.item8;
        EXPECT_EQ(itens[10], c.item11) << c.item9;
        // Places 2 and 25 have no bureau item, so in a file that already exists they keep their
        // text, unlike a new file, where they are empty.
        EXPECT_EQ(itens[1], "v2");
        EXPECT_EQ(itens[24], "v25");
    }
}

TEST_F(ArquivosLaterais, BiroKeepsItsEncodingItsUnchangedItemsAndItsItemsAfterTheTwentySixth)
{
    for (base::TextEncoding enc : {base::TextEncoding::Windows1252, base::TextEncoding::Utf8, base::TextEncoding::Utf8WithBom}) {
        QStringList antigo;
        for (int i = 1; i <= 26; ++i) antigo << "Ação " + QString::number(i);
        // Items 10 and 11 are set to what the bureau's "Aç" and "3" produce, so that the first run
        // finds nothing to change.
        antigo[9] = "Aç";
        antigo[10] = "2 = CPF";
        // Two items on one line, unlike the rest: the bytes after item 26 must come back with this
        // layout and not as one item a line.
        const QString extra = QStringLiteral("\"Extra 27\",\"Ítem 28\"\r\n");
        // Captures antigo by reference, so the call after the change to antigo[11] builds the new
        // expected file with the same code.
        auto arquivoBiro = [&] {
            QString t;
            for (const QString &i : antigo) t += '"' + i + "\"\r\n";
            return *base::encodeText(t + extra, enc);
        };
        escreveBytes(biro(), arquivoBiro());
        // A bureau that gives the items what they hold already: the file keeps its bytes.
        QString b;
        // Bureau items 1 to 7 come from these places of Birô.Txt; the line below adds items 8 to
        // 17, feeding places 10, 11, 12, 15, 16, 18, 21, 23, 24 and 26.
        for (int i : {1, 3, 4, 5, 6, 7, 9}) b += '"' + antigo[i - 1] + "\"\r\n";
        b += QStringLiteral("\"Aç\",\"3\",\"Ação 12\",\"Ação 15\",\"Ação 16\",\"Ação 18\",\"Ação 21\",\"Ação 23\",\"Ação 24\",\"Ação 26\"\r\n");
        escreveBytes(basicoFolha() + "/Bureaux.Txt", *base::encodeText(b, enc));
        converteBureau();
        EXPECT_EQ(testsupport::readBytes(biro()), arquivoBiro()) << int(enc);

        // A changed item: only its line differs, in the file's encoding.
        escreveBytes(basicoFolha() + "/Bureaux.Txt", *base::encodeText(b.replace("Ação 12", "Mudança"), enc));
        converteBureau();
        antigo[11] = "Mudança";
        EXPECT_EQ(testsupport::readBytes(biro()), arquivoBiro()) << int(enc);
    }
    EXPECT_EQ(falhas(), QStringList{});
}

TEST_F(ArquivosLaterais, ABureauValueTheFileCannotCarryKeepsTheOldItem)
{
    QStringList antigo;
    for (int i = 1; i <= 26; ++i) antigo << "v" + QString::number(i);
    escreveBytes(biro(), linhasBiro(antigo, base::TextEncoding::Windows1252));
    QByteArray b = bureaux(17);
    // Three values that cannot be stored: one with a quote inside, one spanning two lines, and one
    // with a letter outside the encoding of Birô.Txt. The first also loses its outer quotes, so
    // that the inner one is read as part of the item.
    b.replace("\"B2\"", "B\"2").replace("\"B3\"", "\"linha\r\noutra\"").replace("\"B4\"", "\"\xE2\x82\xAC \xC5\x91\"");
    escreveBytes(basicoFolha() + "/Bureaux.Txt", b); // UTF-8: € is in Windows-1252, ő is not
    converteBureau();
    const QStringList itens = itensBiro(biro());
    // Refusal is item by item: places 3, 4 and 5 keep their text while B1 and B5 around them are
    // written. The log counts places in Birô.Txt, so bureau item 2 appears as item 3.
    EXPECT_EQ(itens.mid(0, 6), (QStringList{"B1", "v2", "v3", "v4", "v5", "B5"}));
    EXPECT_EQ(falhas(), (QStringList{
                            "Birô.Txt | item 3 | Gravar | valor de Bureaux.Txt recusado (contém aspas): o item fica como estava",
                            "Birô.Txt | item 4 | Gravar | valor de Bureaux.Txt recusado (contém quebra de linha): o item fica como estava",
                            "Birô.Txt | item 5 | Gravar | valor de Bureaux.Txt recusado (tem caractere que a codificação do arquivo não tem): o item fica como estava",
                        }));
}

TEST_F(ArquivosLaterais, BiroNamedOtherwiseIsTheOneRewritten)
{
    // Differs from Birô.Txt in case and also in form: the Ô is stored as O plus a combining
    // accent, so a comparison of the plain strings would not find it.
    const QString nfd = QStringLiteral("BIRÔ.TXT").normalized(QString::NormalizationForm_D);
    const QString arquivo = rh->dirQoRH() + "/Basico/" + nfd;
    escreveBytes(arquivo, linhasBiro({"a", "b"}, base::TextEncoding::Windows1252));
    escreveBytes(basicoFolha() + "/BUREAUX.txt", bureaux(1));
    converteBureau();
    // A single entry shows that the file found was rewritten under its own name and that no second
    // Birô.Txt was made beside it.
    EXPECT_EQ(QDir(rh->dirQoRH() + "/Basico").entryList(QDir::Files), QStringList{nfd});
    // Place 2 has no bureau item and keeps "b"; place 3 is fed by item 2, which this one-line
    // bureau lacks, and becomes empty.
    EXPECT_EQ(itensBiro(arquivo).mid(0, 3), (QStringList{"B1", "b", ""}));
}

TEST_F(ArquivosLaterais, WithoutBureauxOrWithAnUnreadableBiroNothingIsWritten)
{
    const QByteArray antigo = "\"a\"\r\n\"b\"\r\n";
    escreveBytes(biro(), antigo);
    converteBureau();
    // The step is announced even though there is no Bureaux.Txt, and its absence is not logged as
    // a failure.
    EXPECT_EQ(etapas, QStringList{"Birô!"});
    EXPECT_EQ(testsupport::readBytes(biro()), antigo);
    EXPECT_EQ(falhas(), QStringList{});

    // A Birô.Txt that is there but cannot be read.
    base::deleteFile(biro());
    // A folder under the file's name exists but cannot be read as a file, and unlike permission
    // bits this also holds when the tests run as root.
    ASSERT_TRUE(QDir().mkpath(biro()));
    escreveBytes(basicoFolha() + "/Bureaux.Txt", bureaux(17));
    converteBureau();
    EXPECT_TRUE(QFileInfo(biro()).isDir());
    ASSERT_EQ(falhas().size(), 1);
    EXPECT_TRUE(falhas()[0].startsWith("Birô.Txt |  | Ler | ")) << falhas()[0].toStdString();
}

TEST_F(ArquivosLaterais, AFailedRewriteLeavesBiroAsItWas)
{
    escreveBytes(basicoFolha() + "/Bureaux.Txt", bureaux(17));
    const QByteArray antigo = "\"a\"\r\n\"b\"\r\n";
    escreveBytes(biro(), antigo);
    {
        // The disk full: no file may grow past 16 bytes while the converter writes. A disk that
        // refuses the file stops the run (it is no refused value).
        rlimit antes{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antes), 0);
        // Going over the limit raises SIGXFSZ, which by default kills the process. With the signal
        // ignored the write fails with an error instead, and the converter can report it.
        auto sinal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = antes;
        // Lowers the soft limit and leaves the hard one, so the process may raise it again
        // afterwards. The old file has 10 bytes and fits in 16; the 26 quoted lines of the new one
        // do not.
        limite.rlim_cur = 16;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
        int numero = 0;
        try {
            // Called without the converteBureau() helper, which would go on to write files and
            // place the preparation while the limit is in force.
            workflow::ConverteBureau();
        } catch (const workflow::ErroDisco &e) {
            numero = e.numero;
            // The error names the final Birô.Txt, although the writing takes place in the
            // preparation folder.
            EXPECT_EQ(e.caminho, biro());
        }
        // Restored before the remaining checks, since test output sent to a file would meet the
        // same limit, and the limit goes back before the signal so that no write in between can
        // kill the process.
        setrlimit(RLIMIT_FSIZE, &antes);
        std::signal(SIGXFSZ, sinal);
        EXPECT_EQ(numero, base::DiskFull);
    }
    EXPECT_EQ(testsupport::readBytes(biro()), antigo);
    // Hidden entries are listed too, because a temporary file may have a name starting with a dot.
    EXPECT_EQ(QDir(rh->dirQoRH() + "/Basico").entryList(QDir::Files | QDir::Hidden), QStringList{"Birô.Txt"})
        << "no partial file left";
    EXPECT_EQ(QDir(workflow::PastaPreparo() + "/laterais/Basico").entryList(QDir::Files | QDir::Hidden), QStringList{});
    // A full disk is reported by the exception alone; the log is for values and files the run can
    // do without.
    EXPECT_EQ(falhas(), QStringList{});

    // The folder gone: nothing is created, and the failure is listed.
    QDir(rh->dirQoRH() + "/Basico").removeRecursively();
    // With the folder missing the run does not throw: it goes on and logs the failure under
    // "Gravar".
    converteBureau();
    EXPECT_FALSE(QFileInfo::exists(rh->dirQoRH() + "/Basico"));
    const QStringList f = falhas();
    ASSERT_EQ(f.size(), 1);
    EXPECT_TRUE(f[0].startsWith("Birô.Txt |  | Gravar | ")) << f[0].toStdString();
}

} // namespace
