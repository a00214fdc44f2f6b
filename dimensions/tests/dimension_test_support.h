#pragma once
// What the dimension tests share.

#include <utility>

#include "dimensions/dimension_kinds.h"
#include "display/display_services.h"

namespace dimensions::testing {

// The kinds in the display services, as the program installs them at start-up.
inline void InstallDimensionKinds() {
  display::Services services = display::CurrentServices();
  AddDimensionKinds(services);
  display::InstallServices(std::move(services));
}

}  // namespace dimensions::testing
