// The command table, the menus, the toolbars and the pop-up, as the main window is designed.
#include "workspace/Comandos.h"

namespace workspace {

namespace {

using G = Guarda;
using S = Saida;

// One row of the design table in a form that can be constexpr: plain character pointers instead of
// the QString members of Comando. Comandos() converts the rows once, and nothing else here reads
// the table.
struct Linha {
    // Used directly as an index into the array of 100, without a range check, so it must lie
    // between 0 and 99. If two rows had the same number, the later one would replace the earlier.
    int numero;
    const char *legenda;
    const char *dica;
    const char *figura;
    // Guard and exit are only recorded here as data; changing a value alters what readers of
    // Comandos() see, not any code in this table.
    Guarda guarda;
    Saida saida;
};

// One row a number that has a tool; the numbers missing here have neither tool nor command.
constexpr Linha Tabela[] = {
    {1, "Substituir &Book Ativo por um novo", "", "novo", G::Nenhuma, S::Condicional},
    {2, "&1 = Pasta Principal", "", "", G::Nenhuma, S::SemFoco},
    {3, "&2 = Pasta Auxiliar", "", "", G::Nenhuma, S::Condicional},
    {4, "&Inserir Planilha", "", "", G::Chamado, S::Foco},
    {5, "&Remover Planilha", "", "", G::Chamado, S::Foco},
    {6, "&Título da Planilha Ativa", "", "", G::Livre, S::Foco},
    {7, "Pincel-T", "", "", G::Nenhuma, S::Foco},
    {8, "Pincel-F", "", "", G::Nenhuma, S::Foco},
    {9, "&Bloqueio de Edição", "Bloquear Edição", "cadeado-aberto", G::Nenhuma, S::Foco},
    {10, "&Exibir/Ocultar a Barra do Usuário", "", "", G::Nenhuma, S::Foco},
    {11, "&Abrir", "", "abrir", G::Nenhuma, S::Foco},
    {12, "&Salvar", "", "salvar", G::Nenhuma, S::Foco},
    {13, "Salvar &Como", "Salvar Como", "salvar-como", G::Nenhuma, S::Foco},
    {14, "Abrir &Picture (imagem)", "Carregar Figura do Disco", "imagem", G::Celula, S::Foco},
    {15, "&Picture Header (coluna ativa)", "", "", G::Celula, S::Foco},
    {16, "&Picture Header (linha ativa)", "", "", G::Celula, S::Foco},
    {17, "I&mportar Arquivo Texto", "", "", G::Nenhuma, S::Foco},
    {18, "Desfazer = UnDo", "", "desfazer", G::Nenhuma, S::Foco},
    {19, "Refazer = ReDo", "", "refazer", G::Nenhuma, S::Foco},
    {21, "&Expandir Células (Span)", "", "expandir", G::Celula, S::Foco},
    {23, "&1 = Esquerda", "", "esquerda", G::Livre, S::Foco},
    {24, "&2 = Centralizado", "", "centro-h", G::Livre, S::Foco},
    {25, "&3 = Direita", "", "direita", G::Livre, S::Foco},
    {26, "&1 = Superior", "", "superior", G::Livre, S::Foco},
    {27, "&2 = Centralizado", "", "centro-v", G::Livre, S::Foco},
    {28, "&3 = Inferior", "", "inferior", G::Livre, S::Foco},
    {29, "Células: &Fonte de Letras", "", "fonte", G::Livre, S::Foco},
    {30, "Células: &Cor de Preenchimento", "", "preenchimento", G::Livre, S::Foco},
    {31, "Dimensionamento &Planilha/Células", "", "dimensoes", G::Livre, S::SemFoco},
    {32, "&Bordas das Células", "Bordas de Células", "bordas", G::Livre, S::SemFoco},
    {33, "&Grids  e Headers (cores)", "", "", G::Livre, S::SemFoco},
    {34, "&Janelas: Cor de Fundo", "", "", G::Nenhuma, S::Foco},
    {35, "Área Livre: &Cor de Fundo", "", "", G::Nenhuma, S::Foco},
    {36, "Barras: Cor de &Texto", "", "cor-texto", G::Nenhuma, S::Foco},
    {37, "Barras: Cor de &Fundo", "", "cor-fundo", G::Nenhuma, S::Foco},
    {38, "Barras: &Salvar Configurações", "", "salvar-config", G::Nenhuma, S::Foco},
    {39, "&Opcionais do Aplicativo", "", "", G::Nenhuma, S::Foco},
    {41, "&Tipo de Dado", "", "tipo", G::Livre, S::SemFoco},
    {42, "Calendário &Permanente", "", "calendario", G::Livre, S::SemFoco},
    {43, "&Mover (ativar/desativar)", "", "mover-linhas-desligado", G::Livre, S::Foco},
    {44, "&Mover (ativar/desativar)", "", "mover-colunas-desligado", G::Livre, S::Foco},
    {45, "&Notificações (inserir/editar )", "", "", G::Celula, S::Foco},
    {46, "&Bloquear Escrita", "", "bloquear", G::Livre, S::Foco},
    {47, "&Desbloquear Escrita", "", "desbloquear", G::Livre, S::Foco},
    {48, "&Congelar Acima", "", "", G::Livre, S::Foco},
    {49, "&Congelar à Esquerda", "", "", G::Livre, S::Foco},
    {50, "&Verdadeiro ou Falso (Check Box )", "", "", G::Livre, S::Foco},
    {51, "&Configurar Página", "Configurar Página", "pagina", G::Nenhuma, S::Foco},
    {52, "&Área Temporária Selecionada", "", "area", G::Nenhuma, S::Foco},
    {53, "Pré-&Visualizar", "", "visualizar", G::Nenhuma, S::Foco},
    {54, "&Imprimir Planilha Ativa", "", "imprimir", G::Nenhuma, S::Foco},
    {55, "&Fórmula", "", "formula", G::Celula, S::Foco},
    {56, "&1 = Ordenar Crescente", "", "", G::Livre, S::Foco},
    {57, "&2 = Ordenar Decrescente", "", "", G::Livre, S::Foco},
    {58, "B&otão de Seleção (Button Box)", "", "", G::Livre, S::SemFoco},
    {61, "&Inserir", "", "", G::Chamado, S::Foco},
    {62, "&Deletar", "", "", G::Chamado, S::Foco},
    {63, "&Exibir", "", "", G::Nenhuma, S::Foco},
    {64, "&Ocultar", "", "", G::Nenhuma, S::Foco},
    {65, "&Inserir", "", "", G::Chamado, S::Foco},
    {66, "&Deletar", "", "", G::Chamado, S::Foco},
    {67, "&Exibir", "", "", G::Nenhuma, S::Foco},
    {68, "&Ocultar", "", "", G::Nenhuma, S::Foco},
    {69, "Exibir/Ocultar &Header Linha", "", "", G::Nenhuma, S::Foco},
    {70, "Exibir/Ocultar &Header Coluna", "", "", G::Nenhuma, S::Foco},
    {71, "Calculadora RP&N", "", "calculadora", G::Nenhuma, S::SemFoco},
    {72, "&Quadro de Seleção (Combo Box)", "", "", G::Celula, S::SemFoco},
    {73, "&Marcar e Copiar", "", "marcar", G::Nenhuma, S::Foco},
    {74, "&Localizar (e Substituir)", "", "localizar", G::Nenhuma, S::SemFoco},
    {76, "&Copiar Células", "", "", G::Nenhuma, S::SemFoco},
    {77, "C&olar Células", "", "", G::Celula, S::Foco},
    {78, "Colar &Especial (marcado)", "", "colar-especial", G::Celula, S::Foco},
    {79, "&Recalcular Planilha", "", "", G::Nenhuma, S::Foco},
    {81, "&Help (Auxílio)", "", "ajuda", G::Nenhuma, S::Foco},
    {83, "&Sobre o Aplicativo", "", "sobre", G::Nenhuma, S::SemFoco},
    {84, "&WebCam", "", "webcam", G::Nenhuma, S::Condicional},
    {85, "PopUp", "", "", G::Nenhuma, S::SemFoco},
    {86, "&Quebra-Página Ins", "", "", G::QuebraPagina, S::Foco},
    {87, "Quebra-&Página Del", "", "", G::QuebraPagina, S::Foco},
    {88, "&Título", "", "titulo-linha", G::Livre, S::Foco},
    {89, "&Título", "", "titulo-coluna", G::Livre, S::Foco},
    {91, "&Vertical", "", "vertical", G::Nenhuma, S::Foco},
    {92, "&Horizontal", "", "horizontal", G::Nenhuma, S::Foco},
    {93, "&Cascata", "", "cascata", G::Nenhuma, S::Foco},
    {94, "&Organizar Icones", "", "", G::Nenhuma, S::Foco},
    {95, "&Maximizar", "", "maximizar", G::Nenhuma, S::Foco},
    {96, "Configurar a Barra do &Usuário", "", "", G::Nenhuma, S::Foco},
    {97, "Limpar Barra", "", "", G::Nenhuma, S::Foco},
    {98, "Sair (fechar janela)", "", "", G::Nenhuma, S::Foco},
    {99, "&Fechar Aplicativo", "", "sair", G::Nenhuma, S::Foco},
};

// Turns a compact list of command numbers into tool identifiers, keeping order and repeats. {4, 0,
// 99} gives "ID_004", "|", "ID_099". Numbers are not checked against the table, so one without a
// row would still yield an identifier, but for a command with no caption and temTool false.
QStringList ids(std::initializer_list<int> numeros)
{
    QStringList l;
    for (int n : numeros)
        l << (n == 0 ? QStringLiteral("|") : IdComando(n));
    return l;
}

} // namespace

// Built on the first call and shared from then on, so references into it stay valid for the rest
// of the program. Being local to the function, it is also ready whenever another static object
// asks for it during start-up.
const std::array<Comando, 100> &Comandos()
{
    static const std::array<Comando, 100> comandos = [] {
        std::array<Comando, 100> c;
        // Every element gets its number first, so the gaps in the table, such as 20, 22 and 40,
        // still know who they are. They keep empty texts, the default guard and exit, and temTool
        // false.
        for (int n = 0; n < 100; ++n)
            c[size_t(n)].numero = n;
        for (const Linha &l : Tabela) {
            Comando &k = c[size_t(l.numero)];
            // The captions hold accented letters, as in "Calendário", so the bytes are decoded
            // explicitly as UTF-8.
            k.legenda = QString::fromUtf8(l.legenda);
            k.dica = QString::fromUtf8(l.dica);
            k.figura = QString::fromUtf8(l.figura);
            k.guarda = l.guarda;
            k.saida = l.saida;
            // Set only for numbers that have a row, which makes this the test for a real tool; an
            // empty tip or picture name says nothing about that.
            k.temTool = true;
        }
        return c;
    }();
    return comandos;
}

QString IdComando(int numero)
{
    // Pads with zeros to a width of three: 7 gives "ID_007" and 54 gives "ID_054". The width is a
    // minimum, so a larger number is not cut.
    return QStringLiteral("ID_%1").arg(numero, 3, 10, QLatin1Char('0'));
}

// Reverses IdComando for numbered tools. Separators, menu identifiers and the formula box all give
// 0, which is no command, so callers can pass any entry of a menu or toolbar.
int NumeroDoId(const QString &id)
{
    if (!id.startsWith(QLatin1String("ID_")))
        return 0;
    bool ok = false;
    // The conversion is decimal, so leading zeros do no harm: "054" is 54. The whole remainder
    // must be a number, which is why "ID_Planilha" fails here.
    const int n = id.mid(3).toInt(&ok);
    // There is no upper limit: "ID_250" gives 250. A caller that indexes Comandos() with the
    // result has to check the range first.
    return ok ? n : 0;
}

// Each entry holds the menu's own identifier and caption; the captions of its items come from
// Comandos() through their identifiers. The order matters beyond the menus, because Barras()
// copies these identifiers to the front of the first toolbar. A number added here needs a row in
// the table, or its item would have no caption.
const std::vector<Menu> &Menus()
{
    // 0 stands for a separator.
    static const std::vector<Menu> menus = {
        {QStringLiteral("ID_Planilha"), QStringLiteral("&Pasta"), ids({1, 0, 11, 14, 17, 0, 12, 13, 0, 4, 5, 6, 0, 99})},
        {QStringLiteral("ID_Colunas"), QStringLiteral("&Colunas"),
         ids({89, 70, 15, 0, 49, 0, 44, 0, 65, 66, 0, 67, 68, 0, 23, 24, 25})},
        {QStringLiteral("ID_Linhas"), QStringLiteral("&Linhas"),
         ids({88, 69, 16, 0, 48, 0, 43, 0, 61, 62, 0, 63, 64, 0, 26, 27, 28})},
        {QStringLiteral("ID_Formatação"), QStringLiteral("&Formatação"),
         ids({31, 41, 0, 50, 58, 0, 72, 0, 29, 30, 0, 32, 33, 0, 21, 0, 45, 46, 47})},
        {QStringLiteral("ID_Impressão"), QStringLiteral("&Impressão"), ids({86, 87, 0, 51, 52, 0, 53, 54})},
        {QStringLiteral("ID_Outros"), QStringLiteral("&Outros"),
         ids({76, 77, 0, 73, 78, 0, 74, 0, 18, 19, 0, 56, 57, 0, 55, 79, 0, 42, 71})},
        {QStringLiteral("ID_Usuário"), QStringLiteral("&Usuário"), ids({96, 0, 39, 0, 35, 0, 34, 0, 36, 37, 0, 38})},
        {QStringLiteral("ID_Ajuda"), QStringLiteral("&Ajuda"), ids({81, 0, 83})},
        {QStringLiteral("ID_Janelas"), QStringLiteral("&Janelas"), ids({91, 92, 93, 95, 94, 0, 2, 3})},
    };
    return menus;
}

// Repeats the menu identifiers of Menus() in the same order, written out by hand because
// separators group them differently. A menu added or renamed there must be changed here as well,
// whereas the first toolbar follows by itself.
const QStringList &ItensPopUp()
{
    static const QStringList itens = {
        IdRotuloPopUp, QStringLiteral("|"), QStringLiteral("ID_Planilha"), QStringLiteral("|"),
        QStringLiteral("ID_Colunas"), QStringLiteral("ID_Linhas"), QStringLiteral("|"),
        QStringLiteral("ID_Formatação"), QStringLiteral("ID_Impressão"), QStringLiteral("|"),
        QStringLiteral("ID_Outros"), QStringLiteral("|"), QStringLiteral("ID_Usuário"), QStringLiteral("ID_Ajuda"),
        QStringLiteral("|"), QStringLiteral("ID_Janelas"),
    };
    return itens;
}

const std::vector<BarraFerramentas> &Barras()
{
    // Building the toolbars calls Menus(), which is then built first if it was not yet. Menus()
    // does not depend on the toolbars, so the two cannot wait on each other.
    static const std::vector<BarraFerramentas> barras = [] {
        QStringList b1;
        // The first toolbar starts with all the menus, so it holds menu identifiers and numbered
        // tools side by side. Code that walks it must tell them apart, for example by NumeroDoId
        // giving 0 for a menu.
        for (const Menu &m : Menus())
            b1 << m.id;
        // The formula box has no command number, so it cannot go through ids() and splits the list
        // in two. The second part begins with 0 to put a separator between the box and tool 42.
        b1 << QStringLiteral("|") << ids({91, 92, 0, 93, 95, 0, 73, 78, 0, 74, 0, 18, 19, 55}) << IdFormula
           << ids({0, 42, 0, 83, 0, 81});
        // Position in this list is the toolbar's number, counted from 1. Inserting or reordering
        // entries would renumber the others and move the formula box out of toolbar 1.
        return std::vector<BarraFerramentas>{
            {QStringLiteral("Barra 1 Menu"), b1},
            {QStringLiteral("Barra 2 Ícones A"), ids({99, 0, 9, 1, 0, 11, 14, 0, 12, 13, 0, 51, 52, 53, 54, 0, 71, 0, 46, 47, 0, 89, 88})},
            {QStringLiteral("Barra 3 Ícones B"),
             ids({23, 24, 25, 0, 26, 27, 28, 0, 31, 41, 0, 29, 30, 0, 32, 21, 0, 36, 37, 38, 0, 84})},
        };
    }();
    return barras;
}

} // namespace workspace
