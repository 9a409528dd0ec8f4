// The bench the converter tests share: a payroll installation of source 1 and a human-resources
// installation in a temporary folder, steps 1 and 2 done, every slot opened on the payroll files
// and on the human-resources templates themselves (the run's copies stand in), one converter run
// on them, and the rows read back.
#pragma once

#include "base/Dates.h"
#include "fixtures/Instalacao.h"
#include "fixtures/InstalacaoLinhas.h"
#include "support/TestSupport.h"
#include "workflow/Conversao.h"
#include "workflow/Module1.h"
#include "workflow/Publicas.h"
#include "workflow/Tabelas.h"

#include <QDate>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <ostream>

namespace dao {
inline void PrintTo(const Variant &v, std::ostream *os)
{
    *os << (v.isNull() ? std::string("Null") : '"' + v.toString().toStdString() + '"');
}
} // namespace dao

namespace bancada {

using catalogo::Banco;
using fixtures::Campos;
// A row read back: every field by name.
using Linha = std::map<QString, dao::Variant>;

// A value as the tests compare it: Null, or the engine's text of the value.
inline QString txt(const dao::Variant &v) { return v.isNull() ? QStringLiteral("<Null>") : v.toString(); }

// The rows of a table of a database file, in key order.
inline std::vector<Linha> leLinhas(const QString &arquivo, const QString &tabela)
{
    dao::Database db = dao::OpenDatabase(arquivo, dao::OpenMode::Shared);
    dao::Recordset rs = db.OpenRecordset(tabela);
    rs.SetIndex("PrimaryKey");
    std::vector<Linha> out;
    for (; !rs.Eof(); rs.MoveNext()) {
        Linha l;
        for (int i = 0; i < rs.FieldCount(); ++i) l[rs.Fields(i).Name()] = rs.Fields(i).Value();
        out.push_back(l);
    }
    db.Close();
    return out;
}
// Each named field of the row holds the value given (texts compared as the engine writes them).
inline void confere(const Linha &l, const Campos &esperado)
{
    for (const auto &[campo, valor] : esperado) {
        const auto it = l.find(campo);
        if (it == l.end()) {
            ADD_FAILURE() << "no field " << campo.toStdString();
            continue;
        }
        EXPECT_EQ(txt(it->second), txt(valor)) << campo.toStdString();
    }
}

class Bancada : public ::testing::Test {
protected:
    void SetUp() override
    {
        Publicas::IniciaPublicas();
        workflow::ligacoes() = workflow::Ligacoes{};
        workflow::ligacoes().etapa = [this](const QString &t) { etapas << t; };
        workflow::ligacoes().mostraErro = [this] { erros << Publicas::ErroLinhas[1] + ' ' + Publicas::ErroLinhas[3]; };
        workflow::ligacoes().processaEventos = [] {};
        workflow::LimpaFalhas();
        instala(dir.path());
    }
    void TearDown() override
    {
        workflow::FechaTudo();
        workflow::ligacoes() = workflow::Ligacoes{};
    }

    // A fresh pair of installations under pasta (tests that need one per case call it again).
    void instala(const QString &pasta)
    {
        workflow::FechaTudo();
        folha = std::make_unique<fixtures::InstalacaoFolha>(pasta + "/Folha", 1);
        rh = std::make_unique<fixtures::InstalacaoRH>(pasta + "/RH");
        workflow::Etapas e{};
        ASSERT_TRUE(workflow::SelecionaFonte(e, folha->caminho(Banco::OrgFUN)));
        ASSERT_TRUE(workflow::SelecionaQoRH(e, rh->modelo(Banco::DestFUN)));
    }

