// The numbered messages of a test without the whole editor: each recorded with its extra text
// and answered Ok; the program and data folders set to temporary ones (the program folder with
// the toolbar database as shipped).
#pragma once

#include "support/TestSupport.h"
#include "workspace/Module1.h"

#include <QFile>
#include <QList>
#include <QStringList>

struct MensagensGravadas {
    QList<qint32> numeros;
    QStringList extras;
    testsupport::TempDir programa;
    testsupport::TempDir dados;

    explicit MensagensGravadas(bool comBancoEnviado = true)
    {
        Module1::PastaPrograma = programa.path();
        Module1::PastaDados = dados.path();
        Module1::ArquivoBarra = dados.file(QStringLiteral("BarraQO-S8.Mdb"));
        Module1::ArquivoImagemTemp = dados.file(QStringLiteral("BarraQO-S8.Tmp"));
        Module1::ArquivoConfiguracao = dados.file(QStringLiteral("ConfigUso-QS.Txt"));
        if (comBancoEnviado)
            QFile::copy(testsupport::besideTestProgram(QStringLiteral(QORH_PROGRAMA_EDITOR "/BarraQO-S8.Mdb")), programa.file(QStringLiteral("BarraQO-S8.Mdb")));
        Module1::RespostaAutomatica = [this](qint32 n, const QString &extra) -> qint16 {
            numeros << n;
            extras << extra;
            return 1;
        };
    }
    ~MensagensGravadas() { Module1::RespostaAutomatica = nullptr; }
};
