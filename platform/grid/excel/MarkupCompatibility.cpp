#include "grid/excel/MarkupCompatibility.h"

#include <QHash>
#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <vector>

namespace grid::excel {

namespace {

constexpr int kMaxNesting = 32; // alternate content inside alternate content, passes of one level each

QStringView localName(QStringView q) {
    const qsizetype colon = q.indexOf(QLatin1Char(':'));
    return colon < 0 ? q : q.mid(colon + 1);
}

// The namespaces an element declares, by prefix ("" for the default one).
QHash<QString, QString> declarations(const QXmlStreamAttributes &attributes) {
    QHash<QString, QString> out;
    for (const QXmlStreamAttribute &a : attributes) {
        const QStringView n = a.qualifiedName();
        if (n == QLatin1String("xmlns")) out.insert(QString(), a.value().toString());
        else if (n.startsWith(QLatin1String("xmlns:"))) out.insert(n.mid(6).toString(), a.value().toString());
    }
    return out;
}

// One mc:AlternateContent of the text, and what it becomes.
struct Replacement {
    qsizetype start = 0, end = 0;           // the element, its tags included
    qsizetype innerStart = -1, innerEnd = -1; // the content of the branch taken (none: -1)
    QHash<QString, QString> carried;        // declared on the elements dropped around that content
    std::vector<std::pair<qsizetype, QString>> inserts; // where each of the content's elements takes them
};

QString declarationText(const QHash<QString, QString> &carried, const QXmlStreamAttributes &own) {
    const QHash<QString, QString> mine = declarations(own);
    QString out;
    for (auto it = carried.begin(); it != carried.end(); ++it) {
        if (mine.contains(it.key())) continue;
        QString uri = it.value();
        uri.replace(QLatin1Char('&'), QLatin1String("&amp;")).replace(QLatin1Char('"'), QLatin1String("&quot;"));
        out += it.key().isEmpty() ? QStringLiteral(" xmlns=\"%1\"").arg(uri) : QStringLiteral(" xmlns:%1=\"%2\"").arg(it.key(), uri);
    }
    return out;
}

// Replaces the outermost mc:AlternateContent elements of the text; false when it holds none.
bool replaceOutermost(QString &text) {
    QXmlStreamReader r(text);
    r.setNamespaceProcessing(false);
    std::vector<QHash<QString, QString>> scopes; // declarations of the open elements
    const auto lookup = [&](const QString &prefix) {
        for (auto it = scopes.rbegin(); it != scopes.rend(); ++it)
            if (auto d = it->find(prefix); d != it->end()) return *d;
        return QString();
    };
    std::vector<Replacement> done;
    Replacement cur;
    int depth = 0, acDepth = -1; // acDepth: the depth of the AlternateContent open, -1 outside one
    bool taken = false, inTaken = false;
    // the offset after a tag is exact (after character data it may count a look-ahead), and a
    // tag holds no '<' but its first
    const auto tagStart = [&](qint64 after) { return text.lastIndexOf(QLatin1Char('<'), after - 1); };
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            ++depth;
            scopes.push_back(declarations(r.attributes()));
            const QStringView name = localName(r.qualifiedName());
            const qint64 after = r.characterOffset();
            if (acDepth < 0 && name == QLatin1String("AlternateContent")) {
                acDepth = depth;
                cur = Replacement{};
                cur.start = tagStart(after);
                cur.carried = scopes.back();
                taken = false;
            } else if (acDepth >= 0 && depth == acDepth + 1 && !taken) {
                bool take = name == QLatin1String("Fallback");
                if (name == QLatin1String("Choice")) take = baseFormatChoice(r.attributes().value(QLatin1String("Requires")).toString(), lookup);
                if (take) {
                    taken = inTaken = true;
                    cur.innerStart = cur.innerEnd = after;
                    cur.carried.insert(scopes.back());
                }
            } else if (inTaken && depth == acDepth + 2) {
                cur.inserts.emplace_back(tagStart(after) + 1 + r.qualifiedName().size(), declarationText(cur.carried, r.attributes()));
            }
        } else if (t == QXmlStreamReader::EndElement) {
            const qint64 after = r.characterOffset();
            if (inTaken && depth == acDepth + 1) {
                inTaken = false;
                if (after > cur.innerStart) cur.innerEnd = tagStart(after);
            } else if (depth == acDepth) {
                cur.end = after;
                done.push_back(std::move(cur));
                acDepth = -1;
            }
            scopes.pop_back();
            --depth;
        }
    }
    if (done.empty()) return false;
    QString out;
    out.reserve(text.size());
    qsizetype at = 0;
    for (const Replacement &rep : done) {
        out += QStringView(text).mid(at, rep.start - at);
        if (rep.innerStart >= 0) {
            qsizetype from = rep.innerStart;
            for (const auto &[pos, decl] : rep.inserts) {
                out += QStringView(text).mid(from, pos - from);
                out += decl;
                from = pos;
            }
            out += QStringView(text).mid(from, rep.innerEnd - from);
        }
        at = rep.end;
    }
    out += QStringView(text).mid(at);
    text = std::move(out);
    return true;
}

} // namespace

bool baseFormatChoice(const QString &needed, const std::function<QString(const QString &prefix)> &namespaceOf) {
    const QStringList prefixes = needed.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return !prefixes.isEmpty() && std::all_of(prefixes.begin(), prefixes.end(), [&](const QString &prefix) {
        const QString uri = namespaceOf(prefix);
        return uri.startsWith(QLatin1String("http://schemas.openxmlformats.org/")) || uri.startsWith(QLatin1String("http://purl.oclc.org/ooxml/"));
    });
}

QByteArray withoutAlternateContent(const QByteArray &xml) {
    if (!xml.contains("AlternateContent")) return xml;
    QString text = QString::fromUtf8(xml);
    for (int pass = 0; pass < kMaxNesting && replaceOutermost(text); ++pass) {
    }
    return text.toUtf8();
}

} // namespace grid::excel
