// Step 3: the worksheet filled from the payroll system's configuration and event tables.
#include "workflow/CarregaEventos.h"
#include "workflow/Planilhas.h"

#include "base/Numbers.h"
#include "base/Paths.h"
#include "catalog/Catalogo.h"
#include "db/Database.h"

#include <initializer_list>
#include <stdexcept>

namespace workflow {

namespace {

// Fills the event worksheet from two payroll databases and derives the relation sheet from the
// result. After the template is restored and the configuration codes are read, the passes of Carga
// run over the open event table: configuration rows, rows that already map an event, events no row
// has taken, and the relation sheet. The order matters, because the passes read column ColLirvo as
// the earlier ones left it, and the third relies on flags set by the second. Failures while
// reading the configuration are swallowed step by step, whereas one inside the passes ends the
// load with a message.
const QString kDetalheFalha = QStringLiteral("Preenchimento da Planilha de Eventos");
const QString kNaoTem = QStringLiteral("( não tem )");
const QString kIndevidamenteDeletado = QStringLiteral("Indevidamente Deletado");

// A payroll value the step cannot take (a Null unit or eSocial text, an event number beyond
// the flags): it ends the load as the engine's own failures do.
struct ValorInvalido : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Pads to three digits, so 7 becomes "007", the form in which TraduzUnidade compares event
// numbers.
QString tres(qint64 n) { return base::format(double(n), u"000"); }

// The numeric reading of a cell: its leading number, 0 without one.
double valor(const grid::Spread &g, int col, int row) { return base::leadingNumber(g.GetText(col, row)); }

QString semBrancosFinais(QString s) {
    while (s.endsWith(u' ')) s.chop(1);
    return s;
}

// Drops a std::exception so that the statement after the call still runs. Whatever the wrapped
// code had changed before it threw stays changed.
template <class F> void ignoraFalha(F &&statement) {
    try {
        statement();
    } catch (const std::exception &) {
    }
}

QString textoObrigatorio(const dao::Recordset &rs, const char *campo) {
    const dao::Variant v = rs.Value(QString::fromUtf8(campo));
    if (v.isNull()) throw ValorInvalido(std::string("Null in ") + campo);
    return v.toString();
}

void marca(EventosUsados &usados, int n) {
    // The flags are a fixed array of 1000, so 999 is the last usable index; the throw comes before
    // the write below.
    if (n < 0 || n > 999) throw ValorInvalido("event number outside 0..999");
    usados[std::size_t(n)] = true;
}

QString nomeTabela(int slot) { return catalogo::tabela(catalogo::Lado::Origem, slot)->definicao.name; }

// Steps 2 to 4: the configuration codes of the latest period, normalised to three digits.
void leConfiguracao(const EntradaEtapa3 &entrada, std::array<QString, 19> &codigos) {
    dao::Database db;
    dao::Recordset cfg;
    ignoraFalha([&] { db = dao::OpenDatabase(CaminhoLirvoGER(entrada.dirLirvo, entrada.numeroFonte), dao::OpenMode::Shared); });
    ignoraFalha([&] { cfg = db.OpenRecordset(nomeTabela(35)); });
    ignoraFalha([&] { cfg.SetIndex(QStringLiteral("PrimaryKey")); });
    for (QString &c : codigos) c.clear();
    // Turns true only if both Seek and NoMatch run without throwing, so a failure there leaves the
    // codes empty instead of reading a row that was never found.
    bool achou = false;
    ignoraFalha([&] {
        cfg.Seek(QStringLiteral("<"), QStringLiteral("999999"));
        achou = !cfg.NoMatch();
    });
    if (achou) {
        // Every field packs four codes of three characters, stored in consecutive elements from
        // primeiro on. For LucDesc, i = 2 takes the characters at positions 6 to 8 and puts them
        // in element 7. Elements 9 and 10 belong to no field and stay empty.
        const struct { const char *campo; int primeiro; } grupos[] = {
            {"LucProv", 1}, {"LucDesc", 5}, {"IneProv", 11}, {"IneDesc", 15}};
        for (const auto &g : grupos)
            for (int i = 0; i < 4; ++i)
                ignoraFalha([&] {
                    const dao::Variant v = cfg.Value(QString::fromUtf8(g.campo));
                    if (!v.isNull()) codigos[std::size_t(g.primeiro + i)] = v.toString().mid(i * 3, 3);
                });
    }
    for (int i = 1; i <= 18; ++i)
        ignoraFalha([&] {
            QString &c = codigos[std::size_t(i)];
            // A code "5" becomes "005", while "000" or a text without a leading number becomes
            // empty, which linhasConfiguracao later shows as kNaoTem.
            const qint32 n = base::toLong(base::leadingNumber(c));
            c = n == 0 ? QString() : tres(n);
        });
    ignoraFalha([&] { cfg.Close(); });
    ignoraFalha([&] { db.Close(); });
}

// The working state of one load, held mostly by reference to objects of CarregaEventos. The
// recordset is a cursor the methods share: existe moves it, and marcas, codigosESocial, unidade
// and preencheLinha read whatever row it stands on, so they may be called only after existe has
// answered true.
struct Carga {
    Grades g;
    const EntradaEtapa3 &entrada;
    ResultadoEtapa3 &res;
    dao::Recordset &eventos;

