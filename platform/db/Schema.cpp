// Table definitions, and the declared column types that carry DAO types inside SQLite files.
#include "db/Internal.h"

#include <QRegularExpression>

namespace dao {

namespace {
// Composes the name to NFC before folding case, so an accented letter stored as one code point or
// as a letter plus a combining mark gives the same result. Names compare reliably only when both
// sides have gone through here.
QString foldName(const QString &name)
{
    return name.normalized(QString::NormalizationForm_C).toCaseFolded();
}
} // namespace

// Walks the fields and folds each name again on every call; the first match wins.
// TableShared::fieldIndex answers the same question from maps built once.
int TableDef::fieldIndex(const QString &name) const
{
    const QString folded = foldName(name);
    for (size_t i = 0; i < fields.size(); ++i)
        if (foldName(fields[i].name) == folded) return int(i);
    return -1;
}

// The pointer leads into the indexes vector, so it holds only while the definition lives and that
// vector is not changed.
const IndexDef *TableDef::index(const QString &name) const
{
    const QString folded = foldName(name);
    for (const IndexDef &ix : indexes)
        if (foldName(ix.name) == folded) return &ix;
    return nullptr;
}

// Zero means the type has no fixed size: Text, Binary, Memo and LongBinary all end there.
// parseDeclaredType relies on this to give memos and long binaries size 0.
int fixedSize(DataType type)
{
    switch (type) {
    case DataType::Boolean:
    case DataType::Byte: return 1;
    case DataType::Integer: return 2;
    case DataType::Long:
    case DataType::Single: return 4;
    case DataType::Currency:
    case DataType::Double:
    case DataType::Date: return 8;
    default: return 0;
    }
}

// Each word written here must also stand in parseDeclaredType's table, or the column comes back as
// another type. A Text field of size 0 is written as TEXT(255) and so reads back with size 255.
QString declaredType(const FieldDef &field)
{
    switch (field.type) {
    case DataType::Boolean: return QStringLiteral("BOOLEAN");
    case DataType::Byte: return QStringLiteral("BYTE");
    case DataType::Integer: return QStringLiteral("SHORT");
    case DataType::Long: return QStringLiteral("LONG");
    case DataType::Currency: return QStringLiteral("CURRENCY");
    case DataType::Single: return QStringLiteral("SINGLE");
    case DataType::Double: return QStringLiteral("DOUBLE");
    case DataType::Date: return QStringLiteral("DATETIME");
    case DataType::Text: return QStringLiteral("TEXT(%1)").arg(field.size > 0 ? field.size : 255);
    case DataType::Binary: return QStringLiteral("BINARY(%1)").arg(field.size > 0 ? field.size : 255);
    // Memo keeps a declared type with TEXT in it: SQLite then never turns a memo that looks
    // like a number ("000123") into one.
    case DataType::Memo: return QStringLiteral("LONGTEXT");
    case DataType::LongBinary: return QStringLiteral("LONGBINARY");
    }
    return QStringLiteral("TEXT");
}

// Sets both type and size on every path. A word that fits nothing, such as DECIMAL(10,2), ends as
// Double with size 8.
void parseDeclaredType(const QString &declared, DataType &type, int &size)
{
    // Captures the word and the first number; a second one, as in NUMERIC(10,2), is accepted and
    // dropped.
    static const QRegularExpression re(QStringLiteral("^\\s*([A-Za-z ]+?)\\s*(?:\\(\\s*(\\d+)\\s*(?:,\\s*\\d+\\s*)?\\))?\\s*$"));
    const QRegularExpressionMatch m = re.match(declared);
    // A word with a digit in it, such as INTEGER2 or FLOAT4, does not fit the pattern, so the
    // whole text is looked up instead.
    const QString word = m.hasMatch() ? m.captured(1).toUpper() : declared.toUpper();
    const int given = m.hasMatch() && !m.captured(2).isEmpty() ? m.captured(2).toInt() : 0;
    struct Name { const char *name; DataType type; };
    static const Name names[] = {
        {"BOOLEAN", DataType::Boolean}, {"BIT", DataType::Boolean}, {"YESNO", DataType::Boolean},
        {"LOGICAL", DataType::Boolean}, {"BYTE", DataType::Byte}, {"TINYINT", DataType::Byte},
        {"SHORT", DataType::Integer}, {"SMALLINT", DataType::Integer}, {"INTEGER2", DataType::Integer},
        {"LONG", DataType::Long}, {"INTEGER", DataType::Long}, {"INT", DataType::Long},
        {"COUNTER", DataType::Long}, {"AUTOINCREMENT", DataType::Long}, {"CURRENCY", DataType::Currency},
        {"MONEY", DataType::Currency}, {"SINGLE", DataType::Single}, {"FLOAT4", DataType::Single},
        {"DOUBLE", DataType::Double}, {"FLOAT", DataType::Double}, {"REAL", DataType::Double},
        {"NUMBER", DataType::Double}, {"NUMERIC", DataType::Double}, {"DATETIME", DataType::Date},
        {"DATE", DataType::Date}, {"TIME", DataType::Date}, {"TIMESTAMP", DataType::Date},
        {"TEXT", DataType::Text}, {"VARCHAR", DataType::Text}, {"CHAR", DataType::Text},
        {"STRING", DataType::Text}, {"BINARY", DataType::Binary}, {"VARBINARY", DataType::Binary},
        {"LONGTEXT", DataType::Memo}, {"MEMO", DataType::Memo}, {"NOTE", DataType::Memo},
        {"LONGCHAR", DataType::Memo}, {"CLOB", DataType::Memo}, {"LONGBINARY", DataType::LongBinary},
        {"BLOB", DataType::LongBinary}, {"IMAGE", DataType::LongBinary}, {"OLEOBJECT", DataType::LongBinary},
    };
    // Whole words go before the affinity rules below: SMALLINT contains INT and would otherwise
    // become Long. BIGINT is not listed and does become Long; NVARCHAR(40) becomes Memo and loses
    // its length.
    for (const Name &n : names) {
        if (word == QLatin1String(n.name)) {
            type = n.type;
            // Only these two keep the declared length; LONG(11) still gets size 4.
            if (type == DataType::Text || type == DataType::Binary)
                size = given > 0 ? given : 255;
            else
                size = fixedSize(type);
            return;
        }
    }
    // A column some other tool declared: by SQLite's own affinity rules.
    if (word.contains(QLatin1String("INT"))) { type = DataType::Long; size = 4; }
    else if (word.contains(QLatin1String("CHAR")) || word.contains(QLatin1String("TEXT"))) { type = DataType::Memo; size = 0; }
    else if (word.contains(QLatin1String("BLOB")) || word.isEmpty()) { type = DataType::LongBinary; size = 0; }
    else { type = DataType::Double; size = 8; }
}

namespace detail {

TableShared::TableShared(TableDef d) : def(std::move(d))
{
    // The maps hold positions, so the fields must keep their order and names afterwards. They are
    // read from def because d has already been moved from.
    for (size_t i = 0; i < def.fields.size(); ++i) {
        exactNames.insert(def.fields[i].name, int(i));
        foldedNames.insert(foldName(def.fields[i].name), int(i));
    }
}

int TableShared::fieldIndex(const QString &name) const
{
    // The exact spelling is tried first, which spares the normalizing and folding for callers that
    // use the name as defined.
    auto it = exactNames.constFind(name);
    if (it != exactNames.constEnd()) return *it;
    return foldedNames.value(foldName(name), -1);
}

} // namespace detail
} // namespace dao
