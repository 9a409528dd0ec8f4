// The numbered message catalogues of the two programs: each row gives a message's kind,
// caption, two lines, whether it asks for input, and which of its four buttons it shows.
// The rows travel with the program as data files (shared/data/*.tsv, one row a line).
#pragma once

#include <QList>
#include <QString>
#include <map>
#include <optional>

class QIODevice;

namespace shared {

struct LinhaCatalogo {
    QString tipo;    // kind letter as stored: "I"/"i" information, "?" question, "!" warning, "X" error
    QString titulo;  // caption; empty shows "ATENÇÃO"
    QString linha1;  // line 1; a row without it holds no message
    QString linha2;
    bool entrada = false;
    bool ok = false;
    bool sim = false;
    bool nao = false;
    bool cancelar = false;
};

class Catalogo {
public:
    // Reads a catalogue: a heading line, then one row a line with the number and the nine
    // columns, tab-separated. Texts may hold the escapes \r, \n, \t and \\. A flag column is on
    // when it holds a non-zero number. Gives nothing (and says why in erro) on a malformed file.
    static std::optional<Catalogo> le(QIODevice &arquivo, QString *erro = nullptr);

    // The row of a number, or nullptr when the catalogue has none.
    const LinhaCatalogo *linha(qint32 numero) const;
    QList<qint32> numeros() const;

private:
    std::map<qint32, LinhaCatalogo> linhas_;
};

// The editor's catalogue (numbers 1 to 500; rows 1 to 71 and 100 to 103 hold texts).
const Catalogo &CatalogoMensagens();
// The converter's fixed table of 18 messages.
const Catalogo &CatalogoMensagensDadiduvuz();

} // namespace shared
