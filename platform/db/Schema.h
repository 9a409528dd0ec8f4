// A table's definition as the layer keeps it: fields in their order with DAO type, size, required
// flag and default, and the indexes with their fields. Also used to lay out new databases.
#pragma once

#include "db/Variant.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace dao {

struct FieldDef {
    QString name;
    DataType type = DataType::Text;
    int size = 0;          // Text: characters (0 means 255); other types: their byte size
    bool required = false;
    Variant defaultValue;  // what a new row holds before any assignment
};

// A field definition in one expression, as table definitions list them.
inline FieldDef field(QString name, DataType type, int size = 0, bool required = false, Variant defaultValue = {})
{
    FieldDef f;
    f.name = std::move(name);
    f.type = type;
    f.size = size;
    f.required = required;
    f.defaultValue = std::move(defaultValue);
    return f;
}

struct IndexDef {
    QString name;          // "PrimaryKey" for the primary key
    std::vector<int> fields; // positions in the table's field order
    bool unique = false;
    bool primary = false;
};

struct TableDef {
    QString name;
    std::vector<FieldDef> fields;
    std::vector<IndexDef> indexes;

    // Position of a field by name, matched without regard to case; -1 when missing.
    int fieldIndex(const QString &name) const;
    const IndexDef *index(const QString &name) const;
};

// Byte size the engine reports for a fixed-size type (Text reports its character size).
int fixedSize(DataType type);

// The declared column type that keeps a DAO type in an SQLite file ("TEXT(6)", "LONG",
// "DATETIME", "LONGTEXT" for memo...), and the DAO type and size read back from one.
QString declaredType(const FieldDef &field);
void parseDeclaredType(const QString &declared, DataType &type, int &size);

} // namespace dao
