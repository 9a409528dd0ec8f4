// Rows for a demonstration or benchmark installation: a few rows in every payroll table, each
// field holding a value of its type short enough for it, keys 1, 2, 3...; the companies, legal
// processes, source parameters, cost centres and employees as a payroll installation with two
// sources keeps them.
#pragma once

#include "fixtures/Instalacao.h"

#include <QString>

namespace demonstracao {

// n rows for the table.
std::vector<fixtures::Campos> linhas(const dao::TableDef &tabela, int n);

// A payroll installation of sources 1 and 2 in raiz/Folha and a human-resources installation in
// raiz/RH, with n rows in every payroll table but Empresas, eSocialP, Fontes, Centros and
// Funcionários, which hold the two sources' own (n employees each), Férias and Custos, which hold
// those employees' vesting periods and cost shares, and Fechamentos and Lançamentos, which hold
// their closed and open months. Gives the files to pick in
// steps 1 (either source) and 2.
struct Instalacao {
    QString etapa1;
    QString etapa2;
    QString outraFonte;  // step 1's file of source 2
};
Instalacao escreve(const QString &raiz, int n);

} // namespace demonstracao
