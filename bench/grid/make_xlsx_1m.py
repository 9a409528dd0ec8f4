#!/usr/bin/env python3
"""The benchmark's book: 100,000 rows x 10 columns, odd columns short texts, even columns
numbers, from a fixed seed, written by openpyxl (not by our writer).

    make_xlsx_1m.py OUT.xlsx
"""
import random
import sys

import openpyxl

random.seed(20240517)
wb = openpyxl.Workbook(write_only=True)
ws = wb.create_sheet("Dados")
words = ["ação", "banco", "caixa", "débito", "encargo", "folha", "guia", "horas", "imposto", "juros"]
for r in range(100000):
    row = []
    for c in range(10):
        if c % 2 == 0:
            row.append(f"{random.choice(words)} {random.randint(0, 9999)}")
        else:
            row.append(round(random.uniform(-100000, 100000), 2))
    ws.append(row)
wb.save(sys.argv[1])