    bool existe(int n) {
        eventos.Seek(QStringLiteral("="), n);
        return !eventos.NoMatch();
    }

    // Columns 5 and 8 to 11 from the incidence flags of the current event.
    void marcas(int row) {
        const struct { int col; const char *campo; } m[] = {
            {ColBaseA, "InBase"}, {ColIncIrrf, "inIrrf"}, {ColIncInss, "inInss"}, {ColIncFgts, "inFgts"},
            {ColIncSfam, "inSfam"}};
        // A flag that is off writes an empty text, so an X already in the cell is removed.
        for (const auto &x : m)
            EscreveTexto(g.grade1, x.col, row, eventos.Value(QString::fromUtf8(x.campo)).toBool() ? QStringLiteral("X") : QString());
    }

    // Columns 12 to 16 from the fixed positions of ItemSocial.
    void codigosESocial(int row) {
        // The padding gives a short ItemSocial blanks in the positions it lacks, and these end as
        // empty cells. A value of "1000 1 11 00 31" is cut into "1000", "1", "11", "00" and "31".
        const QString s = (textoObrigatorio(eventos, "ItemSocial") + QString(20, u' ')).left(20);
        const struct { int col, pos, len; } c[] = {
            {ColNatureza, 0, 4}, {ColTipo, 5, 1}, {ColSocialInss, 7, 2}, {ColSocialIrrf, 10, 2}, {ColSocialFgts, 13, 2}};
        for (const auto &x : c) EscreveTexto(g.grade1, x.col, row, semBrancosFinais(s.mid(x.pos, x.len)));
    }

    QString unidade() { return TraduzUnidade(textoObrigatorio(eventos, "Unidade"), g.grade1); }

    void linhasConfiguracao() {
        // Ties a block of worksheet rows to consecutive configuration codes and names the rows
        // where the same code may already sit. Row 224 takes element 1 + 224 - 223 = 2 and looks
        // through rows 321 to 469.
        const struct { int primeira, ultima, codigo, buscaDe, buscaAte; } grupos[] = {
            {223, 226, 1, 321, 469}, {622, 624, 5, 721, 819}, {169, 172, 11, 321, 469}, {575, 578, 15, 721, 819}};
        for (const auto &gr : grupos)
            for (int row = gr.primeira; row <= gr.ultima; ++row) {
                const QString &codigo = res.codigosConfiguracao[std::size_t(gr.codigo + row - gr.primeira)];
                const double k = base::leadingNumber(codigo);
                if (k > 0) {
                    // The code is taken off the first row that carries it before it goes to the
                    // configuration row, so the event moves instead of being mapped twice. Numbers
                    // are compared, so "7" and "007" match.
                    for (int r = gr.buscaDe; r <= gr.buscaAte; ++r)
                        if (valor(g.grade1, ColLirvo, r) == k) {
                            EscreveTexto(g.grade1, ColLirvo, r, QString());
                            break;
                        }
                    EscreveTexto(g.grade1, ColLirvo, row, codigo);
                } else {
                    // This text has no leading number, so linhasMapeadas and relacao read the cell
                    // as 0 and pass over the row.
                    EscreveTexto(g.grade1, ColLirvo, row, kNaoTem);
                    g.grade1.SetTypeHAlign(2);
                }
            }
    }

