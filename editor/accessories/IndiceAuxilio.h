// The help's 37 topics: their numbers and titles as the viewer's index lists them, and the file
// of each topic's page beside the program.
#pragma once

#include <QString>

namespace accessories {

inline constexpr int QtdTopicos = 37;
// The title of topic 1 to 37.
QString TituloTopico(int topico);
// The page of a topic: "Auxilio/Auxilio_NNN.QS8" in the program folder.
QString ArquivoTopico(const QString &pastaPrograma, int topico);
// The number a link's caption starts with ("013 Calendário" gives 13), 0 when none.
int NumeroDoLink(const QString &legenda);

} // namespace accessories
