// Slot handles as the shared state names them, mapped from the catalogue's handle names, so the
// openers and FechaTudo walk the catalogue instead of repeating its tables.
#include "workflow/Tabelas.h"

#include "workflow/Conversao.h"
#include "workflow/Publicas.h"

#include "base/Worker.h"

#include <map>
#include <optional>

namespace workflow {

namespace {

using namespace Publicas;

const std::map<QString, dao::Recordset *> &handlesSlots()
{
    static const std::map<QString, dao::Recordset *> m = {
        {"DstEmpresas", &DstEmpresas}, {"DstBancos", &DstBancos}, {"DstUsuarios", &DstUsuarios},
        {"DstFteParametros", &DstFteParametros}, {"DstFtePeriodicos", &DstFtePeriodicos},
        {"DstPlanoSaude", &DstPlanoSaude}, {"DstSindicatos", &DstSindicatos}, {"DstTabelaIrInSf", &DstTabelaIrInSf},
        {"DstDiasUteis", &DstDiasUteis}, {"DstDatasPaga", &DstDatasPaga}, {"DstMagPgto", &DstMagPgto},
        {"DstDepartamentos", &DstDepartamentos}, {"DstEventos", &DstEventos}, {"DstFormulas", &DstFormulas},
        {"DstHoraExtra", &DstHoraExtra}, {"DstHorarios", &DstHorarios}, {"DstMensagens", &DstMensagens},
        {"DstProfissoes", &DstProfissoes}, {"DstRetencoes", &DstRetencoes}, {"DstTabelaAfa", &DstTabelaAfa},
        {"DstTransportes", &DstTransportes}, {"DstVtran", &DstVtran}, {"DstTomadores", &DstTomadores},
        {"DstMedias", &DstMedias}, {"DstProcessos", &DstProcessos}, {"DstLotacoes", &DstLotacoes},
        {"DstAfastamentos", &DstAfastamentos}, {"DstCustos", &DstCustos}, {"DstDependentes", &DstDependentes},
        {"DstDstDep", &DstDstDep}, {"DstFuncionarios", &DstFuncionarios}, {"DstPeriodicos", &DstPeriodicos},
        {"DstLivres", &DstLivres}, {"DstFerias", &DstFerias}, {"DstVinculos", &DstVinculos},
        {"DstLancaMensal", &DstLancaMensal}, {"DstLancaFerias", &DstLancaFerias}, {"DstFechaMensal", &DstFechaMensal},
        {"OrgEmpresas", &OrgEmpresas}, {"OrgBancos", &OrgBancos}, {"OrgeSocialP", &OrgeSocialP},
        {"OrgEventos", &OrgEventos}, {"OrgMensagens", &OrgMensagens}, {"OrgFormulas", &OrgFormulas},
        {"OrgFontes", &OrgFontes}, {"OrgTransporte", &OrgTransporte}, {"OrgHorarios", &OrgHorarios},
        {"OrgProfissoes", &OrgProfissoes}, {"OrgVtran", &OrgVtran}, {"OrgSindicatos", &OrgSindicatos},
        {"OrgDiasUteis", &OrgDiasUteis}, {"OrgCentros", &OrgCentros}, {"OrgHoraExtra", &OrgHoraExtra},
        {"OrgHoraFixa", &OrgHoraFixa}, {"OrgPercFixa", &OrgPercFixa}, {"OrgConfiguracao", &OrgConfiguracao},
        {"OrgTabelaAfa", &OrgTabelaAfa}, {"OrgRetencoes", &OrgRetencoes}, {"OrgFuncionarios", &OrgFuncionarios},
        {"OrgDependentes", &OrgDependentes}, {"OrgFerias", &OrgFerias}, {"OrgLanFerias", &OrgLanFerias},
        {"OrgPeriodicos", &OrgPeriodicos}, {"OrgCustos", &OrgCustos}, {"OrgAfastamentos", &OrgAfastamentos},
        {"OrgDstDep", &OrgDstDep}, {"OrgLancamentos", &OrgLancamentos}, {"OrgFechamentos", &OrgFechamentos},
    };
    return m;
}

dao::Recordset *handleSlot(catalogo::Lado lado, int slot)
{
    const catalogo::Tabela *t = catalogo::tabela(lado, slot);
    if (!t) return nullptr;
    const auto it = handlesSlots().find(t->handle);
    return it == handlesSlots().end() ? nullptr : it->second;
}

// The platform's "Subscript out of range".
constexpr int ErroIndiceForaDoIntervalo = 9;
const char *const TextoIndiceForaDoIntervalo = "Subscrito fora do intervalo";

qint16 abreTabela(catalogo::Lado lado, qint16 slot, const QString &textoCaminho)
{
    if (slot < 0 || slot > 60) {
        ExibeErro(QString(), textoCaminho, ErroIndiceForaDoIntervalo, QString::fromUtf8(TextoIndiceForaDoIntervalo));
        return 0;
    }
    const QString tabela = lado == catalogo::Lado::Destino ? TabelaDestino[size_t(slot)] : TabelaOrigem[size_t(slot)];
    if (tabela.isEmpty()) return -1;
    const catalogo::Tabela *def = catalogo::tabela(lado, slot);
    if (!def) return -1;
    dao::Recordset *handle = handleSlot(lado, slot);
    if (!handle) {
        // A catalogue handle the program does not have: a mistake of the program, which stops
        // the run here rather than leave a slot closed whose every Seek would be passed over.
        ExibeErro(tabela, textoCaminho, 0,
                  QStringLiteral("A tabela não tem variável no programa (%1)").arg(def->handle));
        return 0;
    }
    // Some sixty tables are opened in a row, each reading its layout and first row.
    Pulsa();
    try {
        dao::Recordset rs = HandleBanco(def->banco).OpenRecordset(tabela);
        *handle = rs;
        rs.SetIndex(QStringLiteral("PrimaryKey"));
        return -1;
    } catch (const dao::Error &e) {
        // A disk that refuses a payroll table's copy (made in the HR installation) would refuse
        // every other table's too: the run's disk fault, said once for the folder it is about.
        if (e.Number() == dao::ErrDiskFull || e.Number() == dao::ErrDiskIO)
            throw ErroDisco(e.Path().isEmpty() ? textoCaminho : e.Path(), QString(), e.Number(), e.Description());
        ExibeErro(tabela, textoCaminho, e.Number(), e.Description());
        return 0;
    }
}

template <class Handle> void fecha(Handle &h)
{
    try {
        if (h.IsOpen()) h.Close();
    } catch (const dao::Error &) {
        // A handle that cannot close is passed over: closing everything never fails.
    }
}

} // namespace

dao::Database &HandleBanco(catalogo::Banco banco)
{
    using B = catalogo::Banco;
    switch (banco) {
    case B::OrgGeral: return DbOrgGeral;
    case B::OrgDBE: return DbOrgDBE;
    case B::OrgGER: return DbOrgGER;
    case B::OrgFUN: return DbOrgFUN;
    case B::OrgLAN: return DbOrgLAN;
    case B::DestDBE: return DbDestDBE;
    case B::DestEMP: return DbDestEMP;
    case B::DestFUN: return DbDestFUN;
    case B::DestLAN: return DbDestLAN;
    case B::DestFCH: return DbDestFCH;
    }
    return DbOrgGeral;
}

dao::Recordset *HandleOrigem(int slot) { return handleSlot(catalogo::Lado::Origem, slot); }
dao::Recordset *HandleDestino(int slot) { return handleSlot(catalogo::Lado::Destino, slot); }

qint16 AbreTabelaDestino(qint16 slot, const QString &textoCaminho)
{
    return abreTabela(catalogo::Lado::Destino, slot, textoCaminho);
}

qint16 AbreTabelaOrigem(qint16 slot, const QString &textoCaminho)
{
    return abreTabela(catalogo::Lado::Origem, slot, textoCaminho);
}

void FechaDestinos()
{
    using B = catalogo::Banco;
    std::optional<ErroDisco> primeira;
    for (B banco : {B::DestDBE, B::DestEMP, B::DestFUN, B::DestLAN, B::DestFCH}) {
        for (const catalogo::Tabela *t : catalogo::tabelasDoBanco(banco))
            if (dao::Recordset *h = handleSlot(t->lado, t->slot)) fecha(*h);
        dao::Database &db = HandleBanco(banco);
        try {
            // The close commits the run's one transaction in the database: writing its pages out
            // can take a good part of a second on a busy disk, and the window turns meanwhile.
            base::runInWorker([&db] { if (db.IsOpen()) db.Close(); }, [] { Pulsa(); });
        } catch (const dao::Error &e) {
            if (!primeira) primeira.emplace(CaminhoBanco(banco), QString(), e.Number(), e.Description());
        }
        Pulsa();
    }
    if (primeira) throw *primeira;
}

void FechaTudo()
{
    using B = catalogo::Banco;
    for (B banco : {B::DestDBE, B::DestEMP, B::DestFUN, B::DestLAN, B::DestFCH, B::OrgGeral, B::OrgDBE, B::OrgGER,
                    B::OrgFUN, B::OrgLAN}) {
        for (const catalogo::Tabela *t : catalogo::tabelasDoBanco(banco))
            if (dao::Recordset *h = handleSlot(t->lado, t->slot)) fecha(*h);
        fecha(HandleBanco(banco));
        // Closing a destination commits its whole run to disk: the window gets a turn between two.
        Pulsa();
    }
    // The converters read their side files whole and prepare the ones they write whole
    // (PreparaArquivoLateral), so no file stays open between statements and there is none left
    // to close here.
}

} // namespace workflow
