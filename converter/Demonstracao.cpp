// The demonstration rows and installations.
#include "converter/Demonstracao.h"

#include <QDir>
#include <algorithm>

namespace demonstracao {

namespace {

// A value of the field's type for row n (1, 2, 3...), short enough for the field.
dao::Variant valor(const dao::FieldDef &f, int n, bool chave)
{
    using T = dao::DataType;
    switch (f.type) {
    case T::Boolean: return dao::Variant(n % 2 == 1);
    case T::Byte: return dao::Variant::byte(quint8(n));
    case T::Integer: return dao::Variant(short(chave ? n : n * 10));
    case T::Long: return dao::Variant(chave ? n : n * 100);
    case T::Currency: return dao::Variant::currency(n * 1250.5);
    case T::Single: return dao::Variant(float(n * 1.5));
    case T::Double: return dao::Variant(n * 2.25);
    case T::Date: return dao::Variant::date(45292 + 31 * (n - 1)); // 1 January 2024, then a month apart
    case T::Memo: return dao::Variant(QStringLiteral("Linha %1\nLinha %2").arg(n).arg(n + 1));
    case T::Text: {
        const int tamanho = f.size > 0 ? f.size : 255;
        QString t;
        if (f.name.contains(QStringLiteral("AnoMês"), Qt::CaseInsensitive) ||
            f.name.contains(QStringLiteral("Período"), Qt::CaseInsensitive))
            t = QStringLiteral("%1%2").arg(2024 + (n - 1) / 12).arg((n - 1) % 12 + 1, 2, 10, QLatin1Char('0'));
        else if (chave && tamanho < 3)
            t = QString::number(n, 36).toUpper().rightJustified(tamanho, QLatin1Char('0')); // as many as fit
        else if (chave || tamanho <= 3)
            t = QString::number(n).rightJustified(qMin(tamanho, 3), QLatin1Char('0'));
        else
            t = QStringLiteral("%1 %2").arg(f.name).arg(n);
        return dao::Variant(t.left(tamanho));
    }
    default: return dao::Variant();
    }
}

}  // namespace

std::vector<fixtures::Campos> linhas(const dao::TableDef &t, int quantas)
{
    const dao::IndexDef *pk = t.index(QStringLiteral("PrimaryKey"));
    std::vector<fixtures::Campos> out;
    for (int n = 1; n <= quantas; ++n) {
        fixtures::Campos linha;
        for (size_t i = 0; i < t.fields.size(); ++i) {
            const bool chave = pk && std::find(pk->fields.begin(), pk->fields.end(), int(i)) != pk->fields.end();
            const dao::Variant v = valor(t.fields[i], n, chave);
            if (!v.isNull()) linha.emplace_back(t.fields[i].name, v);
        }
        out.push_back(linha);
    }
    return out;
}

Instalacao escreve(const QString &raiz, int n)
{
    const QDir pasta(raiz);
    const fixtures::InstalacaoFolha folha(pasta.filePath(QStringLiteral("Folha")), 1);
    const fixtures::InstalacaoRH rh(pasta.filePath(QStringLiteral("RH")));
    for (const catalogo::Tabela &t : catalogo::tabelas())
        if (t.lado == catalogo::Lado::Origem) folha.adiciona(t.slot, linhas(t.definicao, n));
    return {QDir(folha.caminho(catalogo::Banco::OrgFUN)).absolutePath(), QDir(rh.modelo(catalogo::Banco::DestFUN)).absolutePath()};
}

} // namespace demonstracao
