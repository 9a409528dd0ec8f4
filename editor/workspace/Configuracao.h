// The usage configuration file `ConfiguracaoUso` ("ConfigUso-QS.Txt"): 50 lines of plain text,
// one value per line, the meaning by position: four colours, three seven-line toolbar groups,
// 15 option flags and five beep pairs. Reading takes what a line gives and keeps the value it
// had for a line that is missing or holds no valid value; writing goes to a temporary file in
// the same folder that is renamed into place.
#pragma once

#include <QString>
#include <array>
#include <optional>

namespace workspace {

// A toolbar as the file keeps it: where it is docked (1 left, 2 right, 4 top, 8 bottom,
// 16 floating), its place (left, top, width, height in twips: on the screen when floating,
// in the main window when docked), whether it shows, and whether it starts a new row.
struct EstadoBarra {
    qint32 doca = 4;
    std::array<qint32, 4> lugar{};
    bool visivel = true;
    qint16 novaLinha = 0;
    bool operator==(const EstadoBarra &) const = default;
};

struct ConfiguracaoUso {
    qint32 CorTextoBarras = 0;
    qint32 CorFundoBarras = qint32(0x8000000F);
    qint32 CorAreaLivre = 0x808080;
    qint32 CorJanelas = 0x808080;
    std::array<EstadoBarra, 3> barras{};
    std::array<bool, 16> Opcionais{};        // 1 to 15
    std::array<qint16, 6> BeepFrequencia{};  // 1 to 5
    std::array<qint16, 6> BeepDuracao{};
    bool operator==(const ConfiguracaoUso &) const = default;
};

// The docking code as read: 1, 2, 4, 8 and 16 stand, every other value reads as 4.
qint32 DocaValida(qint32 codigo);

// Reads the file over `cfg` (which holds the values to keep for lines that give none); false
// when the file cannot be opened (cfg unchanged).
bool LeConfiguracao(const QString &arquivo, ConfiguracaoUso &cfg);
// The file's 50 lines, CR LF each.
QByteArray TextoConfiguracao(const ConfiguracaoUso &cfg);
// Writes the file; on failure says why in erro and leaves any old file as it was.
bool GravaConfiguracao(const QString &arquivo, const ConfiguracaoUso &cfg, QString *erro);

} // namespace workspace
