// The demonstration installation through the whole run: the closed and open months of its
// employees arrive in FechaMensal and LançaMensal with no row left out, and a payroll without
// closings whose entries the user declines is named in the end report.
#include "../companies/RodadaDemonstracao.h"

#include "base/Files.h"
#include "fixtures/InstalacaoLancamentos.h"

#include <QFile>

namespace {

using namespace bancada;

// Every field of every row, in key order, one text a row.
QStringList despejo(const QString &arquivo, const QString &tabela)
{
    // Fields are joined by one blank and the last has none after it. A search text ending in a
    // blank, such as "Item=0 ", therefore matches a whole value, but never the last field of a
    // row.
    QStringList out;
    for (const Linha &l : leLinhas(arquivo, tabela)) {
        QStringList campos;
        for (const auto &[nome, valor] : l) campos << nome + '=' + txt(valor);
        out << campos.join(' ');
    }
    return out;
}

QStringList comTexto(const QStringList &linhas, const QStringList &partes)
{
    // A row must contain every part, in whatever order the fields stand. The blank that ends a
    // part matters: "Código=1 " does not match a row with Código=12. An empty list of parts would
    // keep all rows.
    QStringList out;
    for (const QString &l : linhas)
        if (std::all_of(partes.begin(), partes.end(), [&](const QString &p) { return l.contains(p); })) out << l;
    return out;
}

class LancamentosDemonstracao : public RodadaDemonstracao {
protected:

