#pragma once
// The leading-edge and trailing-edge pages on the element list page design:
// their fields with the limits applied when the working copy is read, the
// rules between the controls, and the values their controls take from picks.

#include <string>
#include <vector>

#include "platform/value_range.h"

#include "wing_geometry/leading_edge.h"
#include "wing_geometry/trailing_edge.h"
#include "wing_wizard/element_pages_logic.h"

namespace wing_wizard {

namespace edge_ids {
inline constexpr int kTapered = 1400;
inline constexpr int kLargeClip = 1401;
inline constexpr int kLEStock = 1402;  // to 1405
inline constexpr int kLEPicture = 1406;  // to 1409
inline constexpr int kPlacement = 1411;
inline constexpr int kDx0 = 1412;
inline constexpr int kDy0 = 1413;
inline constexpr int kSizeLabel = 1414;
inline constexpr int kSize0 = 1415;
inline constexpr int kSize1 = 1416;
inline constexpr int kThicknessLabel = 1417;
inline constexpr int kThickness = 1418;
inline constexpr int kAngle0 = 1419;
inline constexpr int kAngle1 = 1420;
inline constexpr int kDx1 = 1421;
inline constexpr int kDy1 = 1422;
inline constexpr int kHeightLabel = 1424;
inline constexpr int kAngleLabel = 1426;
inline constexpr int kDegreeLabel = 1427;
inline constexpr int kExtended = 1428;
inline constexpr int kTEStock = 1429;
inline constexpr int kTEStrip = 1430;
inline constexpr int kSizeMode = 1432;
inline constexpr int kStrategy = 1760;
inline constexpr int kDxUnit = 1299, kDyUnit = 1300, kSizeUnit = 1301, kThicknessUnit = 1302;
}  // namespace edge_ids

inline constexpr double kMinEdgeSizeMM = 1.0;
inline constexpr double kMinEdgeThicknessMM = 0.5;

// What the edge pages' lengths (mm) and angles (degrees) may be typed as; a
// size or thickness below its least is still raised to it, an angle beyond
// 45 degrees brought back to 45. The trailing-edge page has no distances
// from the nose.
const std::vector<platform::FieldRange>& EdgePageRanges(bool leading);

// The controls of both edge pages (the trailing-edge page has no distances
// from the nose and no front insertion); angles in degrees.
struct EdgeFields {
  std::string name;
  std::string sign;
  int tapered = 0;
  int extended = 0;
  int largeClip = 1;
  int type = 0;
  int placement = 1;
  int sizeMode = 0;
  double size0 = 8.0, size1 = 8.0;
  double thickness = 2.0;
  double dx0 = 0.0, dx1 = 0.0;
  double dy0 = 0.0, dy1 = 0.0;
  double angle0 = 0.0, angle1 = 0.0;
  // Untapered, the root size typed is the tip size too.
  void RootSizeTyped() {
    if (!tapered) size1 = size0;
  }
};

// Which of the type-dependent controls show and which edits are enabled.
struct EdgeLayout {
  int sizeLabelText = 0;  // string id of label 1414; 0 on the trailing-edge page
  bool thicknessShown = false;
  bool largeClipShown = false;
  bool heightShown = false;
  bool angleShown = true;
  bool heightAndAngleEnabled = false;
  bool tipSizeEnabled = false;
  bool extendEnabled = false;
};
EdgeLayout LeadingEdgeLayout(const EdgeFields& f, bool extendAllowed);
EdgeLayout TrailingEdgeLayout(const EdgeFields& f, bool extendAllowed);

// The x the trailing-edge sizes are measured forwards from in the station's
// section: the rib outline's largest x (real width) or the chord (TE distance).
double TEReferenceX(const CCentina& station, int sizeMode);

struct LeadingEdgeTraits {
  using Element = CLeadingEdge;
  using List = CLeadingEdges;
  using Fields = EdgeFields;
  static constexpr UndoKind kUndoKind = UndoKind::LeadingEdges;
  static constexpr const char* kPageName = "CProgettoPageLE";

  static List& ListOf(CProgetto& project);
  static Element& At(List& list, int i) { return *list.items.at(static_cast<size_t>(i)); }
  static void SetPreviewOptions(PreviewOptionFlags& options);
  static void NameNew(Element& e, int number);
  static void Show(const Element& e, Fields& f);
  static void Read(const Fields& f, Element& e);
  static void UpdateFields(ElementPageCore& page, Fields& f);
  static bool Pickable(const ElementPageCore& page, const Fields& f, int control, bool line);
  static bool Take(ElementPageCore& page, Fields& f, int control, const ViewerPick& pick, bool line);
  // The point marks of the point picks, the segments and angles of the line picks.
  static bool Mark(const ElementPageCore& page, const Fields& f, int control, CPoint2D& at);
  static bool Line(const ElementPageCore& page, const Fields& f, int control, LineMark& mark);
};

struct TrailingEdgeTraits {
  using Element = CTrailingEdge;
  using List = CTrailingEdges;
  using Fields = EdgeFields;
  static constexpr UndoKind kUndoKind = UndoKind::TrailingEdges;
  static constexpr const char* kPageName = "CProgettoPageTE";

  static List& ListOf(CProgetto& project);
  static Element& At(List& list, int i) { return *list.items.at(static_cast<size_t>(i)); }
  static void SetPreviewOptions(PreviewOptionFlags& options);
  static void NameNew(Element& e, int number);
  static void Show(const Element& e, Fields& f);
  static void Read(const Fields& f, Element& e);
  static void UpdateFields(ElementPageCore& page, Fields& f);
  static bool Pickable(const ElementPageCore& page, const Fields& f, int control, bool line);
  static bool Take(ElementPageCore& page, Fields& f, int control, const ViewerPick& pick, bool line);
  // The point marks of the point picks, the segments and angles of the line picks.
  static bool Mark(const ElementPageCore& page, const Fields& f, int control, CPoint2D& at);
  static bool Line(const ElementPageCore& page, const Fields& f, int control, LineMark& mark);
};

using LeadingEdgesPage = ElementListPage<LeadingEdgeTraits>;
using TrailingEdgesPage = ElementListPage<TrailingEdgeTraits>;

}  // namespace wing_wizard
