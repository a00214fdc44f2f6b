#pragma once
// External references (kind 27): another drawing file shown in place. The
// file is opened into the payload's own drawing whenever the host is read
// or the reference reloaded; its entities are placed once, when loaded. A
// reference whose file cannot be opened keeps its stored outline and is
// saved again as it was read. Drawing the loaded entities is the display
// layer's.

#include <string>
#include <string_view>

#include "drawing/qvx_curve.h"
#include "geometry/matrix2d.h"

class CQvxCurves;

namespace drawing {

enum class XrefPathMode : int16_t { AsEntered = 0, BesideHost = 1, AsEnteredToo = 2 };

// The file a reference opens: in path mode 1 the name taken from the
// folder of the host drawing, else the name as it stands.
std::string ResolveXrefPath(const CXrefData& xref, std::string_view hostPath);

// Whether the file exists and can be read; when not, the user is asked to
// browse for it and path becomes the file picked. False when there is none.
// The user is asked about one missing file once a session; later checks of
// it fail without asking.
bool CheckReferencedFile(std::string& path);

// Translate by minus the referenced drawing's base point, scale by the unit
// scale, then the reference transform; identity for other kinds.
CMatrix2D GetXrefMatrix(const CQvxCurve& xref);
CPoint2D GetXrefInsertionPoint(const CQvxCurve& xref);
double GetXrefAngle(const CQvxCurve& xref);
// The loaded drawing's collection; null for other kinds.
CQvxCurves* GetXrefEntities(const CQvxCurve& xref);

void ClearXref(CQvxCurve& xref);
// Opens the referenced file beside hostPath (resolving its own references)
// and places its entities. hostIsReference: the host is itself being opened
// as a reference, so overlays are not loaded. True when loaded; otherwise
// the entity keeps the outline it had.
bool ReloadXref(CQvxCurve& xref, std::string_view hostPath, bool hostIsReference);
// Reloads every reference of the collection that is not loaded.
void ResolveXrefs(CQvxCurves& collection, std::string_view hostPath, bool hostIsReference);
void UpdateXrefOutline(CQvxCurve& xref);

// The stored states become those of the loaded drawing's layers.
void SaveXrefLayerStates(CQvxCurve& xref);
// The loaded layers take the On, Snap and Print flags stored with the host.
void ApplyXrefLayerStates(CQvxCurve& xref);

}  // namespace drawing
