// The large synthetic installation: each table as large as its size says, the same rows for the
// same seed, and entries over every case the entry conversion tells apart.
#include "converter/Grande.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Every row of a table as one text, in key order.
QStringList linhas(const QString &arquivo, const QString &tabela)
{
    dao::Database db = dao::OpenDatabase(arquivo, dao::OpenMode::Shared);
    dao::Recordset rs = db.OpenRecordset(tabela);
    QStringList out;
    for (rs.SetIndex("PrimaryKey"); !rs.Eof(); rs.MoveNext()) {
        QStringList campos;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const dao::Variant v = rs.Fields(i).Value();
            campos << (v.isNull() ? QStringLiteral("<Null>") : v.toString());
        }
        out << campos.join('|');
    }
    db.Close();
    return out;
}

TEST(Grande, SizesSeedsAndCases)
{
    testsupport::TempDir dir;
    grande::Tamanhos t;
    t.funcionarios = 7;
    t.anos = 2;
    t.lancamentosPorMes = 9;
    t.fechamentosPorMes = 14;
    t.permanentes = 2;
    t.mesesAbertos = 1;
    t.dependentes = 3;
    const grande::Instalacao a = grande::escreve(dir.file("a"), t);
    const grande::Instalacao b = grande::escreve(dir.file("b"), t);
    t.semente = 20;
    const grande::Instalacao c = grande::escreve(dir.file("c"), t);

    const int meses = 24;
    EXPECT_EQ(a.linhas.funcionarios, 7);
    EXPECT_EQ(a.linhas.lancamentos, 7 * (2 + meses * 9));
    // Every month closed but the last one (no employee here is one of those without closings).
    EXPECT_EQ(a.linhas.fechamentos, 7 * (meses - 1) * 14);
    EXPECT_EQ(a.linhas.dependentes, 21);
    EXPECT_EQ(a.linhas.valoresDependentes, 21 * 2);
    EXPECT_EQ(a.linhas.ferias, 14);

    const auto lan = [](const grande::Instalacao &i) {
        return QDir(QFileInfo(i.caminhos.etapa1).path()).filePath("LirvoLAN.Mdb");
    };
    const QStringList entradas = linhas(lan(a), "Lançamentos");
    EXPECT_EQ(entradas.size(), a.linhas.lancamentos);
    EXPECT_EQ(entradas, linhas(lan(b), "Lançamentos")) << "the same seed gives the same rows";
    EXPECT_EQ(linhas(lan(a), "Fechamentos"), linhas(lan(b), "Fechamentos"));
    EXPECT_NE(entradas, linhas(lan(c), "Lançamentos")) << "another seed, other values";

    QSet<QString> unidades, itens, periodos;
    for (const QString &l : entradas) {
        const QStringList f = l.split('|');
        periodos << f[1];
        itens << f[2];
        unidades << f[5];
    }
    for (const char *u : {"Und$", "Hora", "Dias", "%Sal", "%Min", "%12", "%", "PF12", "H01", "T2", "F3", "X", "", "<Null>"})
        EXPECT_TRUE(unidades.contains(QString::fromUtf8(u))) << u;
    EXPECT_TRUE(periodos.contains("000000")) << "standing entries";
    EXPECT_TRUE(itens.contains("328") || itens.contains("600") || itens.contains("0") || itens.contains("531"))
        << "events outside the map";
    EXPECT_TRUE(itens.contains("109") || itens.contains("113") || itens.contains("327") || itens.contains("336"))
        << "events the worksheet does not map";
}

} // namespace
