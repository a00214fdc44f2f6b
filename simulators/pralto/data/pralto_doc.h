#pragma once
#include "simulators/pralto/data/sim_data3.h"
#include "simulators/shell/data/sim_document.h"

using CPraltoDoc = sim::CSimDocument<CSimData3>;
