#include "Impressao.h"
