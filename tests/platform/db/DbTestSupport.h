// Small builders for the database layer's tests: a table laid out in one expression, and rows
// added in one line each.
#pragma once

#include "db/Database.h"

#include <QString>
#include <functional>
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

// A small database at path with one table "Empresas" (Código, Nome, Data, Obs) and n rows.
inline QString makeDatabase(const QString &path, int n)
{
    dao::Database db = dao::CreateDatabase(path);
    db.CreateTable(table("Empresas", {field("Código", dao::DataType::Long), field("Nome", dao::DataType::Text, 40),
                                      field("Data", dao::DataType::Date), field("Obs", dao::DataType::Memo)}, 1));
    dao::Recordset rs = db.OpenRecordset("Empresas");
    for (int i = 1; i <= n; ++i)
        addRow(rs, {i, QStringLiteral("Empresa %1").arg(i), dao::Variant::date(18294 + i), "m\nn"});
    db.Close();
    return path;
}

// Sets an error's number aside: 0 when f raised none.
inline int errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const dao::Error &e) {
        return e.Number();
    }
    return 0;
}

} // namespace dbtest