    void linhasMapeadas() {
        for (int row = 2; row <= LinhasPlanilhaEventos; ++row) {
            const int n = base::toInteger(valor(g.grade1, ColLirvo, row));
            if (n <= 0) continue;
            if (!existe(n)) {
                if (EhLinhaSistema(row)) EscreveTexto(g.grade1, ColDescricaoLirvo, row, kIndevidamenteDeletado);
                continue;
            }
            // Flagged here so that naoColocados does not append the event a second time.
            marca(res.eventoUsado, n);
            const QString descricao = eventos.Value(QStringLiteral("Descrição")).toString();
            EscreveTexto(g.grade1, ColDescricaoLirvo, row, descricao);
            const bool usuario = EhLinhaUsuario(row);
            if ((entrada.substituiDescricoes || usuario) && row < 826) EscreveTexto(g.grade1, ColDescricaoQoRH, row, descricao);
            // Judged after the replacement above, on what the cell holds now. Rows that are not
            // new keep the unit already on the worksheet.
            const bool nova = g.grade1.GetText(ColDescricaoQoRH, row).isEmpty() || usuario;
            if (nova) {
                EscreveTexto(g.grade1, ColDescricaoQoRH, row, descricao);
                EscreveTexto(g.grade1, ColUnidade, row, unidade());
            }
            // From row 826 on, the incidence marks and eSocial codes are left as they are.
            if (row < 826) {
                marcas(row);
                if (entrada.substituiESocial || nova || usuario) codigosESocial(row);
            }
        }
    }

    void preencheLinha(int row, int n) {
        const QString descricao = eventos.Value(QStringLiteral("Descrição")).toString();
        EscreveTexto(g.grade1, ColDescricaoQoRH, row, descricao);
        // Written before the unit, because a percentage unit that refers to this same event is
        // resolved by searching this column.
        EscreveTexto(g.grade1, ColLirvo, row, tres(n));
        EscreveTexto(g.grade1, ColDescricaoLirvo, row, descricao);
        EscreveTexto(g.grade1, ColUnidade, row, unidade());
        marcas(row);
        codigosESocial(row);
    }

    // Payroll events among the system numbers that no row maps, appended to the reserved rows.
    void naoColocados(int primeiro, int ultimo, std::initializer_list<std::pair<int, int>> nuncaAnexados, int linha,
                      int limite) {
        for (int n = primeiro; n <= ultimo; ++n) {
            // Numbers in these ranges are flagged as used whether or not the payroll has them,
            // which keeps them from being appended by the test below.
            for (const auto &[de, ate] : nuncaAnexados)
                if (n >= de && n <= ate) marca(res.eventoUsado, n);
            // The target row advances only when one is filled. Rows from linha up to limite - 1
            // are available, so 471 and 500 give room for 29 events; once they are full, further
            // events are passed over without an error.
            if (existe(n) && !res.eventoUsado[std::size_t(n)] && linha < limite) preencheLinha(linha++, n);
        }
    }

