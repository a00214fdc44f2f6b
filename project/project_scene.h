#pragma once
// The wing project's 3D scene: its standard parts, the plan picture and the
// opening of the preview window (methods of CProgetto declared in
// project/progetto.h).

#include <string>

class CDati3DView;
class CProgetto;

// The standard parts are made in this order, so that the parts tree always
// lists them alike.
inline constexpr int kScene3DStandardParts = 15;

// The name of standard part kind 0 .. 14; kinds 12 and 13 share the part
// with the empty name. Empty for other kinds.
std::string Scene3DPartName(int kind);
