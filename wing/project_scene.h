#pragma once
// The wing project's 3D scene: its standard parts, the plan picture, the page
// builders and the opening of the preview window (methods of CProgetto
// declared in wing/progetto.h).

#include <string>

class CBlocco;
class CDati3DView;
class CProgetto;

// The standard parts are made in this order, so that the parts tree always
// lists them alike.
inline constexpr int kScene3DStandardParts = 15;

// The name of standard part kind 0 .. 14; kinds 12 and 13 share the part
// with the empty name. Empty for other kinds.
std::string Scene3DPartName(int kind);

// The block's two side outlines of one element kind (1 sheetings, 2 leading
// edges, 3 trailing edges, 4 spars, 5 slots, 6 holes) as "Left Side" and
// "Right Side" of its part, each placed by its station in 3D.
void AddBlockSectionOutlines(const CBlocco& block, CDati3DView& scene, int elementKind, int blockIndex);

// The 3D pieces of every leading edge, trailing edge and spar that starts at
// the first station of the first panel and goes on past it, in the parts
// "LE Ext.", "TE Ext." and "Spar Ext.".
void AddRootElements(CProgetto& project, CDati3DView& scene);
