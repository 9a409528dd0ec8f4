// "Opcionais do Aplicativo": the option flags 1 to 15 as check boxes and the five beep tones
// as pairs of scroll bars (frequency and duration) with a test picture each. Button 1 stores
// them with the usage configuration and closes; button 2 closes without storing.
#pragma once

#include "shared/PadraoDialogo.h"

#include <array>
#include <memory>

class QLabel;
class QScrollBar;

namespace grid {
class GridView;
class Spread;
}

namespace accessories {

// The scroll bar position of a stored tone: tens, halves to the even neighbour, and clamped
// into the bar's range.
int PosicaoTom(int valor, int minimo, int maximo);

class OpcionaisSistema : public shared::PadraoDialogo {
    Q_OBJECT
public:
    explicit OpcionaisSistema(QWidget *parent = nullptr);
    ~OpcionaisSistema() override;

    grid::Spread &grade() { return *grade_; }
    grid::GridView *vista() const { return view_; }
    QScrollBar *flatF(int i) const { return FlatF[size_t(i)]; }
    QScrollBar *flatD(int i) const { return FlatD[size_t(i)]; }
    QLabel *lblF(int i) const { return LblF[size_t(i)]; }
    QLabel *lblD(int i) const { return LblD[size_t(i)]; }

    void AlternaOpcao(int key);
    void TestaTom(int i);
    void Grava(int indice, bool value);

protected:
    void SSRib_Click(int indice, bool value) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void realca(int i, bool sim);

    std::unique_ptr<grid::Spread> grade_;
    grid::GridView *view_ = nullptr;
    std::array<QLabel *, 6> Picture1{};
    std::array<QScrollBar *, 6> FlatF{}, FlatD{};
    std::array<QLabel *, 6> LblF{}, LblD{};
};

} // namespace accessories
