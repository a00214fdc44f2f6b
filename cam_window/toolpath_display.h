#pragma once
// The toolpaths drawn over a CAM drawing: each enabled toolpath's generated
// paths (the tool's width wide, with its centre line), its fast moves as the
// machine moves of its passes run them, its plunges and the number and id
// labels of its items, as the program-wide display options say. What is
// drawn is made by the commands that change the toolpaths
// (ToolpathShapes::Prepare); painting only draws it.
//
// The drawing context carries what the view knows: camToolpathFields holds
// the current toolpath's index, the index of the toolpath of the item
// selected in the tree and that item's entity id (-1 when none);
// camDisplayFlags the main-path and pre-drilling switches.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "geometry/point2d.h"

class CQvxCurve;
class CQvxCurves;
class CToolpath;
class CToolpathList;
class CadCamSettings;

namespace display {
class CDrawingContext;
}

namespace cam_window {

// A three-way display option (0 none, 1 only the selected, 2 all).
inline bool DisplayOptionApplies(int32_t option, bool selected) { return option == 2 || (option == 1 && selected); }

// The fast XY moves of each toolpath, in drawing units, as pairs of ends:
// those of the moves the G-code is written from (CToolpath::GenerateMoves).
struct ToolpathRapids {
  // By pass: 0 the pre-drill pass, 1 the main pass.
  std::vector<CPoint2D> ends[2];
  // Of each item (by entity id) alone: the links between its own paths.
  std::map<int32_t, std::vector<CPoint2D>> itemEnds[2];
};

// What the view draws of the toolpaths beyond their paths, made once after
// each change, never while painting.
class ToolpathShapes {
 public:
  // Makes the missing geometry of every toolpath whose tools can cut (one
  // whose tools cannot is left to its commands to report) and the rapids of
  // every toolpath from its moves.
  void Prepare(CQvxCurves& collection, const CToolpathList& list);
  // Null for a toolpath not prepared.
  const ToolpathRapids* Find(int32_t toolpathId) const;
  // How many times Prepare ran.
  uint64_t Preparations() const { return preparations_; }

 private:
  std::map<int32_t, ToolpathRapids> rapids_;
  uint64_t preparations_ = 0;
};

// A view's rapids, plunges and labels of each toolpath (by its place in the
// list) as last drawn, kept as layers of the view's surface and laid over
// again while what they show stays the same; a change draws them anew.
class ToolpathMarkLayers {
 public:
  struct Kept;
  ToolpathMarkLayers();
  ~ToolpathMarkLayers();
  ToolpathMarkLayers(const ToolpathMarkLayers&) = delete;
  ToolpathMarkLayers& operator=(const ToolpathMarkLayers&) = delete;
  void Clear();
  Kept& At(int index);
  // Drops the layers of places past the list's end.
  void Trim(int count);
  // The ends, in device pixels, of the rapids last drawn for the place.
  std::vector<std::pair<int, int>> RapidEnds(int index) const;

 private:
  std::vector<std::unique_ptr<Kept>> kept_;
};

// Every toolpath but the one shown selected, then that one, on top; with
// layers, the marks go through them.
void DrawToolpathList(CQvxCurves& collection, const CToolpathList& list, const ToolpathShapes& shapes,
                      display::CDrawingContext& dc, ToolpathMarkLayers* layers = nullptr);
// Nothing for a disabled toolpath; index is its place in the list.
void DrawToolpath(const CToolpath& toolpath, CQvxCurves& collection, const ToolpathShapes& shapes,
                  display::CDrawingContext& dc, int index, ToolpathMarkLayers* layers = nullptr);

// The entity's paths (or pre-drill points) of the toolpath; width in pixels.
void DrawPaths(const CToolpath& toolpath, CQvxCurve& entity, display::CDrawingContext& dc, bool selected,
                       int width, bool preDrill);
// A filled circle at the start of every path the tool plunges into.
void DrawPlunges(const CToolpath& toolpath, const CQvxCurve& entity, display::CDrawingContext& dc, bool selected,
                 int width, bool preDrill);
// " #number - Id=id " beside the item's start, black over a white halo.
void DrawLabel(const CQvxCurve& entity, display::CDrawingContext& dc, int number);

}  // namespace cam_window
