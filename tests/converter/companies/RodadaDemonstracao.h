// The demonstration installation (three employees a source) as its program writes it, to be
// converted as a user would: the worksheet as its template maps the payroll events, every
// numbered box answered "Sim" and noted, the error box's lines noted.
#pragma once

#include "Bancada.h"

#include "converter/Demonstracao.h"

namespace bancada {

class RodadaDemonstracao : public ::testing::Test {
protected:
    void SetUp() override
    {
        instalacao = demonstracao::escreve(dir.path(), 3);
        Publicas::CarregaPrincipal();
        workflow::ligacoes() = workflow::Ligacoes{};
        workflow::ligacoes().mensagem = [this](qint32 n, const QString &extra) {
            mensagens << QString::number(n) + ' ' + extra;
            return qint16(6);
        };
        workflow::ligacoes().mostraErro = [this] { erros << Publicas::ErroLinhas[1] + ' ' + Publicas::ErroLinhas[3]; };
        workflow::ligacoes().processaEventos = [] {};
    }
    void TearDown() override { workflow::ligacoes() = workflow::Ligacoes{}; }

    // Step 4 on one source of the installation, to its end, every row written (`porque` says
    // what a failure of that means to the test).
    void converteFonte(const QString &fonte, const char *porque)
    {
        workflow::Etapas e{};
        ASSERT_TRUE(workflow::SelecionaFonte(e, fonte));
        ASSERT_TRUE(workflow::SelecionaQoRH(e, instalacao.etapa2));
        e[3] = true;
        mensagens.clear();
        workflow::Processa(e);
        ASSERT_TRUE(e[4]) << erros.join('\n').toStdString();
        EXPECT_EQ(mensagens, (QStringList{"12 ", "6 "})) << porque;
    }

    testsupport::TempDir dir;
    demonstracao::Instalacao instalacao;
    QStringList mensagens, erros;
};

} // namespace bancada
