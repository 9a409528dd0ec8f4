// Rows for a demonstration or benchmark installation: a few rows in every payroll table, each
// field holding a value of its type short enough for it, keys 1, 2, 3...; the companies, legal
// processes, source parameters, cost centres and employees as a payroll installation with two
// sources keeps them.
#pragma once

#include "fixtures/Instalacao.h"

#include <QString>
#include <set>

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
// The payroll databases are Jet files, as the payroll system keeps them. Source 1's tables of the
// slots in `proprias` are left empty for the caller to fill: the payroll databases then stay
// SQLite files until the caller, having filled them, calls folhaEmJet.
Instalacao escreve(const QString &raiz, int n, const std::set<int> &proprias = {});
// Turns the payroll databases of sources 1 and 2 under raiz/Folha into Jet files of the same
// tables and rows.
void folhaEmJet(const QString &raiz);

// The payroll events as a payroll source keeps them: every event the worksheet template maps,
// with that row's description, unit, marks and eSocial codes, and four events no row maps.
std::vector<fixtures::Campos> eventosFolha();
// The employees of a source (codes 1 to quantas) as a payroll keeps them.
std::vector<fixtures::Campos> funcionarios(int fonte, int quantas);

} // namespace demonstracao
