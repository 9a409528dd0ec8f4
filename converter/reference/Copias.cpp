// The copy pattern of the plain reference tables and the unions, and the members as data.
#include "reference/Copias.h"

#include "base/Numbers.h"
#include "workflow/Comum.h"
#include "workflow/Conversao.h"
#include "workflow/Module1.h"
#include "workflow/Publicas.h"
#include "workflow/Tabelas.h"

#include <optional>
#include <stdexcept>

namespace reference {

namespace {

using namespace workflow;
using C = Conversao;

// These builders fill a Valor that only names a source field; nothing is read until valorDe runs
// against a row. The conversion chosen decides what a row without a usable value gives.
Valor inalterado(const char *campo) { return {C::Inalterado, QString::fromUtf8(campo)}; }
Valor texto(const char *campo) { return {C::Texto, QString::fromUtf8(campo)}; }
Valor numero(const char *campo) { return {C::Numero, QString::fromUtf8(campo)}; }
Valor inteiro(const char *campo) { return {C::Inteiro, QString::fromUtf8(campo)}; }
// The origin stays empty because valorDe returns the constant without touching the source row.
Valor constante(const dao::Variant &v) { return {C::Constante, QString(), v}; }

Campo todos(const char *destino, const Valor &v) { return {QString::fromUtf8(destino), v, false}; }
Campo novo(const char *destino, const Valor &v) { return {QString::fromUtf8(destino), v, true}; }
// A field copied unchanged from the source field of the same name, on every row.
Campo igual(const char *campo) { return todos(campo, inalterado(campo)); }

// The value a field map gives for the current source row; nothing when the statement is passed
// over (a source field that cannot be read, a dialling code with no value).
std::optional<dao::Variant> valorDe(const Valor &v, const dao::Recordset &org)
{
    // Only Inalterado and CodigoArea can return nothing. The text and number conversions always
    // yield a value, so a field without one still overwrites the destination with "" or 0.
    switch (v.conversao) {
    case C::Inalterado: {
        std::optional<dao::Variant> r;
        // r stays unset unless the read inside the lambda completes, and that is how escreve
        // learns to leave the field alone.
        PassaCampo(org, v.origem, [&] { r = org.Value(v.origem); });
        return r;
    }
    case C::Texto: return dao::Variant(LeTexto(org, v.origem));
    case C::Numero: return dao::Variant(LeNumero(org, v.origem));
    case C::Inteiro: return dao::Variant(LeLong(org, v.origem));
    case C::Constante: return v.constante;
    // The two texts are joined with no separator, so a blank between them must already be in the
    // source.
    case C::Juncao: return dao::Variant(LeTexto(org, v.origem) + LeTexto(org, v.origem2));
    case C::MemoSeparador: return dao::Variant(ComSeparadorLinha(LeTexto(org, v.origem)));
    case C::CodigoArea: {
        const std::optional<QString> ddd = TextoDoCampo(org, v.origem);
        if (!ddd) return std::nullopt;
        return dao::Variant(CodigoDeArea(*ddd));
    }
    case C::Texto9: {
        // The number 1202401 becomes "001202401". If the formatting step does not complete, t
        // stays empty and is still returned as a value.
        QString t;
        Passa([&] { t = base::format(LeNumero(org, v.origem), u"000000000"); });
        return dao::Variant(t);
    }
    }
    return std::nullopt;
}

// When valorDe gives nothing the destination field is not assigned, so an edited row keeps its old
// value and a new row keeps whatever was written to it earlier.
void escreve(dao::Recordset &dst, const Campo &c, const dao::Recordset &org)
{
    if (const std::optional<dao::Variant> v = valorDe(c.valor, org)) Atribui(dst, c.destino, *v);
}

std::vector<Membro> montaMembros()
{
    // The start values for Copia's first seek: zero for members that begin above the number 0,
    // vazio for those that begin above the empty text. vazio also serves as the blank default in
    // new rows.
    const dao::Variant zero(0), vazio{QString()};
    std::vector<Membro> m;

    // The key goes through the same whole-number reading as the Código field, so the value
    // searched for and the value stored in a new row agree. The other members follow this rule
    // with their own conversions.
    Membro bancos{"ConverteBancos", "Cadastro: BcoRs", 12, 2, zero, {inteiro("Código")}, {}};
    bancos.campos = {novo("Código", inteiro("Código")), igual("CódigoLivre"), igual("NúmeroBanco"),
                     todos("Nome15", inalterado("NomeReduzido")), todos("Nome40", inalterado("NomeBanco")),
                     igual("NúmeroAgência"), igual("NomeAgência"),
                     // A bank already there keeps the street type its users typed.
                     novo("TipoLogra", constante(vazio))};
    for (const char *c : {"Logradouro", "Número", "Complemento", "Bairro", "Cep", "Cidade", "UF", "Ddd", "Telefone",
                          "NomeContato", "Ramal", "Fax", "Internet", "Email", "Observação", "livre1", "livre2"})
        bancos.campos.push_back(igual(c));
    m.push_back(bancos);

    // This member first lists defaults for new rows, then the source fields. Several names, such
    // as Nome and FoneDDD, appear in both groups: a new row gets the default and then the source
    // value over it, while an existing row gets only the second.
    Membro sindicatos{"ConverteSindicatos", "Cadastro: SndRs", 29, 7, zero, {inalterado("Código")}, {}};
    sindicatos.campos.push_back(novo("Código", inalterado("Código")));
    for (const char *c : {"LivreUso", "Nome", "TipoLogra", "Logradouro", "Número", "Complemento", "Bairro", "Cep",
                          "CódigoCidade", "Cidade", "UF"})
        sindicatos.campos.push_back(novo(c, constante(vazio)));
    sindicatos.campos.push_back(novo("TipoIns", constante(dao::Variant("1"))));
    for (const char *c : {"CNPJ", "Obs1", "Obs2", "Entidade", "Contato", "Documento", "FoneDDD", "FoneNUM", "FoneRAM",
                          "Email", "Site"})
        sindicatos.campos.push_back(novo(c, constante(vazio)));
    // Gives Estab1 to Estab8 the short value 0 in a new row.
    for (int n = 1; n <= 8; ++n)
        sindicatos.campos.push_back({QStringLiteral("Estab%1").arg(n), constante(dao::Variant(short(0))), true});
    for (const char *c : {"IdadesCreche", "FormCreche1", "FormCreche2", "Periodicidade", "FormAdcSvc", "FormLimSvc",
                          "FormCAA", "FormCAN", "MêsDesconto", "FormCSind", "FormCAssoc", "Reserva1", "Reserva2",
                          "FormANT", "FormRES"})
        sindicatos.campos.push_back(novo(c, constante(vazio)));
    for (const char *c : {"Nome", "Logradouro", "Número", "Complemento", "Bairro", "Cep", "Cidade", "UF"})
        sindicatos.campos.push_back(igual(c));
    // With no dialling code in the source, a new row keeps the "" written by the defaults above
    // and an existing row keeps its former FoneDDD.
    sindicatos.campos.push_back(todos("FoneDDD", {C::CodigoArea, QStringLiteral("Ddd")}));
    // Each pair is destination first, source second: CGC goes into CNPJ and Vencimento into
    // MêsDesconto. The first element spells out std::pair so that the type of the list can be
    // deduced.
    for (auto [d, o] : {std::pair{"FoneNUM", "Telefone"}, {"Contato", "NomeContato"}, {"FoneRAM", "Ramal"},
                        {"CNPJ", "CGC"}, {"Entidade", "Entidade"}, {"Site", "Internet"}, {"Email", "Email"},
                        {"MêsDesconto", "Vencimento"}, {"Obs1", "Observação"}, {"Reserva1", "Reserva1"},
                        {"Reserva2", "Reserva2"}})
        sindicatos.campos.push_back(todos(d, inalterado(o)));
    m.push_back(sindicatos);

    // The human-resources key is the nine-digit text of the source number ("001202401").
    m.push_back({"ConverteDiasUteis", "Cadastro: DutRs", 30, 9, zero,
                 {{C::Texto9, QStringLiteral("FteAnoMês")}, inalterado("Tipo")},
                 {novo("FteAnoMês", {C::Texto9, QStringLiteral("FteAnoMês")}), novo("Tipo", inalterado("Tipo")),
                  igual("QtdeDias")}});
    // Código is written on every row here, so on a matched row it rewrites the value the seek has
    // just used.
    m.push_back({"ConverteMensagens", "Cadastro: MsgRs", 22, 20, zero, {inalterado("Código")},
                 {igual("Código"), todos("Descrição", texto("Descrição"))}});
    // Funções and InEsoc get their defaults only in a new row, so a profession already there keeps
    // its own, while NumCBO, Descrição and eSocial are overwritten each time.
    Membro profissoes{"ConverteProfissoes", "Cadastro: ProRs", 27, 21, zero, {inalterado("Código")},
                      {novo("Código", inalterado("Código")), novo("Funções", constante(vazio)),
                       novo("InEsoc", constante(dao::Variant(false))), todos("NumCBO", texto("NumCBO")),
                       todos("Descrição", texto("Descrição")), todos("eSocial", {C::MemoSeparador, QStringLiteral("eSocial")})}};
    profissoes.deixaMensagens = true;
    m.push_back(profissoes);
    // Both key parts are read as text, Centro before AnoMês; this order must match the destination
    // index that Copia seeks on.
    m.push_back({"ConverteRetencoes", "Cadastro: RetRs", 37, 22, vazio, {texto("Centro"), texto("AnoMês")},
                 {novo("VnCompensação", constante(dao::Variant(0.0))), novo("perIni", constante(vazio)),
                  novo("PerFim", constante(vazio)), todos("Centro", texto("Centro")), todos("AnoMês", texto("AnoMês")),
                  todos("VnRetenção", numero("VnRetenção"))}});
    // The empty braces in the Juncao value stand for the unused constant, so that the last text
    // lands in origem2.
    m.push_back({"ConverteTransportes", "Cadastro: TdtRs", 25, 24, zero, {inalterado("Código")},
                 {novo("Código", inalterado("Código")),
                  todos("Descrição", {C::Juncao, QStringLiteral("Descrição"), {}, QStringLiteral("DesParte2")}),
                  todos("CódigoVB", inteiro("CódVB"))}});
    // The key order is AnoMês, then Código, although the field list writes Código first; the two
    // orders are independent.
    m.push_back({"ConverteVtran", "Cadastro: VtrRs", 28, 25, vazio, {texto("AnoMês"), inalterado("Código")},
                 {novo("Código", inalterado("Código")), todos("AnoMês", texto("AnoMês")),
                  todos("VnTarifa", numero("VnTarifa"))}});
    return m;
}

} // namespace

// The list is built on the first call and lives until the program ends, so references into it,
// such as those from MembroDe, stay valid.
const std::vector<Membro> &Membros()
{
    static const std::vector<Membro> m = montaMembros();
    return m;
}

// Compares the name exactly, case included. FalhaProgramacao must not return, because there is no
// member to give back after it.
const Membro &MembroDe(const QString &conversor)
{
    for (const Membro &m : Membros())
        if (m.conversor == conversor) return m;
    FalhaProgramacao(QStringLiteral("Não há cópia \"%1\"").arg(conversor));
}

// Walks the source from the first key above the start value; for each row it seeks the destination
// key, edits the match or adds a row, and stores it. Destination rows with no source counterpart
// are never visited, so they remain.
void Copia(const Membro &membro)
{
    InformaEtapa(membro.etapa);
    dao::Recordset *org = HandleOrigem(membro.slotOrigem);
    dao::Recordset *dst = HandleDestino(membro.slotDestino);
    // Both pointers are dereferenced from here on, so a slot without a table has to stop the run
    // before the first seek.
    if (!org || !dst) FalhaProgramacao(QStringLiteral("%1: slot sem tabela").arg(membro.conversor));
    Passa([&] { org->Seek(QStringLiteral(">"), membro.inicio); });
    // An empty source, or one with no key above the start value, ends the copy with nothing
    // written.
    if (!Achou(*org)) return;
    for (bool anda = true; anda && !Terminou(*org); anda = Avanca(*org)) {
        if (membro.deixaMensagens) DoEvents();
        std::vector<dao::Variant> chave;
        // A key part that cannot be read goes in as an empty Variant instead of being dropped, so
        // the later parts keep their position in the index.
        for (const Valor &v : membro.chave) chave.push_back(valorDe(v, *org).value_or(dao::Variant()));
        Passa([&] { dst->Seek(QStringLiteral("="), chave); });
        // Remembered now because the choice between Edit and a new record, and later the new-row
        // fields, both depend on this one seek.
        const bool existe = Achou(*dst);
        if (existe)
            Passa([&] { dst->Edit(); });
        else
            NovoRegistro(*dst);
        // The new-row fields must come before the every-row fields: in the other order the blank
        // defaults of ConverteSindicatos would wipe the Nome and CNPJ just copied.
        if (!existe)
            for (const Campo &c : membro.campos)
                if (c.soNovo) escreve(*dst, c, *org);
        for (const Campo &c : membro.campos)
            if (!c.soNovo) escreve(*dst, c, *org);
        // One update closes either the edit or the addition, after all fields are assigned.
        Atualiza(*dst);
    }
}

} // namespace reference

namespace Module1 {

// The text passed by each of these entry points must equal a conversor name in montaMembros; a
// mismatch shows only when the entry point runs, through FalhaProgramacao.
void ConverteBancos() { reference::Copia(reference::MembroDe(QStringLiteral("ConverteBancos"))); }
void ConverteSindicatos() { reference::Copia(reference::MembroDe(QStringLiteral("ConverteSindicatos"))); }
void ConverteDiasUteis() { reference::Copia(reference::MembroDe(QStringLiteral("ConverteDiasUteis"))); }
void ConverteMensagens() { reference::Copia(reference::MembroDe(QStringLiteral("ConverteMensagens"))); }
void ConverteProfissoes() { reference::Copia(reference::MembroDe(QStringLiteral("ConverteProfissoes"))); }
void ConverteRetencoes() { reference::Copia(reference::MembroDe(QStringLiteral("ConverteRetencoes"))); }
void ConverteTransportes() { reference::Copia(reference::MembroDe(QStringLiteral("ConverteTransportes"))); }
void ConverteVtran() { reference::Copia(reference::MembroDe(QStringLiteral("ConverteVtran"))); }

} // namespace Module1
