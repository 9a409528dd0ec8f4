// Rows for a demonstration or benchmark installation: a few rows in every payroll table, each
// field holding a value of its type short enough for it, keys 1, 2, 3...
#pragma once

#include "fixtures/Instalacao.h"

#include <QString>

namespace demonstracao {

// n rows for the table.
std::vector<fixtures::Campos> linhas(const dao::TableDef &tabela, int n);

// A payroll installation of source 1 in raiz/Folha and a human-resources installation in
// raiz/RH, with n rows in every payroll table. Gives the files to pick in steps 1 and 2.
struct Instalacao {
    QString etapa1;
    QString etapa2;
};
Instalacao escreve(const QString &raiz, int n);

} // namespace demonstracao
