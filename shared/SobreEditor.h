// The editor's about window, which is also its start-up splash: the program's name and version,
// a notice line and two links, the maker's web site and a mail to its support address. Modeless,
// owned by the main window; it follows the dialog frame (one button, hot letter "O", Enter,
// Esc and Space close it).
#pragma once

#include "shared/PadraoDialogo.h"

#include <functional>

class QLabel;

namespace shared {

// The addresses the links open.
inline constexpr const char *EnderecoSiteEditor = "https://www.quenvo.example/";
inline constexpr const char *EnderecoSuporte = "suporte@quenvo.example";

// What the window takes of the editor: its open flag and the connection-failure message.
struct SobreHost {
    bool *SobreAberto = nullptr;
    std::function<void()> FalhaConexao;  // message 3 of the editor's catalogue
};

class SobreEditor : public PadraoDialogo {
    Q_OBJECT
public:
    static constexpr qint16 Topico = 9;

    SobreEditor(const SobreHost &host, QWidget *parent = nullptr);
    ~SobreEditor() override;

    QLabel *lblQuenvo(int indice) const { return indice >= 0 && indice < 7 ? LblQuenvo[indice] : nullptr; }
    void LblQuenvo_Click(int indice);

    // Opens an address with the desktop (whether it could); tests put their own answer here.
    std::function<bool(const QString &endereco)> abreEndereco;

protected:
    void SSRib_Click(int indice, bool value) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SobreHost host_;
    QLabel *LblQuenvo[7] = {};
    QLabel *Picture2 = nullptr;
};

} // namespace shared
