// Vacation vesting periods: every field of a new and of an existing human-resources period, the
// type 6 that becomes 8, the days of enjoyment that need a payment and a first day, the defaults
// of a new period's third enjoyment period, and the entry markers rebuilt from the payment dates
// (never doubled, other periods' markers left alone) on a first and on a second run.
#include "../companies/Bancada.h"

#include "fixtures/InstalacaoFeriasCustos.h"
#include "sqlite/Sqlite.h"

#include <sqlite3.h>

namespace {

using namespace bancada;
using fixtures::com;
using fixtures::comGozo;
using fixtures::diaDe;
using fixtures::feriasFolha;

// The numbers count separately on each side: 46 is the marker table on the human-resources side,
// while the same 46 on the payroll side is another table. Origem therefore goes only with folha,
// the other two with rh and the readers of the destination.
constexpr int Origem = 43, Destino = 42, Marcadores = 46;
constexpr qint32 DataVazia = Publicas::DataVazia;

// Dates are compared as the text of their day number, the form in which txt() gives back a stored
// date field.
QString dia(int a, int m, int d) { return QString::number(diaDe(QDate(a, m, d))); }
// Text form of the empty date, expected wherever a period has no date to store.
const QString Vazia = QString::number(DataVazia);

// AnoMês is not part of a marker's key, so marcadores() adds it to tell a rebuilt marker from an
// old one under the same key.
class Ferias : public Bancada {
protected:
    // The markers as "Código/PaqIni/Flag AnoMês".
    QStringList marcadores() const
    {
        // Keys and rows come from two reads of the same table and are paired by position, so both
        // must give the same order and the same count.
        QStringList out;
        const QStringList k = chaves(Marcadores);
        const std::vector<Linha> l = linhas(Marcadores);
        for (size_t i = 0; i < l.size(); ++i) out << k[qsizetype(i)] + ' ' + txt(l[i].at("AnoMês"));
        return out;
    }
};

TEST_F(Ferias, PeriodsAndTheirMarkers)
{
    // Each employee has one period with its own first day, so a key names exactly one of the cases
    // below.
    const QDate p1(2023, 1, 1), p2(2023, 3, 1), p3(2023, 5, 1), p4(2023, 7, 1), p5(2023, 9, 1);
    // 1: all three enjoyment periods complete, of types 6, 7 and 8.
    Campos completo = comGozo(comGozo(com(feriasFolha(1, p1), {{"P1Tipo", "6"}}), 2, "7", QDate(2024, 3, 15),
                                      QDate(2024, 4, 1), 10),
                              3, "8", QDate(2024, 6, 10), QDate(2024, 7, 1), 5);
    // 2: each period lacks one date; no type; day counts written as texts.
    Campos incompleto = comGozo(comGozo(feriasFolha(2, p2), 2, "2", QDate(2024, 4, 15), QDate(2024, 5, 1), 10), 3, "3",
                                QDate(2024, 5, 10), QDate(2024, 6, 1), 12);
    // Period 1 loses its first day, period 2 its payment day and period 3 its last day. Only the
    // first two losses bring the days of enjoyment down to 0; the third keeps its 12 but still
    // gets no marker. The counts show how texts are read: "3 dias" gives 3, "x" gives 0 and Null
    // stays Null.
    incompleto = com(incompleto, {{"P1Tipo", dao::Variant()}, {"P1DtGi", DataVazia}, {"P2DtPg", DataVazia},
                                  {"P3DtGf", DataVazia}, {"DiaAfa", "3 dias"}, {"DiaFal", "x"}, {"DiaPro", dao::Variant()}});
    // 3: already in the template, with markers of its own and of another period.
    Campos existente = com(feriasFolha(3, p3), {{"P3DtRt", dao::Variant()}, {"DiaAfa", dao::Variant()}});
    // 4: nothing of enjoyment period 3 in the payroll row.
    Campos semTerceiro = feriasFolha(4, p4);
    // In a new row these Nulls turn into 0 or the empty date. Period 3 above has a Null P3DtRt
    // too, but its row exists already and keeps the 12345 it had.
    for (const char *c : {"P3Tipo", "P3DdGz", "P3DdAb", "P3DtPg", "P3DtGi", "P3DtGf", "P3DtRt"})
        semTerceiro = com(semTerceiro, {{c, dao::Variant()}});
    // 5: a payment day no calendar holds.
    Campos foraDoCalendario =
        com(comGozo(feriasFolha(5, p5), 2, "1", QDate(2025, 1, 15), QDate(2025, 2, 1), 15), {{"P1DtPg", 3000000}});
    folha->adiciona(Origem, std::vector<Campos>{feriasFolha(0, p1), completo, incompleto, existente, semTerceiro,
                                                foraDoCalendario});
    // Values no payroll row here would produce, to tell kept from overwritten: PaqFim, MesPro,
    // P3Tipo and P3DdGz must change, while DiaAfa and P3DtRt must stay because the payroll holds
    // Null there, and Reservado because it is not taken from the payroll.
    rh->adicionaModelo(Destino, Campos{{"Código", 3}, {"PaqIni", diaDe(p3)}, {"PaqFim", 1}, {"DiaAfa", 4.0},
                                       {"MesPro", 7.0}, {"P3Tipo", short(5)}, {"P3DdGz", 9.0}, {"P3DtRt", 12345},
                                       {"Reservado", "mantido"}});
    // Item 7 and Quantidade 1.5 identify a template marker, since a rebuilt one has 0 in both.
    const auto marcador = [](qint32 codigo, const QDate &paqIni, int flag, const char *anoMes) {
        return Campos{{"Código", codigo}, {"PaqIni", diaDe(paqIni)}, {"Flag", short(flag)}, {"AnoMês", anoMes},
                      {"Item", short(7)}, {"Quantidade", 1.5}};
    };
    // Two markers belong to period 3 and must go, even flag 49, which no enjoyment period would
    // write again. The third is the same employee's other period and must stay. The last must go
    // without a successor, because none of period 2's enjoyment periods is complete.
    rh->adicionaModelo(Marcadores, std::vector<Campos>{marcador(3, p3, 19, "190001"), marcador(3, p3, 49, "190002"),
                                                       marcador(3, p1, 19, "202201"), marcador(2, p2, 29, "202404")});
    converte(Module1::ConverteFerias);
    EXPECT_EQ(etapas, QStringList{"Cadastro: FerRs"});

    const QString k1 = dia(2023, 1, 1), k2 = dia(2023, 3, 1), k3 = dia(2023, 5, 1), k4 = dia(2023, 7, 1),
                  k5 = dia(2023, 9, 1);
    EXPECT_EQ(chaves(Destino), (QStringList{"1/" + k1, "2/" + k2, "3/" + k3, "4/" + k4, "5/" + k5}))
        << "code 0 is not converted";
    // Type 6 arrives as 8, while the 7 and the 8 of the other two enjoyment periods pass
    // unchanged.
    confere(linha(Destino, "1", k1),
            {{"PaqFim", dia(2023, 12, 31)}, {"DtPrev", dia(2024, 1, 1)}, {"DtVenc", dia(2024, 12, 31)},
             {"DtLmte", dia(2024, 12, 1)}, {"MedIni", k1}, {"MedFim", dia(2023, 12, 31)}, {"DiaAfa", "0"},
             {"DiaFal", "2"}, {"DiaPro", "0"}, {"MesPro", "0"}, {"Reservado", ""},
             {"P1Tipo", "8"}, {"P1DdGz", "30"}, {"P1DdAb", "0"}, {"P1DtPg", dia(2024, 1, 15)},
             {"P1DtGi", dia(2024, 2, 1)}, {"P1DtGf", dia(2024, 3, 1)}, {"P1DtRt", dia(2024, 3, 2)},
             {"P2Tipo", "7"}, {"P2DdGz", "10"}, {"P2DtPg", dia(2024, 3, 15)}, {"P2DtGi", dia(2024, 4, 1)},
             {"P2DtGf", dia(2024, 4, 10)}, {"P2DtRt", dia(2024, 4, 11)},
             {"P3Tipo", "8"}, {"P3DdGz", "5"}, {"P3DtPg", dia(2024, 6, 10)}, {"P3DtGi", dia(2024, 7, 1)},
             {"P3DtGf", dia(2024, 7, 5)}, {"P3DtRt", dia(2024, 7, 6)}});
    // P2DdGz was 10 in the payroll and falls to 0 for want of a payment day.
    confere(linha(Destino, "2", k2),
            {{"P1Tipo", "0"}, {"P1DdGz", "0"}, {"P1DtGi", Vazia}, {"P2Tipo", "2"}, {"P2DdGz", "0"}, {"P2DtPg", Vazia},
             {"P3Tipo", "3"}, {"P3DdGz", "12"}, {"P3DtGf", Vazia}, {"DiaAfa", "3"}, {"DiaFal", "0"}, {"DiaPro", "<Null>"}});
    confere(linha(Destino, "3", k3),
            {{"PaqFim", dia(2024, 4, 30)}, {"DiaAfa", "4"}, {"MesPro", "0"}, {"Reservado", "mantido"},
             {"P1Tipo", "1"}, {"P3Tipo", "0"}, {"P3DdGz", "0"}, {"P3DtPg", Vazia}, {"P3DtRt", "12345"}});
    confere(linha(Destino, "4", k4),
            {{"P1Tipo", "1"}, {"P3Tipo", "0"}, {"P3DdGz", "0"}, {"P3DdAb", "0"}, {"P3DtPg", Vazia}, {"P3DtGi", Vazia},
             {"P3DtGf", Vazia}, {"P3DtRt", Vazia}, {"Reservado", ""}});
    // The impossible day is copied as it stands and still counts as a payment day, so the 30 days
    // remain. Only the month of a marker cannot be derived from it.
    confere(linha(Destino, "5", k5), {{"P1DtPg", "3000000"}, {"P1DdGz", "30"}});

    // A flag is the enjoyment period's number followed by 9, and the month is that of its payment:
    // period 1's second payment on 2024-03-15 gives flag 29 and 202403. Employee 5 has only flag
    // 29 because the first payment day has no month.
    const QStringList esperados{"1/" + k1 + "/19 202401", "1/" + k1 + "/29 202403", "1/" + k1 + "/39 202406",
                                "3/" + k1 + "/19 202201", "3/" + k3 + "/19 202405", "4/" + k4 + "/19 202407",
                                "5/" + k5 + "/29 202501"};
    EXPECT_EQ(marcadores(), esperados) << "period 2's stale marker and period 3's own old ones are gone";
    confere(linhas(Marcadores)[0], {{"Item", "0"}, {"linha", "0"}, {"Unidade", ""}, {"inIrrf", false}, {"inInss", false},
                                    {"inFgts", false}, {"Quantidade", "0"}, {"Referência", "0"}});
    confere(linhas(Marcadores)[3], {{"Item", "7"}, {"Quantidade", 1.5}}); // another period's marker, untouched

    // An assertion, because the next line reads element 0.
    ASSERT_EQ(workflow::AtribuicoesRecusadas().size(), 1u) << "the payment day outside the calendar is listed";
    const workflow::AtribuicaoRecusada &r = workflow::AtribuicoesRecusadas()[0];
    EXPECT_EQ(r.tabela, "Férias");
    EXPECT_EQ(r.campo, "P1DtPg");
    EXPECT_EQ(r.valor, "3000000");
    EXPECT_EQ(r.chave, "Código=5; PaqIni=" + k5);
    EXPECT_TRUE(workflow::FalhasGravacao().empty());

    // A second run edits every period in place and rebuilds the same markers.
    const std::vector<Linha> periodos = linhas(Destino);
    // This run starts from periods and markers the first one wrote, so a marker not cleared
    // beforehand would meet its own key.
    converte(Module1::ConverteFerias);
    EXPECT_EQ(linhas(Destino), periodos);
    EXPECT_EQ(marcadores(), esperados);
}

TEST_F(Ferias, AMarkerThatCannotBeDeletedEndsItsPeriodsClearing)
{
    const QDate p(2023, 1, 1);
    folha->adiciona(Origem, comGozo(feriasFolha(1, p), 2, "1", QDate(2024, 6, 14), QDate(2024, 7, 1), 10));
    // The old marker has the key the first enjoyment period will need, and a month no payment here
    // has, so its survival can be seen.
    rh->adicionaModelo(Marcadores, Campos{{"Código", 1}, {"PaqIni", diaDe(p)}, {"Flag", short(19)}, {"AnoMês", "190001"}});
    {
        // A table that refuses every Delete: the same marker would be found again and again.
        sqlite::Connection c(rh->modelo(Banco::DestLAN), SQLITE_OPEN_READWRITE);
        // ABORT undoes the refused statement only, so the converter gets an error for each Delete
        // and can go on with other writes. The inner block closes this connection before the
        // conversion starts.
        c.exec("CREATE TRIGGER recusa BEFORE DELETE ON \"LançaFérias\" BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    }
    converte(Module1::ConverteFerias);
    const QString k = QString::number(diaDe(p));
    // Flag 19 still shows the old month, while flag 29, whose key was free, is written as usual.
    EXPECT_EQ(marcadores(), (QStringList{"1/" + k + "/19 190001", "1/" + k + "/29 202406"}));
    QStringList falhas;
    for (const workflow::FalhaGravacao &f : workflow::FalhasGravacao()) falhas << f.tabela + ' ' + f.operacao + ' ' + f.chave;
    EXPECT_EQ(falhas, (QStringList{"LançaFérias Delete Código=1; PaqIni=" + k + "; Flag=19",
                                   "LançaFérias Update Código=1; PaqIni=" + k + "; Flag=19"}))
        << "one failed Delete, then the new marker of period 1 meets the old one";
    // The trouble with the markers does not keep the period itself from being written.
    EXPECT_EQ(chaves(Destino), QStringList{"1/" + k});
}

TEST_F(Ferias, AnEmptySourceShowsTheStepTextAndWritesNothing)
{
    folha->adiciona(Origem, feriasFolha(0, QDate(2023, 1, 1)));
    // With no period to convert there is none to clear, so this marker must survive.
    rh->adicionaModelo(Marcadores, Campos{{"Código", 1}, {"PaqIni", 5}, {"Flag", short(19)}, {"AnoMês", "202401"}});
    converte(Module1::ConverteFerias);
    EXPECT_EQ(etapas, QStringList{"Cadastro: FerRs"});
    EXPECT_TRUE(linhas(Destino).empty());
    EXPECT_EQ(chaves(Marcadores), QStringList{"1/5/19"});
}

} // namespace
