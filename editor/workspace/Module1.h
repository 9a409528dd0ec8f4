// The editor's shared state and the procedures every window calls: the process-wide variables
// that more than one window reads (with their start values), the message box, the edit lock
// and its guard, the wait window's front, the colour and font dialogs, the focus return and the
// active-cell display (the blocks, the undo store's operations and the workbook files are in
// headers of their own, included at the end). Integer is 16-bit, Long 32-bit, as the editor has
// always counted.
#pragma once

#include "grid/Sheet.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class QWidget;

namespace grid {
class Spread;
}

namespace workspace {
class FormSpread;
class MDISistema;
}

namespace Module1 {

// ---- the main window and the active workbook ----
inline workspace::MDISistema *JanelaPrincipal = nullptr;
inline workspace::FormSpread *FormAtivo = nullptr;
inline grid::Spread *SpreadAtivo = nullptr;
inline QString NomePasta;     // "Principal" or "Auxiliar"
inline qint16 PastaAtiva = 1; // 1 or 2
inline bool PastaAberta2 = false;
inline std::array<QString, 3> ArquivoPasta;   // 1 and 2 used
inline std::array<bool, 3> PastaAlterada{};   // 1 and 2 used
inline QString TextoAnterior;
inline QString FormulaAnterior;
// The view of SpreadAtivo at the last command; gone with its window (a workbook closed since).
inline QPointer<QWidget> HwndSpreadAtivo;

// ---- life cycle ----
inline qint16 TopicoAuxilio = 1;
inline bool Encerrando = false;
inline QString PastaPrograma;        // what the program ships sits here
inline QString PastaDados;           // what it writes goes here (the user's data folder)
inline QString ArquivoConfiguracao;  // PastaDados & "/ConfigUso-QS.Txt"
inline QString ArquivoBarra;         // PastaDados & "/BarraQO-S8.Mdb"
inline QString ArquivoImagemTemp;    // PastaDados & "/BarraQO-S8.Tmp"
inline QString TextoParametro;       // the command line, later the formula of command 55
inline qint32 MdiTopo = 0, MdiEsquerda = 0, MdiLargura = 0, MdiAltura = 0;

// ---- colours (&H00BBGGRR or a system colour &H800000nn) ----
inline qint32 CorTextoBarras = 0;
inline qint32 CorFundoBarras = qint32(0x8000000F);
inline qint32 CorAreaLivre = 0x808080;
inline qint32 CorJanelas = 0x808080;
// The free area's colour before any is applied: the system's application workspace.
inline constexpr qint32 CorAreaSistema = qint32(0x8000000C);

// ---- options and tones ----
inline std::array<QString, 11> Zeros;
inline std::array<bool, 16> Opcionais{};          // 1 to 15
inline std::array<qint16, 6> BeepFrequencia{};    // 1 to 5: information, warning, question, error, hot key
inline std::array<qint16, 6> BeepDuracao{};
inline bool BloqueioEdicao = false;

// ---- the font record of the font dialog and the note editor ----
struct RegistroFonte {
    QString Nome = QStringLiteral("Arial");
    qint16 Tamanho = 8;
    bool Italico = false;
    bool Negrito = false;
    bool Sublinhado = false;
    bool Riscado = false;
    qint32 Cor = 0;
    qint32 CorFundo = 0xDDFFFF;
    bool operator==(const RegistroFonte &) const = default;
};
inline RegistroFonte FonteDialogo;
inline bool DialogoOK = false;

// ---- exchange variables of the message box (also the colour and font dialogs) ----
inline qint32 MsgNumero = 0;
inline QString MsgExtra;
inline qint16 MsgOpcao = 0;
inline QString MsgEntrada;
inline qint16 MsgResposta = 0;

// ---- the wait window ----
inline QString AguardeTitulo;
inline QString AguardeLinha1;
inline QString AguardeLinha2;
inline bool AguardeCancelavel = false;
inline bool AguardeCancelado = false;
inline bool AguardeVisivel = false;

// ---- selection blocks ----
inline qint32 BlocoCol = 0, BlocoLin = 0, BlocoCol2 = 0, BlocoLin2 = 0;
inline bool BlocoPlanilhaToda = false;
inline qint32 QtdBlocos = 0, UltimoBloco = 0;
inline bool CelulaBloqueada = false;

// ---- the undo store: 50 levels per workbook, sheet 1 only ----
struct NivelDesfazer {
    qint32 ColIni = 0, LinIni = 0, ColFim = 0, LinFim = 0;
    qint32 MaxColsAntes = 0, MaxRowsAntes = 0, MaxColsDepois = 0, MaxRowsDepois = 0;
    qint32 ColAtiva = 0, LinAtiva = 0;
    // Frozen rows and columns around the change; a whole-sheet level puts them back too.
    qint32 LinhasFixasAntes = 0, ColunasFixasAntes = 0, LinhasFixasDepois = 0, ColunasFixasDepois = 0;
    grid::BlockSnapshot ConteudoAntes, ConteudoDepois;
    // A change to scattered cells keeps those cells alone here instead (Esparso; the block above
    // is then empty and ColIni..LinFim the rectangle around them).
    grid::CellsSnapshot CelulasAntes, CelulasDepois;
    bool Esparso = false;
    // A change of formats alone keeps those alone (SoFormatos; the block above is then empty):
    // the block's cells' as runs of format ids down each column, not a copy of every cell, and
    // the sheet's line formats, which a change over whole lines writes.
    struct Formatos {
        grid::StylesSnapshot celulas;
        std::map<int, grid::styles::Id> colunas, linhas;
    };
    Formatos FormatosAntes, FormatosDepois;
    bool SoFormatos = false;
    qint16 Tipo = 0;
};
inline constexpr int NiveisMaximos = 50;
inline std::array<std::array<NivelDesfazer, NiveisMaximos + 1>, 3> NiveisDesfazer;
inline std::array<qint16, 3> DesfazerTopo{};
inline std::array<qint16, 3> DesfazerNivel{};

// ---- windows of the neighbouring subsystems and their open flags ----
inline bool SobreAberto = false;
inline bool CalculadoraAberta = false;
inline bool CalculadoraMenuAberta = false;
inline bool AuxilioAberto = false;
inline bool MenuUsoAberto = false;
inline bool WebCamAberta = false;
inline qint16 OpcaoUsuario = 0;
inline bool PermiteSubstituir = false;
inline bool ImprimeDoVisualizador = false;
inline double ValorCopiado = 0;
// What the last copy put on the clipboard: the selected cells (command 76) or the calculator's
// value (ValorCopiado); which of the two the paste command (77) takes.
enum class Copia { Nenhuma, Celulas, Calculadora };
inline Copia UltimaCopia = Copia::Nenhuma;

// Start values of the state above (the main window's load step, before the configuration).
void IniciaEstado();

// ---- the message box ----
// Shows message `numero` of the editor's catalogue and returns the answer (1 Ok, 6 Sim,
// 7 Não, 2 Cancelar or the box closed, 3 the sixth button).
qint16 ExibeMensagem(qint32 numero, const QString &textoExtra, qint16 opcao, QString &texto);
qint16 ExibeMensagem(qint32 numero, const QString &textoExtra = QString());
// When set, every message goes here instead of the box (what an unattended run answers); a
// message with an input line finds the proposed text in MsgEntrada and leaves the typed one there.
inline std::function<qint16(qint32 numero, const QString &textoExtra)> RespostaAutomatica;
// While one lives, a notice (a message without an input line) is shown from the event loop once
// the code that asked for it has returned, and counts as answered Ok. For code that runs inside
// Qt's own focus change: a message's loop there can delete the widget the focus is going to.
class AvisosAdiados {
public:
    AvisosAdiados() { ++nivel; }
    ~AvisosAdiados() { --nivel; }
    AvisosAdiados(const AvisosAdiados &) = delete;
    AvisosAdiados &operator=(const AvisosAdiados &) = delete;
    static bool ativos() { return nivel > 0; }

private:
    static inline int nivel = 0;
};

// ---- edit lock and guard ----
void AlternaBloqueio();
bool EdicaoLiberada(bool verificaCelula);

// ---- usage configuration ----
// Writes the configuration file from the current state and the toolbars and says so (message 5),
// or says why it could not (message 70 with the path).
void SalvaConfiguracao();

// ---- wait window ----
void Aguarde(qint16 codigo);

// ---- colour and font dialogs ----
qint32 EscolheCor(qint32 cor);
bool EscolheFonte();
// A size chosen in the font dialog as the record keeps it: whole points, halves to the even.
qint16 TamanhoInteiro(double pontos);

// ---- the dialog frame's services ----
void FocaFormAtivo();
void AbreCalculadora();
void AbreAuxilio();

// ---- windows ----
void RestauraJanela(QWidget *janela);
void AjustaJanelaAtiva();

// ---- the active-cell display ----
void ExibeCelulaAtiva(qint32 col, qint32 lin);

// Whether `grade` is still the active sheet. A message or a dialog turns the event loop, in which
// the window of the sheet a command started on can close and be deleted: a command that holds
// its sheet across one asks this after it, and stops when not.
bool SegueAtiva(const QPointer<grid::Spread> &grade);

} // namespace Module1

// The topics of their own, declared in the Module1 namespace as well: selection blocks and the
// bulk loop, the undo store's operations, the workbook files.
#include "workspace/ArquivosPasta.h"
#include "workspace/Blocos.h"
#include "workspace/Desfazer.h"
