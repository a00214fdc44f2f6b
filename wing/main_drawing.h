#pragma once
// The wing layers of a project's main drawing ("MainDraw.kv1"): one layer
// per kind of wing element, created in this order.

#include <string_view>

class CCadDrawing;

struct WingLayer {
  std::string_view name;
  int colour;  // index into the drawing's palette
};

inline constexpr WingLayer kWingLayers[] = {
    {"WING_PLAN", 5},     {"TEMP_REF_LINES", 1}, {"RIBS", 5},         {"SHEETINGS", 4},     {"LEADING_EDGES", 5},
    {"TRAILING_EDGES", 5}, {"SPARS", 5},         {"SPARS_PHANTOM", 5}, {"SPAR_WEBS", 5},    {"AILERON_SLOTS", 5},
    {"DECKS", 5},         {"ANGLED_RIBS", 5},    {"BUILDING_TABS", 5}, {"BLOCKS", 5},
};

// Adds the wing layers the drawing's layer table lacks; a layer already
// there is left as it is. Nothing for a missing drawing.
void EnsureWingLayers(CCadDrawing* drawing);
