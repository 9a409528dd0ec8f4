// Small builders for the database layer's tests: a table laid out in one expression, and rows
// added in one line each.
#pragma once

#include "db/Database.h"

#include <QString>
#include <initializer_list>
#include <vector>

namespace dbtest {

using dao::field;

// A table with the given fields; the first keyFields of them form the PrimaryKey.
inline dao::TableDef table(const QString &name, std::vector<dao::FieldDef> fields, int keyFields,
                           std::vector<std::pair<QString, std::vector<int>>> otherIndexes = {})
{
    dao::TableDef t;
    t.name = name;
    t.fields = std::move(fields);
    if (keyFields > 0) {
        dao::IndexDef pk;
        pk.name = QStringLiteral("PrimaryKey");
        pk.primary = pk.unique = true;
        for (int i = 0; i < keyFields; ++i) pk.fields.push_back(i);
        t.indexes.push_back(pk);
    }
    for (auto &[n, f] : otherIndexes) {
        dao::IndexDef ix;
        ix.name = n;
        ix.fields = f;
        t.indexes.push_back(ix);
    }
    return t;
}

// Adds one row, the values in field order from the first field.
inline void addRow(dao::Recordset &rs, std::initializer_list<dao::Variant> values)
{
    rs.AddNew();
    int i = 0;
    for (const dao::Variant &v : values) rs.Fields(i++).SetValue(v);
    rs.Update();
}

} // namespace dbtest
