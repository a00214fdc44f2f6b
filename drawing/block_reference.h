#pragma once
// Geometry of block references (kind 25) and their attributes (kind 26): the
// full transform of a reference, its expansion list of transformed copies of
// the definition, the outline kept as its curve, and the text an attribute
// shows. Drawing the expansion is the display layer's.

#include <functional>
#include <string>

#include "drawing/qvx_curve.h"
#include "geometry/matrix2d.h"

class CBlockDefinition;
class CQvxCurves;

namespace drawing {

// Deeper nesting than this is not expanded (the definitions can be inserted
// one level deeper, see CQvxCurves::InsertBlockDefinition).
inline constexpr int kMaxBlockExpansionDepth = 50;

// The explode depth of RegenBlockRef: copies keep nested references whole.
inline constexpr int kExplodeDepth = -1;

// The definition named by a reference, in the block table its expansion
// list shares; null for other kinds or when missing.
CBlockDefinition* GetBlockDefinition(const CQvxCurve& ref);
// Translate by minus the reference point, scale by the unit scale, then the
// reference transform; identity for other kinds.
CMatrix2D GetBlockRefMatrix(const CQvxCurve& ref);
// The reference point under the full transform; the zero point without a definition.
CPoint2D GetBlockRefInsertionPoint(const CQvxCurve& ref);
double GetBlockRefAngle(const CQvxCurve& ref);
void GetBlockRefScales(const CQvxCurve& ref, double& sx, double& sy);

// Makes the entity a reference to the definition (a payload it already has
// is kept) and expands it. With insertDefinition the definition, held by the
// collection source, is copied into collection's block table first. With
// promptAttributes the user is asked for the attribute values.
bool MakeBlockReference(CQvxCurve& ref, const CBlockDefinition& definition, const CQvxCurves* source,
                        CQvxCurves& collection, const CPoint2D& insertion, double offsetX, double offsetY, double sx,
                        double sy, double angle, bool promptAttributes = false);
// Empties the attributes and copies those of the definition, on the current layer.
void CopyAttributeDefinitions(CQvxCurve& ref);

// Asks for the values of the attributes (block name, attribute list); it
// writes them and marks each entered. The CAD window installs its dialog.
using AttributePrompter = std::function<bool(const std::string& blockName, CQvxCurves& attributes)>;
void SetAttributePrompter(AttributePrompter prompter);
// Runs the installed prompter when some attribute of the reference is not
// fixed; true when it was run.
bool PromptAttributes(CQvxCurve& ref);

// The strftime pattern dates of attributes (value type 3) are shown in,
// chosen with the user-interface language at start-up.
void SetAttributeDateFormat(std::string format);

// Rebuilds the expansion into target (the reference's own list when null).
// depth > 0 for a nested reference, kExplodeDepth to explode; the colour,
// linetype and lineweight are what "by block" resolves to at depth > 0;
// parent is applied after the reference's own transform. A definition that
// refers back to one being expanded is left out instead of being repeated.
bool RegenBlockRef(CQvxCurve& ref, CQvxCurves* target = nullptr, int depth = 0, int colour = -1,
                   int linetype = -1, int lineweight = -1, const CMatrix2D* parent = nullptr);
// The entity's curve becomes the closed rectangle around the expansion.
void UpdateBlockRefOutline(CQvxCurve& ref);
// The closed five-vertex box of extents as the entity's curve; no curve for
// null extents. Block and external references are drawn and picked by it.
void SetBoxOutline(CQvxCurve& entity, const CRectD& extents);

// The text an attribute shows: its value once entered, else its tag; reals
// lose their trailing zeros, dates take the date format (a text that is no
// date stays as it is). Empty for hidden attributes and other kinds.
std::string AttributeDisplayText(const CAttributeData& attribute);

}  // namespace drawing