    // Opens every slot, runs the converter, closes everything.
    void converte(void (*conversor)())
    {
        abre();
        etapas.clear();
        conversor();
        workflow::FechaTudo();
    }
    void abre()
    {
        for (Banco b : {Banco::OrgGeral, Banco::OrgDBE, Banco::OrgGER, Banco::OrgFUN, Banco::OrgLAN})
            ASSERT_EQ(workflow::AbreBancoOrigem(b, workflow::CaminhoBanco(b), false), -1);
        for (Banco b : {Banco::DestDBE, Banco::DestEMP, Banco::DestFUN, Banco::DestLAN, Banco::DestFCH})
            workflow::HandleBanco(b) = dao::OpenDatabase(rh->modelo(b), dao::OpenMode::Exclusive);
        for (const catalogo::Tabela &t : catalogo::tabelas()) {
            const qint16 r = t.lado == catalogo::Lado::Origem ? workflow::AbreTabelaOrigem(qint16(t.slot), "x")
                                                              : workflow::AbreTabelaDestino(qint16(t.slot), "x");
            ASSERT_EQ(r, -1) << catalogo::nomeSlot(t.lado, t.slot).toStdString();
        }
        ASSERT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    }

    // The rows of a destination table (in the template file the slots were opened on), in key order.
    std::vector<Linha> linhas(int slotDestino, const QString &arquivo = QString()) const
    {
        const catalogo::Tabela *t = catalogo::tabela(catalogo::Lado::Destino, slotDestino);
        return leLinhas(arquivo.isEmpty() ? rh->modelo(t->banco) : arquivo, t->definicao.name);
    }
    // The row of a destination table whose first key field reads `chave` (and second `chave2`).
    Linha linha(int slotDestino, const QString &chave, const QString &chave2 = QString()) const
    {
        const catalogo::Tabela *t = catalogo::tabela(catalogo::Lado::Destino, slotDestino);
        const dao::IndexDef *pk = t->definicao.index("PrimaryKey");
        for (const Linha &l : linhas(slotDestino)) {
            if (txt(l.at(t->definicao.fields[size_t(pk->fields[0])].name)) != chave) continue;
            if (!chave2.isNull() && txt(l.at(t->definicao.fields[size_t(pk->fields[1])].name)) != chave2) continue;
            return l;
        }
        ADD_FAILURE() << "no row " << chave.toStdString() << ' ' << chave2.toStdString() << " in D" << slotDestino;
        return {};
    }
    // The first key values of a destination table, in key order.
    QStringList chaves(int slotDestino) const
    {
        const catalogo::Tabela *t = catalogo::tabela(catalogo::Lado::Destino, slotDestino);
        const dao::IndexDef *pk = t->definicao.index("PrimaryKey");
        QStringList out;
        for (const Linha &l : linhas(slotDestino)) {
            QString k = txt(l.at(t->definicao.fields[size_t(pk->fields[0])].name));
            for (size_t i = 1; i < pk->fields.size(); ++i)
                k += '/' + txt(l.at(t->definicao.fields[size_t(pk->fields[i])].name));
            out << k;
        }
        return out;
    }

    // Worksheet column 2 (the payroll event mapped to each row) as the event converters read it.
    static void mapeia(const std::map<int, QString> &linhasColuna2)
    {
        grid::Spread &g = Publicas::GradesDaJanela().Grade1;
        g.SetMaxCols(19);
        g.SetMaxRows(999);
        g.SetCol(2);
        for (int r = 1; r <= 999; ++r) {
            g.SetRow(r);
            const auto it = linhasColuna2.find(r);
            g.SetText(it == linhasColuna2.end() ? QString() : it->second);
        }
    }

    testsupport::TempDir dir;
    std::unique_ptr<fixtures::InstalacaoFolha> folha;
    std::unique_ptr<fixtures::InstalacaoRH> rh;
    QStringList etapas;
    QStringList erros;
};

// The memo's elements as the human-resources system stores them (each followed by Chr(3)).
inline QStringList elementos(const dao::Variant &memo)
{
    QString m = memo.toString();
    if (!m.endsWith(QChar(3))) return {QStringLiteral("<not terminated>")};
    m.chop(1);
    return m.split(QChar(3));
}

// A date as the databases hold it, and the empty date the conversion writes for none.
inline dao::Variant dia(int a, int m, int d) { return dao::Variant::date(base::dayNumber(QDate(a, m, d))); }
inline const dao::Variant Vazia = dao::Variant::date(Publicas::DataVazia);

} // namespace bancada
