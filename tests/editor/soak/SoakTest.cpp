// The seeded random user on the running editor, every message and dialog shown as the user sees
// it. The suite runs a short fixed seed; scripts/soak.sh runs other seeds, longer, through the
// same test (QORH_SOAK_SEMENTE, QORH_SOAK_ACOES, QORH_SOAK_MINUTOS, QORH_SOAK_ESPERA). Any
// memory fault or hang ends the program, with the logged actions before it.
#include "UsuarioAleatorio.h"

#include "editor/workspace/Editor.h"

#include <QDir>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// The soak reaches the system's media libraries (the webcam's), whose frames have no frame
// pointers: the leak reports of what they keep until exit are suppressed by the libraries' names,
// which only the slow unwinder reaches.
extern "C" const char *__asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
#endif

namespace {

long numero(const char *variavel, long padrao)
{
    bool ok = false;
    const long v = qEnvironmentVariable(variavel).toLong(&ok);
    return ok ? v : padrao;
}

} // namespace

TEST(Soak, ARandomUserRunsTheEditorWithoutAFault)
{
    testsupport::TempDir arquivos;
    const QString antes = QDir::currentPath();
    // Whatever the program writes beside itself goes into the run's folder.
    QDir::setCurrent(arquivos.path());
    UsuarioAleatorio::Plano plano;
    plano.semente = std::uint32_t(numero("QORH_SOAK_SEMENTE", 20261216));
    plano.acoes = numero("QORH_SOAK_ACOES", 700);
    plano.minutos = qEnvironmentVariable("QORH_SOAK_MINUTOS").toDouble();
    if (plano.minutos > 0 && qEnvironmentVariableIsEmpty("QORH_SOAK_ACOES"))
        plano.acoes = std::numeric_limits<long>::max();
    plano.esperaSegundos = int(numero("QORH_SOAK_ESPERA", 120));
    plano.pastaArquivos = arquivos.path();

    std::unique_ptr<EditorAberto> editor;
    UsuarioAleatorio usuario(plano, [&editor]() -> QWidget * {
        editor.reset();
        editor = std::make_unique<EditorAberto>();
        // The messages and the file dialogs show themselves: the user answers them.
        Module1::RespostaAutomatica = nullptr;
        shared::RespostaArquivoAutomatica = nullptr;
        return &editor->abre();
    }, [&editor] { editor.reset(); });
    const long feitas = usuario.executa();
    QDir::setCurrent(antes);
    EXPECT_GT(feitas, 0);
    std::printf("soak: semente %u, %ld ações, %d reinícios, %d janelas fechadas à força\n", plano.semente, feitas,
                usuario.reinicios(), usuario.forcadas());
}
