// How the worksheet routines speak to the user: the converter's numbered message box, reached
// through a callback the main window fills with Publicas.ExibeMensagem (tests answer it).
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

namespace workflow {

// Shows message `numero` of the converter's catalogue with `extra` as its second line (empty:
// the catalogue's own) and returns the answer: 1 Ok, 6 Sim, 7 Não, 2 Cancelar or closed.
using Mensageiro = std::function<qint16(qint32 numero, const QString &extra)>;

// The message numbers the worksheet routines use.
inline constexpr qint32 MsgAlgoDeuErrado = 2;     // "Ops!!! Alguma coisa não deu certo aqui..."
inline constexpr qint32 MsgEtapasPendentes = 4;   // "Etapa 1 e/ou Etapa 2 ainda não executada(s)!!!"
inline constexpr qint32 MsgConfirmaImpressao = 8;
inline constexpr qint32 MsgPlanilhaSalva = 9;
inline constexpr qint32 MsgRelacaoSalva = 13;
inline constexpr qint32 MsgProventoAusente = 14;
inline constexpr qint32 MsgDescontoAusente = 15;
inline constexpr qint32 MsgTransfereProvento = 16;
inline constexpr qint32 MsgTransfereDesconto = 17;
inline constexpr qint32 MsgJaSubstituida = 18;

inline constexpr qint16 RespostaSim = 6;

} // namespace workflow
