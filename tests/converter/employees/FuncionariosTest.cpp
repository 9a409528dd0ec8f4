// The employee converter: a rich payroll employee (every mapped field and all three memos set)
// and a sparse one (nothing but its code) into a new human-resources employee and into one the
// template already holds, every destination field checked; the memo split, the walk and its
// step texts, the skeleton and its base rows.
#include "../companies/Bancada.h"

#include "base/Dates.h"
#include "employees/Funcionarios.h"

#include <QDate>

namespace {

using namespace bancada;
using fixtures::com;

// Feeds payroll rows to Module1::ConverteFuncionarios and compares the human-resources rows it
// leaves with expectations built by hand. The helpers come in pairs: rico makes the input,
// esperadoRico gives the plain fields, and empacotadosRico lays the packed codes over whatever
// text the row began with, which is the skeleton for a new employee and the filler of existente
// for one already in the template. The fixture marks the shared logs before a run, so that a test
// sees just its own refusals and avisos. Rows must be added before converte() and are read back
// after it. The last tests call the packed-position writers and the lookups directly, without a
// conversion.
constexpr int DataVazia = Publicas::DataVazia;


// The rich employee's memo lines: a first character that tells the lines apart, and the line's
// number; the lines the maps read as dates, cut or recode hold texts of their own.
QString linhaESocial(int n)
{
    static const std::map<int, QString> proprias = {
        {4, "1234"},           {5, "7"},          {8, "20240115"},   {11, "01/02/2023"}, {12, "2023-01-01"},
        {13, "19990310"},      {14, "SPX"},       {15, "15/01/2024"}, {16, "12"},        {19, "123456789012345"},
        {21, "05"},            {48, "20200229"},  {59, "sim"},        {83, "31/12/2021"}, {86, "20210230"},
        {99, "1234"},          {107, "5678"},     {115, "01/01/2000"}, {116, "20001231"}, {118, "3x"},
        {121, "05/05/2005"},   {122, "20060606"}, {124, "07/07/2007"},
        {30, QString(120, 'p')}, {65, QString(50, 'q')}, {68, QString(260, 'r')},
    };
    const auto it = proprias.find(n);
    if (it != proprias.end()) return it->second;
    return QChar(u"ABCDEFGHIJKLMNOPQRTUVWXYZ"[n % 25]) + QStringLiteral("e%1").arg(n);
}
QString linhaESociaR(int n)
{
    if (n == 6) return "20230301";
    if (n == 14) return "14/03/2023";
    return QStringLiteral("R%1").arg(n);
}
QString linhaCagedMt(int n) { return QStringLiteral("C%1").arg(n); }

QString memo(QString (*linha)(int), int total)
{
    QString m;
    // Lines are numbered from 1 and the last one also ends in a line feed; a test that needs an
    // unfinished last line has to chop it off. A total of 0 gives an empty memo.
    for (int n = 1; n <= total; ++n) m += linha(n) + '\n';
    return m;
}

// Every mapped payroll field set; memos of `linhas` lines each (full length when 0).
Campos rico(qint32 codigo, int linhasESocial = 132, int linhasESociaR = 28, int linhasCagedMt = 5)
{
    // Keep eSocial as the second pair: MemosOneLineShortAndCut reaches it by index. Several values
    // are chosen to take a particular branch: Apelido is empty so that the nickname comes from
    // Nome, NomePai70 is longer than NomePai while NomeMãe70 is shorter than NomeMãe, Sindicato is
    // above 1000, and the seven schedules mix zeros, an empty text, a reserved number and letters.
    return {{"Código", codigo},
            {"eSocial", memo(linhaESocial, linhasESocial)},
            {"eSociaR", memo(linhaESociaR, linhasESociaR)},
            {"CagedMt", memo(linhaCagedMt, linhasCagedMt)},
            {"Foto", QByteArray("\x89PNG-foto", 9)},
            {"Nome", "Maria Aparecida Souza"},
            {"Nome70", "Maria Aparecida de Souza Lima"},
            {"Apelido", ""},
            {"Sexo", "Feminino"},
            {"NascData", dia(1980, 5, 17)},
            {"NascCidade", "Campinas"},
            {"NascUf", "SP"},
            {"Logradouro", "Rua das Flores"},
            {"Número", "120"},
            {"Complemento", "ap 3"},
            {"Bairro", "Centro"},
            {"Cep", "13010-000"},
            {"Cidade", "Campinas"},
            {"UF", "SP"},
            {"Ddd", "019"},
            {"DddCel", "(21)"},
            {"Telefone", "3232-1000"},
            {"Celular", "99876-5432"},
            {"Email", "maria@example.com"},
            {"NomePai", "José Souza"},
            {"NomePai70", "José Carlos de Souza"},
            {"NomeMãe", "Ana Lima"},
            {"NomeMãe70", "Ana Luz"},
            {"Sangue", "A"},
            {"FatorRH", "-"},
            {"CpfNúmero", "123.456.789-09"},
            {"RgNúmero", "12.345.678-9"},
            {"RgÓrgão", "SSP"},
            {"RgOrgao", "SSP/SP"},
            {"RgUf", "SP"},
            {"RgEmissão", dia(1998, 3, 2)},
            {"RgValidade", dia(2030, 3, 2)},
            {"CpNúmero", "1234567"},
            {"CpSérie", "0012"},
            {"CpUf", "SP"},
            {"CpData", dia(1999, 1, 4)},
            {"CpValidade", dia(2029, 1, 4)},
            {"TeNúmero", "123456789012"},
            {"TeZona", "101"},
            {"TeSeção", "0456"},
            {"CnhNúmero", "01234567890"},
            {"CnhCategoria", "AB"},
            {"CnhDataValidade", dia(2027, 8, 9)},
            {"CrnHabilitação", "S"},
            {"CrnNome", "Conselho"},
            {"CrnSigla", "CRC"},
            {"CrnNúmero", "98765"},
            {"CrnRegião", "SP"},
            {"CpTipoVisto", "Permanente de trabalho"},
            {"CcAgência", "0123"},
            {"CcNumBB", "45678"},
            {"CcDv", "9"},
            {"CrNúmero", "CR-1"},
            {"NumSUS", "700000000000001"},
            {"CsNúmero", "CS-2"},
            {"FgtsCef", "F-3"},
            {"FgtsDataOpção", dia(2001, 2, 3)},
            {"PisData", dia(2000, 6, 7)},
            {"PisNúmero", "123.45678.90-1"},
            {"CodLivre", "L-77"},
            {"RegLivro", "R-88"},
            {"EstadoCivil", "casada"},
            {"Raça", "4"},
            {"Instrução", "11"},
            {"Nacionalidade", "10"},
            {"Deficiente", "Não"},
            {"PisPasep", "Pis"},
            {"CcBanco", "33"},
            {"DataAtestado", dia(2024, 2, 1)},
            {"PpTipo", "1"},
            {"PartCipa", "N"},
            {"TreinaNr", "NR10"},
            {"MêsRecSnd", "03"},
            {"MaSocial", "M-5"},
            {"Reserva1", "AB"},
            {"Reserva2", "Sim"},
            {"Fonte", 7},
            {"AdmData", dia(2010, 4, 1)},
            {"AdmDataFimExp", dia(2010, 6, 29)},
            {"DtReserva4", dia(2011, 1, 1)},
            {"ResData", dia(2024, 1, 31)},
            {"ResDataAviso", dia(2024, 1, 1)},
            {"ResDataHomo", dia(2024, 2, 10)},
            {"TransDataEnt", dia(2015, 5, 5)},
            {"TransDataSai", dia(2016, 6, 6)},
            {"OutroMovData", dia(2017, 7, 7)},
            {"DtReserva1", dia(2018, 8, 8)},
            {"DtReserva2", dia(2019, 9, 9)},
            {"HtSeg", "0"},
            {"HtTer", "005"},
            {"HtQua", ""},
            {"HtQui", "000"},
            {"HtSex", "12"},
            {"HtSab", "960"},
            {"HtDom", "ABC"},
            {"Escala", "Sim"},
            {"PpOpção", "Opção"},
            {"Sindicato", "1234"},
            {"AdmModoRais", "B"},
            {"AdmCategoria", "101"},
            {"AdmVínculo", "10"},
            {"ResModo", "I1"},
            {"ResCodSaque", "01"},
            {"ResCodMov", "J"},
            {"TransCodEnt", "N1"},
            {"TransCodSai", "N2"},
            {"OutroMovCod", "V3"}};
}

// The rich employee's row as the maps write it (the memo lines of a full-length memo).
Campos esperadoRico(const std::function<QString(int)> &e, const std::function<QString(int)> &r,
                    const std::function<QString(int)> &c)
{
    // The memo lines come in as functions so that one list also serves shorter memos: a function
    // that returns an empty text for an absent line turns its date into Vazia and its texts into
    // empty ones. The father's name is the longer "José Carlos de Souza", the mother's stays "Ana
    // Lima" because "Ana Luz" is shorter. FunLongos is eight parts, two of them empty here, with
    // character 3 after each part, the last included.
    return {{"Foto", QByteArray("\x89PNG-foto", 9)},
            {"C104", "Maria Aparecida Souza"}, {"C105", "Maria Aparecida de Souza Lima"}, {"C106", "Maria"},
            {"C107", e(65).left(40)}, {"C108", "F"}, {"C109", dia(1980, 5, 17)}, {"C110", e(3)}, {"C111", "Campinas"},
            {"C112", "SP"}, {"C113", (e(16) + "    ").left(4)}, {"C114", "Rua das Flores"}, {"C115", "120"},
            {"C116", "ap 3"}, {"C117", "Centro"}, {"C118", "13010-000"}, {"C119", e(17)}, {"C120", "Campinas"},
            {"C121", "SP"}, {"C122", "19"}, {"C123", "3232-1000"}, {"C124", "21"}, {"C125", "99876-5432"},
            {"C126", "maria@example.com"}, {"C128", "José Carlos de Souza"}, {"C129", "Ana Lima"},
            {"C130", "A  Negativo"}, {"C138", e(19).left(12)}, {"C139", e(20)}, {"C202", "123.456.789-09"},
            {"C204", "12.345.678-9"}, {"C205", "SSP/SP"}, {"C206", "SP"}, {"C207", dia(1998, 3, 2)},
            {"C208", dia(2030, 3, 2)}, {"C210", "1234567"}, {"C211", "0012"}, {"C212", "SP"}, {"C213", dia(1999, 1, 4)},
            {"C214", dia(2029, 1, 4)}, {"C216", "123456789012"}, {"C217", "101"}, {"C218", "0456"},
            {"C220", "01234567890"}, {"C221", "AB"}, {"C222", e(14).left(2)},
            {"C223", e(15).isEmpty() ? Vazia : dia(2024, 1, 15)}, {"C224", e(13).isEmpty() ? Vazia : dia(1999, 3, 10)},
            {"C225", dia(2027, 8, 9)}, {"C226", c(1)}, {"C227", c(2)}, {"C228", c(3)}, {"C229", c(4)}, {"C230", c(5)},
            {"C232", "S"}, {"C233", "Conselho"}, {"C234", "CRC"}, {"C235", "98765"}, {"C236", "SP"},
            {"C238", "Permanente"}, {"C245", e(6)}, {"C246", e(7)}, {"C247", e(8).isEmpty() ? Vazia : dia(2024, 1, 15)},
            {"C249", e(9)}, {"C250", e(10)}, {"C251", e(11).isEmpty() ? Vazia : dia(2023, 2, 1)}, {"C252", Vazia},
            {"C255", "0123"}, {"C256", "45678"}, {"C257", "9"}, {"C259", "CR-1"}, {"C260", "700000000000001"},
            {"C261", "CS-2"}, {"C262", "F-3"}, {"C263", dia(2001, 2, 3)}, {"C264", "123.45678.90-1"},
            {"C265", dia(2000, 6, 7)}, {"C302", "L-77"}, {"C303", "R-88"},
            // contract data
            {"C315", dia(2024, 2, 1)}, {"C317", "1"}, {"C318", "N"}, {"C319", "NR10"}, {"C320", "T1"}, {"C321", "T1"},
            {"C329", "03"}, {"C333", e(110)}, {"C335", e(121).isEmpty() ? Vazia : dia(2005, 5, 5)},
            {"C337", e(122).isEmpty() ? Vazia : dia(2006, 6, 6)}, {"C338", "00.007"},
            {"C339", e(124).isEmpty() ? Vazia : dia(2007, 7, 7)}, {"C403", dia(2010, 4, 1)}, {"C404", dia(2010, 6, 29)},
            {"C405", dia(2011, 1, 1)}, {"C411", dia(2024, 1, 31)}, {"C412", dia(2024, 1, 1)}, {"C413", dia(2024, 2, 10)},
            {"C414", dia(2024, 2, 10)}, {"C421", dia(2015, 5, 5)}, {"C423", dia(2016, 6, 6)}, {"C425", dia(2017, 7, 7)},
            {"C428", dia(2018, 8, 8)}, {"C429", dia(2019, 9, 9)}, {"C432", e(113)}, {"C433", e(114)},
            {"C434", e(115).isEmpty() ? Vazia : dia(2000, 1, 1)}, {"C435", e(116).isEmpty() ? Vazia : dia(2000, 12, 31)},
            {"C440", e(120)}, {"C455", e(46)}, {"C456", e(47)}, {"C457", e(48).isEmpty() ? Vazia : dia(2020, 2, 29)},
            {"C466", e(56)}, {"C470", r(6).isEmpty() ? Vazia : dia(2023, 3, 1)}, {"C472", r(8)}, {"C473", r(9)},
            {"C474", r(11)}, {"C475", r(14).isEmpty() ? Vazia : dia(2023, 3, 14)}, {"C479", r(19)}, {"C480", r(20)},
            {"C483", r(24)}, {"C484", r(26)}, {"C485", r(27)}, {"C486", QString(222, ' ')}, {"C805", "M-5"},
            {"C812", e(44)}, {"C816", e(90)}, {"C817", e(91)}, {"C818", e(92)}, {"C819", e(93)}, {"C820", e(94)},
            {"C821", e(95)}, {"C822", e(96)}, {"C823", e(97)}, {"C824", e(98)}, {"C825", e(99).left(2)}, {"C826", e(100)},
            {"C827", e(101)}, {"C828", e(102)}, {"C829", e(103)}, {"C830", e(104)}, {"C831", e(105)}, {"C832", e(106)},
            {"C833", e(107).left(2)}, {"C834", e(108)}, {"C835", e(109)}, {"C843", e(81)}, {"C844", e(82)},
            {"C845", e(83).isEmpty() ? Vazia : dia(2021, 12, 31)}, {"C847", e(85)}, {"C848", Vazia},
            {"FunLongos", QStringList{"", e(30).left(99), e(49).left(99), r(17), e(37), "", e(43), e(68).left(250)}.join(QChar(3)) +
                              QChar(3)}};
}

// A packed field's expected text: `fundo` with the codes laid over it.
QString sobre(QString fundo, const std::vector<std::pair<int, QString>> &codigos)
{
    // Positions count from 1 as in the converter, hence p - 1. As many characters are replaced as
    // the code has, so the length stays the same while the code fits: "NNNN" with "S" at 2 gives
    // "NSNN". Where codes overlap, the later one wins.
    for (const auto &[p, c] : codigos) fundo.replace(p - 1, c.size(), c);
    return fundo;
}

// The rich employee's packed positions, over the texts the row had before.
Campos empacotadosRico(const QString &simNao, const QString &c1, const QString &c2, const QString &c3)
{
    // One-character positions take just the first character of a memo line; f reads eSocial and fr
    // reads eSociaR.
    const auto f = [](int n) { return linhaESocial(n).left(1); };
    const auto fr = [](int n) { return linhaESociaR(n).left(1); };
    const auto w = [](int n, int largura) { return (linhaESocial(n) + QString(largura, ' ')).left(largura); };
    const auto wr = [](int n, int largura) { return (linhaESociaR(n) + QString(largura, ' ')).left(largura); };
    return {
        {"SimNão", sobre(simNao, {{2, f(23)}, {3, f(24)}, {4, f(25)}, {5, f(26)}, {6, f(27)}, {7, f(28)}, {8, f(29)},
                                  {9, f(66)}, {11, "S"}, {12, "O"}, {13, "S"}, {14, "S"}, {19, f(79)}, {20, "S"},
                                  {23, f(117)}, {24, "S"}, {25, fr(5)}, {29, f(72)}, {30, f(78)}, {31, f(80)}, {32, "S"}})},
        {"Códigos1", sobre(c1, {{1, "2"}, {2, "N"}, {3, "2"}, {4, "P"}, {6, f(111)}, {7, f(112)}, {9, "3"}, {10, f(119)},
                                {13, f(50)}, {14, f(51)}, {15, f(52)}, {16, f(53)}, {17, f(55)}, {18, fr(7)}, {19, fr(15)},
                                {20, fr(18)}, {23, f(33)}, {24, f(34)}, {25, f(38)}, {26, f(42)}, {27, f(88)}, {28, f(89)},
                                {29, f(69)}, {31, f(73)}})},
        {"Códigos2", sobre(c2, {{1, "02"}, {3, "12"}, {5, "10"}, {13, "11"}, {15, "10"}, {17, "10"}, {19, "I1"}, {21, "01"},
                                {23, "J "}, {25, "N1"}, {27, "N2"}, {29, "V3"}, {31, w(54, 2)}, {33, wr(4, 2)}, {35, wr(22, 2)}})},
        {"Códigos3", sobre(c3, {{1, "123"}, {4, "7  "}, {7, w(18, 3)}, {19, "033"}, {22, "951"}, {25, "005"}, {28, "   "},
                                {31, "951"}, {34, "12 "}, {37, "960"}, {40, "ABC"}, {43, "007"}, {46, "234"},
                                {58, w(36, 3)}, {61, w(84, 3)}})},
    };
}

// The texts a new employee's row starts from. Their lengths are fixed, 35, 35, 40 and 69
// characters, and the packed positions count on them; a blank too many would shift the codes after
// it.
const QString SimNaoSkeleton = QString(35, 'N');
const QString Codigos1Skeleton = " 0" + QString(33, ' ');
const QString Codigos2Skeleton = "01  10      200110" + QString(22, ' ');
QString codigos3Skeleton(const QString &fonte)
{
    // The source number stands twice, at positions 43 and 49. The conversion later overwrites the
    // first with the employee's own Fonte and leaves the second. The pieces add up to 9 + 12 + 21
    // + 3 + 3 + 3 + 9 + 9 = 69 characters.
    return "105105105" + QString(12, ' ') + "001001001001001951951" + fonte + "   " + fonte + "      101" + QString(9, ' ');
}

// The template's own row for an employee it already holds.
Campos existente(qint32 codigo)
{
    // The filler, Y and x, differs from the skeleton's, so a position the converter leaves alone
    // can be told from one it writes and from one that a freshly made row would have.
    Campos l{{"Código", codigo},        {"SimNão", QString(35, 'Y')}, {"Códigos1", QString(35, 'x')},
             {"Códigos2", QString(40, 'x')}, {"Códigos3", QString(69, 'x')}, {"Códigos4", "mantido"},
             {"FunLongos", "antigo"},   {"Foto", QByteArray("antiga")}};
    // Old values in a sample of plain fields show whether a payroll row without a value clears the
    // field or leaves it.
    for (const char *c : {"C104", "C105", "C106", "C108", "C110", "C122", "C130", "C205", "C238", "C320", "C338", "C486", "C825"})
        l.push_back({c, QStringLiteral("antes")});
    for (const char *c : {"C109", "C223", "C403", "C413", "C470"}) l.push_back({c, dia(1990, 1, 1)});
    return l;
}

// Adds a view of the shared logs to the bench. The two sizes are taken at the start of converte(),
// so recusas() and avisos() are meaningful after it; before it they would list the logs from their
// beginning.
class Funcionarios : public Bancada {
protected:
    size_t recusasAntes = 0, avisosAntes = 0;
    // Hides the base method of the same name, which takes the converter to run, and fixes that
    // converter to the employees' one. The sizes must be read before the run, or its own entries
    // would be left out.
    void converte() {
        recusasAntes = workflow::AtribuicoesRecusadas().size();
        avisosAntes = workflow::Avisos().size();
        Bancada::converte(Module1::ConverteFuncionarios);
    }
    // The refusals this run logged, "field value: reason".
    QStringList recusas() const
    {
        QStringList out;
        const auto &r = workflow::AtribuicoesRecusadas();
        for (size_t i = recusasAntes; i < r.size(); ++i)
            out << r[i].campo + ' ' + r[i].valor.value_or("(sem valor)") + ": " + r[i].descricao;
        return out;
    }
    // The avisos this run logged, "key text".
    QStringList avisos() const
    {
        QStringList out;
        const auto &a = workflow::Avisos();
        for (size_t i = avisosAntes; i < a.size(); ++i) out << a[i].chave + ' ' + a[i].texto;
        return out;
    }
    static bool ha(const QStringList &lista, const QString &inicio)
    {
        // Compares the beginning of an entry, so a test can name the field, the value and the
        // start of the reason without repeating the whole message.
        for (const QString &s : lista)
            if (s.startsWith(inicio)) return true;
        return false;
    }
};

TEST_F(Funcionarios, RichEmployeeNewAndExisting)
{
    // Number 41 is the payroll employee table on folha but the free-field table on rh. Employee 5
    // is absent from the template and gets a skeleton; employee 6 is there already and is edited
    // in place.
    folha->adiciona(41, std::vector<Campos>{rico(5), rico(6)});
    rh->adicionaModelo(39, existente(6));
    converte();
    EXPECT_EQ(chaves(39), (QStringList{"5", "6"}));

    const auto e = [](int n) { return linhaESocial(n); };
    const Campos esperado = esperadoRico(e, linhaESociaR, linhaCagedMt);
    {
        SCOPED_TRACE("new employee");
        const Linha l = linha(39, "5");
        confere(l, esperado);
        // The same codes are laid over different base texts here and for the existing employee
        // below. A code missing from the list, or a position written by mistake, therefore shows
        // in at least one of the two.
        confere(l, empacotadosRico(SimNaoSkeleton, Codigos1Skeleton, Codigos2Skeleton, codigos3Skeleton("001")));
        confere(l, {{"Códigos4", QString(39, ' ')}});
    }
    {
        SCOPED_TRACE("existing employee");
        const Linha l = linha(39, "6");
        confere(l, esperado);
        confere(l, empacotadosRico(QString(35, 'Y'), QString(35, 'x'), QString(40, 'x'), QString(69, 'x')));
        confere(l, {{"Códigos4", "mantido"}});
    }
    // The new employee's base rows come from the skeleton, the existing one's from the
    // per-employee converters (a salary kind "1" instead of the skeleton's "5").
    EXPECT_EQ(chaves(41), (QStringList{"5/195001", "6/195001"}));
    EXPECT_EQ(chaves(40), (QStringList{"5/195001", "6/195001"}));
    EXPECT_EQ(chaves(35), (QStringList{"5/195001/1", "6/195001/1"}));
    confere(linha(40, "5", "195001"), {{"TipoSal", "5"}});
    confere(linha(40, "6", "195001"), {{"TipoSal", "1"}});

    // The two reserved and unreadable schedules, once per employee: written as they are, avisos.
    const QStringList a = avisos();
    EXPECT_EQ(a.filter("\"960\"").size(), 2) << a.join('\n').toStdString();
    EXPECT_EQ(a.filter("\"ABC\"").size(), 2) << a.join('\n').toStdString();
    // The reserved schedule is written in spite of the warning, so it belongs among the avisos and
    // must not be logged as refused.
    EXPECT_TRUE(recusas().filter("\"960\"").isEmpty());
}

TEST_F(Funcionarios, MemosOneLineShortAndCut)
{
    // One line short of each memo's slots, the last line without its line feed; then longer memos,
    // whose lines beyond the slots are dropped, and lines ended by CR LF.
    Campos curto = rico(7, 131, 27, 4);
    QString esocial = curto[1].second.toString();
    esocial.chop(1);
    curto = com(curto, {{"eSocial", esocial}});
    // The memo is split at the line feed alone, so a carriage return stays at the end of its line.
    // The third line is then a lone carriage return, not an empty text, and C6 is beyond the five
    // lines used.
    Campos longo = com(rico(8, 140, 30, 6), {{"CagedMt", "C1\r\nC2\r\n\r\nC4\nC5\nC6\n"}});
    folha->adiciona(41, std::vector<Campos>{curto, longo});
    converte();

    // Lines past the shortened memo read as empty, which is what the converter must find in the
    // slots it could not fill.
    const auto e131 = [](int n) { return n <= 131 ? linhaESocial(n) : QString(); };
    const auto r27 = [](int n) { return n <= 27 ? linhaESociaR(n) : QString(); };
    const auto c4 = [](int n) { return n <= 4 ? linhaCagedMt(n) : QString(); };
    {
        SCOPED_TRACE("one short, the last eSocial line without a line feed");
        confere(linha(39, "7"), esperadoRico(e131, r27, c4));
    }
    const auto e = [](int n) { return linhaESocial(n); };
    // The list begins with an unused text because lines count from 1, and value() returns an empty
    // text for an index outside it.
    const auto caged = [](int n) { return QStringList{"", "C1\r", "C2\r", "\r", "C4", "C5"}.value(n); };
    {
        SCOPED_TRACE("longer memos");
        confere(linha(39, "8"), esperadoRico(e, linhaESociaR, caged));
    }
    // Line 132 goes nowhere but its slot; the slots hold it and nothing from line 133 on.
    dao::Database db = dao::OpenDatabase(folha->caminho(Banco::OrgFUN), dao::OpenMode::Shared);
    dao::Recordset rs = db.OpenRecordset("Funcionários");
    // Seek works on the current index, so the index is set first. CarregaLinhas then reads the
    // memos of the row the recordset stands on.
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", 8);
    employees::CarregaLinhas(rs);
    EXPECT_EQ(employees::LinhasESocial[132], linhaESocial(132));
    EXPECT_EQ(employees::LinhasESociaR[60], linhaESociaR(28));
    EXPECT_EQ(employees::LinhasCagedMt[25], "C5");
    // The shorter memo is loaded after the longer one on purpose. Slot 132 still holds employee
    // 8's line at this point and has to be emptied, or one employee's text would pass to the next.
    rs.Seek("=", 7);
    employees::CarregaLinhas(rs);
    EXPECT_EQ(employees::LinhasESocial[131], linhaESocial(131)) << "the last line, without its line feed, is kept";
    EXPECT_EQ(employees::LinhasESocial[132], "");
    db.Close();
}

TEST_F(Funcionarios, SparseEmployeeNewAndExisting)
{
    // Rows with nothing but a code. Employee 3 is new and employee 4 has an old row full of
    // filler, so the pair shows which fields are overwritten by nothing and which are left.
    folha->adiciona(41, std::vector<Campos>{{{"Código", 3}}, {{"Código", 4}}});
    rh->adicionaModelo(39, existente(4));
    converte();
    const dao::Variant Null;
    // What a payroll row without values writes whether the employee is new or not.
    Campos sempre{{"C105", ""}, {"C106", ""}, {"C107", ""}, {"C110", ""}, {"C113", "    "}, {"C122", ""},
                  {"C124", ""}, {"C130", "   Positivo"}, {"C222", ""}, {"C223", Vazia}, {"C226", ""}, {"C230", ""},
                  {"C320", "T1"}, {"C321", "T1"}, {"C338", "00."}, {"C470", Vazia}, {"C472", ""}, {"C486", QString(222, ' ')},
                  {"C825", ""}, {"C848", Vazia}, {"FunLongos", QString(8, QChar(3))}};
    // These get Null instead of an empty text, even where the template's row held "antes" or a
    // date.
    for (const char *c : {"C104", "C109", "C111", "C128", "C129", "C205", "C264", "C303", "C315", "C403", "C413",
                          "C414", "C805", "Foto"})
        sempre.push_back({c, Null});
    {
        SCOPED_TRACE("new employee");
        const Linha l = linha(39, "3");
        confere(l, sempre);
        // Sexo and CpTipoVisto without a value are the exceptions to clearing: an existing row
        // keeps what it had, while a new row ends with an empty C108, although the skeleton starts
        // it as M.
        confere(l, {{"C108", ""}, {"C238", ""}});
        const QString blanks1 = " ";
        // Memo positions become blank, but those whose payroll field has no value keep the
        // skeleton's text. Lookups still give their defaults: 1 for Raça, 01 for EstadoCivil and
        // 02 for AdmModoRais, the last replacing the skeleton's 20. An absent Sindicato gives 000
        // at position 46 of Códigos3, right after the blank source.
        confere(l, {{"SimNão", sobre(SimNaoSkeleton, {{2, "       "}, {9, " "}, {19, " "}, {23, " "}, {25, " "}, {29, "   "}})},
                    {"Códigos1", sobre(Codigos1Skeleton, {{1, "1"}})},
                    {"Códigos2", sobre(Codigos2Skeleton, {{1, "01"}, {3, "  "}, {13, "02"}})},
                    {"Códigos3", sobre(codigos3Skeleton("001"), {{1, QString(9, ' ')}, {19, QString(24, ' ')},
                                                                 {43, "   000"}, {58, "   "}})}});
    }
    {
        SCOPED_TRACE("existing employee");
        const Linha l = linha(39, "4");
        confere(l, sempre);
        confere(l, {{"C108", "antes"}, {"C238", "antes"}});
        // Over the filler it shows what is written at all. Positions 11, 12, 13, 20 and 24 of
        // SimNão keep their Y because nothing decides them, while 14 and 32 are set to N even
        // without a value.
        confere(l, {{"SimNão", sobre(QString(35, 'Y'), {{2, "       "}, {9, " "}, {14, "N"}, {19, " "}, {23, " "}, {25, " "},
                                                        {29, "   "}, {32, "N"}})},
                    {"Códigos1", sobre(QString(35, 'x'), {{1, "1"}, {3, " "}, {6, "  "}, {9, "  "}, {13, "     "},
                                                          {18, "   "}, {23, "       "}, {31, " "}})},
                    {"Códigos2", sobre(QString(40, 'x'), {{1, "01"}, {3, "  "}, {13, "02"}, {31, QString(6, ' ')}})},
                    {"Códigos3", sobre(QString(69, 'x'), {{1, QString(9, ' ')}, {19, QString(24, ' ')}, {43, "   000"},
                                                          {58, QString(6, ' ')}})}});
    }
    const QStringList r = recusas();
    // The same missing value is logged in two ways: as a refusal when the field is left alone,
    // here employee 4, and as an aviso when an empty text is written, employee 3.
    EXPECT_TRUE(ha(r, "C108 (sem valor): Sexo sem valor: o campo fica como estava")) << r.join('\n').toStdString();
    EXPECT_FALSE(ha(r, "C108 (sem valor): Sexo sem valor: o campo fica vazio")) << "written: an aviso";
    const QStringList a = avisos();
    EXPECT_TRUE(ha(a, "Código=3 campo C108: Sexo sem valor: o campo fica vazio")) << a.join('\n').toStdString();
}

TEST_F(Funcionarios, PersonalDataRules)
{
    struct Caso {
        const char *nome;
        Campos payroll;
        Campos esperado;
    };
    // The nickname is the text before the first blank, cut to 15 characters, so a leading blank
    // gives an empty one. Area codes lose leading zeros, are filled to two digits and become empty
    // for zero: 011 gives 11, 5 gives 05. C320 and C321 are T and the third and tenth characters
    // of Reserva1, or T1 where it is shorter: "ABCD" gives TC and T1. The source is filled to
    // three digits but never cut.
    const Caso casos[] = {
        {"nickname from a name of three words", {{"Nome", "Ana Maria Lima"}}, {{"C106", "Ana"}, {"C105", "Ana Maria Lima"}}},
        {"a first word of 20 characters", {{"Nome", "Abcdefghijklmnopqrst Lima"}}, {{"C106", "Abcdefghijklmno"}}},
        {"a name without a blank, cut to 15", {{"Nome", "Abcdefghijklmnopqrst"}}, {{"C106", "Abcdefghijklmno"}}},
        {"a name that begins with a blank", {{"Nome", " Ana"}}, {{"C106", ""}}},
        {"the nickname itself", {{"Nome", "Ana Lima"}, {"Apelido", "Aninha"}}, {{"C106", "Aninha"}}},
        {"area codes", {{"Ddd", "011"}, {"DddCel", "123"}}, {{"C122", "11"}, {"C124", "123"}}},
        {"area codes of nothing", {{"Ddd", "0"}, {"DddCel", "5"}}, {{"C122", ""}, {"C124", "05"}}},
        {"the parents' names as long", {{"NomePai", "Ab"}, {"NomePai70", "Ab"}, {"NomeMãe", "Ana"}, {"NomeMãe70", "Ana Luz"}},
         {{"C128", "Ab"}, {"C129", "Ana Luz"}}},
        {"a long name without value", {{"NomePai", "Ab"}}, {{"C128", "Ab"}}},
        {"blood AB and plus", {{"Sangue", "AB"}, {"FatorRH", "+"}}, {{"C130", "AB Positivo"}}},
        {"blood O and an empty factor", {{"Sangue", "O"}, {"FatorRH", ""}}, {{"C130", "O  Positivo"}}},
        {"a reserve of ten characters", {{"Reserva1", "0123456789X"}}, {{"C320", "T2"}, {"C321", "T9"}}},
        {"a reserve of four characters", {{"Reserva1", "ABCD"}}, {{"C320", "TC"}, {"C321", "T1"}}},
        {"source 12", {{"Fonte", 12}}, {{"C338", "00.012"}}},
        {"source 1234 keeps its digits in the text", {{"Fonte", 1234}}, {{"C338", "00.1234"}}},
        {"a line 16 of six characters", {{"eSocial", QString(15, '\n') + "123456\n"}}, {{"C113", "1234"}}},
        {"a visa of few characters", {{"CpTipoVisto", "Temp"}}, {{"C238", "Temp"}}},
    };
    std::vector<Campos> linhas;
    // The case index becomes the employee code, which lets one conversion serve the whole table
    // and leads from a row back to its case.
    for (int i = 0; i < int(std::size(casos)); ++i) linhas.push_back(com({{"Código", 100 + i}}, casos[i].payroll));
    folha->adiciona(41, linhas);
    converte();
    for (int i = 0; i < int(std::size(casos)); ++i) {
        SCOPED_TRACE(casos[i].nome);
        confere(linha(39, QString::number(100 + i)), casos[i].esperado);
    }
}

TEST_F(Funcionarios, WalkSkeletonAndStepTexts)
{
    // The walk takes codes above zero, in ascending order, so -4 and 0 leave neither a row nor a
    // step text. The text shows at least five digits: 12 becomes 00012 and 123456 stays whole.
    folha->adiciona(41, std::vector<Campos>{{{"Código", -4}}, {{"Código", 0}}, {{"Código", 12}}, {{"Código", 123456}}});
    // The template already has the base rows of employee 12's Livres, and a row with its Periódicos key.
    rh->adicionaModelo(41, Campos{{"Código", 12}, {"AnoMês", "195001"}, {"Texto01", "guardado"}});
    // The tables are opened by hand so that the source number can be changed between opening and
    // converting. Step texts from opening are dropped to leave those of the walk.
    abre();
    etapas.clear();
    Publicas::NumeroFonte = 123;  // the skeleton's source number, whatever folder the slots are on
    Module1::ConverteFuncionarios();
    workflow::FechaTudo();
    EXPECT_EQ(etapas, (QStringList{"Cadastros: Fun/Dep/Afa/Per/Liv => 00012", "Cadastros: Fun/Dep/Afa/Per/Liv => 123456"}));
    EXPECT_EQ(chaves(39), (QStringList{"12", "123456"}));
    // The current employee is passed through this global, which keeps the last code walked when
    // the conversion ends.
    EXPECT_EQ(Publicas::CodigoFuncionario, 123456);
    const Linha f = linha(39, "12");
    // The employee's row holds no value: only position 49 keeps the skeleton's source number.
    confere(f, {{"Códigos3", sobre(codigos3Skeleton("123"), {{1, QString(9, ' ')}, {19, QString(24, ' ')},
                                                             {43, "   000"}, {58, "   "}})},
                {"Códigos4", QString(39, ' ')}});
    // The template's base row is kept (no second one) and filled by the free-field converter.
    EXPECT_EQ(chaves(41), (QStringList{"12/195001", "123456/195001"}));
    // The old "guardado" is replaced by Null: finding the row prevents a second one, but does not
    // protect its contents.
    confere(linha(41, "12", "195001"), {{"Texto01", dao::Variant()}});
    confere(linha(41, "123456", "195001"), {{"Texto01", dao::Variant()}, {"Valor01", 0.0}});
    // The skeleton's defaults remain in fields such as the hours and TipoSal, since this employee
    // has no history of its own to replace them.
    confere(linha(40, "12", "195001"),
            {{"AdmTipo", "2"}, {"HorasDia", 8.0}, {"HorasSemana", 40.0}, {"HorasMês", 220.0}, {"CódigoFgts", "00"},
             {"itemAplica", short(6)}, {"TipoSal", "5"}, {"percFgts", 8.0}, {"Pensão", short(0)}, {"VTDinheiro", false},
             {"VADinheiro", false}, {"Departamento", ""}, {"CodCargo", 0}, {"PS1Código", 0}, {"Salário", 0.0}});
    confere(linha(35, "12", "195001"),
            {{"Controle", "1"}, {"RetornoData", dia(1950, 1, 31)}, {"Motivo", ""}, {"AtestadoData", Vazia}, {"Histórico", ""}});

    // The skeleton alone, before the employee converter edits it.
    Publicas::NumeroFonte = 1;
    abre();
    // IncluiFuncionario takes no arguments; it reads the employee's code and the source number
    // from these globals. Both are set after abre(), and 7 differs from the number used for
    // opening, so the 007 in Códigos3 can come from nowhere else.
    Publicas::CodigoFuncionario = 77;
    Publicas::NumeroFonte = 7;
    Module1::IncluiFuncionario();
    workflow::FechaTudo();
    const Linha s = linha(39, "77");
    // C108 and C403 hold starting values here, M and 1 January 1950, which the full conversion
    // replaces afterwards.
    confere(s, {{"SimNão", SimNaoSkeleton}, {"Códigos1", Codigos1Skeleton}, {"Códigos2", Codigos2Skeleton},
                {"Códigos3", codigos3Skeleton("007")}, {"Códigos4", QString(39, ' ')}, {"C108", "M"},
                {"C403", dia(1950, 1, 1)}, {"C486", QString(222, ' ')}, {"C104", ""}, {"C109", Vazia}, {"FunLongos", ""}});
    EXPECT_EQ(txt(s.at("Códigos3")).size(), 69);
    // The rows of the first run are still there, and the keys come in numeric order: 77 stands
    // before 123456.
    EXPECT_EQ(chaves(35), (QStringList{"12/195001/1", "77/195001/1", "123456/195001/1"}));
}

TEST_F(Funcionarios, NoEmployeeAboveZero)
{
    // With no code to walk, the run must end quietly instead of adding a row for 0 or a negative
    // code.
    folha->adiciona(41, std::vector<Campos>{{{"Código", -1}}, {{"Código", 0}}});
    converte();
    EXPECT_TRUE(etapas.isEmpty());
    EXPECT_TRUE(chaves(39).isEmpty());
}

TEST_F(Funcionarios, PackedCodesOfTheDecisions)
{
    struct Caso {
        const char *nome;
        Campos payroll;
        std::vector<std::tuple<int, int, QString>> esperado;  // group (0 SimNão), position, text
        const char *registro;  // the start of the log line ("campo ..." for an aviso), or nullptr
    };
    const QString nada = "   ";
    const Caso casos[] = {
        {"union 25", {{"Sindicato", "25"}}, {{3, 46, "025"}, {0, 14, "N"}}, nullptr},
        {"union 1000", {{"Sindicato", "1000"}}, {{3, 46, "xxx"}, {0, 14, "N"}}, "Códigos3 1000: Sindicato"},
        {"union 1001", {{"Sindicato", "1001"}}, {{3, 46, "001"}, {0, 14, "S"}}, nullptr},
        {"union 1999", {{"Sindicato", "1999"}}, {{3, 46, "999"}, {0, 14, "S"}}, nullptr},
        {"union 2000", {{"Sindicato", "2000"}}, {{3, 46, "xxx"}, {0, 14, "S"}}, "Códigos3 2000: Sindicato"},
        {"bank 999", {{"CcBanco", "999"}}, {{3, 19, "999"}}, nullptr},
        {"bank 1000", {{"CcBanco", "1000"}}, {{3, 19, "xxx"}}, "Códigos3 1000: CcBanco"},
        {"source 1234", {{"Fonte", 1234}}, {{3, 43, "xxx"}}, "Códigos3 1234: Fonte"},
        {"schedules of zeros", {{"HtSeg", "00"}, {"HtTer", "0"}, {"HtQua", "000"}}, {{3, 22, "951951951"}}, nullptr},
        {"schedule 5 and 0.0", {{"HtSeg", "5"}, {"HtTer", "0.0"}}, {{3, 22, "5  0.0"}}, "campo Códigos3: HtTer \"0.0\" não"},
        {"schedule -", {{"HtDom", "-"}}, {{3, 40, "-  "}}, "campo Códigos3: HtDom \"-\" não"},
        {"schedule 950", {{"HtSex", "950"}}, {{3, 34, "950"}}, "campo Códigos3: HtSex \"950\": horário reservado"},
        {"schedule 990 and 991", {{"HtSab", "990"}, {"HtDom", "991"}}, {{3, 37, "990991"}},
         "campo Códigos3: HtSab \"990\": horário reservado"},
        {"line 118 of 1", {{"eSocial", QString(117, '\n') + "1\n"}}, {{0, 24, "Y"}, {1, 9, "1"}}, nullptr},
        {"line 59 of S", {{"eSocial", QString(58, '\n') + "Sim\n"}}, {{0, 32, "S"}}, nullptr},
        {"line 59 of n", {{"eSocial", QString(58, '\n') + "nao\n"}}, {{0, 32, "N"}}, nullptr},
        {"disability types", {{"eSocial", QString(20, '\n') + "12\n"}}, {{1, 3, "6"}}, nullptr},
        {"disability type 13", {{"eSocial", QString(20, '\n') + "13\n"}}, {{1, 3, " "}}, nullptr},
        {"disability type 8", {{"eSocial", QString(20, '\n') + "8\n"}}, {{1, 3, "7"}}, nullptr},
    };
    std::vector<Campos> payroll;
    for (int i = 0; i < int(std::size(casos)); ++i) {
        payroll.push_back(com({{"Código", 200 + i}}, casos[i].payroll));
        // The cases need an existing row, because its x and Y filler proves that a refused value
        // left the position untouched.
        rh->adicionaModelo(39, existente(200 + i));
    }
    folha->adiciona(41, payroll);
    converte();
    const QStringList r = recusas();
    QStringList avisados;
    // Collects the text alone, unlike avisos(), which puts the key in front and would hide the
    // "campo" that the expected entries begin with.
    for (size_t i = avisosAntes; i < workflow::Avisos().size(); ++i) avisados << workflow::Avisos()[i].texto;
    for (int i = 0; i < int(std::size(casos)); ++i) {
        SCOPED_TRACE(casos[i].nome);
        const Linha l = linha(39, QString::number(200 + i));
        for (const auto &[grupo, posicao, texto] : casos[i].esperado) {
            const QString campo = grupo == 0 ? "SimNão" : QStringLiteral("Códigos%1").arg(grupo);
            // Positions count from 1 and mid from 0. The width compared is that of the expected
            // text, so one entry can cover neighbouring positions, as "951951951" does for three
            // schedules.
            EXPECT_EQ(txt(l.at(campo)).mid(posicao - 1, texto.size()), texto) << campo.toStdString() << ' ' << posicao;
        }
        if (casos[i].registro) {
            const QString registro = QString::fromUtf8(casos[i].registro);
            // An expected entry that begins with "campo " is sought among the avisos, where the
            // value was written; the others are sought among the refusals.
            const QStringList &lista = registro.startsWith("campo ") ? avisados : r;
            EXPECT_TRUE(ha(lista, registro)) << lista.join('\n').toStdString();
        }
    }
    EXPECT_FALSE(ha(r, "Códigos3 25:"));
    EXPECT_FALSE(ha(avisados, "campo Códigos3: HtDom \"991\"")) << "991 is an ordinary schedule";
}

TEST_F(Funcionarios, PlacingOnePackedValue)
{
    struct Caso {
        const char *campo;
        dao::Variant antes;  // the field's text before, or Null
        int grupo;           // 0 GravaSimNao
        int posicao;
        QString valor;
        QString depois;
    };
    const QString n35(35, 'N');
    // The writers fill or cut a value to its group's width: 1 for SimNão and Códigos1, 2 for
    // Códigos2, 3 for Códigos3, 4 for Códigos4. A Null field first becomes 35 N or a full line of
    // blanks. An existing text never grows: at position 43 of 44 characters "123" leaves just
    // "12", and a position past the end changes nothing. Group 5 and position 0 are ignored.
    const Caso casos[] = {
        {"SimNão", dao::Variant(), 0, 14, "S", n35.left(13) + "S" + n35.left(21)},
        {"SimNão", n35, 0, 2, "", "N " + n35.left(33)},
        {"SimNão", n35, 0, 35, "Sim", n35.left(34) + "S"},
        {"SimNão", "NNN", 0, 5, "S", "NNN"},
        {"Códigos3", QString(69, '.'), 3, 22, "1234", QString(21, '.') + "123" + QString(45, '.')},
        {"Códigos3", QString(69, '.'), 3, 22, "7", QString(21, '.') + "7  " + QString(45, '.')},
        {"Códigos2", QString(40, '.'), 2, 1, "", "  " + QString(38, '.')},
        {"Códigos2", dao::Variant(), 2, 39, "AB", QString(38, ' ') + "AB"},
        {"Códigos1", dao::Variant(), 1, 1, "x", "x" + QString(34, ' ')},
        {"Códigos3", QString(45, '.'), 3, 46, "123", QString(45, '.')},
        {"Códigos3", QString(45, '.'), 3, 43, "123", QString(42, '.') + "123"},
        {"Códigos3", QString(44, '.'), 3, 43, "123", QString(42, '.') + "12"},
        {"Códigos4", QString(39, '.'), 4, 1, "abcdef", "abcd" + QString(35, '.')},
        {"Códigos4", QString(39, '.'), 5, 1, "x", QString(39, '.')},
        {"Códigos1", QString(35, '.'), 1, 0, "x", QString(35, '.')},
    };
    for (int i = 0; i < int(std::size(casos)); ++i)
        rh->adicionaModelo(39, Campos{{"Código", 300 + i}, {casos[i].campo, casos[i].antes}});
    abre();
    for (int i = 0; i < int(std::size(casos)); ++i) {
        // The writers take no recordset; they work on this shared one, so the row must be found
        // and put in edit mode before the call and saved by Update after it.
        dao::Recordset &rs = Publicas::DstFuncionarios;
        rs.Seek("=", 300 + i);
        ASSERT_FALSE(rs.NoMatch());
        rs.Edit();
        if (casos[i].grupo == 0)
            Module1::GravaSimNao(casos[i].posicao, casos[i].valor);
        else
            Module1::GravaCodigos(casos[i].grupo, casos[i].posicao, casos[i].valor);
        rs.Update();
    }
    // The tables are closed before the rows are read back from the database.
    workflow::FechaTudo();
    for (int i = 0; i < int(std::size(casos)); ++i) {
        SCOPED_TRACE(i);
        confere(linha(39, QString::number(300 + i)), {{casos[i].campo, casos[i].depois}});
    }
}

TEST(PosicoesPesquisadas, EachLookup)
{
    using employees::Pesquisa;
    // EstadoCivil ignores case and tells SO from SE by the second letter; what it does not know
    // gives 01. Raça maps five codes and gives 1 for the rest, so "12" is not taken as 1.
    // Instrução swaps 10, 11 and 12 around and passes other texts through, empty included.
    // AdmModoRais fills a single digit to two and turns A to D into 10 to 13; a lower-case a, E,
    // two digits or nothing give 02.
    const struct {
        Pesquisa pesquisa;
        const char *valor;
        const char *esperado;
    } casos[] = {
        {Pesquisa::EstadoCivil, "SO", "01"}, {Pesquisa::EstadoCivil, "casado", "02"}, {Pesquisa::EstadoCivil, "Viúvo", "05"},
        {Pesquisa::EstadoCivil, "SE", "04"}, {Pesquisa::EstadoCivil, "di", "03"},     {Pesquisa::EstadoCivil, "S", "01"},
        {Pesquisa::EstadoCivil, "A", "01"},  {Pesquisa::EstadoCivil, "O_", "01"},     {Pesquisa::EstadoCivil, "", "01"},
        {Pesquisa::Raca, "1", "5"},          {Pesquisa::Raca, "2", "1"},              {Pesquisa::Raca, "4", "2"},
        {Pesquisa::Raca, "6", "4"},          {Pesquisa::Raca, "8", "3"},              {Pesquisa::Raca, "3", "1"},
        {Pesquisa::Raca, "_", "1"},          {Pesquisa::Raca, "12", "1"},             {Pesquisa::Raca, "", "1"},
        {Pesquisa::Instrucao, "10", "11"},   {Pesquisa::Instrucao, "11", "12"},       {Pesquisa::Instrucao, "12", "10"},
        {Pesquisa::Instrucao, "1", "1"},     {Pesquisa::Instrucao, "0", "0"},         {Pesquisa::Instrucao, "09", "09"},
        {Pesquisa::Instrucao, "", ""},       {Pesquisa::AdmModoRais, "1", "01"},      {Pesquisa::AdmModoRais, "9", "09"},
        {Pesquisa::AdmModoRais, "A", "10"},  {Pesquisa::AdmModoRais, "D", "13"},      {Pesquisa::AdmModoRais, "a", "02"},
        {Pesquisa::AdmModoRais, "12", "02"}, {Pesquisa::AdmModoRais, "", "02"},       {Pesquisa::AdmModoRais, "E", "02"},
    };
    // The loop goes on after a mismatch, so the lookup's number and the value are added to the
    // message to tell which entry failed.
    for (const auto &c : casos)
        EXPECT_EQ(employees::Pesquisado(c.pesquisa, QString::fromUtf8(c.valor)), QString::fromUtf8(c.esperado))
            << int(c.pesquisa) << ' ' << c.valor;
}

} // namespace
