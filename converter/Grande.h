// A payroll installation at the size of a real one, for the benchmark and the crash tests: the
// demonstration installation with source 1's employees, their dependants, leaves, vacations,
// periodic data, cost distribution and monthly closings and entries written in bulk. Seeded and
// deterministic: the same sizes and seed give the same rows on every machine.
#pragma once

#include "converter/Demonstracao.h"

#include <cstdint>

namespace grande {

// Each table's size on its own. Months run from January of the first year to December of the
// last, ending with 2024.
struct Tamanhos {
    int funcionarios = 500;
    int anos = 10;
    int lancamentosPorMes = 40;   // entries per employee and month
    int fechamentosPorMes = 30;   // closings per employee and closed month (distinct events)
    int permanentes = 3;          // standing entries (period "000000") per employee
    int mesesAbertos = 2;         // the last months of every employee that have no closings
    int dependentes = 2;          // per employee, each with a value share per year
    int afastamentosPorAno = 1;   // leaves per employee and year
    int feriasPorAno = 1;         // vesting periods per employee and year
    int periodicosPorAno = 1;     // periodic rows per employee and year
    int custosPorAno = 2;         // cost centres per employee and year
    std::uint64_t semente = 19;
    bool jet = true;              // the payroll databases as Jet files; else they stay SQLite files
};

// The rows the generator wrote, by table.
struct Contagem {
    qint64 funcionarios = 0, dependentes = 0, valoresDependentes = 0, afastamentos = 0, ferias = 0,
           periodicos = 0, custos = 0, lancamentos = 0, fechamentos = 0, configuracoes = 0, fontes = 0;
    qint64 total() const
    {
        return funcionarios + dependentes + valoresDependentes + afastamentos + ferias + periodicos + custos +
               lancamentos + fechamentos + configuracoes + fontes;
    }
};

struct Instalacao {
    demonstracao::Instalacao caminhos;
    Contagem linhas;
};

// Writes the installation into raiz (Folha and RH, as the demonstration lays them out); raiz must
// hold neither. The payroll databases end as Jet files, as the payroll system keeps them
// (unless the sizes say otherwise).
Instalacao escreve(const QString &raiz, const Tamanhos &tamanhos);

} // namespace grande
