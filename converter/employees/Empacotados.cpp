// The packed flag and code fields of the human-resources employee row: the two procedures that
// place one value, the position lookups, and the table of the 75 positions the converter writes.
#include "employees/Funcionarios.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "workflow/Comum.h"
#include "workflow/Conversao.h"
#include "workflow/Publicas.h"

#include <QStringList>
#include <optional>

namespace employees {

using namespace workflow;
using Publicas::DstFuncionarios;

namespace {

// Overwrites the characters from posicao with valor (already of the code's width), never past
// the end of the text.
void sobrepoe(QString &texto, int posicao, const QString &valor)
{
    for (int i = 0; i < valor.size(); ++i) {
        const qsizetype at = qsizetype(posicao) - 1 + i;
        if (at < 0 || at >= texto.size()) break;
        texto[at] = valor[i];
    }
}

// Places a code of `largura` characters in the packed field: its current text (or `vazio` when it
// holds none) with the code laid over it, written back whole.
void grava(const QString &campo, int largura, QChar vazio, int comprimento, int posicao, const QString &valor)
{
    dao::Recordset &rs = DstFuncionarios;
    QString texto = base::repeated(comprimento, vazio);
    if (const std::optional<QString> atual = TextoDoCampo(rs, campo)) texto = *atual;
    if (posicao >= 1) sobrepoe(texto, posicao, base::fitWidth(valor, largura));
    Atribui(rs, campo, texto);
}

// A whole number of a code of at least three digits, or nothing when the text holds no number.
std::optional<double> numeroDoCodigo(const QString &texto)
{
    bool digitos = !texto.isEmpty();
    for (QChar c : texto) digitos = digitos && c.isDigit() && c.unicode() < 128;
    if (!digitos) return std::nullopt;
    return base::leadingNumber(texto);
}

} // namespace

QString Pesquisado(Pesquisa pesquisa, const QString &valor)
{
    struct Lista {
        QStringList chaves;
        QStringList resultados;  // empty: the position, with two digits
        std::optional<QString> naoAchado;  // nothing: the payroll value itself
    };
    static const Lista listas[] = {
        {QStringList{"SO", "CA", "VI", "SE", "DI"}, QStringList{"01", "02", "05", "04", "03"}, QStringLiteral("01")},
        {QStringList{"1", "2", "4", "6", "8"}, QStringList{"5", "1", "2", "4", "3"}, QStringLiteral("1")},
        {QStringList{"10", "11", "12"}, QStringList{"11", "12", "10"}, std::nullopt},
        {QString::fromLatin1("123456789ABCD").split(QString(), Qt::SkipEmptyParts), QStringList{}, QStringLiteral("02")},
    };
    const Lista &l = listas[int(pesquisa)];
    // Every lookup but the admission mode compares the value's first two characters in upper case.
    const QString procurado = pesquisa == Pesquisa::AdmModoRais ? valor : base::left(valor, 2).toUpper();
    const qsizetype p = procurado.isEmpty() ? -1 : l.chaves.indexOf(procurado);
    if (p < 0) return l.naoAchado.value_or(valor);
    return l.resultados.isEmpty() ? QString::number(p + 1).rightJustified(2, QLatin1Char('0')) : l.resultados[p];
}

namespace {

enum class Fonte {
    Linha,        // memo line (memo, k)
    Campo,        // the payroll field, passed over when it holds no value
    Pesquisa,     // a position lookup of the payroll field
    Sindicato,    // the union code (Códigos3) or its flag (SimNão)
    Banco,        // the bank code with three digits
    FonteFolha,   // the payroll source with three digits
    Horario,      // a weekday schedule
    Deficiencia,  // the disability type of the first two characters of a memo line
    MaiorQueUm,   // "S" when the memo line's first character is a digit above 1, else nothing
    SouN,         // "S" when the memo line begins with "S" or "s", else "N"
};

struct Posicao {
    int grupo;  // 0 SimNão, 1 to 3 Códigos1 to Códigos3
    int posicao;
    Fonte fonte;
    const char *campo = nullptr;  // the payroll field
    Memo memo = Memo::ESocial;
    int linha = 0;
    Pesquisa pesquisa = Pesquisa::EstadoCivil;
};

constexpr Posicao linha(int grupo, int posicao, Memo memo, int k) { return {grupo, posicao, Fonte::Linha, nullptr, memo, k}; }
constexpr Posicao campo(int grupo, int posicao, const char *nome) { return {grupo, posicao, Fonte::Campo, nome}; }
constexpr Posicao de(int grupo, int posicao, Fonte f, const char *nome = nullptr, int k = 0)
{
    return {grupo, posicao, f, nome, Memo::ESocial, k};
}
constexpr Posicao pesquisa(int grupo, int posicao, const char *nome, Pesquisa p)
{
    return {grupo, posicao, Fonte::Pesquisa, nome, Memo::ESocial, 0, p};
}

constexpr Memo E = Memo::ESocial;
constexpr Memo R = Memo::ESociaR;

const Posicao posicoes[] = {
    // SimNão
    linha(0, 2, E, 23), linha(0, 3, E, 24), linha(0, 4, E, 25), linha(0, 5, E, 26), linha(0, 6, E, 27),
    linha(0, 7, E, 28), linha(0, 8, E, 29), linha(0, 9, E, 66), campo(0, 11, "Escala"), campo(0, 12, "PpOpção"),
    campo(0, 13, "Reserva2"), de(0, 14, Fonte::Sindicato, "Sindicato"), linha(0, 19, E, 79), campo(0, 20, "RgÓrgão"),
    linha(0, 23, E, 117), de(0, 24, Fonte::MaiorQueUm, nullptr, 118), linha(0, 25, R, 5), linha(0, 29, E, 72),
    linha(0, 30, E, 78), linha(0, 31, E, 80), de(0, 32, Fonte::SouN, nullptr, 59),
    // Códigos1
    pesquisa(1, 1, "Raça", Pesquisa::Raca), campo(1, 2, "Deficiente"), de(1, 3, Fonte::Deficiencia, nullptr, 21),
    campo(1, 4, "PisPasep"), linha(1, 6, E, 111), linha(1, 7, E, 112), linha(1, 9, E, 118), linha(1, 10, E, 119),
    linha(1, 13, E, 50), linha(1, 14, E, 51), linha(1, 15, E, 52), linha(1, 16, E, 53), linha(1, 17, E, 55),
    linha(1, 18, R, 7), linha(1, 19, R, 15), linha(1, 20, R, 18), linha(1, 23, E, 33), linha(1, 24, E, 34),
    linha(1, 25, E, 38), linha(1, 26, E, 42), linha(1, 27, E, 88), linha(1, 28, E, 89), linha(1, 29, E, 69),
    linha(1, 31, E, 73),
    // Códigos2
    pesquisa(2, 1, "EstadoCivil", Pesquisa::EstadoCivil), pesquisa(2, 3, "Instrução", Pesquisa::Instrucao),
    campo(2, 5, "Nacionalidade"), pesquisa(2, 13, "AdmModoRais", Pesquisa::AdmModoRais), campo(2, 15, "AdmCategoria"),
    campo(2, 17, "AdmVínculo"), campo(2, 19, "ResModo"), campo(2, 21, "ResCodSaque"), campo(2, 23, "ResCodMov"),
    campo(2, 25, "TransCodEnt"), campo(2, 27, "TransCodSai"), campo(2, 29, "OutroMovCod"), linha(2, 31, E, 54),
    linha(2, 33, R, 4), linha(2, 35, R, 22),
    // Códigos3
    linha(3, 1, E, 4), linha(3, 4, E, 5), linha(3, 7, E, 18), de(3, 19, Fonte::Banco, "CcBanco"),
    de(3, 22, Fonte::Horario, "HtSeg"), de(3, 25, Fonte::Horario, "HtTer"), de(3, 28, Fonte::Horario, "HtQua"),
    de(3, 31, Fonte::Horario, "HtQui"), de(3, 34, Fonte::Horario, "HtSex"), de(3, 37, Fonte::Horario, "HtSab"),
    de(3, 40, Fonte::Horario, "HtDom"), de(3, 43, Fonte::FonteFolha, "Fonte"), de(3, 46, Fonte::Sindicato, "Sindicato"),
    linha(3, 58, E, 36), linha(3, 61, E, 84),
};

QString nomeCampo(int grupo) { return grupo == 0 ? QStringLiteral("SimNão") : QStringLiteral("Códigos%1").arg(grupo); }

// A code of three digits from a number, or nothing (logged) when it needs more.
std::optional<QString> tresDigitos(double n, const QString &campo, const QString &origem, const QString &valor)
{
    const QString texto = base::format(n, u"000");
    if (texto.size() <= 3) return texto;
    RegistraRecusa(DstFuncionarios, campo, valor,
                   QStringLiteral("%1 \"%2\" não cabe em três caracteres").arg(origem, valor));
    return std::nullopt;
}

// The value of one position, or nothing when the position is not written.
std::optional<QString> valorDe(const Posicao &p, dao::Recordset &org)
{
    const QString campo = p.campo ? QString::fromUtf8(p.campo) : QString();
    const QString destino = nomeCampo(p.grupo);
    switch (p.fonte) {
    case Fonte::Linha: return Linha(p.memo, p.linha);
    case Fonte::Campo: return TextoDoCampo(org, campo);
    case Fonte::Pesquisa: return Pesquisado(p.pesquisa, LeTexto(org, campo));
    case Fonte::Sindicato: {
        const QString texto = LeTexto(org, campo);
        double n = 0;
        Passa([&] { n = base::leadingNumber(texto); });
        if (p.grupo == 0) return QString(n > 1000 ? QLatin1Char('S') : QLatin1Char('N'));
        // Unions above 1000 are packed less 1000 (with "S" in SimNão); 1000 itself and 2000 on have
        // no three-digit form.
        if (n == 1000 || n >= 2000) {
            RegistraRecusa(DstFuncionarios, destino, texto,
                           QStringLiteral("Sindicato \"%1\" não cabe em três caracteres").arg(texto));
            return std::nullopt;
        }
        return tresDigitos(n > 1000 ? n - 1000 : n, destino, QStringLiteral("Sindicato"), texto);
    }
    case Fonte::Banco:
    case Fonte::FonteFolha: {
        const QString texto = LeTexto(org, campo);
        if (texto.isEmpty()) return QString();
        const std::optional<double> n = numeroDoCodigo(texto);
        if (!n) {
            if (texto.size() <= 3) return texto;
            RegistraRecusa(DstFuncionarios, destino, texto,
                           QStringLiteral("%1 \"%2\" não cabe em três caracteres").arg(campo, texto));
            return std::nullopt;
        }
        return tresDigitos(*n, destino, campo, texto);
    }
    case Fonte::Horario: {
        const QString texto = LeTexto(org, campo);
        if (texto.isEmpty()) return QString();
        const std::optional<double> n = numeroDoCodigo(texto);
        if (!n)
            RegistraAvisoCampo(DstFuncionarios, destino,
                               QStringLiteral("%1 \"%2\" não é um número de horário; copiado como está").arg(campo, texto),
                               QStringLiteral("horário(s) não numérico(s) copiado(s) como estão"));
        else if (*n == 0)
            return QStringLiteral("951");  // the paid weekly rest
        else if (*n >= 950 && *n <= 990)
            RegistraAvisoCampo(DstFuncionarios, destino,
                               QStringLiteral("%1 \"%2\": horário reservado, que a tabela de horários não copia").arg(campo, texto),
                               QStringLiteral("horário(s) reservado(s) gravado(s) sem o horário na tabela"));
        return texto;
    }
    case Fonte::Deficiencia: {
        double v = 0;
        Passa([&] { v = base::leadingNumber(base::left(Linha(p.memo, p.linha), 2)); });
        static const std::pair<int, const char *> tipos[] = {{1, "7"}, {2, "7"}, {3, "7"}, {6, "7"},  {7, "7"},  {8, "7"},
                                                             {4, "1"}, {5, "2"}, {9, "3"}, {10, "4"}, {11, "5"}, {12, "6"}};
        for (const auto &[n, tipo] : tipos)
            if (v == n) return QString::fromLatin1(tipo);
        return QStringLiteral(" ");
    }
    case Fonte::MaiorQueUm: {
        double v = 0;
        Passa([&] { v = base::leadingNumber(base::left(Linha(p.memo, p.linha), 1)); });
        if (v > 1) return QStringLiteral("S");
        return std::nullopt;
    }
    case Fonte::SouN: {
        const QString c = base::left(Linha(p.memo, p.linha), 1);
        return QString(c == QLatin1String("S") || c == QLatin1String("s") ? QLatin1Char('S') : QLatin1Char('N'));
    }
    }
    return std::nullopt;
}

} // namespace

void GravaEmpacotados(dao::Recordset &org)
{
    for (const Posicao &p : posicoes) {
        const std::optional<QString> v = valorDe(p, org);
        if (!v) continue;
        if (p.grupo == 0)
            Module1::GravaSimNao(p.posicao, *v);
        else
            Module1::GravaCodigos(p.grupo, p.posicao, *v);
    }
}

} // namespace employees

namespace Module1 {

void GravaSimNao(int posicao, const QString &valor)
{
    employees::grava(QStringLiteral("SimNão"), 1, QLatin1Char('N'), 35, posicao, valor);
}

void GravaCodigos(int grupo, int posicao, const QString &valor)
{
    static const int comprimentos[] = {35, 40, 69, 39};
    if (grupo < 1 || grupo > 4) return;
    employees::grava(QStringLiteral("Códigos%1").arg(grupo), grupo, QLatin1Char(' '), comprimentos[grupo - 1], posicao,
                     valor);
}

} // namespace Module1