    // Hides the base's converters behind a call without arguments and expects the first stage to
    // leave no row out, so the counts in the test rest on a complete run.
    void converte() { converteFonte(instalacao.etapa1, "every row written, nothing left out"); }
    QString banco(const char *nome) const { return dir.file(QStringLiteral("RH/Qo-RH/Fonte001/") + nome); }

};

TEST_F(LancamentosDemonstracao, ClosedAndOpenMonthsArriveWithEveryRowWritten)
{
    converte();
    const QStringList fechaMensal = despejo(banco("Qo-RH-FCH.Mdb"), "FechaMensal");
    const QStringList lancaMensal = despejo(banco("Qo-RH-LAN.Mdb"), "LançaMensal");

    // The month and the employee are fixed in each search, so a missing header and a doubled one
    // both show up as a size other than 1.
    for (const char *mes : {"202311", "202312"})
        for (const char *codigo : {"Código=1 ", "Código=2 ", "Código=3 "})
            EXPECT_EQ(comTexto(fechaMensal, {codigo, QStringLiteral("AnoMês=%1 ").arg(mes), "Item=0 "}).size(), 1)
                << codigo << mes << ": one header row per closed month";
    EXPECT_EQ(comTexto(fechaMensal, {"AnoMês=202401 ", "Item=0 "}).size(), 1) << "2024-01 is closed for employee 1 only";
    // The items share one loop, but 972 is expected to be absent in November while the other four
    // appear once.
    for (const char *item : {"Item=851 ", "Item=855 ", "Item=859 ", "Item=913 ", "Item=972 "})
        EXPECT_EQ(comTexto(fechaMensal, {"Código=2 ", "AnoMês=202311 ", item}).size(), item == QLatin1String("Item=972 ") ? 0 : 1)
            << item;
    EXPECT_EQ(comTexto(fechaMensal, {"Código=2 ", "AnoMês=202312 ", "Item=614 "}).size(), 1) << "the derived advance";
    for (const char *item : {"Item=982 ", "Item=983 ", "Item=984 "})
        EXPECT_EQ(comTexto(fechaMensal, {"Código=3 ", "AnoMês=202312 ", item}).size(), 1) << item << ": profit sharing";
    EXPECT_TRUE(comTexto(fechaMensal, {"Item=109 "}).isEmpty()) << "an event the template does not map";

    // Month 000000 holds the standing entries, so three employees with two each make 6.
    EXPECT_EQ(comTexto(lancaMensal, {"AnoMês=000000 "}).size(), 6) << "two standing entries per employee";
    QStringList unidades;
    // The text after "Unidade=" is cut at the next blank, which leaves the unit alone; this works
    // because no unit contains a blank.
    for (const QString &l : comTexto(lancaMensal, {"Código=2 ", "AnoMês=202402 "}))
        unidades << l.section("Unidade=", 1).section(' ', 0, 0);
    EXPECT_EQ(unidades, (QStringList{"Real", "EA01", "DiaA", "%SbA", "%043", "%F01", "HF01", "Real"}))
        << "an open month, line by line (event 109 is not carried)";
    QStringList itensJaneiro;
    // Filtering on unit Real keeps what pass 2 writes, since a closing amount has no other unit
    // there.
    for (const QString &l : comTexto(lancaMensal, {"Código=1 ", "AnoMês=202401 ", "Unidade=Real "}))
        itensJaneiro << l.section("Item=", 1).section(' ', 0, 0);
    EXPECT_EQ(itensJaneiro, (QStringList{"2", "43", "913"})) << "employee 1's January is closed: pass 2's entries only";
    EXPECT_EQ(comTexto(lancaMensal, {"Código=2 ", "AnoMês=202401 "}).size(), 8) << "employee 2's January is open";

    // A second run giving the same rows is checked for every destination table in PontaAPontaTest.
}

// Built on the small bench rather than the demonstration, because that installation has closed
// months and would not raise the question.
class SemFechamentos : public Bancada {};

TEST_F(SemFechamentos, EntriesDeclinedAreNamedInTheEndReport)
{
    folha->adiciona(41, fixtures::funcionarioFolha(1));
    // One standing entry and no closing at all: there is something to lose, so the converter has
    // to ask.
    folha->adiciona(51, fixtures::lancamentoFolha(1, "000000", 2, 1, 100, "Und$"));
    QStringList mensagens;
    // Message 10 is answered 7 (No) and any other 6 (Yes), so the run continues to its end report.
    // The hook writes to a local list, which must outlive the call to Processa.
    workflow::ligacoes().mensagem = [&](qint32 n, const QString &extra) {
        mensagens << QString::number(n) + ' ' + extra;
        return qint16(n == 10 ? 7 : 6);
    };
    workflow::Etapas e{};
    // Both selections must succeed before the step is switched on and processed, hence the
    // assertions.
    ASSERT_TRUE(workflow::SelecionaFonte(e, folha->caminho(Banco::OrgFUN)));
    ASSERT_TRUE(workflow::SelecionaQoRH(e, rh->modelo(Banco::DestFUN)));
    e[3] = true;
    workflow::Processa(e);
    ASSERT_TRUE(e[4]) << erros.join('\n').toStdString();
    // The elements at 1 and 2 are read below, so the count has to stop the test when it is wrong.
    ASSERT_EQ(mensagens.size(), 3);
    EXPECT_EQ(mensagens[1], "10 ");
    // The employee's sex missing from the payroll is the other aviso.
    EXPECT_EQ(mensagens[2], "6 2 avisos: veja\n" + workflow::ArquivoFalhas());
    // The report names the refusal twice: as a count under the converter and as a detail line,
    // whose key is "-" because no single row is concerned.
    const QString log = QString::fromUtf8(base::readFile(workflow::ArquivoFalhas()));
    EXPECT_TRUE(log.contains("\n    ConverteLancamentos: 1\n      lançamentos não convertidos (LIRVO sem períodos fechados)\n"))
        << log.toStdString();
    EXPECT_TRUE(log.contains("ConverteLancamentos\n  Tabela Lançamentos; chave -: LIRVO sem períodos fechados"))
        << log.toStdString();
    EXPECT_TRUE(leLinhas(rh->destino(Banco::DestLAN, 1), "LançaMensal").empty());
}

} // namespace
