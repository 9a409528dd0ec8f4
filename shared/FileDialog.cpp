// The dialog is Qt's own (not the desktop's), so that it behaves alike everywhere, offscreen
// included, and can list folders only.
#include "shared/FileDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>

namespace shared {

GrupoArquivo GrupoDoTipo(Programa programa, const QString &extensao)
{
    const QString e = extensao.toUpper();
    if (programa == Programa::Editor) {
        if (e == QLatin1String("QS8") || e == QLatin1String("DO8") || e == QLatin1String("XLS") ||
            e == QLatin1String("XLSX"))
            return {QStringLiteral("Planilhas"),
                    QStringLiteral("Planilha Qo-Duruze8 (QS8)|*.QS8|") + QStringLiteral("Planilha Duruze8 (do8)|*.do8|") +
                        QStringLiteral("Planilha Excel (xls)|*.xls|") + QStringLiteral("Planilha Excel 2007 (xlsx)|*.xlsx"),
                    false};
        static const QStringList imagens = {"BMP", "GIF", "JPG", "PNG", "ICO", "TIF", "TGA",
                                            "PCX", "WBM", "WMF", "JP2", "JPC"};
        if (imagens.contains(e))
            return {QStringLiteral("Imagens"),
                    QStringLiteral("Imagens|*.BMP;*.GIF;*.JPG;*.PNG;*.ICO;*.TIF;*.TGA;*.PCX;*.WBM;*.WMF;*.JP2;*.JPC"),
                    false};
        if (e == QLatin1String("TXT"))
            return {QStringLiteral("Arquivo Texto (Txt)"), QStringLiteral("Arquivo Texto (Txt)|*.Txt"), false};
        return {};
    }
    auto grupo = [&](const QString &nome, const QString &titulo) {
        return GrupoArquivo{titulo, nome + QStringLiteral("|*.") + e, false};
    };
    if (e == QLatin1String("TXT"))
        return grupo(QStringLiteral("Textos"), QStringLiteral("Textos"));
    if (e == QLatin1String("LST"))
        return grupo(QStringLiteral("Listas Emissão"), QStringLiteral("Textos"));
    if (e == QLatin1String("MDB"))
        return grupo(QStringLiteral("Arquivos Access"), QStringLiteral("Arquivos Access"));
    if (e == QLatin1String("QS8"))
        return grupo(QStringLiteral("Arquivos Qo-Duruze8"), QStringLiteral("Arquivos Qo-Duruze8"));
    if (e == QLatin1String("DIR"))
        return {QStringLiteral("Pastas"), QStringLiteral("Pastas|*.~#~"), true};
    return {};
}

PreparoDialogo PreparaDialogoArquivo(Programa programa, const QString &caminho, const QString &extensao)
{
    PreparoDialogo p;
    // Paths from Windows and from Linux alike: either separator splits folder and name.
    const qsizetype barra = qMax(caminho.lastIndexOf(QLatin1Char('\\')), caminho.lastIndexOf(QLatin1Char('/')));
    if (barra >= 0) {
        p.pasta = QDir::fromNativeSeparators(QString(caminho.left(barra)).replace(QLatin1Char('\\'), QLatin1Char('/')));
        if (p.pasta.isEmpty())
            p.pasta = QStringLiteral("/");
        p.nome = caminho.mid(barra + 1);
    } else {
        p.nome = caminho;
    }
    // The extension is the file name's own; a dot in a folder name names no type.
    const qsizetype ponto = p.nome.lastIndexOf(QLatin1Char('.'));
    p.extensao = (ponto >= 0 ? p.nome.mid(ponto + 1) : extensao).toUpper();
    p.grupo = GrupoDoTipo(programa, p.extensao);
    p.titulo = p.grupo.tituloPalavra + QStringLiteral(" do Usuário");
    return p;
}

QStringList FiltrosQt(const QString &filtro)
{
    QStringList out;
    const QStringList partes = filtro.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
        const QString padroes = QString(partes.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' ')).trimmed();
        if (!padroes.isEmpty())
            out.append(partes.at(i) + QStringLiteral(" (") + padroes + QLatin1Char(')'));
    }
    return out;
}

namespace {

// Qt's file model writes sizes and dates in the system's locale, whatever the program's, and its
// Portuguese catalogue lacks the word for a folder: the dialog shows them as the programs speak.
class TextosDoPrograma : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *arquivos = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !arquivos || index.column() < 1 || index.column() > 3)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex origem = mapToSource(index);
        const bool pasta = arquivos->isDir(origem);
        switch (index.column()) {
        case 1: return pasta ? QString() : QLocale().formattedDataSize(arquivos->size(origem));
        case 2: return pasta ? QStringLiteral("Pasta") : QIdentityProxyModel::data(index, role);
        default: return QLocale().toString(arquivos->lastModified(origem), QLocale::ShortFormat);
        }
    }
};

// Room for every text the dialog lists: the places column wide enough for its names, and each
// column of the detail view as wide as its widest entry once the folder has been read (and
// again whenever another folder is).
void legivel(QFileDialog &dialogo)
{
    dialogo.resize(dialogo.fontMetrics().averageCharWidth() * 120, dialogo.fontMetrics().height() * 30);
    if (auto *divisor = dialogo.findChild<QSplitter *>(QStringLiteral("splitter")))
        divisor->setSizes({dialogo.fontMetrics().averageCharWidth() * 22, dialogo.width()});
    auto *arvore = dialogo.findChild<QTreeView *>(QStringLiteral("treeView"));
    auto *modelo = dialogo.findChild<QFileSystemModel *>();
    if (!arvore || !modelo) return;
    const auto ajusta = [arvore] {
        for (int c = 0; c < arvore->header()->count(); ++c)
            if (!arvore->header()->isSectionHidden(c)) arvore->resizeColumnToContents(c);
    };
    QObject::connect(modelo, &QFileSystemModel::directoryLoaded, arvore, [arvore, ajusta] {
        // The view lays its rows out after the model's signal: measure once it has, unless the
        // dialog has closed by then (a name confirmed the moment its folder was read).
        QTimer::singleShot(0, arvore, ajusta);
    });
}

} // namespace

QString DialogoArquivo(Programa programa, QWidget *dono, qint16 acao, const QString &caminho,
                       const QString &extensao)
{
    if (RespostaArquivoAutomatica)
        return RespostaArquivoAutomatica(acao, caminho, extensao);
    const PreparoDialogo p = PreparaDialogoArquivo(programa, caminho, extensao);
    QFileDialog dialogo(dono, p.titulo);
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setOption(QFileDialog::DontConfirmOverwrite);
    dialogo.setAcceptMode(acao == AcaoSalvar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialogo.setFileMode(acao == AcaoSalvar || p.grupo.pastas ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filtros = FiltrosQt(p.grupo.filtro);
    if (!filtros.isEmpty())
        dialogo.setNameFilters(filtros);
    if (!p.pasta.isEmpty() && QDir(p.pasta).exists())
        dialogo.setDirectory(p.pasta);
    dialogo.selectFile(p.nome);
    dialogo.setProxyModel(new TextosDoPrograma(&dialogo));
    legivel(dialogo);
    QCoreApplication::processEvents();
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return QString();
    QString escolhido = QDir::toNativeSeparators(dialogo.selectedFiles().first());
    // Kept whole: ";" is a legal character of Linux file names.
    if (escolhido.endsWith(QLatin1Char('.')))
        escolhido.chop(1);
    return escolhido;
}

} // namespace shared
