#pragma once
#include "simulators/pralto4/data/sim_data4.h"
#include "simulators/shell/data/sim_document.h"

using CPralto4Doc = sim::CSimDocument<CSimData4>;
