// The two field maps of the employee row: one table each (destination field, source, conversion
// kind), written in the table's order by one mapper.
#include "employees/Funcionarios.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "shared/DateText.h"
#include "workflow/Comum.h"
#include "workflow/Conversao.h"
#include "workflow/Publicas.h"

#include <optional>

namespace employees {

using namespace workflow;

namespace {

enum class TipoRegra {
    Copiado,      // the payroll field as stored
    TextoInicio,  // the first n characters of the payroll field as text; nothing when it is null
    Sexo,         // the first character of the payroll field; a null empties a new row's field
    Linha,        // a memo line, its first n characters when n > 0
    LinhaLargura, // a memo line cut or padded with blanks to n characters
    DiaDaLinha,   // the day number of the date text of a memo line
    NomeOuLongo,  // the long name (campo) when not empty, else the name (outro)
    Apelido,      // the nickname (campo), else the first word of the name (outro) cut to n
    Ddd,          // the area code of a telephone's area text
    NomeMaior,    // the name (campo), replaced by the long name (outro) when that is longer
    Sangue,       // the blood group (campo) and its factor (outro)
    Reserva,      // "T" and character n of the reserve text
    FonteTexto,   // "00." and the payroll source with three digits
    Brancos,      // n blanks
};

struct Regra {
    const char *destino;
    TipoRegra tipo;
    const char *campo = nullptr;
    const char *outro = nullptr;
    Memo memo = Memo::ESocial;
    int n = 0;  // the line (memo kinds) or the width, position or count
    int linha = 0;
};

constexpr Regra copia(const char *d, const char *c) { return {d, TipoRegra::Copiado, c}; }
constexpr Regra linha(const char *d, int k, int primeiros = 0, Memo m = Memo::ESocial)
{
    return {d, TipoRegra::Linha, nullptr, nullptr, m, primeiros, k};
}
constexpr Regra linhaR(const char *d, int k) { return linha(d, k, 0, Memo::ESociaR); }
constexpr Regra linhaC(const char *d, int k) { return linha(d, k, 0, Memo::CagedMt); }
constexpr Regra dia(const char *d, int k, Memo m = Memo::ESocial) { return {d, TipoRegra::DiaDaLinha, nullptr, nullptr, m, 0, k}; }
constexpr Regra regra(const char *d, TipoRegra t, const char *c = nullptr, const char *o = nullptr, int n = 0)
{
    return {d, t, c, o, Memo::ESocial, n};
}

// Personal data, contacts and documents.
const Regra mapaPessoal[] = {
    copia("C104", "Nome"),
    regra("C105", TipoRegra::NomeOuLongo, "Nome70", "Nome"),
    regra("C106", TipoRegra::Apelido, "Apelido", "Nome", 15),
    linha("C107", 65, 40),
    regra("C108", TipoRegra::Sexo, "Sexo"),
    copia("C109", "NascData"),
    linha("C110", 3),
    copia("C111", "NascCidade"),
    copia("C112", "NascUf"),
    {"C113", TipoRegra::LinhaLargura, nullptr, nullptr, Memo::ESocial, 4, 16},
    copia("C114", "Logradouro"),
    copia("C115", "Número"),
    copia("C116", "Complemento"),
    copia("C117", "Bairro"),
    copia("C118", "Cep"),
    linha("C119", 17),
    copia("C120", "Cidade"),
    copia("C121", "UF"),
    regra("C122", TipoRegra::Ddd, "Ddd"),
    copia("C123", "Telefone"),
    regra("C124", TipoRegra::Ddd, "DddCel"),
    copia("C125", "Celular"),
    copia("C126", "Email"),
    regra("C128", TipoRegra::NomeMaior, "NomePai", "NomePai70"),
    regra("C129", TipoRegra::NomeMaior, "NomeMãe", "NomeMãe70"),
    regra("C130", TipoRegra::Sangue, "Sangue", "FatorRH"),
    linha("C138", 19, 12),
    linha("C139", 20),
    copia("C202", "CpfNúmero"),
    copia("C204", "RgNúmero"),
    copia("C205", "RgOrgao"),
    copia("C206", "RgUf"),
    copia("C207", "RgEmissão"),
    copia("C208", "RgValidade"),
    copia("C210", "CpNúmero"),
    copia("C211", "CpSérie"),
    copia("C212", "CpUf"),
    copia("C213", "CpData"),
    copia("C214", "CpValidade"),
    copia("C216", "TeNúmero"),
    copia("C217", "TeZona"),
    copia("C218", "TeSeção"),
    copia("C220", "CnhNúmero"),
    copia("C221", "CnhCategoria"),
    linha("C222", 14, 2),
    dia("C223", 15),
    dia("C224", 13),
    copia("C225", "CnhDataValidade"),
    linhaC("C226", 1),
    linhaC("C227", 2),
    linhaC("C228", 3),
    linhaC("C229", 4),
    linhaC("C230", 5),
    copia("C232", "CrnHabilitação"),
    copia("C233", "CrnNome"),
    copia("C234", "CrnSigla"),
    copia("C235", "CrnNúmero"),
    copia("C236", "CrnRegião"),
    regra("C238", TipoRegra::TextoInicio, "CpTipoVisto", nullptr, 10),
    linha("C245", 6),
    linha("C246", 7),
    dia("C247", 8),
    linha("C249", 9),
    linha("C250", 10),
    dia("C251", 11),
    dia("C252", 12),
    copia("C255", "CcAgência"),
    copia("C256", "CcNumBB"),
    copia("C257", "CcDv"),
    copia("C259", "CrNúmero"),
    copia("C260", "NumSUS"),
    copia("C261", "CsNúmero"),
    copia("C262", "FgtsCef"),
    copia("C263", "FgtsDataOpção"),
    copia("C264", "PisNúmero"),
    copia("C265", "PisData"),
    copia("C302", "CodLivre"),
    copia("C303", "RegLivro"),
};

// Contract, termination and eSocial data.
const Regra mapaContrato[] = {
    copia("C315", "DataAtestado"),
    copia("C317", "PpTipo"),
    copia("C318", "PartCipa"),
    copia("C319", "TreinaNr"),
    regra("C320", TipoRegra::Reserva, "Reserva1", nullptr, 3),
    regra("C321", TipoRegra::Reserva, "Reserva1", nullptr, 10),
    copia("C329", "MêsRecSnd"),
    linha("C333", 110),
    dia("C335", 121),
    dia("C337", 122),
    regra("C338", TipoRegra::FonteTexto, "Fonte"),
    dia("C339", 124),
    copia("C403", "AdmData"),
    copia("C404", "AdmDataFimExp"),
    copia("C405", "DtReserva4"),
    copia("C411", "ResData"),
    copia("C412", "ResDataAviso"),
    copia("C413", "ResDataHomo"),
    copia("C414", "ResDataHomo"),
    copia("C421", "TransDataEnt"),
    copia("C423", "TransDataSai"),
    copia("C425", "OutroMovData"),
    copia("C428", "DtReserva1"),
    copia("C429", "DtReserva2"),
    linha("C432", 113),
    linha("C433", 114),
    dia("C434", 115),
    dia("C435", 116),
    linha("C440", 120),
    linha("C455", 46),
    linha("C456", 47),
    dia("C457", 48),
    linha("C466", 56),
    dia("C470", 6, Memo::ESociaR),
    linhaR("C472", 8),
    linhaR("C473", 9),
    linhaR("C474", 11),
    dia("C475", 14, Memo::ESociaR),
    linhaR("C479", 19),
    linhaR("C480", 20),
    linhaR("C483", 24),
    linhaR("C484", 26),
    linhaR("C485", 27),
    regra("C486", TipoRegra::Brancos, nullptr, nullptr, 222),
    copia("C805", "MaSocial"),
    linha("C812", 44),
    linha("C816", 90),
    linha("C817", 91),
    linha("C818", 92),
    linha("C819", 93),
    linha("C820", 94),
    linha("C821", 95),
    linha("C822", 96),
    linha("C823", 97),
    linha("C824", 98),
    linha("C825", 99, 2),
    linha("C826", 100),
    linha("C827", 101),
    linha("C828", 102),
    linha("C829", 103),
    linha("C830", 104),
    linha("C831", 105),
    linha("C832", 106),
    linha("C833", 107, 2),
    linha("C834", 108),
    linha("C835", 109),
    linha("C843", 81),
    linha("C844", 82),
    dia("C845", 83),
    linha("C847", 85),
    dia("C848", 86),
};

// The area code of a telephone's area text: from its first digit 1 to 9 among the first four
// characters, the number the rest of the text begins with, with at least two digits.
QString ddd(const QString &texto)
{
    for (int i = 1; i <= 4; ++i) {
        double n = 0;
        Passa([&] { n = base::leadingNumber(base::mid(texto, i, 1)); });
        if (n > 0) {
            QString area;
            Passa([&] { area = base::format(base::roundHalfEven(base::leadingNumber(base::mid(texto, i))), u"00"); });
            return area;
        }
    }
    return QString();
}

// The value a rule writes, or nothing when the rule leaves the field as it was.
std::optional<dao::Variant> valorDe(const Regra &r, dao::Recordset &org, dao::Recordset &dst, bool novo)
{
    const QString campo = r.campo ? QString::fromUtf8(r.campo) : QString();
    const QString outro = r.outro ? QString::fromUtf8(r.outro) : QString();
    switch (r.tipo) {
    case TipoRegra::Copiado: Copia(dst, QString::fromUtf8(r.destino), org, campo); return std::nullopt;
    case TipoRegra::TextoInicio: {
        const std::optional<QString> t = TextoDoCampo(org, campo);
        if (!t) return std::nullopt;
        return dao::Variant(base::left(*t, r.n));
    }
    case TipoRegra::Sexo: {
        const std::optional<QString> t = TextoDoCampo(org, campo);
        if (t) return dao::Variant(base::left(*t, 1));
        // The skeleton's "M" would pass for a sex the payroll never gave.
        if (novo) {
            RegistraAvisoCampo(dst, QString::fromUtf8(r.destino), QStringLiteral("%1 sem valor: o campo fica vazio").arg(campo),
                               QStringLiteral("funcionário(s) novo(s) sem sexo na folha"));
            return dao::Variant(QString());
        }
        RegistraRecusa(dst, QString::fromUtf8(r.destino), std::nullopt,
                       QStringLiteral("%1 sem valor: o campo fica como estava").arg(campo));
        return std::nullopt;
    }
    case TipoRegra::Linha: {
        const QString l = Linha(r.memo, r.linha);
        return dao::Variant(r.n > 0 ? base::left(l, r.n) : l);
    }
    case TipoRegra::LinhaLargura: return dao::Variant(base::fitWidth(Linha(r.memo, r.linha), r.n));
    case TipoRegra::DiaDaLinha: return dao::Variant::date(shared::ValorData(Linha(r.memo, r.linha)));
    case TipoRegra::NomeOuLongo: {
        const QString longo = LeTexto(org, campo);
        return dao::Variant(longo.isEmpty() ? LeTexto(org, outro) : longo);
    }
    case TipoRegra::Apelido: {
        const QString apelido = LeTexto(org, campo);
        if (!apelido.isEmpty()) return dao::Variant(apelido);
        const QString nome = LeTexto(org, outro);
        const qsizetype branco = nome.indexOf(QLatin1Char(' '));
        return dao::Variant(base::left(branco < 0 ? nome : nome.left(branco), r.n));
    }
    case TipoRegra::Ddd: return dao::Variant(ddd(LeTexto(org, campo)));
    case TipoRegra::NomeMaior: {
        const QString destino = QString::fromUtf8(r.destino);
        Copia(dst, destino, org, campo);
        if (LeTexto(org, outro).size() > LeTexto(org, campo).size()) Copia(dst, destino, org, outro);
        return std::nullopt;
    }
    case TipoRegra::Sangue: {
        const QString grupo = base::left(LeTexto(org, campo) + QStringLiteral("  "), 2);
        const bool negativo = LeTexto(org, outro) == QLatin1String("-");
        return dao::Variant(grupo + QLatin1Char(' ') + (negativo ? QStringLiteral("Negativo") : QStringLiteral("Positivo")));
    }
    case TipoRegra::Reserva: {
        // A short reserve text lies over the default, whose characters stay where it has none.
        static const QString padrao = QStringLiteral("VT1 e DSR1");
        const QString reserva = base::left(LeTexto(org, campo), 10);
        const QString texto = reserva + padrao.mid(reserva.size());
        return dao::Variant(QLatin1Char('T') + base::mid(texto, r.n, 1));
    }
    case TipoRegra::FonteTexto: {
        const std::optional<QString> t = TextoDoCampo(org, campo);
        QString fonte;
        if (t && !t->isEmpty()) {
            double n = 0;
            fonte = Passa([&] { n = base::leadingNumber(*t); }) ? base::format(n, u"000") : *t;
        }
        return dao::Variant(QStringLiteral("00.") + fonte);
    }
    case TipoRegra::Brancos: return dao::Variant(base::space(r.n));
    }
    return std::nullopt;
}

void grava(std::span<const Regra> mapa, dao::Recordset &org, dao::Recordset &dst, bool novo)
{
    for (const Regra &r : mapa)
        if (const std::optional<dao::Variant> v = valorDe(r, org, dst, novo)) Atribui(dst, QString::fromUtf8(r.destino), *v);
}

} // namespace

void GravaMapaPessoal(dao::Recordset &org, dao::Recordset &dst, bool novo) { grava(mapaPessoal, org, dst, novo); }
void GravaMapaContrato(dao::Recordset &org, dao::Recordset &dst, bool novo) { grava(mapaContrato, org, dst, novo); }

} // namespace employees
