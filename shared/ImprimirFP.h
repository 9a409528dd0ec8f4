// The print dialog `ImprimirFP` of both programs, shown modal just before a sheet prints: it
// lists the installed printers (CUPS through Qt), makes the one picked this program's printer
// (never the system's default for other programs), shows its copies, duplex mode and paper and
// the sheet's orientation, offers all pages or a page range (editor), and answers whether to
// print. It never prints: the host's print command reads the answer afterwards. With no printer
// installed it says so and proposes the PDF file the print will write instead.
#pragma once

#include "shared/Programa.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace grid {
class Spread;
namespace print {
struct PrintTarget;
}
}
namespace ui {
class KeyToolbar;
}

namespace shared {

// What the dialog shows of a printer, in the numbers the programs have always used: copies,
// duplex mode (1 single-sided, 2 or more double-sided) and the paper-size number (9 A4, ...).
struct ConfiguracaoImpressora {
    int copias = 1;
    int duplex = 1;
    int papel = 9;
};

// The platform's printers. The system's (CUPS through QPrinterInfo) unless a host or a test
// hands in others. Settings changed in the properties dialog are kept per printer for the
// life of the program.
class Impressoras {
public:
    virtual ~Impressoras() = default;
    virtual QStringList nomes() const;          // installed printers, in the system's order
    virtual QString padrao() const;             // the system's default printer, "" when none
    // A printer's settings; nothing for a name that is not installed.
    virtual std::optional<ConfiguracaoImpressora> configuracao(const QString &nome) const;
    // The printer's properties (copies, duplex, paper) in the platform's print dialog; false
    // when the printer cannot be reached.
    virtual bool propriedades(QWidget *dono, const QString &nome);

    // The system's printers, one object for the whole program.
    static Impressoras &sistema();

protected:
    std::map<QString, ConfiguracaoImpressora> ajustes_;
};

// Paper name of a paper-size number, and the label text "009 = A4".
QString NomePapel(int papel);
QString TextoPapel(int papel);
// The paper-size number of a Qt page size (256 when it has none).
int NumeroPapel(int qtPageSizeId);

// The print that follows the dialog takes the copies, duplex and paper it showed for a printer
// (as kept from the properties dialog, else the printer's own); a printer without settings (none
// named, or not installed) leaves the target as it is.
void AplicaImpressora(const Impressoras &impressoras, const QString &nome, grid::print::PrintTarget &alvo);

// What the dialog needs of its host. Pointers are the host's process-wide variables.
struct ImpressaoHost {
    Programa programa = Programa::Editor;
    // Editor: SpreadAtivo (print type, pages, orientation, sheet name); converter: PlanilhaEventos
    // (orientation only). Its window may be deleted while the dialog's messages are up.
    QPointer<grid::Spread> grade;
    bool *AguardeCancelado = nullptr;      // editor's answer: true means do not print
    qint16 *ImpressaoCancelada = nullptr;  // converter's answer: -1 do not print, 0 print
    QString *ImpressoraAtual = nullptr;
    QString *ImpressoraEscolhida = nullptr;
    QString *ImpressoraPrograma = nullptr; // the printer this program prints on; "" the system's default
    QString *ArquivoPdf = nullptr;         // with no printer: the PDF file the print writes
    QString pdfProposto;                   // the file proposed for it
    // With no printer: whether the print may write the file named (the host asks before it
    // replaces one); null, it may.
    std::function<bool(const QString &arquivo)> SubstituiPdf;
    qint16 *TopicoAuxilio = nullptr;       // editor: help topic, 20 while the dialog is open
    std::function<QString()> NomePasta;    // editor: "Principal" or "Auxiliar"
    // The host's numbered message box: editor 6 (duplex) and 62 (printer does not respond),
    // converter 8 (confirm printing); answers 6 Sim, 7 Não, 2 Cancelar.
    std::function<qint16(qint32 numero)> ExibeMensagem;
    std::function<void()> AbreCalculadora; // editor: tool "ID_F10"
    std::function<void()> AbreAuxilio;     // editor: tool "ID_F1"
    Impressoras *impressoras = nullptr;    // null: Impressoras::sistema()
};

inline constexpr qint16 TopicoImpressao = 20;

class ImprimirFP : public QDialog {
    Q_OBJECT
public:
    explicit ImprimirFP(const ImpressaoHost &host, QWidget *parent = nullptr);
    ~ImprimirFP() override;

    // Opening (the dialog's load step runs in the constructor) and its handlers, for the host's
    // tests: each does what the user's action does.
    void Combo1_Click();
    void CmdPropriedades_Click();
    void CmdImprimir_Click();
    void CmdCancelar_Click();
    void SSTB_ToolClick(const QString &tool);

    // Controls the tests drive as the user does.
    QComboBox *listaImpressoras() const { return Combo1; }
    QLineEdit *paginaInicial() const { return TxtDe; }
    QLineEdit *paginaFinal() const { return TxtAte; }
    QRadioButton *todasPaginas() const { return Option1[1]; }
    QRadioButton *intervaloPaginas() const { return Option1[2]; }
    QLineEdit *arquivoPdf() const { return TxtPdf; }
    QString textoCopias() const;
    QString textoPapel() const;
    bool duplexMostrado() const;
    bool paisagemMostrada() const;
    bool semImpressora() const { return semImpressora_; }
    ui::KeyToolbar *barraTeclas() const { return SSTB; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;
    // The window has no cancel button: Esc does nothing.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load();
    void Form_Unload();
    void TrocaImpressora();
    void MostraConfiguracao();
    void CaixaPagina_LostFocus(QLineEdit *caixa, QLineEdit *outra);
    void montaEditor();
    void montaConversor();
    QGroupBox *montaImpressoras();
    QGroupBox *montaOrientacao(const QString &titulo);
    QGroupBox *montaPaginacao(const QString &titulo);
    QWidget *montaBotoes();
    qint16 mensagem(qint32 numero);
    bool editor() const { return host_.programa == Programa::Editor; }
    Impressoras &impressoras() const;
    QString impressoraCorrente() const;

    ImpressaoHost host_;
    bool semImpressora_ = false;
    bool descarregada_ = false;
    bool carregando_ = true;
    qint16 topicoGuardado_ = 0;

    QComboBox *Combo1 = nullptr;
    QLabel *LblSemImpressora = nullptr;
    QLineEdit *TxtPdf = nullptr;
    QRadioButton *OptRP[3] = {};
    QLabel *LblTPapel = nullptr;
    QRadioButton *OptPaginas[3] = {};
    QLabel *LblCopias = nullptr;
    QCheckBox *ChkAgrupar = nullptr;
    QScrollBar *VScroll1 = nullptr;
    QRadioButton *Option1[3] = {};
    QLineEdit *TxtDe = nullptr;
    QLineEdit *TxtAte = nullptr;
    QPushButton *CmdPropriedades = nullptr;
    QPushButton *CmdImprimir = nullptr;
    QPushButton *CmdCancelar = nullptr;
    ui::KeyToolbar *SSTB = nullptr;
};

} // namespace shared
