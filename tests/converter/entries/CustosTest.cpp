// The cost-centre distribution: payroll rows from the first employee above 0 copied one to one,
// a template row of the same key edited in place (on a second run too), rows outside the source
// untouched, and the step text shown even when there is nothing to copy.
#include "../companies/Bancada.h"

#include "fixtures/InstalacaoFeriasCustos.h"

namespace {

using namespace bancada;
using fixtures::custoFolha;

constexpr int OrigemCustos = 46, DestinoCustos = 36;

class Custos : public Bancada {};

TEST_F(Custos, CopiedOneToOneAndEditedInPlace)
{
    folha->adiciona(OrigemCustos, std::vector<Campos>{
                                custoFolha(-3, "202401", "001", 5), custoFolha(0, "202401", "001", 5),
                                custoFolha(1, "202401", "010101", 60), custoFolha(1, "202401", "010102", 40),
                                custoFolha(1, "202402", "010101", 100), custoFolha(2, "202402", "020101", 100),
                                fixtures::com(custoFolha(3, "202403", "0301", 0), {{"PercDis", dao::Variant()}})});
    rh->adicionaModelo(DestinoCustos, std::vector<Campos>{custoFolha(2, "202402", "020101", 55),
                                                    custoFolha(9, "202401", "999", 1), custoFolha(3, "202403", "0301", 7)});
    converte(Module1::ConverteCustos);
    EXPECT_EQ(etapas, QStringList{"Cadastro: DccRs"});
    const QStringList esperadas{"1/202401/010101", "1/202401/010102", "1/202402/010101", "2/202402/020101",
                                "3/202403/0301", "9/202401/999"};
    EXPECT_EQ(chaves(DestinoCustos), esperadas) << "codes 0 and below are not copied; one row per key";
    const auto percentuais = [&] {
        QStringList out;
        for (const Linha &l : linhas(DestinoCustos)) out << txt(l.at("PercDis"));
        return out;
    };
    const QStringList esperados{"60", "40", "100", "100", "<Null>", "1"};
    EXPECT_EQ(percentuais(), esperados) << "the template's 55 replaced; a payroll row without a percentage keeps none";
    EXPECT_TRUE(workflow::FalhasGravacao().empty());

    // A second run over what the first wrote edits the same rows and adds none.
    const std::vector<Linha> antes = linhas(DestinoCustos);
    converte(Module1::ConverteCustos);
    EXPECT_EQ(linhas(DestinoCustos), antes);
}

TEST_F(Custos, AnEmptySourceShowsTheStepTextAndWritesNothing)
{
    folha->adiciona(OrigemCustos, custoFolha(0, "202401", "001", 100));
    rh->adicionaModelo(DestinoCustos, custoFolha(4, "202401", "001", 30));
    converte(Module1::ConverteCustos);
    EXPECT_EQ(etapas, QStringList{"Cadastro: DccRs"});
    EXPECT_EQ(chaves(DestinoCustos), QStringList{"4/202401/001"});
    EXPECT_EQ(txt(linhas(DestinoCustos)[0].at("PercDis")), "30");
}

} // namespace
