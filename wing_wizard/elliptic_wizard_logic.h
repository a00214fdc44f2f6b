#pragma once
// What the elliptic planform wizard computes: the elliptic leading- and
// trailing-edge curves from a chosen panel to the wing tip, and their pieces
// written into the panels. The dialog and the ".pan" import both use it.

#include <string>

#include "drawing/qvx_curve.h"

class CPannelli;
class CProgetto;
class CSettingsFile;

namespace wing_wizard {

enum class EllipticEdges { LeadingOnly = 0, TrailingOnly = 1, Both = 2 };
enum class SweptBackType { Linear = 0, Elliptic = 1 };

// Section "DialEllipticWizard" of the program INI file; angles in radians.
struct EllipticWizardSettings {
  EllipticEdges BordiScelti = EllipticEdges::Both;
  double StartAngleLE = 0.0;
  SweptBackType SweptBackLE = SweptBackType::Linear;
  double StartAngleTE = 0.0;
  SweptBackType SweptBackTE = SweptBackType::Linear;
  double ExtraLengthMM = 0.0;
  double SweptBackMM = 0.0;

  bool ShapesLE() const { return BordiScelti != EllipticEdges::TrailingOnly; }
  bool ShapesTE() const { return BordiScelti != EllipticEdges::LeadingOnly; }
  static EllipticWizardSettings Read(CSettingsFile& ini);
  void Write(CSettingsFile& ini) const;
};

// Typed start angles are held within -63 and 81 degrees.
inline constexpr double kMinStartAngle = -1.0995574287564276;
inline constexpr double kMaxStartAngle = 1.413716694115407;
double ClampStartAngle(double radians);
// The spins move the angles only within +-60 degrees.
inline constexpr double kSpinAngleLimitDeg = 60.0;

// The two curves, as polylines in panel plan coordinates: the leading edge
// from the tip to the first panel's root, the trailing edge from that root
// to the tip. An edge not chosen is left empty (kind 0). False, with both
// empty, when a panel is missing or a step of the construction fails.
bool BuildCurves(const CPannelli& panels, int firstPanel, const EllipticWizardSettings& settings, CQvxCurve& le,
                 CQvxCurve& te);

struct EllipticApplyResult {
  bool applied = false;
  // The panel whose edges cross (-1: none); the project is unchanged then.
  int invalidPanel = -1;
};
// Writes the pieces of the chosen curves into the panels from firstPanel to
// the last, all or nothing.
EllipticApplyResult ApplyToPanels(CProgetto& project, int firstPanel, const EllipticWizardSettings& settings,
                                  const CQvxCurve& le, const CQvxCurve& te);

// The import of an elliptic ".pan" panel: the wizard's two computation steps
// without the dialog, both sweeps elliptic, the rest from the INI file.
bool BuildImportedEllipticPlanform(CProgetto& project, double extraLengthMM, double sweptBackMM);

}  // namespace wing_wizard
