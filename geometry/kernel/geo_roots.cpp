#include "geometry/kernel/geo_roots.h"

// The solvers are inline in the header.
