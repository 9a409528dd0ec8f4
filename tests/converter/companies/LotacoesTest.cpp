// Tax allocations: the clean-up of template rows, the rows of the folder's sources and of the
// cost centres, field by field, and template rows kept or edited.
#include "Bancada.h"

namespace {

using namespace bancada;
using fixtures::centroFolha;
using fixtures::com;
using fixtures::fonteFolha;
using fixtures::memoFolha;

// Runs the allocation conversion on small installations and checks the rows left in table 29. A
// test first fills the payroll (`folha`: sources in table 24, centres in table 31) and the
// template (`rh`), then calls converte, then reads the result by key. Template, source and centre
// rows share that one table: source rows are only added, under keys such as 00.005, while centre
// rows also edit a row that has their code.
class Lotacoes : public Bancada {};

// The walk starts at 01.000 in key order and deletes until it meets a code starting with 01, which
// also shields what follows. So 02.000 goes when it is reached first, but stays behind 01.000 or
// 010101.
TEST_F(Lotacoes, TheCleanUpStopsAtTheFirstCodeStartingWith01)
{
    const struct {
        const char *nome;
        QStringList modelo, restam;
    } casos[] = {
        {"01.000 and 01.001", {"01.000", "01.001"}, {"01.000", "01.001"}},
        {"02.000 and 10.000", {"02.000", "10.000"}, {}},
        {"01.000 and 02.000", {"01.000", "02.000"}, {"01.000", "02.000"}},
        {"rows before 01.000 stay", {"00.001", "00.999", "02.000"}, {"00.001", "00.999"}},
        {"a centre code starting with 01", {"010101", "02.000"}, {"010101", "02.000"}},
    };
    // A numbered folder per case gives a new installation, so no rows carry over.
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        instala(dir.file(QString::number(++n)));
        for (const QString &codigo : c.modelo) rh->adicionaModelo(29, Campos{{"Código", codigo}});
        converte(Module1::ConverteLotacoes);
        EXPECT_EQ(etapas, QStringList{"Cadastro: LotRs"});
        EXPECT_EQ(chaves(29), c.restam);
    }
}

TEST_F(Lotacoes, TheFoldersSourcesGetARowEach)
{
    // Diretório is matched by number: "001" and "1" both belong to the folder, while "002" and
    // null leave sources 7 and 1300 without a row. The source number is padded to three digits but
    // not cut, so 1234 gives 00.1234.
    folha->adiciona(24, std::vector<Campos>{
                            com(fonteFolha(5, "202301"), {{"Diretório", "001"}, {"TipoInscrição", "2"}, {"CodTer", "0001"}}),
                            com(fonteFolha(5, "202306"), {{"Diretório", "001"}, {"TipoInscrição", "1"}, {"CodTer", "0115"},
                                                          {"CodFpas", "515"}}),
                            com(fonteFolha(7, "202301"), {{"Diretório", "002"}}),
                            com(fonteFolha(9, "202301"), {{"Diretório", "1"}, {"TipoInscrição", "9"}}),
                            com(fonteFolha(1234, "202301"), {{"Diretório", "1"}, {"TipoInscrição", dao::Variant()}}),
                            com(fonteFolha(1300, "202301"), {{"Diretório", dao::Variant()}}),
                        });
    folha->adiciona(11, std::vector<Campos>{com(fixtures::empresaFolha(5), {{"CGC", "11.111.111/0001-11"}}),
                                            com(fixtures::empresaFolha(7), {{"CGC", "77.777.777/0001-77"}})});
    // A source row the template holds already is left as it is.
    rh->adicionaModelo(29, Campos{{"Código", "00.009"}, {"Terceiros", "meu"}, {"TpIns", "x"}});
    converte(Module1::ConverteLotacoes);

    EXPECT_EQ(chaves(29), (QStringList{"00.005", "00.009", "00.1234"}));
    // TpIns 1, CódTerc 0115 and CódFPAS 515 come from the later period, 202306; a 2 or 0001 would
    // mean that 202301 was read.
    confere(linha(29, "00.005"), {{"ValidadeIni", ""},
                                  {"ValidadeFim", ""},
                                  {"TpLot", "01"},
                                  {"TpIns", "1"},
                                  {"NrIns", "11.111.111/0001-11"},
                                  {"CódTerc", "0115"},
                                  {"CódFPAS", "515"},
                                  {"CódSusp", ""},
                                  {"Terceiros", QString(30, '0')},
                                  {"ContTpIns", ""},
                                  {"ContNrIns", ""},
                                  {"PropTpIns", ""},
                                  {"PropNrIns", ""},
                                  {"Reserva1", ""},
                                  {"Reserva2", ""},
                                  {"Reserva3", ""},
                                  {"InEsoc", false},
                                  {"CodLivre", ""}});
    // TpLot is still null because a row found under the key is skipped whole, without filling its
    // gaps.
    confere(linha(29, "00.009"), {{"Terceiros", "meu"}, {"TpIns", "x"}, {"TpLot", dao::Variant()}});
    // No company and no inscription type: empty texts.
    confere(linha(29, "00.1234"), {{"NrIns", ""}, {"TpIns", ""}, {"CódTerc", "0115"}, {"CódFPAS", "507"}});
}

