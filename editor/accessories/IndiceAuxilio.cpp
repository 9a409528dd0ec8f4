// The help's topics.
#include "accessories/IndiceAuxilio.h"

namespace accessories {

// Maps a topic number to its title and page file, and a link caption back to a number. Titles are
// stored so that the index is the topic number, with slot 0 as filler; numbers outside 1 to
// QtdTopicos give an empty title.
QString TituloTopico(int topico)
{
    static const char *const titulos[QtdTopicos + 1] = {
        "",
        "Menu Principal", "Pasta", "Colunas", "Linhas", "Formatação", "Impressão", "Outros", "Usuário", "Ajuda",
        "Janelas", "Extras", "Utilizando as Planilhas", "Calendário Permanente", "Calculadora RPN",
        "Configurar a Barra do Usuário", "Utilizando a Barra do Usuário", "Localizar / Substituir Textos",
        "Selecionar Fórmulas", "Impressão: Configurar Páginas", "Impressão: Imprimir Planilha",
        "Impressão: Pré-Visualizar", "...", "Dimensionamentos Gerais", "Tipo de Dado (Cell Type)",
        "Bordas de Células", "Grids e Headers", "Quadro de Botão (Button Box)", "Quadro de Seleção (Combo Box)",
        "Notificações (Input Tag)", "WebCam", "Opcionais do Aplicativo Qo-S8", "Genius", "...",
        "Quenvo Recursos Humanos Qo-RH", "Instalação: Especificações", "...", "Quenvo Zevivoruzud Ltda.",
    };
    return topico >= 1 && topico <= QtdTopicos ? QString::fromUtf8(titulos[topico]) : QString();
}

QString ArquivoTopico(const QString &pastaPrograma, int topico)
{
    // The number is padded to three digits, so topic 7 gives Auxilio_007.QS8; neither the range
    // nor the file's existence is checked.
    return pastaPrograma + QStringLiteral("/Auxilio/Auxilio_%1.QS8").arg(topico, 3, 10, QLatin1Char('0'));
}

int NumeroDoLink(const QString &legenda)
{
    const QString t = legenda.trimmed();
    int fim = 0;
    while (fim < t.size() && t[fim].isDigit())
        ++fim;
    // A run of digits too long for an int also gives 0, since toInt fails.
    return fim == 0 ? 0 : t.left(fim).toInt();
}

} // namespace accessories
