// The help viewer "Auxílio ao Usuário": the index of the 37 topics beside the page of the
// chosen one, a workbook loaded from the program's "Auxilio" folder. Button cells on a page are
// links to other topics; back and forward walk the history; the page can be previewed and
// printed through the editor's own commands, since the viewer lends its page grid as the active
// sheet while it is open.
#pragma once

#include "accessories/HistoricoAuxilio.h"
#include "ui/ControlArray.h"

#include <QDialog>
#include <QPointer>
#include <array>
#include <memory>

class QFrame;
class QLabel;

namespace grid {
class GridView;
class Spread;
}
namespace ui {
class PictureButton;
}
namespace workspace {
class FormSpread;
}

namespace accessories {

class Auxilio : public QDialog {
    Q_OBJECT
public:
    explicit Auxilio(QWidget *parent = nullptr);
    ~Auxilio() override;

    grid::Spread &indice() { return *grade2_; }
    grid::Spread &pagina() { return *grade1_; }
    grid::GridView *vistaIndice() const { return view2_; }
    grid::GridView *vistaPagina() const { return view1_; }
    ui::PictureButton *botao(int n) const { return SSRib[n]; }
    const HistoricoAuxilio &historico() const { return historico_; }
    const QString &arquivoTopico() const { return ArquivoTopico; }

    // Shows a topic by its number (topic > 0) or by its index row; `posHistorico` > 0 is a move
    // to that history entry, which records nothing and happens only when the page exists.
    void ExibeTopico(int row, int topic, int posHistorico = 0);
    void AssumePlanilhaAtiva();
    void Volta();
    void Avanca();
    void Primeira();  // the first activation (also reached by tests directly)

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void SSRib_Click(int indice, bool value);
    void Anda(int posicao);
    void pressiona(int indice);
    void teclaIndice(int &key, int &shift);
    void teclaPagina(int &key, int &shift);
    void voltaInicio();
    bool celulaBotao(int col, int row) const;
    void mostraFoco(bool naPagina);

    std::unique_ptr<grid::Spread> grade1_, grade2_;
    grid::GridView *view1_ = nullptr;
    grid::GridView *view2_ = nullptr;
    QFrame *Frame1 = nullptr;
    ui::ControlArray<ui::PictureButton> SSRib{1};
    std::array<QLabel *, 3> PicFp{};

    // The active workbook before the viewer lent its page; its window may be deleted meanwhile.
    QPointer<workspace::FormSpread> FormAnterior;
    QPointer<grid::Spread> SpreadAnterior;
    qint16 TopicoAnterior = 0;
    bool CarregandoPagina = true;
    bool ativado_ = false;
    bool descarregado_ = false;
    QString ArquivoTopico;
    HistoricoAuxilio historico_;
};

// Shows the viewer modal on TopicoAuxilio.
void AbreAuxilioModal();

} // namespace accessories