TEST_F(Lotacoes, ASourceWhoseOnlyPeriodIsTheLastOneEndsTheWalk)
{
    // The seek for the latest period below "999999" lands on the source before it.
    folha->adiciona(24, std::vector<Campos>{com(fonteFolha(4, "202301"), {{"Diretório", "1"}}),
                                            com(fonteFolha(5, "999999"), {{"Diretório", "1"}, {"CodFpas", "999"}}),
                                            com(fonteFolha(6, "202301"), {{"Diretório", "1"}})});
    converte(Module1::ConverteLotacoes);
    // Source 5 still gets a row, and source 6 after it is converted too.
    EXPECT_EQ(chaves(29), (QStringList{"00.004", "00.005", "00.006"}));
    // Neither the 999 of the excluded period nor a value of source 4 may show up here.
    confere(linha(29, "00.005"), {{"CódFPAS", ""}});
}

TEST_F(Lotacoes, CentreRowsFromTheirMemo)
{
    const QString memo = memoFolha({{1, "6"},
                                    {13, "0105"},
                                    {14, "5071"},
                                    {15, "01150"},
                                    {16, QString(40, '1')},
                                    {17, "24"},
                                    {18, "12.345.678/0001-99X"},
                                    {19, "1"},
                                    {20, "98.765.432/0001-00"},
                                    {37, "12345"}},
                                   40);
    folha->adiciona(31, std::vector<Campos>{com(centroFolha("010101"), {{"eSocial", memo}, {"CCLivre", "livre"}}),
                                            com(centroFolha("010202"), {{"eSocial", memoFolha({{1, "05"}, {13, "1"}}, 36)}}),
                                            com(centroFolha("020202"), {{"eSocial", dao::Variant()}, {"CCLivre", dao::Variant()}}),
                                            com(centroFolha("0303"), {}), com(centroFolha("040404"), {{"CGC", ""}})});
    // This code starts with 01, so the clean-up stops at it and the row survives to be edited. Its
    // TpLot 99 must give way to the memo's 1.
    rh->adicionaModelo(29, Campos{{"Código", "010202"}, {"ValidadeIni", "2020-01"}, {"ValidadeFim", "2030-12"}, {"TpLot", "99"}});
    converte(Module1::ConverteLotacoes);

    EXPECT_EQ(chaves(29), (QStringList{"010101", "010202", "020202"}));
    confere(linha(29, "010101"), {{"ValidadeIni", ""},
                                  {"ValidadeFim", ""},
                                  {"TpIns", "4"},
                                  {"NrIns", "98.765.432/0001-01"},
                                  {"CodLivre", "livre"},
                                  {"Reserva1", ""},
                                  {"Reserva2", ""},
                                  {"Reserva3", ""},
                                  {"InEsoc", false},
                                  {"TpLot", "01"},
                                  {"CódFPAS", "507"},
                                  {"CódTerc", "0115"},
                                  {"CódSusp", "1234"},
                                  {"Terceiros", QString(30, '1')},
                                  {"ContTpIns", "2"},
                                  {"ContNrIns", "12.345.678/0001-99"},
                                  {"PropTpIns", "1"},
                                  {"PropNrIns", "98.765.432/0001-00"}});
    // A template row keeps its validity; a memo of fewer than 37 lines gives no suspension code.
    confere(linha(29, "010202"), {{"ValidadeIni", "2020-01"}, {"ValidadeFim", "2030-12"}, {"TpIns", "1"}, {"TpLot", "1"},
                                  {"CódSusp", ""}});
    // With a null memo the fields taken from it become "", whereas CCLivre is copied as stored and
    // stays null.
    confere(linha(29, "020202"), {{"TpIns", ""}, {"TpLot", ""}, {"CódFPAS", ""}, {"Terceiros", ""}, {"CodLivre", dao::Variant()}});
    EXPECT_EQ(Publicas::TextoAux[18], "") << "the last centre's lines stay in TextoAux";
}

} // namespace