    // Runs last so that appended rows are included. The cell text is used as it stands, so "007"
    // gives the token "I007".
    void relacao() {
        for (int row = 2; row <= LinhasPlanilhaEventos; ++row)
            if (valor(g.grade1, ColLirvo, row) > 0)
                EscreveTexto(g.grade2, ColTokenLirvo, row, QStringLiteral("I") + g.grade1.GetText(ColLirvo, row));
    }
};

QString caminhoBanco(const QString &pasta, catalogo::Banco banco) {
    return base::resolvePath(base::joinPath(pasta, catalogo::banco(banco).arquivo()));
}

} // namespace

QString CaminhoLirvoGER(const QString &dirLirvo, qint32 numeroFonte) {
    // Source 3 is looked for in the folder Fonte003 below dirLirvo.
    return caminhoBanco(base::joinPath(dirLirvo, QStringLiteral("Fonte") + tres(numeroFonte)), catalogo::Banco::OrgGER);
}

QString CaminhoLirvoDBE(const QString &dirLirvo) {
    return caminhoBanco(base::joinPath(dirLirvo, QStringLiteral("Basico")), catalogo::Banco::OrgDBE);
}

void MostraLinhasOcultas(grid::Spread &grade1) {
    for (int row = 2; row <= LinhasPlanilhaEventos; ++row)
        ignoraFalha([&] {
            if (grade1.RowHeight(row) == 0) grade1.SetRowHeight(row, AlturaLinhaVisivel);
        });
}

QString TraduzUnidade(const QString &u, const grid::Spread &grade1) {
    // Missing characters become null ones, which match no letter below, so an empty unit falls
    // through to "Real".
    const QChar f = u.isEmpty() ? QChar() : u.at(0);
    const QChar s = u.size() > 1 ? u.at(1) : QChar();
    if (f == u'%') {
        if (s == u'S') return QStringLiteral("%SbA");
        if (s == u'M') return QStringLiteral("%Min");
        // For "%27" the search text is "027". If row 40 is the first whose ColLirvo text is
        // exactly that, the result is "%040", a reference to the row; without a match it is
        // "%027", still the event number.
        const QString p = base::format(base::leadingNumber(QStringView(u).mid(1)), u"000");
        for (int row = 1; row <= LinhasPlanilhaEventos; ++row)
            if (grade1.GetText(ColLirvo, row) == p) return QStringLiteral("%") + tres(row);
        return QStringLiteral("%") + p;
    }
    if (f == u'H') return s == u'F' ? u : QStringLiteral("HorA");
    if (f == u'U') return QStringLiteral("Real");
    if (f == u'D') return QStringLiteral("DiaA");
    if (f == u'F' || f == u'T') return u;
    // Keeps the third and fourth characters, so "PF12" becomes "%F12".
    if (f == u'P') return QStringLiteral("%F") + u.mid(2, 2);
    return QStringLiteral("Real");
}

ResultadoEtapa3 CarregaEventos(Grades g, const EntradaEtapa3 &entrada, const Mensageiro &mensagem) {
    ResultadoEtapa3 res;
    RestauraPlanilha(g.grade1, g.grade2, g.grade3);
    leConfiguracao(entrada, res.codigosConfiguracao);

    dao::Database db;
    dao::Recordset eventos;
    try {
        db = dao::OpenDatabase(CaminhoLirvoDBE(entrada.dirLirvo), dao::OpenMode::Shared);
        eventos = db.OpenRecordset(nomeTabela(21));
        eventos.SetIndex(QStringLiteral("PrimaryKey"));
        Carga carga{g, entrada, res, eventos};
        carga.linhasConfiguracao();
        carga.linhasMapeadas();
        carga.naoColocados(2, 119, {{55, 69}, {71, 73}, {75, 77}, {95, 100}, {108, 108}}, 471, 500);
        carga.naoColocados(271, 349,
                           {{289, 289}, {296, 296}, {299, 299}, {303, 315}, {317, 317}, {319, 319}, {333, 334}}, 821, 826);
        carga.relacao();
        // Reached only when all passes have finished; an exception in any of them leaves the
        // result marked as not done.
        res.feita = true;
    } catch (const std::exception &) {
        if (mensagem) mensagem(MsgAlgoDeuErrado, kDetalheFalha);
    }
    // Both objects are declared outside the try so that they are closed after a failure too, the
    // recordset before its database.
    ignoraFalha([&] { eventos.Close(); });
    ignoraFalha([&] { db.Close(); });
    return res;
}

ResultadoEtapa3 BotaoCarregaEventos(bool etapa1Feita, Grades grades, const EntradaEtapa3 &entrada,
                                    const Mensageiro &mensagem) {
    if (!etapa1Feita) {
        if (mensagem) mensagem(MsgEtapasPendentes, QString());
        return {};
    }
    MostraLinhasOcultas(grades.grade1);
    return CarregaEventos(grades, entrada, mensagem);
}

} // namespace workflow
