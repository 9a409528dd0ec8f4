// The demonstration installation through the whole run, as a user converts it: every
// destination table a converter writes holds rows afterwards, every row is written, and a second
// run of the same source gives the same rows in every destination table.
#include "../companies/RodadaDemonstracao.h"

#include "fixtures/InstalacaoFeriasCustos.h"

#include <set>

namespace {

using namespace bancada;
using catalogo::Lado;

// Destination slots no converter writes: they only have to exist for a run to start.
const std::set<int> SoAbertos{3, 8, 11, 43};
// Destination slots whose converters are still to come in this tree; each leaves the list when
// its converter arrives.
const std::set<int> Pendentes{};

class PontaAPonta : public RodadaDemonstracao {
protected:

    void converte()
    {
        converteFonte(instalacao.etapa1, "every row written");
        if (HasFatalFailure()) return;
        EXPECT_TRUE(workflow::AtribuicoesRecusadas().empty()) << "no value refused";
    }
    // Every destination table's rows, by slot, as the run left them in place.
    static std::map<int, std::vector<Linha>> destinos()
    {
        std::map<int, std::vector<Linha>> out;
        for (const catalogo::Tabela &t : catalogo::tabelas())
            if (t.lado == Lado::Destino) out[t.slot] = leLinhas(workflow::CaminhoBanco(t.banco), t.definicao.name);
        return out;
    }

};

TEST_F(PontaAPonta, EveryWrittenTableFilledAndASecondRunGivesTheSameRows)
{
    converte();
    const std::map<int, std::vector<Linha>> primeira = destinos();
    QStringList vazias, pendentesEscritas;
    for (const auto &[slot, linhas] : primeira) {
        if (SoAbertos.count(slot)) continue;
        if (Pendentes.count(slot)) {
            if (!linhas.empty()) pendentesEscritas << catalogo::nomeSlot(Lado::Destino, slot);
            continue;
        }
        if (linhas.empty()) vazias << catalogo::nomeSlot(Lado::Destino, slot);
    }
    EXPECT_TRUE(vazias.isEmpty()) << "written by no converter: " << vazias.join(' ').toStdString();
    EXPECT_TRUE(pendentesEscritas.isEmpty())
        << "now written, to be checked and taken off the pending list: " << pendentesEscritas.join(' ').toStdString();

    // The demonstration's vacations: one marker per paid and dated enjoyment period, the
    // planned half of employee 1's vacation of 2024 none; its cost shares as the payroll keeps them.
    const auto chaves = [](const std::vector<Linha> &linhas, const QStringList &campos) {
        QStringList out;
        for (const Linha &l : linhas) {
            QStringList k;
            for (const QString &c : campos) k << txt(l.at(c));
            out << k.join('/');
        }
        return out;
    };
    const QString p2023 = QString::number(fixtures::diaDe(QDate(2023, 1, 1))),
                  p2024 = QString::number(fixtures::diaDe(QDate(2024, 1, 1)));
    EXPECT_EQ(chaves(primeira.at(46), {"Código", "PaqIni", "Flag", "AnoMês"}),
              (QStringList{"1/" + p2023 + "/19/202401", "1/" + p2024 + "/19/202501", "2/" + p2023 + "/19/202401",
                           "3/" + p2023 + "/19/202401"}));
    EXPECT_EQ(chaves(primeira.at(42), {"Código", "PaqIni", "P1Tipo", "P1DdGz", "P2Tipo", "P2DdGz"}),
              (QStringList{"1/" + p2023 + "/1/30/0/0", "1/" + p2024 + "/8/15/8/15", "2/" + p2023 + "/1/30/0/0",
                           "3/" + p2023 + "/1/30/0/0"}));
    EXPECT_EQ(chaves(primeira.at(36), {"Código", "AnoMês", "Centro", "PercDis"}),
              (QStringList{"1/202401/010101/100", "1/202402/010101/60", "1/202402/010102/40", "2/202401/010101/100",
                           "3/202401/010101/100"}));

    converte();
    const std::map<int, std::vector<Linha>> segunda = destinos();
    for (const auto &[slot, linhas] : primeira)
        EXPECT_EQ(segunda.at(slot), linhas) << catalogo::nomeSlot(Lado::Destino, slot).toStdString();
}

} // namespace
