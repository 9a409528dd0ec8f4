// A seeded random user of the running editor: keys, text, clicks and menus into the main
// window, its workbooks and every window that opens over it, through the same input events a
// user's keyboard and mouse make. Each action is logged before it runs, so that a run that
// ends in a fault shows what led there and the same seed plays it again. A timer acts in
// whatever event loop is turning, so a modal window (a message, a dialog, a menu) gets its
// answer from the same user, and a watchdog thread ends a run that stops turning.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <thread>

class QEventLoop;
class QMenu;
class QUrl;
class QWidget;

class UsuarioAleatorio : public QObject {
    Q_OBJECT
public:
    struct Plano {
        std::uint32_t semente = 1;
        long acoes = 1000;       // the run ends after this many actions...
        double minutos = 0;      // ...or after this many minutes, when above 0
        int esperaSegundos = 120; // no action for this long is a hang
        QString pastaArquivos;   // where the file dialogs are answered into
    };

    // The main window comes from `abre`, which opens a fresh editor (again after the user
    // ended the program) and returns its main window; `fecha` ends the last one, the user
    // still there to close what shows meanwhile.
    UsuarioAleatorio(const Plano &plano, std::function<QWidget *()> abre, std::function<void()> fecha = {});
    ~UsuarioAleatorio() override;

    // Runs the plan to its end and closes every window left open. Returns the actions done.
    long executa();

    long acoes() const { return feitas_; }
    int reinicios() const { return reinicios_; }
    int forcadas() const { return forcadas_; }

private slots:
    // Web and mail addresses the program hands to the desktop stay here.
    void endereco(const QUrl &url);

private:
    void agenda();
    void passo();
    bool encerra();  // true once nothing is left open over the main window
    bool fechaMenusSemJanela();

    // The action's place: a menu or list that is up, the modal window, or any window.
    void emPopup(QWidget *popup);
    void emModal(QWidget *janela);
    void naPrincipal();
    void emJanela(QWidget *janela);
    void noDialogoArquivo(QWidget *dialogo);

    // The actions, each logged.
    void tecla(QWidget *alvo, int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void texto(QWidget *alvo, const QString &t);
    void clique(QWidget *alvo, QPoint ponto, Qt::MouseButton botao = Qt::LeftButton, bool duplo = false);
    void arrasta(QWidget *alvo, QPoint de, QPoint para);
    void teclaQualquer(QWidget *alvo, bool naGrade);
    void escreveNaGrade(QWidget *grade);
    QString textoQualquer();
    QWidget *widgetQualquer(QWidget *janela);

    QWidget *foco(QWidget *janela) const;
    int sorteia(int n);  // 0..n-1
    bool chance(int porcento);
    void registra(const QString &linha);
    static QString nome(const QWidget *w);

    Plano plano_;
    std::function<QWidget *()> abre_;
    std::function<void()> fecha_;
    QPointer<QWidget> principal_;
    std::mt19937 rng_;
    QTimer relogio_;
    QEventLoop *laco_ = nullptr;
    bool agendado_ = false;
    bool encerrando_ = false;
    bool fim_ = false;
    long feitas_ = 0;
    int reinicios_ = 0;
    int forcadas_ = 0;
    int reaberturas_ = 0;
    std::chrono::steady_clock::time_point inicio_;

    // How long the user has stayed in the same modal window or popup.
    QPointer<QWidget> modalAtual_;
    int passosNoModal_ = 0;

    std::atomic<long> batida_{0};
    std::atomic<bool> vigiando_{true};
    std::thread vigia_;
};
