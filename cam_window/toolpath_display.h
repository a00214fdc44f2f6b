#pragma once
// The toolpaths drawn over a CAM drawing: each enabled toolpath's generated
// paths (the tool's width wide, with its centre line), its fast moves as
// straight links between consecutive paths, its plunges and the number and
// id labels of its items, as the program-wide display options say.
//
// The drawing context carries what the view knows: camToolpathFields holds
// the current toolpath's index, the index of the toolpath of the item
// selected in the tree and that item's entity id (-1 when none);
// camDisplayFlags the main-path and pre-drilling switches.

#include <cstdint>
#include <memory>
#include <vector>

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

 private:
  std::vector<std::unique_ptr<Kept>> kept_;
};

// Every toolpath but the one shown selected, then that one, on top; with
// layers, the marks go through them.
void DrawToolpathList(CQvxCurves& collection, const CToolpathList& list, display::CDrawingContext& dc,
                      ToolpathMarkLayers* layers = nullptr);
// Nothing for a disabled toolpath; index is its place in the list.
void DrawToolpath(const CToolpath& toolpath, CQvxCurves& collection, display::CDrawingContext& dc, int index,
                  ToolpathMarkLayers* layers = nullptr);

// The entity's paths (or pre-drill points) of the toolpath; width in pixels.
void DrawPaths(const CToolpath& toolpath, CQvxCurve& entity, display::CDrawingContext& dc, bool selected,
                       int width, bool preDrill);
// Links from the home point through every item's paths and back home.
void DrawFastMoves(const CToolpath& toolpath, const CQvxCurves& collection, display::CDrawingContext& dc,
                   bool selected, bool preDrill);
// The links between the consecutive paths of one item only.
void DrawEntityFastMoves(const CToolpath& toolpath, const CQvxCurve& entity, display::CDrawingContext& dc,
                         bool selected, bool preDrill);
// A filled circle at the start of every path the tool plunges into.
void DrawPlunges(const CToolpath& toolpath, const CQvxCurve& entity, display::CDrawingContext& dc, bool selected,
                 int width, bool preDrill);
// " #number - Id=id " beside the item's start, black over a white halo.
void DrawLabel(const CQvxCurve& entity, display::CDrawingContext& dc, int number);

}  // namespace cam_window
