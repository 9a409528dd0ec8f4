// Names fail loudly: every slot handle and every field name the converters use exists in the
// catalogue, a naming mistake stops the run and leaves the earlier results, and the
// demonstration installation's conversion fills every reference table.
#include "RodadaDemonstracao.h"

#include "reference/Copias.h"
#include "base/Files.h"
#include "support/TestSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <set>

namespace {

using namespace bancada;
using catalogo::Lado;

bool temCampo(const catalogo::Tabela &t, const QString &campo)
{
    for (const dao::FieldDef &f : t.definicao.fields)
        if (f.name.compare(campo, Qt::CaseInsensitive) == 0) return true;
    return false;
}

TEST(Nomes, EverySlotAndFieldTheConvertersNameIsInTheCatalogue)
{
    // Every catalogue slot has its handle in the program.
    for (const catalogo::Tabela &t : catalogo::tabelas()) {
        const dao::Recordset *h = t.lado == Lado::Origem ? workflow::HandleOrigem(t.slot) : workflow::HandleDestino(t.slot);
        EXPECT_NE(h, nullptr) << catalogo::nomeSlot(t.lado, t.slot).toStdString() << ' ' << t.handle.toStdString();
    }

    // The table-driven copies: each field against its own table.
    for (const reference::Membro &m : reference::Membros()) {
        const catalogo::Tabela *org = catalogo::tabela(Lado::Origem, m.slotOrigem);
        const catalogo::Tabela *dst = catalogo::tabela(Lado::Destino, m.slotDestino);
        ASSERT_TRUE(org && dst) << m.conversor.toStdString();
        auto confereValor = [&](const reference::Valor &v) {
            for (const QString &c : {v.origem, v.origem2})
                if (!c.isEmpty()) EXPECT_TRUE(temCampo(*org, c)) << m.conversor.toStdString() << ": " << c.toStdString();
        };
        for (const reference::Valor &v : m.chave) confereValor(v);
        for (const reference::Campo &c : m.campos) {
            confereValor(c.valor);
            EXPECT_TRUE(temCampo(*dst, c.destino)) << m.conversor.toStdString() << ": " << c.destino.toStdString();
        }
    }

    // Every field name written as a literal in a converter's statement: against the slot's table
    // when the statement names the slot's handle, else against every table of the catalogue.
    std::map<QString, const catalogo::Tabela *> porHandle;
    for (const catalogo::Tabela &t : catalogo::tabelas()) porHandle[t.handle] = &t;
    static const QRegularExpression chamada(
        QStringLiteral(R"re((Atribui|LeTexto|LeNumero|LeLong|LeVerdadeiro|TextoDoCampo|NumeroDoCampo|EditaOuAdiciona|Copia|CopiaSeHouver|PassaCampo|RegistraRecusa)\(\s*\*?([A-Za-z_][\w>.-]*)\s*,\s*QStringLiteral\("([^"]+)"\))re"));
    static const QRegularExpression copiaOrigem(
        QStringLiteral(R"re(Copia\(\s*\w+\s*,\s*QStringLiteral\("[^"]+"\)\s*,\s*\*?(\w+)\s*,\s*QStringLiteral\("([^"]+)"\))re"));
    int vistos = 0;
    QStringList desconhecidos;
    const auto confere = [&](const QString &arquivo, const QString &handle, const QString &campo) {
        if (campo.contains('%')) return; // a name built from a pattern ("HoraExtra%1") is checked by its run
        ++vistos;
        const auto it = porHandle.find(handle);
        bool ok = false;
        if (it != porHandle.end())
            ok = temCampo(*it->second, campo);
        else
            for (const catalogo::Tabela &t : catalogo::tabelas()) ok = ok || temCampo(t, campo);
        if (!ok) desconhecidos << arquivo + ": " + handle + '.' + campo;
    };
    QDirIterator it(testsupport::besideTestProgram(QStringLiteral(QORH_SOURCE_DIR "/converter")), {"*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        if (arquivo.contains("/catalog/")) continue;
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        for (auto m = chamada.globalMatch(texto); m.hasNext();) {
            const auto x = m.next();
            confere(arquivo, x.captured(2), x.captured(3));
        }
        for (auto m = copiaOrigem.globalMatch(texto); m.hasNext();) {
            const auto x = m.next();
            confere(arquivo, x.captured(1), x.captured(2));
        }
    }
    EXPECT_GT(vistos, 100) << "the statements were found";
    EXPECT_TRUE(desconhecidos.isEmpty()) << desconhecidos.join('\n').toStdString();
}

class NomesNaExecucao : public Bancada {};

TEST_F(NomesNaExecucao, AnUnknownFieldIsAMistakeARefusedValueIsListed)
{
    abre();
    dao::Recordset &rs = Publicas::DstHorarios;
    ASSERT_TRUE(workflow::NovoRegistro(rs));
    EXPECT_THROW(workflow::Atribui(rs, "Entrada", "08:00"), workflow::ErroProgramacao) << "Entra is the field";
    EXPECT_THROW(workflow::Passa([&] { workflow::Atribui(rs, "Entrada", "08:00"); }), workflow::ErroProgramacao);
    EXPECT_FALSE(workflow::Atribui(rs, "Intervalo", "12")) << "one character";
    ASSERT_EQ(workflow::AtribuicoesRecusadas().size(), 1u);
    EXPECT_EQ(workflow::AtribuicoesRecusadas()[0].campo, "Intervalo");
    EXPECT_EQ(workflow::AtribuicoesRecusadas()[0].valor, "12");
}

class Demonstracao : public RodadaDemonstracao {
protected:
    workflow::Etapas etapas()
    {
        workflow::Etapas e{};
        EXPECT_TRUE(workflow::SelecionaFonte(e, instalacao.etapa1));
        EXPECT_TRUE(workflow::SelecionaQoRH(e, instalacao.etapa2));
        e[3] = true;
        return e;
    }
};

TEST_F(Demonstracao, ItsConversionFillsEveryReferenceTable)
{
    workflow::Etapas e = etapas();
    workflow::Processa(e);
    ASSERT_TRUE(e[4]) << erros.join('\n').toStdString();
    EXPECT_EQ(mensagens, (QStringList{"12 ", "6 "})) << "nothing refused, every row written";
    const QString dbe = dir.file("RH/Geral/Qo-RH-DBE.Mdb"), emp = dir.file("RH/Qo-RH/Fonte001/Qo-RH-EMP.Mdb");
    for (const auto &[arquivo, tabela] :
         {std::pair{dbe, "Bancos"}, {dbe, "Sindicatos"}, {dbe, "DiasUteis"}, {emp, "Departamentos"}, {emp, "Eventos"},
          {emp, "Fórmulas"}, {emp, "HoraExtra"}, {emp, "Horários"}, {emp, "Mensagens"}, {emp, "Profissões"},
          {emp, "Retenções"}, {emp, "TabelaAfa"}, {emp, "Transportes"}, {emp, "Vtran"}})
        EXPECT_FALSE(leLinhas(arquivo, tabela).empty()) << tabela;
    const std::vector<Linha> formulas = leLinhas(emp, "Fórmulas");
    ASSERT_EQ(formulas.size(), 3u);
    EXPECT_EQ(txt(formulas[0].at("Descrição")), "SE(C101>0;C100*E005/100;0)");
    EXPECT_EQ(txt(formulas[1].at("Descrição")), "E001+B002+F001");
}

// A value a table refuses is listed in the failure log with its converter, table, key, field and
// value, and counted apart from the rows not written in the end message. Here a working-day
// number of ten digits does not fit the nine-character key: the value is refused, so the row
// is not written either.
TEST_F(Demonstracao, RefusedValuesAreListedAndCountedApart)
{
    fixtures::adicionaLinhas(dir.file("Folha/Lirvo/Basico/LirvoDBE.Mdb"), "DiasUteis",
                             {{{"FteAnoMês", 1234567890}, {"Tipo", short(2)}, {"QtdeDias", short(21)}}});
    workflow::Etapas e = etapas();
    workflow::Processa(e);
    ASSERT_TRUE(e[4]) << erros.join('\n').toStdString();
    ASSERT_EQ(mensagens.size(), 2);
    EXPECT_EQ(mensagens[1], "6 1 linha não gravada, 1 valor recusado: veja\n" +
                                dir.file("RH/Qo-RH/Fonte001/Dadiduvuz-Falhas.Txt"));
    const QString log = QString::fromUtf8(base::readFile(workflow::ArquivoFalhas()));
    EXPECT_TRUE(log.contains("Valores recusados (o campo ficou como estava): 1")) << log.toStdString();
    EXPECT_TRUE(log.contains("ConverteDiasUteis")) << log.toStdString();
    EXPECT_TRUE(log.contains("Tabela DiasUteis; chave FteAnoMês=(sem valor); Tipo=(sem valor); campo FteAnoMês; "
                             "valor \"1234567890\": erro 3163"))
        << log.toStdString();
    EXPECT_TRUE(log.contains("Tabela DiasUteis; chave FteAnoMês=(sem valor); Tipo=2; Update: erro 3058")) << log.toStdString();
}

// A naming mistake inside a converter (here raised where ConverteBancos shows its step) stops
// the run with the error box: nothing of the run takes the earlier results' place.
TEST_F(Demonstracao, ANamingMistakeStopsTheRun)
{
    workflow::Etapas e = etapas();
    workflow::Processa(e);
    ASSERT_TRUE(e[4]);
    const QString emp = dir.file("RH/Qo-RH/Fonte001/Qo-RH-EMP.Mdb");
    const std::vector<Linha> antes = leLinhas(emp, "Eventos");
    ASSERT_FALSE(antes.empty());
    QFile(dir.file("RH/Qo-RH/Fonte001/Qo-RH-EMP.Mdb")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    workflow::ligacoes().etapa = [](const QString &t) {
        if (t == "Cadastro: BcoRs") workflow::FalhaProgramacao("O campo \"Nome16\" não existe na tabela \"Bancos\"");
    };
    e = etapas();
    mensagens.clear();
    erros.clear();
    workflow::Processa(e);
    EXPECT_FALSE(e[4]);
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].startsWith("ConverteBancos")) << erros[0].toStdString();
    EXPECT_TRUE(erros[0].contains("Nome16")) << erros[0].toStdString();
    EXPECT_EQ(mensagens, QStringList{"12 "}) << "no end message";
    EXPECT_FALSE(QFileInfo::exists(workflow::PastaPreparo()));
    EXPECT_EQ(leLinhas(emp, "Eventos"), antes);
}

} // namespace
