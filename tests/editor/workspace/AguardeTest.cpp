// The wait window: the texts of every code, one window at a time, and the Cancel of code 6.
#include "Editor.h"

#include "ui/PictureButton.h"
#include "workspace/MsgWaita.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace workspace;

// Drives the wait window through Module1::Aguarde, where a code from the table opens it and 0
// takes it down. The window is reached through janelaAguarde, which is null when none is up, while
// the visible and cancelled flags and MsgExtra are shared state in Module1. One test walks the
// codes without closing in between; the other presses keys on the Cancel of code 6, with the
// answer to its question queued beforehand.
TEST(Aguarde, EachCodeOpensTheWindowWithItsTexts)
{
    EditorAberto e;
    MDISistema &m = e.abre();
    const QString padrao = "( Aguarde o final do processo )";
    struct Caso {
        qint16 codigo;
        QString titulo, linha1, linha2;
        bool cancelar;
    };
    // Set once, ahead of the loop: the row of code 8 shows it after "=> ", so the openings before
    // that row must leave it alone. Only code 0 empties it.
    Module1::MsgExtra = "Gravando Cabeçalhos";
    const Caso casos[] = {
        {1, "Processando...", "=> Lendo arquivo Tipo Planilha do disco!!!", padrao, false},
        {3, "Processando...", "=> Lendo arquivo Tipo Planilha do disco!!!", padrao, false},
        {2, "Processando...", "=> Salvando arquivo Tipo Planilha no disco!!!", padrao, false},
        {7, "Processando...", "=> Salvando arquivo Tipo Planilha no disco!!!", padrao, false},
        {4, "Processando...", "=> Salvando Arquivo XLS ou XLSX no disco!", padrao, false},
        {5, "Processando...", "=> Criando e Definindo Nova Planilha!", padrao, false},
        {6, "Processando...", "=> Aplicando Definições na Planilha!", "( Aguarde o final do processo, ou clique Cancelar )", true},
        {8, "Processando...", "=> Gravando Cabeçalhos", padrao, false},
        {9, "Imprimindo...", "=> Emitindo Páginas do Relatório", "( Aguarde o final da emissão, ou Cancele )", false},
        {12, "Processando...", "=> Emitindo Páginas do Relatório", padrao, false},
    };
    for (const Caso &c : casos) {
        // Raised before each opening, so that finding it false afterwards proves that Aguarde
        // itself lowered it.
        Module1::AguardeCancelado = true;
        Module1::Aguarde(c.codigo);
        MsgWaita *w = m.janelaAguarde();
        ASSERT_NE(w, nullptr) << c.codigo;
        EXPECT_TRUE(Module1::AguardeVisivel);
        EXPECT_FALSE(Module1::AguardeCancelado) << "every opening clears the cancel";
        EXPECT_EQ(w->windowTitle(), c.titulo) << c.codigo;
        EXPECT_EQ(w->linha1()->text(), c.linha1) << c.codigo;
        EXPECT_EQ(w->linha2()->text(), c.linha2) << c.codigo;
        // isHidden looks at the button's own state, so the result does not hang on whether its
        // parent window is on screen.
        EXPECT_EQ(!w->botaoCancelar()->isHidden(), c.cancelar) << c.codigo;
        EXPECT_EQ(m.findChildren<MsgWaita *>().size(), 1) << "never two windows";
        if (c.codigo == 6)
            testsupport::saveScreenshot(*w, "editor_aguarde_6");
    }
    Module1::Aguarde(0);
    EXPECT_FALSE(Module1::AguardeVisivel);
    EXPECT_EQ(m.janelaAguarde(), nullptr);
    EXPECT_TRUE(Module1::MsgExtra.isEmpty());
    Module1::MsgExtra = "resto";
    Module1::Aguarde(0);
    EXPECT_TRUE(Module1::MsgExtra.isEmpty()) << "code 0 with no window only empties MsgExtra";
}

TEST(Aguarde, CancelOfCode6AsksMessage17)
{
    EditorAberto e;
    MDISistema &m = e.abre();
    for (int tecla : {67, 99, 13, 32}) {
        Module1::Aguarde(6);
        MsgWaita *w = m.janelaAguarde();
        e.mensagens.clear();
        // 7 answers No and 6 answers Yes. The answer must be in place before the key, because the
        // question is asked and settled inside the key call.
        e.respostas = {7};
        w->Picture1_KeyDown(tecla);
        EXPECT_EQ(e.mensagens, QList<qint32>{17}) << tecla;
        EXPECT_FALSE(Module1::AguardeCancelado);
        EXPECT_TRUE(Module1::AguardeVisivel) << "Não leaves the work running";
        EXPECT_FALSE(w->botaoCancelar()->value());
        e.respostas = {6};
        w->Picture1_KeyDown(tecla);
        EXPECT_TRUE(Module1::AguardeCancelado) << tecla;
        EXPECT_FALSE(Module1::AguardeVisivel);
        // The flags change within the key call, but the window is looked up only once pending
        // events have run, which leaves room for a deferred close.
        QApplication::processEvents();
        EXPECT_EQ(m.janelaAguarde(), nullptr);
    }
    // Other codes show no Cancel, and its keys do nothing.
    Module1::Aguarde(9);
    // The list still holds the 17 of the last key in the loop.
    e.mensagens.clear();
    m.janelaAguarde()->Picture1_KeyDown(13);
    EXPECT_TRUE(e.mensagens.isEmpty());
    Module1::Aguarde(0);
}
