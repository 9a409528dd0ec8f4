// The catalogue's data. Each table is written as its fields in order ("Name type", type one of
// bool byte int long cur single double date text text(n) memo blob; "A01..A20" stands for the
// numbered run), its PrimaryKey fields, and its other indexes. Sizes the converters' rules give
// are kept; a text whose size they leave open is given Jet's largest, 255.
#include "catalog/Catalogo.h"

#include <QRegularExpression>
#include <QStringList>
#include <stdexcept>

namespace catalogo {

namespace {

using dao::DataType;

// An index besides the primary key. campos lists field names separated by commas, in the order the
// index sorts by them; the names must exist in the table's own field list, or building the
// catalogue throws.
struct Indice {
    const char *nome;
    const char *campos;
    bool unico;
};

// A table as it is typed in below, in plain text; monta() parses it into the Tabela that callers
// receive. The strings are pointers and nothing is copied, so whatever they point to must live as
// long as the list.
struct Linha {
    Lado lado;
    // Identifies the table within its side and not across sides: slot 11 is Empresas among the
    // payroll sources and MagPgto among the destinations.
    int slot;
    Banco banco;
    const char *handle;
    const char *tabela;
    // Fields separated by commas, each a name and a type with a space between. Their order here
    // becomes the order of the fields in the definition, with a numbered run spread out in its
    // place.
    const char *campos;
    // Key fields in key order, which need not follow the importance a reader expects: Vtran is
    // keyed by period first and code second.
    const char *chave;
    // Empty for most tables. Four have one: the source's Lançamentos, and LançaMensal, LançaFérias
    // and FechaMensal among the destinations.
    std::vector<Indice> indices;
};

// Short names that keep the first column of the table list narrow.
constexpr Lado O = Lado::Origem;
constexpr Lado D = Lado::Destino;

// The 149 "C" fields of the HR employee table, and which of them are dates.
QString camposC()
{
    // Numbers and inclusive ranges separated by spaces. The fields are created in this order, so
    // inserting a number in the middle moves the position of those after it.
    const char *faixas =
        "104-126 128-130 138 139 202 204-208 210-214 216-218 220-230 232-236 238 245-247 249-252 255-257 "
        "259-265 302 303 315 317-321 329 333 335 337-339 403-405 411-414 421 423 425 428 429 432-435 440 "
        "455-457 466 470 472-475 479 480 483-486 805 812 816-835 843-845 847 848";
    // Looked up by value, so the order doesn't matter. A number listed here but absent from the
    // ranges above would create no field.
    const QList<int> datas{109, 207, 208, 213, 214, 225, 263, 265, 223, 224, 247, 251, 252, 315, 335, 337, 339,
                           434, 435, 457, 845, 848, 403, 404, 405, 411, 412, 413, 414, 421, 423, 425, 428, 429, 470, 475};
    QStringList out;
    for (const QString &faixa : QString::fromLatin1(faixas).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList ends = faixa.split(QLatin1Char('-'));
        // A part without a hyphen is a range of one: "138" gives 138 to 138. "204-208" gives C204
        // to C208, of which C207 and C208 are dates.
        const int de = ends[0].toInt(), ate = ends.size() > 1 ? ends[1].toInt() : de;
        for (int n = de; n <= ate; ++n) {
            // The date list is asked first, so a number in it is a date whatever follows. C113 is
            // the one text with a size of its own; the rest take the open size that tipo() fills
            // in.
            const char *tipo = datas.contains(n) ? "date" : n == 113 ? "text(4)" : "text";
            out << QStringLiteral("C%1 %2").arg(n).arg(QLatin1String(tipo));
        }
    }
    // The same form as the field lists typed by hand, so monta() reads both in one way.
    return out.join(QStringLiteral(", "));
}

const std::vector<Linha> &linhas()
{
    // The one field list put together at run time. Its row below keeps the bare pointer from
    // constData(), so the array has to be static, stay unchanged and be built before the list. It
    // is UTF-8 because monta() decodes the field lists as UTF-8, and the accented names depend on
    // that.
    static const QByteArray funcionariosRH =
        ("Código long, Foto blob, FunLongos memo, SimNão text(35), Códigos1 text(35), Códigos2 text(40), "
         "Códigos3 text(69), Códigos4 text(39), " + camposC()).toUtf8();
    // Built at the first call and kept until the program ends. The two sides are described
    // separately, so a shared table or field name doesn't mean a shared type or slot: DiaAfa of
    // Férias is text in source slot 43 and double in destination slot 42, and FteAnoMês of
    // DiasUteis is long at the source and text(9) at the destination. The order of the rows is the
    // one tabelas() and tabelasDoBanco() return.
    static const std::vector<Linha> t = {
        // ---- payroll sources ----
        {O, 11, Banco::OrgGeral, "OrgEmpresas", "Empresas",
         "Código long, CódigoLivre text, NomeReduzido text, Nome text, Nome80 text, Logradouro text, Número text, "
         "Complemento text, Bairro text, Cep text, Cidade text, UF text, Ddd text, Telefone text, NomeContato text, "
         "Ramal text, Fax text, Email text, CGC text, cei text, Estadual text, Municipal text, Internet text, "
         "Observação text, livre1 text, livre2 text, livre3 text, Livre4 text, eSocial memo",
         "Código", {}},
        {O, 12, Banco::OrgGeral, "OrgBancos", "Bancos",
         "Código long, CódigoLivre text, NúmeroBanco text, NomeReduzido text, NomeBanco text, NúmeroAgência text, "
         "NomeAgência text, Logradouro text, Número text, Complemento text, Bairro text, Cep text, Cidade text, "
         "UF text, Ddd text, Telefone text, NomeContato text, Ramal text, Fax text, Internet text, Email text, "
         "Observação text, livre1 text, livre2 text",
         "Código", {}},
        {O, 13, Banco::OrgGeral, "OrgeSocialP", "eSocialP",
         "Código long, Sequência long, Unico long, TpProc text, NrProc text, IndAutoria text, CodMuni text, "
         "UfVara text, IdVara text, IdVara4 text, SuspMat text, IndSusp text, DtDecisao text, IndDeposito text, "
         "CodIncide text, ExtDecisao text, Itens text",
         "Código, Sequência", {}},
        {O, 21, Banco::OrgDBE, "OrgEventos", "Eventos",
         "Código long, Descrição text, Unidade text, InBase bool, inIrrf bool, inInss bool, inFgts bool, "
         "inSfam bool, ItemSocial text",
         "Código", {}},
        {O, 22, Banco::OrgDBE, "OrgMensagens", "Mensagens", "Código long, Descrição memo", "Código", {}},
        {O, 23, Banco::OrgDBE, "OrgFormulas", "Fórmulas", "Código long, Descrição text, texto text", "Código", {}},
        {O, 24, Banco::OrgDBE, "OrgFontes", "Fontes",
         "Código long, AnoMês text(6), TipoImpostos text, CodFpas text, CodTer text, CodRecSefip text, "
         "PercEmpregador double, PercAcidentes double, PercTerceiros double, PercProLabores double, "
         "PercAutonomos double, PercReserva double, Reserva1 text, Reserva2 text, Reserva3 text, Diretório text, "
         "Micro text, TipoInscrição text, CodSnd text, DtBase date, CodBco text, NumCc text, DvCc text, "
         "CgcAnterior text, CodAtv text, DesAtv text, NatJur text, CodCentral text, CodCef text, CodBcoDom text, "
         "EmpResp text, IndRecFgts text, IndRecInss text, msg1 text, msg2 text, Msg3 text, CodPagGps text, "
         "NumConvMTB text, CodRecDarf text, NumRefDarf text, codMun text, Proprietários text, Familiares text, "
         "altcgc text, AltEnd text, AltCnae text, Natureza text",
         "Código, AnoMês", {}},
        {O, 25, Banco::OrgDBE, "OrgTransporte", "Transporte",
         "Código long, Descrição text, DesParte2 text, CódVB text", "Código", {}},
        {O, 26, Banco::OrgDBE, "OrgHorarios", "Horários",
         "Código long, Entrada text, Pausa text, Volta text, Saída text, Flexível text, Intervalo text", "Código", {}},
        {O, 27, Banco::OrgDBE, "OrgProfissoes", "Profissões",
         "Código long, NumCBO text, Descrição text, eSocial memo", "Código", {}},
        {O, 28, Banco::OrgDBE, "OrgVtran", "Vtran", "AnoMês text(6), Código long, VnTarifa double", "AnoMês, Código", {}},
        {O, 29, Banco::OrgDBE, "OrgSindicatos", "Sindicatos",
         "Código long, Nome text, Logradouro text, Número text, Complemento text, Bairro text, Cep text, "
         "Cidade text, UF text, Ddd text, Telefone text, NomeContato text, Ramal text, CGC text, Entidade text, "
         "Internet text, Email text, Vencimento text, Observação text, Reserva1 text, Reserva2 text",
         "Código", {}},
        {O, 30, Banco::OrgDBE, "OrgDiasUteis", "DiasUteis", "FteAnoMês long, Tipo int, QtdeDias int", "FteAnoMês, Tipo", {}},
        {O, 31, Banco::OrgGER, "OrgCentros", "Centros",
         "Centro text, CGC text, Nome text, CCLivre text, Status text, eSocial memo, Logradouro text, "
         "Número text, Complemento text, Bairro text, Cep text, Cidade text, UF text, Obs1 text, Obs2 text",
         "Centro", {}},
        {O, 32, Banco::OrgGER, "OrgHoraExtra", "HoraExtra", "AnoMês text(6), HoraExtra01..HoraExtra10 double", "AnoMês", {}},
        {O, 33, Banco::OrgGER, "OrgHoraFixa", "HoraFixa", "AnoMês text(6), Número int, HoraFixa double", "AnoMês, Número", {}},
        {O, 34, Banco::OrgGER, "OrgPercFixa", "PercFixa", "AnoMês text(6), Número int, PercFixa double", "AnoMês, Número", {}},
        {O, 35, Banco::OrgGER, "OrgConfiguracao", "Configuração",
         "AnoMês text(6), LucProv text, LucDesc text, IneProv text, IneDesc text, RegimeCaixa bool, "
         "MaxDiasMês bool, MaxDiasAdm bool, MaxDiasRes bool, ArredLíquido text, ArredAdtoSal text, "
         "ArredDecTer text, ArredAdto13 text, PercMultaFgts double, VTDinheiro bool",
         "AnoMês", {}},
        {O, 36, Banco::OrgGER, "OrgTabelaAfa", "TabelaAfa", "AnoMês text(6), Afa01..Afa20 text(8)", "AnoMês", {}},
        {O, 37, Banco::OrgGER, "OrgRetencoes", "Retenções", "Centro text, AnoMês text(6), VnRetenção double", "Centro, AnoMês", {}},
        {O, 41, Banco::OrgFUN, "OrgFuncionarios", "Funcionários",
         "Código long, eSocial memo, eSociaR memo, CagedMt memo, Foto blob, Nome text, Nome70 text, Apelido text, "
         "Sexo text, NascData date, NascCidade text, NascUf text, Logradouro text, Número text, Complemento text, "
         "Bairro text, Cep text, Cidade text, UF text, Ddd text, DddCel text, Telefone text, Celular text, "
         "Email text, NomePai text, NomePai70 text, NomeMãe text, NomeMãe70 text, Sangue text, FatorRH text, "
         "CpfNúmero text, RgNúmero text, RgÓrgão text, RgOrgao text, RgUf text, RgEmissão date, RgValidade date, CpNúmero text, "
         "CpSérie text, CpUf text, CpData date, CpValidade date, TeNúmero text, TeZona text, TeSeção text, "
         "CnhNúmero text, CnhCategoria text, CnhDataValidade date, CrnHabilitação text, CrnNome text, "
         "CrnSigla text, CrnNúmero text, CrnRegião text, CpTipoVisto text, CcAgência text, CcNumBB text, "
         "CcDv text, CrNúmero text, NumSUS text, CsNúmero text, FgtsCef text, FgtsDataOpção date, PisData date, "
         "PisNúmero text, CodLivre text, RegLivro text, EstadoCivil text, Raça text, Instrução text, "
         "Nacionalidade text, Deficiente text, PisPasep text, CcBanco text, DataAtestado date, PpTipo text, "
         "PartCipa text, TreinaNr text, MêsRecSnd text, MaSocial text, Reserva1 text, Reserva2 text, Fonte long, "
         "AdmData date, AdmDataFimExp date, DtReserva4 date, ResData date, ResDataAviso date, ResDataHomo date, "
         "TransDataEnt date, TransDataSai date, OutroMovData date, DtReserva1 date, DtReserva2 date, HtSeg text, "
         "HtTer text, HtQua text, HtQui text, HtSex text, HtSab text, HtDom text, Escala text, PpOpção text, "
         "Sindicato text, AdmModoRais text, AdmCategoria text, AdmVínculo text, ResModo text, ResCodSaque text, "
         "ResCodMov text, TransCodEnt text, TransCodSai text, OutroMovCod text, HorasSemanais text, "
         "CodAltCad text, livre1 text, livre2 text, livre3 text, Livre4 text, Livre5 text, Livre6 text, "
         "Extra01..Extra05 text",
         "Código", {}},
        {O, 42, Banco::OrgFUN, "OrgDependentes", "Dependentes",
         "Código long, Auto long, Nome text, Sexo text, Grau text, DocTipo text, DocNúmero text, Cartório text, "
         "Registro text, Livro text, Lirvo text, NumCPF text, Matricula text, NumSUS text, NumVIV text, "
         "NomeMãe text, PeriodoSF text, DtNas date, DtIniDep date, DtFimDep date, DtIniSf date, DtFimSf date, "
         "DtIniCreche date, DtFimCreche date, DtEntrega date, Reserva1 text, IncapazFM text",
         "Código, Auto", {}},
        {O, 43, Banco::OrgFUN, "OrgFerias", "Férias",
         "Código long, PaqIni long, PaqFim long, DtPrev long, DtVenc long, DtLmte long, MedIni long, MedFim long, "
         "DiaAfa text, DiaFal text, DiaPro text, "
         "P1Tipo text, P1DdGz double, P1DdAb double, P1DtPg long, P1DtGi long, P1DtGf long, P1DtRt long, "
         "P2Tipo text, P2DdGz double, P2DdAb double, P2DtPg long, P2DtGi long, P2DtGf long, P2DtRt long, "
         "P3Tipo text, P3DdGz double, P3DdAb double, P3DtPg long, P3DtGi long, P3DtGf long, P3DtRt long",
         "Código, PaqIni", {}},
        {O, 44, Banco::OrgFUN, "OrgLanFerias", "LanFérias", "Código long, PaqIni long, Flag int, AnoMês text(6), Valor double",
         "Código, PaqIni, Flag", {}},
        {O, 45, Banco::OrgFUN, "OrgPeriodicos", "Periódicos",
         "Código long, AnoMês text(6), AdmTipo text, Departamento text, HorasDia double, HorasMês double, "
         "Cargo text, CboNúmero text, Reserva1 text, Motivo text, Salário double, itemAplica long, TipoSal text, "
         "PercInsalubridade double, PercPericulosidade double, PercNoturno double, percFgts double, "
         "PercPensão double, ValeTrans1..ValeTrans5 text, Reserva2 text, VnLivre1..VnLivre4 double",
         "Código, AnoMês", {}},
        {O, 46, Banco::OrgFUN, "OrgCustos", "Custos", "Código long, AnoMês text(6), Centro text, PercDis double",
         "Código, AnoMês, Centro", {}},
        {O, 47, Banco::OrgFUN, "OrgAfastamentos", "Afastamentos",
         "Código long, AnoMês text(6), Controle text, Motivo text, AfastaData date, AfastaCódigo text, "
         "RetornoCódigo text, RetornoData date, Histórico memo, eSocial memo, ResStr1 text, ResStr2 text, "
         "ResStr3 text",
         "Código, AnoMês, Controle", {}},
        {O, 48, Banco::OrgFUN, "OrgDstDep", "DstDep",
         "Código long, CodDep long, AnoMês text(6), vnPerc double, VnPer2 double, VnPer3 double",
         "Código, CodDep, AnoMês", {}},
        {O, 51, Banco::OrgLAN, "OrgLancamentos", "Lançamentos",
         "Código long, AnoMês text(6), Item int, linha int, Valor double, Unidade text, InBase bool, inIrrf bool, "
         "inInss bool, inFgts bool, inSfam bool",
         "Código, AnoMês, Item, linha", {{"ItemPK", "Item, Código, AnoMês", false}}},
        {O, 52, Banco::OrgLAN, "OrgFechamentos", "Fechamentos",
         "Código long, AnoMês text(6), Item int, Valor double, Horas double", "Código, AnoMês, Item", {}},

        // ---- human-resources destinations ----
        {D, 1, Banco::DestDBE, "DstEmpresas", "Empresas",
         "Código long, TipoLogra text, CódigoCidade text, DescritivoSitEsp text, Logo1 text, Logo2 text, "
         "ContCelNum text, Sistemas text, CódigoLivre text, Nome15 text, Nome40 text, Nome80 text, "
         "Logradouro text, Número text, Complemento text, Bairro text, Cep text, Cidade text, UF text, "
         "ContFoneDDD text, ContCelDDD text, ContFoneNum text, ContNome text, ContFoneRamal text, "
         "ContFoneOutro text, ContEmail text, ContCPF text, CNPJ text, cei text, Estadual text, Municipal text, "
         "Internet text, Observação text, livre1 text, livre2 text, livre3 text, Livre4 text, eSocial memo",
         "Código", {}},
        {D, 2, Banco::DestDBE, "DstBancos", "Bancos",
         "Código long, CódigoLivre text, NúmeroBanco text, Nome15 text, Nome40 text, NúmeroAgência text, "
         "NomeAgência text, TipoLogra text, Logradouro text, Número text, Complemento text, Bairro text, "
         "Cep text, Cidade text, UF text, Ddd text, Telefone text, NomeContato text, Ramal text, Fax text, "
         "Internet text, Email text, Observação text, livre1 text, livre2 text",
         "Código", {}},
        {D, 3, Banco::DestDBE, "DstUsuarios", "Usuários", "Código long, Nome text", "Código", {}},
        {D, 4, Banco::DestDBE, "DstFteParametros", "FteParâmetros",
         "Código long, DirMatriz double, Classificação text, TipoInscrição text, CódSindicato text, "
         "BaseData date, CcBanco text, CCConta text, CcDv text, CnpjAnterior text, CNAECódigo text, "
         "CNAEDescrição text, NatJur text, CódCentral text, CódCEF text, CódBcoDom text, EmpResp text, "
         "IndRecFgts text, IndRecInss text, msg1 text, msg2 text, Msg3 text, CódPagGPS text, NumConvMTB text, "
         "DarfCódRec text, DarfNumRef text, CódigoCidade text, Reserva1 text, Reserva2 text, Reserva3 text, "
         "NumProp double, NumFami double, AlterouCNPJ bool, AlterouEnd bool, AlterouCNAE bool, TipoPonto text",
         "Código", {}},
        {D, 5, Banco::DestDBE, "DstFtePeriodicos", "FtePeriódicos",
         "Código long, AnoMês text(6), RegimeIRRF text, TipoImpostos text, DiasMês text, DiasAdm text, "
         "DiasRes text, DiasRes1 text, DiasRes2 text, ArredLIQ text, ArredADT text, ArredDEC text, ArredA13 text, "
         "RefMês text, RefVtran text, BaseHoll text, BaseFérias text, BaseDecTer text, BaseAviso text, "
         "BaseMaxDesVT text, BaseOutros text, CódFPAS text, CódTER text, CódREC text, PercEmpresa double, "
         "PercAcidentes double, PercTerceiros double, PercProLabores double, PercAutônomos double, "
         "PercReserva double, PercFAP double, PercMulta double",
         "Código, AnoMês", {}},
        {D, 6, Banco::DestDBE, "DstPlanoSaude", "PlanoSaúde", "Código int, Nome text, CNPJ text, ANS text", "Código", {}},
        {D, 7, Banco::DestDBE, "DstSindicatos", "Sindicatos",
         "Código long, LivreUso text, Nome text, TipoLogra text, Logradouro text, Número text, Complemento text, "
         "Bairro text, Cep text, CódigoCidade text, Cidade text, UF text, TipoIns text, CNPJ text, Obs1 text, "
         "Obs2 text, Entidade text, Contato text, Documento text, FoneDDD text, FoneNUM text, FoneRAM text, "
         "Email text, Site text, Estab1..Estab8 int, IdadesCreche text, FormCreche1 text, FormCreche2 text, "
         "Periodicidade text, FormAdcSvc text, FormLimSvc text, FormCAA text, FormCAN text, MêsDesconto text, "
         "FormCSind text, FormCAssoc text, Reserva1 text, Reserva2 text, FormANT text, FormRES text",
         "Código", {}},
        {D, 8, Banco::DestDBE, "DstTabelaIrInSf", "TabelaIrInSf", "AnoMês text(6), Tipo int, Valor double", "AnoMês, Tipo", {}},
        {D, 9, Banco::DestDBE, "DstDiasUteis", "DiasUteis", "FteAnoMês text(9), Tipo int, QtdeDias int", "FteAnoMês, Tipo", {}},
        {D, 10, Banco::DestDBE, "DstDatasPaga", "DatasPaga", "FteAnoMês text(9), Tipo int, DataPaga date", "FteAnoMês, Tipo", {}},
        {D, 11, Banco::DestDBE, "DstMagPgto", "MagPgto", "Código long, Descrição text", "Código", {}},
        {D, 15, Banco::DestEMP, "DstDepartamentos", "Departamentos", "Código text(7), Descrição text, LivreUso text", "Código", {}},
        {D, 16, Banco::DestEMP, "DstEventos", "Eventos",
         "Código long, Descrição text, Unidade text, BaseA bool, BaseB bool, BaseC bool, inIrrf bool, "
         "inInss bool, inFgts bool, inSfam bool, ItemSocial text",
         "Código", {}},
        {D, 17, Banco::DestEMP, "DstFormulas", "Fórmulas", "Código long, Descrição memo, texto memo", "Código", {}},
        {D, 18, Banco::DestEMP, "DstHoraExtra", "HoraExtra",
         "AnoMês text(6), Número int, PercExtra double, HoraFixa double, PercFixa double, ValorVA double, DescrVA text",
         "AnoMês, Número", {}},
        {D, 19, Banco::DestEMP, "DstHorarios", "Horários",
         "Código long, Entra text, Pausa text, Volta text, Saída text, Livre text, Flexível text, "
         "Intervalo text(1), InEsoc bool",
         "Código", {}},
        {D, 20, Banco::DestEMP, "DstMensagens", "Mensagens", "Código long, Descrição memo", "Código", {}},
        {D, 21, Banco::DestEMP, "DstProfissoes", "Profissões",
         "Código long, Funções text, InEsoc bool, NumCBO text, Descrição text, eSocial memo", "Código", {}},
        {D, 22, Banco::DestEMP, "DstRetencoes", "Retenções",
         "Centro text, AnoMês text(6), VnRetenção double, VnCompensação double, perIni text, PerFim text",
         "Centro, AnoMês", {}},
        {D, 23, Banco::DestEMP, "DstTabelaAfa", "TabelaAfa", "AnoMês text(6), Afa01..Afa20 text(8)", "AnoMês", {}},
        {D, 24, Banco::DestEMP, "DstTransportes", "Transportes", "Código long, Descrição text, CódigoVB long", "Código", {}},
        {D, 25, Banco::DestEMP, "DstVtran", "Vtran", "AnoMês text(6), Código long, VnTarifa double", "AnoMês, Código", {}},
        {D, 26, Banco::DestEMP, "DstTomadores", "Tomadores",
         "Código text(6), Nome text, LivreUso text, TipoLogra text, CódigoCidade text, Contato text, "
         "Documento text, FoneDDD text, FoneNUM text, FoneRAM text, Obs2 text, Email text, Logradouro text, "
         "Número text, Complemento text, Bairro text, Cep text, Cidade text, UF text, TipoIns text, CNPJ text, "
         "Obs1 text, CódigoGPS text, CódigoREC text, Ativo text, InEsoc bool, eSocial memo",
         "Código", {}},
        {D, 27, Banco::DestEMP, "DstMedias", "Médias", "AnoMês text(6), Item int, SimNão text(6), HorVal text(6)", "AnoMês, Item", {}},
        {D, 28, Banco::DestEMP, "DstProcessos", "Processos",
         "Código long, Título text, ValidadeIni text, ValidadeFim text, CódTerc text, Abrange text, TpProc text, "
         "NrProc text, IndAutoria text, CódMuni text, UF text, CódVara text, CódSusp text, IndSusp text, "
         "DtDecisão text, IndDepo text, CódIncide text, ExtDecisão text, IndMatéria text, Itens text(39)",
         "Código", {}},
        {D, 29, Banco::DestEMP, "DstLotacoes", "Lotações",
         "Código text, ValidadeIni text, ValidadeFim text, TpLot text, TpIns text, NrIns text, CódTerc text, "
         "CódFPAS text, CódSusp text, Terceiros text, ContTpIns text, ContNrIns text, PropTpIns text, "
         "PropNrIns text, Reserva1 text, Reserva2 text, Reserva3 text, InEsoc bool, CodLivre text",
         "Código", {}},
        {D, 35, Banco::DestFUN, "DstAfastamentos", "Afastamentos",
         "Código long, AnoMês text(6), Controle text, RetornoData date, Reserva1 text, Reserva2 text, "
         "Reserva3 text, Motivo text, Motive text, AtestadoData date, AfastaData date, AfastaCódigo text, "
         "RetornoCódigo text, Histórico memo, MédiasDe text, MédiasAté text, NúmeroCID text, eSocial memo",
         "Código, AnoMês, Controle", {}},
        {D, 36, Banco::DestFUN, "DstCustos", "Custos", "Código long, AnoMês text(6), Centro text, PercDis double",
         "Código, AnoMês, Centro", {}},
        {D, 37, Banco::DestFUN, "DstDependentes", "Dependentes",
         "Código long, Auto long, Nome text, Sexo text, GrauParentesco text, DocTipo text, DocNúmero text, "
         "Cartório text, Registro text, Livro text, Lirvo text, CPFNum text, Matrícula text, NumSUS text, "
         "NumVIV text, NomeMãe text, PeriodoSF text, NasData date, DtIniDep date, DtFimDep date, DtIniSf date, "
         "DtFimSf date, DtIniCreche date, DtFimCreche date, DtEntrega date, NasCódMunicípio text, "
         "NasMunicípio text, NasUF text, RGNum text, RgÓrgão text, RgUf text, RGData date, RgValidade date, "
         "ReservaDep text, TipoDep text, IncapazFM bool",
         "Código, Auto", {}},
        {D, 38, Banco::DestFUN, "DstDstDep", "DstDep",
         "Código long, CódDep long, AnoMês text(6), VnPer1 double, VnPer2 double, VnPer3 double",
         "Código, CódDep, AnoMês", {}},
        {D, 39, Banco::DestFUN, "DstFuncionarios", "Funcionários", funcionariosRH.constData(), "Código", {}},
        {D, 40, Banco::DestFUN, "DstPeriodicos", "Periódicos",
         "Código long, AnoMês text(6), AdmTipo text, Departamento text, HorasDia double, HorasSemana double, "
         "HorasMês double, CodCargo long, CboNúmero text, Livre text, CódigoFgts text, CódigoAltera text, "
         "Motivo text, Salário double, itemAplica int, TipoSal text, PercAdIns double, PercAdPer double, "
         "FormAdNot text, percFgts double, Pensão int, PriSalário text, PriDecTer text, PriDecInd text, "
         "PriAbono text, PriFerNor text, PriFerCol text, PriFerVen text, PriFerInd text, PriLucros text, "
         "VTDinheiro bool, VADinheiro bool, VT01..VT05 text, PS1Código long, PS2Código long, PS3Código long",
         "Código, AnoMês", {}},
        {D, 41, Banco::DestFUN, "DstLivres", "Livres",
         "Código long, AnoMês text(6), Valor01..Valor04 double, Texto01..Texto11 text", "Código, AnoMês", {}},
        {D, 42, Banco::DestFUN, "DstFerias", "Férias",
         "Código long, PaqIni long, PaqFim long, DtPrev long, DtVenc long, DtLmte long, MedIni long, MedFim long, "
         "DiaAfa double, DiaFal double, DiaPro double, MesPro double, "
         "P1Tipo int, P1DdGz double, P1DdAb double, P1DtPg long, P1DtGi long, P1DtGf long, P1DtRt long, "
         "P2Tipo int, P2DdGz double, P2DdAb double, P2DtPg long, P2DtGi long, P2DtGf long, P2DtRt long, "
         "P3Tipo int, P3DdGz double, P3DdAb double, P3DtPg long, P3DtGi long, P3DtGf long, P3DtRt long, "
         "Reservado text",
         "Código, PaqIni", {}},
        {D, 43, Banco::DestFUN, "DstVinculos", "Vínculos", "Código long, Descrição text", "Código", {}},
        {D, 45, Banco::DestLAN, "DstLancaMensal", "LançaMensal",
         "Código long, AnoMês text(6), linha int, Item int, Unidade text, BaseA bool, BaseB bool, BaseC bool, "
         "inIrrf bool, inInss bool, inFgts bool, inSfam bool, Quantidade double",
         "Código, AnoMês, linha", {{"LinhaPK", "linha, Código, AnoMês", true}}},
        {D, 46, Banco::DestLAN, "DstLancaFerias", "LançaFérias",
         "Código long, PaqIni long, Flag int, AnoMês text(6), Item int, linha int, Unidade text, inIrrf bool, "
         "inInss bool, inFgts bool, Quantidade double, Referência double",
         "Código, PaqIni, Flag", {{"CodAMI", "Código, AnoMês, Item", false}}},
        {D, 48, Banco::DestFCH, "DstFechaMensal", "FechaMensal",
         "Código long, AnoMês text(6), Item int, inIrrf bool, inInss bool, inFgts bool, inTrib bool, "
         "Referência double, Valor double",
         "Código, AnoMês, Item", {{"ItemPK", "Item, Código, AnoMês", true}}},
    };
    return t;
}

// Turns a type word into the DAO type and puts the field's size into tamanho. Both results count:
// the caller passes them on together to make the field.
DataType tipo(const QString &palavra, int &tamanho)
{
    // Anchored at both ends, so "text" and "text(6)" match while "text()" or "text(6) x" do not;
    // such a word then goes on to the list below and ends in the exception.
    static const QRegularExpression texto(QStringLiteral("^text(?:\\((\\d+)\\))?$"));
    const QRegularExpressionMatch m = texto.match(palavra);
    if (m.hasMatch()) {
        // "text(6)" gives 6, the bare "text" 255.
        tamanho = m.captured(1).isEmpty() ? 255 : m.captured(1).toInt();
        return DataType::Text;
    }
    struct P { const char *nome; DataType t; };
    // text isn't listed because the pattern above has already dealt with it. A new type word needs
    // an entry here.
    static const P nomes[] = {{"bool", DataType::Boolean}, {"byte", DataType::Byte}, {"int", DataType::Integer},
                              {"long", DataType::Long}, {"cur", DataType::Currency}, {"single", DataType::Single},
                              {"double", DataType::Double}, {"date", DataType::Date}, {"memo", DataType::Memo},
                              {"blob", DataType::LongBinary}};
    for (const P &p : nomes) {
        // The whole word is compared and case counts: "long" is known, "Long" is not.
        if (palavra == QLatin1String(p.nome)) {
            // The size of these types follows from the type alone, so the table text gives none.
            tamanho = dao::fixedSize(p.t);
            return p.t;
        }
    }
    // A logic_error, since an unknown word is a mistake in the data typed above and not in a
    // database being read. It shows when the catalogue is first built, whichever table the caller
    // wanted.
    throw std::logic_error("catalogo: unknown type " + palavra.toStdString());
}

// "Afa01..Afa20" to its run of names; any other name to itself.
QStringList expande(const QString &nome)
{
    // The name parts may hold no digits, so the first number begins right after the letters.
    // P1Tipo and Nome80 don't have the two dots and count as ordinary names.
    static const QRegularExpression faixa(QStringLiteral("^(\\D+)(\\d+)\\.\\.(\\D+)(\\d+)$"));
    const QRegularExpressionMatch m = faixa.match(nome);
    // A plain name comes back as a list of one, which lets monta() treat both forms alike.
    if (!m.hasMatch()) return {nome};
    QStringList out;
    // The number of digits in the first number sets the padding. "HoraExtra01..HoraExtra10" gives
    // HoraExtra01 to HoraExtra10, two digits throughout, while "Estab1..Estab8" gives Estab1 to
    // Estab8 without zeros.
    const int largura = int(m.captured(2).size());
    // Both ends are included. The names are made from the part before the first number; the one
    // before the second number has to be there for the pattern but isn't used.
    for (int n = m.captured(2).toInt(); n <= m.captured(4).toInt(); ++n)
        out << m.captured(1) + QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0'));
    return out;
}

// Turns a comma-separated list of names into positions in t.fields, keeping the order of the list,
// which is the order of the index. In FechaMensal, "Código, AnoMês, Item" gives 0, 1, 2 and the
// index "Item, Código, AnoMês" gives 2, 0, 1. The fields of t must be filled in before the call.
std::vector<int> posicoes(const dao::TableDef &t, const char *lista)
{
    std::vector<int> out;
    for (const QString &n : QString::fromUtf8(lista).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // The lists have a space after each comma; without trimming, the second name and those
        // after it would not be found.
        const int i = t.fieldIndex(n.trimmed());
        // Stops a misspelt key or index name here, with the table's name in the message, instead
        // of letting -1 into an index as a position.
        if (i < 0) throw std::logic_error("catalogo: unknown key field " + n.toStdString() + " in " + t.name.toStdString());
        out.push_back(i);
    }
    return out;
}

// Builds the definition of one table. The fields come first because the primary key and the other
// indexes refer to them by position, and those positions are final only when all the runs are
// spread out.
Tabela monta(const Linha &l)
{
    Tabela t;
    t.lado = l.lado;
    t.slot = l.slot;
    t.banco = l.banco;
    t.handle = QString::fromUtf8(l.handle);
    t.definicao.name = QString::fromUtf8(l.tabela);
    // A comma always ends a field, so a type word can't contain one. Line ends in the table text
    // leave no trace, as the adjoining literals form a single string.
    for (const QString &parte : QString::fromUtf8(l.campos).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList p = parte.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Exactly a name and a type. A forgotten comma joins two fields into four words and is
        // caught here, as is a field without a type.
        if (p.size() != 2) throw std::logic_error("catalogo: bad field " + parte.toStdString());
        int tamanho = 0;
        // Read once for the whole run: "Afa01..Afa20 text(8)" gives twenty fields, each of them
        // text of size 8.
        const DataType tp = tipo(p[1], tamanho);
        for (const QString &nome : expande(p[0])) {
            // A run takes as many positions as it has names, so the position of a later field
            // isn't its place in the typed list. In Férias and other tables without runs the two
            // agree.
            t.definicao.fields.push_back(dao::field(nome, tp, tamanho));
        }
    }
    dao::IndexDef pk;
    pk.name = QStringLiteral("PrimaryKey");
    // A primary key is also unique; both marks are set, so code that looks at one of them needn't
    // infer it from the other.
    pk.primary = pk.unique = true;
    // The order is that of the key list, not of the fields: Vtran's key starts with AnoMês.
    pk.fields = posicoes(t.definicao, l.chave);
    // A primary key can't hold a missing value, so its fields are marked required. The fields of
    // the other indexes are not marked here and are required only when they belong to the key as
    // well.
    for (int f : pk.fields) t.definicao.fields[size_t(f)].required = true;
    // Goes in before the other indexes, so the primary key is the first index of each table.
    t.definicao.indexes.push_back(pk);
    // ItemPK shows how the uniqueness is chosen. In FechaMensal its three fields are those of the
    // primary key in another order, so it is unique too. In the source's Lançamentos the key also
    // has linha, so the same item may occur on several lines of a month and the index isn't
    // unique.
    for (const Indice &i : l.indices) {
        // A fresh definition for each index. The name, the uniqueness and the fields are set;
        // primary is left as IndexDef has it, since the key was added above.
        dao::IndexDef ix;
        ix.name = QString::fromUtf8(i.nome);
        ix.unique = i.unico;
        ix.fields = posicoes(t.definicao, i.campos);
        t.definicao.indexes.push_back(ix);
    }
    return t;
}

} // namespace

// The ten databases: five payroll sources, then five human-resources destinations. The list is
// built at the first call and the reference stays valid until the program ends.
const std::vector<InfoBanco> &bancos()
{
    // The order must match the values of the enum Banco, counted from 0, because banco() uses the
    // value as the position. A database inserted here without the same change in the enum would
    // make the lookups after it return the wrong entry. The last value is false for the five
    // sources and true for the five destinations.
    static const std::vector<InfoBanco> b = {
        {Banco::OrgGeral, QStringLiteral("DbOrgGeral"), QStringLiteral("GeralDBE"), Pasta::ComumFolha, false},
        {Banco::OrgDBE, QStringLiteral("DbOrgDBE"), QStringLiteral("LirvoDBE"), Pasta::BasicoFolha, false},
        {Banco::OrgGER, QStringLiteral("DbOrgGER"), QStringLiteral("LirvoGER"), Pasta::FonteFolha, false},
        {Banco::OrgFUN, QStringLiteral("DbOrgFUN"), QStringLiteral("LirvoFUN"), Pasta::FonteFolha, false},
        {Banco::OrgLAN, QStringLiteral("DbOrgLAN"), QStringLiteral("LirvoLAN"), Pasta::FonteFolha, false},
        {Banco::DestDBE, QStringLiteral("DbDestDBE"), QStringLiteral("Qo-RH-DBE"), Pasta::GeralRH, true},
        {Banco::DestEMP, QStringLiteral("DbDestEMP"), QStringLiteral("Qo-RH-EMP"), Pasta::FonteRH, true},
        {Banco::DestFUN, QStringLiteral("DbDestFUN"), QStringLiteral("Qo-RH-FUN"), Pasta::FonteRH, true},
        {Banco::DestLAN, QStringLiteral("DbDestLAN"), QStringLiteral("Qo-RH-LAN"), Pasta::FonteRH, true},
        {Banco::DestFCH, QStringLiteral("DbDestFCH"), QStringLiteral("Qo-RH-FCH"), Pasta::FonteRH, true},
    };
    return b;
}

// Goes straight to the position without searching or checking it, so b has to be one of the enum's
// databases.
const InfoBanco &banco(Banco b) { return bancos()[size_t(b)]; }

// The parsed catalogue that the lookups below search. The objects stay where they are once built,
// so pointers and references to them remain valid until the program ends and nobody has to free
// them.
const std::vector<Tabela> &tabelas()
{
    // The lambda runs once, at the first call, and C++ makes other threads wait until it is done.
    // If a table is badly written, the exception leaves through that call and the list remains
    // unbuilt, so the next call parses again and fails the same way.
    static const std::vector<Tabela> t = [] {
        std::vector<Tabela> out;
        // Keeps the order of the typed list: the payroll tables first, then the human-resources
        // ones.
        for (const Linha &l : linhas()) out.push_back(monta(l));
        return out;
    }();
    return t;
}

// Finds a table by side and slot together, since the slot alone is ambiguous: 24 is Fontes at the
// source and Transportes at the destination.
const Tabela *tabela(Lado lado, int slot)
{
    for (const Tabela &t : tabelas())
        if (t.lado == lado && t.slot == slot) return &t;
    // The numbering has gaps, such as source slots 14 to 20 and destination slots 12 to 14. A
    // caller whose slot isn't fixed in the code has to be ready for the null pointer.
    return nullptr;
}

// Returns the tables of one database in catalogue order: OrgLAN gives Lançamentos, then
// Fechamentos. The vector belongs to the caller, but the tables it points to belong to the
// catalogue. A database without tables would give an empty vector.
std::vector<const Tabela *> tabelasDoBanco(Banco b)
{
    std::vector<const Tabela *> out;
    for (const Tabela &t : tabelas())
        if (t.banco == b) out.push_back(&t);
    return out;
}

// A short label for a slot that keeps the sides apart: source slot 24 gives "S24", destination
// slot 24 gives "D24". The slot isn't looked up, so a number without a table gets a label too.
QString nomeSlot(Lado lado, int slot)
{
    return (lado == Lado::Origem ? QStringLiteral("S") : QStringLiteral("D")) + QString::number(slot);
}

} // namespace catalogo
