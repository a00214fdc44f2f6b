/*
 * Turns a wing project into flat cuttable parts and carries the chosen ones through checks,
 * nesting and hand-over to CAM documents. CollectCamParts copies outlines into a tree of rows; the
 * checked items and one ExportCamSettings then feed the page checks and MakeNestingJob, and
 * OpenCamDocuments passes finished sheets on one at a time through the shared PendingCamHandOver
 * slot. The settings are loaded and saved in groups under one section, and the material group has
 * to be read before the cutting group, which derives the home height from the stock. Lengths are
 * kept in millimetres and converted only for display.
 */
#include "cam_export/export_cam_logic.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "cam/nesting.h"
#include "drawing/cad_drawing.h"
#include "drawing/drawing_list.h"
#include "drawing/qvx_curve.h"
#include "foam_blocks/foam_block.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/units_of_measure.h"
#include "platform/user_interaction.h"
#include "project/progetto.h"
#include "wing/station.h"
#include "wing/wing_panel.h"
#include "wing_geometry/sheeting.h"
#include "wing_geometry/spar.h"
#include "wing_wizard/export_layout.h"

namespace cam_export {

namespace {

namespace tid = platform::text_id;
using platform::text::StrFormat;

// Values that differ by less than this are the same in the page checks.
constexpr double kCamCompare = 1e-7;

std::string CamText(int id) { return platform::LoadText(id); }

std::string LengthText(double mm) { return g_pUnits()->FormatLengthWithUnit(mm, 2, 3); }

// The text behind the id must take two strings, the name first and the formatted thickness second,
// because both are passed as C strings to a printf-style format.
std::string ThicknessLeaf(int format, const std::string& name, double mm) {
  return StrFormat(CamText(format).c_str(), name.c_str(), LengthText(mm).c_str());
}

// A row with a null item is a heading; only rows made by LeafNode own a part.
CamPartNode GroupNode(int depth, std::string text) { return CamPartNode{depth, std::move(text), nullptr}; }

// The new item has no outlines yet: the caller fills its source before the row goes into the list.
CamPartNode LeafNode(int depth, std::string text, CamPartKind kind, std::string label, double thickness) {
  CamPartNode n{depth, std::move(text), std::make_unique<CCamPartItem>()};
  n.item->kind = kind;
  n.item->label = std::move(label);
  n.item->thickness = thickness;
  return n;
}

// Erased entities and anything that is not a region are left behind, so the target can stay empty
// although the source was not. Callers check the count before they offer the part.
void CopyRegions(const CQvxCurves& from, CQvxCurves& to) {
  for (int i = 0; i < from.GetCount(); ++i) {
    const CQvxCurve& e = *from.GetAt(i);
    if (!e.IsErased() && e.GetKind() == drawing::kKindRegion) to.AddCopy(e, nullptr, -999);
  }
}

// Side 0 is the root and side 1 the tip, the same numbering as sideText in CollectCamParts.
std::string SideLetter(int side) { return side == 0 ? "R" : "T"; }

// Every value of a tool under its prefix.
struct ToolKey {
  // The tail of the settings key; the prefix goes in front, as in "ToolItem." + "StepOver_mm".
  const char* key;
  double CCamTool::*member;
};
// ReadTool and WriteTool both walk this table, so a new row is loaded and saved at once. Renaming
// a key makes values stored under the old name read as 0. The doubled letters in DD and HH keep
// those keys distinct from d and h even when case is ignored.
constexpr ToolKey kToolDoubles[] = {
    {"StepOver_mm", &CCamTool::stepover}, {"SpindleSpeed", &CCamTool::spindleSpeed},
    {"FeedRate", &CCamTool::feedRate},     {"PlungRate", &CCamTool::plungeRate},
    {"StepDown_mm", &CCamTool::stepdown},  {"DD_par_mm", &CCamTool::D},
    {"R_par_mm", &CCamTool::R},            {"A_par_mm", &CCamTool::A},
    {"C_par_mm", &CCamTool::C},            {"F_par_mm", &CCamTool::F},
    {"d_par_mm", &CCamTool::d},            {"s_par_mm", &CCamTool::s},
    {"HH_par_mm", &CCamTool::H},           {"h_par_mm", &CCamTool::h},
};

// Absent keys give a tool with an empty description, and that is what CuttingPageRefusal takes as
// "no tool defined". The prefix keeps the cutting and the engraving tool apart in the same
// section.
void ReadTool(CSettingsFile& f, const std::string& prefix, CCamTool& t) {
  t.description = f.GetString(kSection, prefix + "Nome", "");
  t.notes = f.GetString(kSection, prefix + "Descrizione", "");
  t.type = f.GetInt(kSection, prefix + "Tipo", 0);
  t.toolNumber = f.GetInt(kSection, prefix + "Number", 1);
  t.lengthUnits = f.GetInt(kSection, prefix + "Units", 0);
  t.rateUnits = f.GetInt(kSection, prefix + "RateUnits", 0);
  for (const ToolKey& k : kToolDoubles) t.*k.member = f.GetDouble(kSection, prefix + k.key, 0.0);
}

// The text and integer keys are spelled out here and again in ReadTool, so a change to one has to
// be made in both.
void WriteTool(CSettingsFile& f, const std::string& prefix, const CCamTool& t) {
  f.WriteString(kSection, prefix + "Nome", t.description);
  f.WriteString(kSection, prefix + "Descrizione", t.notes);
  f.WriteInt(kSection, prefix + "Tipo", t.type);
  f.WriteInt(kSection, prefix + "Number", t.toolNumber);
  f.WriteInt(kSection, prefix + "Units", t.lengthUnits);
  f.WriteInt(kSection, prefix + "RateUnits", t.rateUnits);
  for (const ToolKey& k : kToolDoubles) f.WriteDouble(kSection, prefix + k.key, t.*k.member);
}


}  // namespace

// A kind outside the array counts as zero copies, and the callers leave out parts whose count is
// zero or less.
int ExportCamSettings::CopiesOf(CamPartKind kind) const {
  const int k = static_cast<int>(kind);
  return k >= 0 && k < kPartKindCount ? copies[k] : 0;
}

// Only the label style is set here; the font and height equal the fallbacks in
// ReadMaterialSettings, so a fresh start and an empty settings file give the same lettering.
ExportCamSettings DefaultExportCamSettings() {
  ExportCamSettings s;
  s.labelStyle.name = "Standard";
  s.labelStyle.font = "Engr#Arial";
  s.labelStyle.height = 8.0f;
  return s;
}

}  // namespace cam_export

// The pieces are cut from fresh copies of source each time, so source stays whole and a repeated
// call does not cut pieces that were already cut.
void CCamPartItem::RebuildSplit() {
  split.RemoveAll();
  for (int i = 0; i < source.GetCount(); ++i) split.AddCopy(*source.GetAt(i), nullptr, -999);
  if (splits.GetSize() == 0) return;
  // Cuts in place: the copies in split are replaced by their pieces, which is why they are made
  // first.
  splits.SplitAll(split);
  if (source.GetCount() == 0) return;
  const CQvxCurve& first = *source.GetAt(0);
  for (int i = 0; i < split.GetCount(); ++i) {
    CQvxCurve& e = *split.GetAt(i);
    if (e.GetKind() != drawing::kKindRegion) continue;
    // The fill of the first source curve goes to each resulting region, so all pieces of a part
    // look alike even if source held several fills.
    e.SetRegionFillColor(first.GetRegionFillColor());
    e.SetRegionTransparency(first.GetRegionTransparency());
  }
}

// Both lists have to go: KeptTogether reads a non-empty split as a divided rib, and leftover
// pieces would keep the rib from being nested as one group. The source outlines are untouched.
void CCamPartItem::Unsplit() {
  splits.items.clear();
  split.RemoveAll();
}

namespace cam_export {

// The rows come in display order and the depth alone carries the tree: a row belongs to the
// nearest row above it with a smaller depth. The main groups are listed even when empty, while
// block and panel headings appear only once they have a part.
std::vector<CamPartNode> CollectCamParts(CProgetto& p) {
  std::vector<CamPartNode> out;
  const auto sideText = [](int side) { return CamText(side == 0 ? tid::kRootSideText : tid::kTipSideText); };

  out.push_back(GroupNode(0, CamText(tid::kCamRibsGroup)));
  for (int b = 0; b < p.Blocchi.GetSize(); ++b) {
    const CBlocco& block = *p.Blocchi.GetAt(b);
    bool grouped = false;
    for (int side = 0; side < 2; ++side) {
      const CPanelSection* section = nullptr;
      const CQvxCurves* face = wing_wizard::BlockRibFace(block, side, &section);
      if (!face) continue;
      const CCentina* station = block.GetSection(side);
      // The thickness index runs opposite to the side: side 0 reads element 1 and side 1 reads
      // element 0. Without a station on that side the part gets -1.
      const double thickness = station ? station->SpessoreMM[side == 0 ? 1 : 0] : -1.0;
      const std::string label = StrFormat(CamText(tid::kCamRibLabel).c_str(), b + 1, SideLetter(side).c_str());
      // The row shows the side in words as well, while the item keeps the short label, which is
      // the one MakeNestingJob passes on.
      CamPartNode leaf = LeafNode(2, ThicknessLeaf(tid::kCamRibLeaf, label + sideText(side), thickness),
                                  CamPartKind::Rib, label, thickness);
      CopyRegions(*face, leaf.item->source);
      // Tested before the heading is added, so a block whose faces hold no live region leaves no
      // empty heading behind.
      if (leaf.item->source.GetCount() == 0) continue;
      if (!grouped) out.push_back(GroupNode(1, StrFormat(CamText(tid::kCamBlockNode).c_str(), b + 1)));
      grouped = true;
      out.push_back(std::move(leaf));
    }
  }

  out.push_back(GroupNode(0, CamText(tid::kCamSheetingsGroup)));
  for (int k = 0; k < p.Coperture.GetSize(); ++k) {
    const CCopertura& sheeting = *p.Coperture.GetAt(k);
    for (int side = 0; side < 2; ++side) {
      const CQvxCurves& parts = sheeting.PartDrawings[side];
      int regions = 0;
      // Regions are counted ahead of the loop that lists them, because the first one must already
      // know whether it needs a number: a lone region gets none, three get 1, 2 and 3.
      for (int j = 0; j < parts.GetCount(); ++j) regions += parts.GetAt(j)->GetKind() == drawing::kKindRegion;
      int number = 0;
      for (int j = 0; j < parts.GetCount(); ++j) {
        const CQvxCurve& part = *parts.GetAt(j);
        if (part.GetKind() != drawing::kKindRegion) continue;
        // Counts regions rather than entities: with another kind at index 0 and regions at 1 and
        // 2, the parts are numbered 1 and 2.
        ++number;
        const std::string suffix =
            regions > 1 ? StrFormat(CamText(tid::kCamSheetingPartNumber).c_str(), number) : std::string();
        const std::string label =
            sheeting.Nome + " " + CamText(side == 0 ? tid::kUpperSparSuffix : tid::kLowerSparSuffix) + suffix;
        CamPartNode leaf = LeafNode(1, ThicknessLeaf(tid::kCamPartLeaf, label, sheeting.SpessoreMM),
                                    CamPartKind::Sheeting, label, sheeting.SpessoreMM);
        // Each region becomes an item of its own and can be checked separately, unlike a rib,
        // whose item holds all regions of its face.
        leaf.item->source.AddCopy(part, nullptr, -999);
        out.push_back(std::move(leaf));
      }
    }
  }

  out.push_back(GroupNode(0, CamText(tid::kCamNoseTemplatesGroup)));
  for (int b = 0; b < p.Blocchi.GetSize(); ++b) {
    bool grouped = false;
    for (int side = 0; side < 2; ++side) {
      const CQvxCurve* t = wing_wizard::BlockNoseTemplate(*p.Blocchi.GetAt(b), side);
      if (!t || t->GetKind() != drawing::kKindRegion) continue;
      if (!grouped) out.push_back(GroupNode(1, StrFormat(CamText(tid::kCamBlockNode).c_str(), b + 1)));
      grouped = true;
      const std::string label = StrFormat(CamText(tid::kCamNoseLabel).c_str(), b + 1, SideLetter(side).c_str());
      CamPartNode leaf = LeafNode(
          2, StrFormat(CamText(tid::kCamNoseTemplateLeaf).c_str(), sideText(side).c_str(), LengthText(p.NTThicknessMM).c_str()),
          CamPartKind::NoseTemplate, label, p.NTThicknessMM);
      leaf.item->source.AddCopy(*t, nullptr, -999);
      out.push_back(std::move(leaf));
    }
  }

  out.push_back(GroupNode(0, CamText(tid::kCamSpacedNoseGroup)));
  for (int pi = 0; pi < p.Pannelli.GetSize(); ++pi) {
    const CCentine& stations = p.Pannelli.items[static_cast<size_t>(pi)]->CentineNoseTemplates;
    bool grouped = false;
    for (int j = 0; j < stations.GetSize(); ++j) {
      const CCentina& s = *stations.items[static_cast<size_t>(j)];
      if (s.Section.NoseTemplate.GetKind() != drawing::kKindRegion) continue;
      // Panels are lettered by index: 0 is A, 2 is C.
      const char letter = static_cast<char>('A' + pi);
      if (!grouped) out.push_back(GroupNode(1, StrFormat(CamText(tid::kCamPanelNode).c_str(), letter)));
      grouped = true;
      // The number follows the station's index, not the count of templates found: if only stations
      // 0 and 2 have a template, they are listed as 1 and 3. The position is added to the row text
      // but not to the label.
      const std::string text = StrFormat(CamText(tid::kCamSpacedNoseLeaf).c_str(), j + 1,
                                         LengthText(p.NTThicknessMM).c_str()) +
                               CamText(tid::kCamPositionPrefix) + LengthText(s.PosizioneApplicataMM);
      CamPartNode leaf = LeafNode(2, text, CamPartKind::SpacedNoseTemplate,
                                  StrFormat(CamText(tid::kCamSpacedNoseLabel).c_str(), letter, j + 1),
                                  p.NTThicknessMM);
      leaf.item->source.AddCopy(s.Section.NoseTemplate, nullptr, -999);
      out.push_back(std::move(leaf));
    }
  }

  out.push_back(GroupNode(0, CamText(tid::kCamShapedSparsGroup)));
  for (const auto& spar : p.Spars.items) {
    if (spar->WebPattern.GetKind() != drawing::kKindRegion) continue;
    // The row shows the spar's Nome, while the label handed to nesting is its Sigla.
    CamPartNode leaf = LeafNode(1, ThicknessLeaf(tid::kCamPartLeaf, spar->Nome, spar->xSizeMM0),
                                CamPartKind::ShapedSpar, spar->Sigla, spar->xSizeMM0);
    leaf.item->source.AddCopy(spar->WebPattern, nullptr, -999);
    out.push_back(std::move(leaf));
  }

  if (CPannello* tipPanel = p.GetWingTipPanel()) {
    CQvxCurves tip(CQvxCurves::ChildTag{});
    if (wing_wizard::WingTipOutline(p, tip)) {
      const std::string name = CamText(tid::kWingTipPart);
      // Depth 0 makes this a part on the top level, beside the main groups rather than under one.
      CamPartNode leaf = LeafNode(0, ThicknessLeaf(tid::kCamPartLeaf, name, tipPanel->ThicknessWingTipMM),
                                  CamPartKind::WingTip, name, tipPanel->ThicknessWingTipMM);
      CopyRegions(tip, leaf.item->source);
      if (leaf.item->source.GetCount() > 0) out.push_back(std::move(leaf));
    }
  }
  return out;
}

// Has to run before ReadCuttingSettings, which uses the thickness and the origin level set here.
void ReadMaterialSettings(CSettingsFile& f, ExportCamSettings& s) {
  s.width = f.GetDouble(kSection, "WidthMaterialMM", 300);
  s.height = f.GetDouble(kSection, "HeightMaterialMM", 200);
  s.thickness = f.GetDouble(kSection, "ThicknessMaterialMM", 5);
  // A stored index outside the range is pulled to its nearest end: 25 becomes 17 and -1 becomes 0.
  s.originIndex = std::clamp(f.GetInt(kSection, "iPO", 0), 0, 17);
  s.space = f.GetDouble(kSection, "SpazioMM", 10);
  s.labels = f.GetInt(kSection, "DisegnaLabels", 1);
  s.keepRibsTogether = f.GetInt(kSection, "KeepTogetherRibs", 1);
  s.labelStyle.height = static_cast<float>(f.GetDouble(kSection, "StileTesto.Altezza", 8));
  s.labelStyle.font = f.GetString(kSection, "StileTesto.NomeFont", "Engr#Arial");
  // Clamped while still an int; narrowing first would let 256 wrap to 0 and pass as a valid style.
  s.labelStyle.fontStyle = static_cast<uint8_t>(std::clamp(f.GetInt(kSection, "StileTesto.StileFont", 0), 0, 3));
}

void WriteMaterialSettings(CSettingsFile& f, const ExportCamSettings& s) {
  f.WriteDouble(kSection, "WidthMaterialMM", s.width);
  f.WriteDouble(kSection, "HeightMaterialMM", s.height);
  f.WriteDouble(kSection, "ThicknessMaterialMM", s.thickness);
  f.WriteInt(kSection, "iPO", s.originIndex);
  f.WriteDouble(kSection, "SpazioMM", s.space);
  f.WriteInt(kSection, "DisegnaLabels", s.labels);
  f.WriteInt(kSection, "KeepTogetherRibs", s.keepRibsTogether);
  f.WriteDouble(kSection, "StileTesto.Altezza", s.labelStyle.height);
  f.WriteString(kSection, "StileTesto.NomeFont", s.labelStyle.font);
  f.WriteInt(kSection, "StileTesto.StileFont", s.labelStyle.fontStyle);
}

// Expects the stock thickness and the origin to be in s already. It does not set safeZ, which
// CuttingPageRefusal and WizardValuesOf read, so the caller has to fill that from the clearance.
void ReadCuttingSettings(CSettingsFile& f, ExportCamSettings& s) {
  ReadTool(f, "ToolItem.", s.cuttingTool);
  ReadTool(f, "ToolItemEngr.", s.engravingTool);
  s.engraveLabels = f.GetInt(kSection, "APPLY_ENGRAVING", 0);
  s.engravingDepth = f.GetDouble(kSection, "m_EngravingDepth", 1);
  s.homeX = f.GetDouble(kSection, "HomePositionX_mm", 0);
  s.homeY = f.GetDouble(kSection, "HomePositionY_mm", 0);
  s.clearance = f.GetDouble(kSection, "ZSafeClearance_mm", 10);
  // Home lies at the clearance height unless one above the stock was kept:
  // a home below the stock's top would be reached at rapid rate through it.
  const double home = SafeZFromClearance(s, s.clearance);
  s.homeZ = f.GetDouble(kSection, "HomePositionZ_mm", home);
  // With a thickness of 5, a clearance of 10 and zero at the stock's bottom, home is 15: a stored
  // 3 is replaced by 15 and a stored 20 is kept. The negated comparison also replaces a NaN, which
  // fails every comparison.
  if (!(s.homeZ >= StockTopZ(s) + kCamCompare)) s.homeZ = home;
  s.applyBridges = f.GetInt(kSection, "APPLY_BRIDGES", 0);
  // Mode 0 goes by the count and the other modes by the spacing, as BridgeSummary shows; both are
  // loaded so that a change of mode finds its value.
  s.bridges.mode = f.GetInt(kSection, "TipoNumBridges", 0);
  s.bridges.count = f.GetInt(kSection, "NumeroBridges", 8);
  s.bridges.minCount = f.GetInt(kSection, "NumMinBridges", 4);
  s.bridges.maxCount = f.GetInt(kSection, "NumMaxBridges", 20);
  s.bridges.spacing = f.GetDouble(kSection, "DistanzaBridgesMM", 40);
  s.bridges.length = f.GetDouble(kSection, "LunghezzaBridgesMM", 5);
  s.bridges.height = f.GetDouble(kSection, "AltezzaBridgesMM", 3);
}

// The clearance is stored and safeZ is not: SafeZFromClearance can rebuild the height for whatever
// thickness and origin apply next time.
void WriteCuttingSettings(CSettingsFile& f, const ExportCamSettings& s) {
  WriteTool(f, "ToolItem.", s.cuttingTool);
  WriteTool(f, "ToolItemEngr.", s.engravingTool);
  f.WriteInt(kSection, "APPLY_ENGRAVING", s.engraveLabels);
  f.WriteDouble(kSection, "m_EngravingDepth", s.engravingDepth);
  f.WriteDouble(kSection, "HomePositionX_mm", s.homeX);
  f.WriteDouble(kSection, "HomePositionY_mm", s.homeY);
  f.WriteDouble(kSection, "HomePositionZ_mm", s.homeZ);
  f.WriteDouble(kSection, "ZSafeClearance_mm", s.clearance);
  f.WriteInt(kSection, "APPLY_BRIDGES", s.applyBridges);
  f.WriteInt(kSection, "TipoNumBridges", s.bridges.mode);
  f.WriteInt(kSection, "NumeroBridges", s.bridges.count);
  f.WriteInt(kSection, "NumMinBridges", s.bridges.minCount);
  f.WriteInt(kSection, "NumMaxBridges", s.bridges.maxCount);
  f.WriteDouble(kSection, "DistanzaBridgesMM", s.bridges.spacing);
  f.WriteDouble(kSection, "LunghezzaBridgesMM", s.bridges.length);
  f.WriteDouble(kSection, "AltezzaBridgesMM", s.bridges.height);
}

// Precision and side are limited to 0..3 because MakeNestingJob casts them to enums.
void ReadNestingSettings(CSettingsFile& f, ExportCamSettings& s) {
  s.nestingPrecision = std::clamp(f.GetInt(kSection, "TipoPrecisioneNesting", 1), 0, 3);
  s.nestingSide = std::clamp(f.GetInt(kSection, "TipoDisposizioneNesting", 0), 0, 3);
  s.allowTurn = f.GetInt(kSection, "EnableRot180", 0) != 0;
  s.partsInsideHoles = f.GetInt(kSection, "EnablePartInPart", 0) != 0;
}

void WriteNestingSettings(CSettingsFile& f, const ExportCamSettings& s) {
  f.WriteInt(kSection, "TipoPrecisioneNesting", s.nestingPrecision);
  f.WriteInt(kSection, "TipoDisposizioneNesting", s.nestingSide);
  f.WriteInt(kSection, "EnableRot180", s.allowTurn);
  f.WriteInt(kSection, "EnablePartInPart", s.partsInsideHoles);
}

// Returns the id of the text that explains the refusal, or 0 when the page may be left. One
// checked kind with at least one copy is enough, even if the others are at zero.
int PartsPageRefusal(const CheckedParts& checked, const ExportCamSettings& s) {
  if (checked.empty()) return tid::kCamNoPartChecked;
  const bool any = std::any_of(checked.begin(), checked.end(),
                               [&](const CCamPartItem* i) { return s.CopiesOf(i->kind) > 0; });
  return any ? 0 : tid::kCamZeroCopies;
}

// The size check and MakeNestingJob both ask this, so a rib is measured in the same form in which
// it is nested. A single outline needs no group, and a split rib is nested piece by piece.
bool KeptTogether(const CCamPartItem& item, const ExportCamSettings& s) {
  return item.kind == CamPartKind::Rib && s.keepRibsTogether && item.split.GetCount() == 0 &&
         item.source.GetCount() >= 2;
}

// Width and height are maxima taken separately and may come from different parts: 100 x 20 and 30
// x 80 give 100 x 80. The sizes are before rotation. When nothing could be measured both stay -1
// and the result is false.
bool LargestPartSize(const CheckedParts& checked, const ExportCamSettings& s, double& width, double& height) {
  width = height = -1.0;
  for (const CCamPartItem* item : checked) {
    if (s.CopiesOf(item->kind) <= 0) continue;
    const CQvxCurves& c = item->Outlines();
    if (c.GetCount() == 0) continue;
    const auto keep = [&](const CRectD& r) {
      width = std::max(width, r.Width());
      height = std::max(height, r.Height());
    };
    if (KeptTogether(*item, s))
      keep(cam::LiveEntitiesBox(c));
    else
      for (int i = 0; i < c.GetCount(); ++i)
        if (!c.GetAt(i)->IsErased()) keep(c.GetAt(i)->GetExtents());
  }
  return width >= 0;
}

// Raises a smaller or negative gap to the minimum; a NaN or an infinity becomes the minimum too.
double UsedSpace(double space) { return std::isfinite(space) ? std::max(space, kLeastSpaceMM) : kLeastSpaceMM; }

// Adds the gap on both sides of the part. An odd rotation index is a quarter turn and swaps the
// sides: a 100 x 40 part with a gap of 10 and index 1 needs 60 x 120.
void MinimalMaterialSize(const ExportCamSettings& s, double partWidth, double partHeight, double& minWidth,
                         double& minHeight) {
  const double space = UsedSpace(s.space);
  const bool quarter = s.rotationIndex % 2 == 1;
  minWidth = 2 * space + (quarter ? partHeight : partWidth);
  minHeight = 2 * space + (quarter ? partWidth : partHeight);
}

// The first part with copies sets the reference, and the others are compared with it, not with
// each other: at a tolerance of 0.1, thicknesses 3.0, 3.08 and 2.95 are not mixed. If no part
// counts, the result is false and reference is left as it was.
bool ReferenceThickness(const CheckedParts& checked, const ExportCamSettings& s, double tolerance, double& reference,
                        bool& mixed) {
  mixed = false;
  bool found = false;
  for (const CCamPartItem* item : checked) {
    if (s.CopiesOf(item->kind) <= 0) continue;
    if (!found) {
      reference = item->thickness;
      found = true;
    } else if (std::fabs(item->thickness - reference) > tolerance) {
      mixed = true;
    }
  }
  return found;
}

// Origin level 1 puts zero at the top of the stock, otherwise it is at the bottom. For a thickness
// of 5 and a clearance of 10 the safe height is 10 or 15.
double SafeZFromClearance(const ExportCamSettings& s, double clearance) {
  return s.OriginLevel() == 1 ? clearance : s.thickness + clearance;
}

double StockTopZ(const ExportCamSettings& s) { return s.OriginLevel() == 1 ? 0.0 : s.thickness; }

// The inverse of SafeZFromClearance: a safe height of 15 over stock 5 thick, with zero at the
// bottom, gives back 10.
double ClearanceFromSafeZ(const ExportCamSettings& s) {
  return s.OriginLevel() == 1 ? s.safeZ : s.safeZ - s.thickness;
}

// Reports the first problem found, tools before heights, and 0 when there is none. An engraving
// tool is required only while engraving is switched on.
int CuttingPageRefusal(const ExportCamSettings& s) {
  if (s.cuttingTool.description.empty()) return tid::kCamUndefinedCuttingTool;
  if (s.engraveLabels && s.engravingTool.description.empty()) return tid::kCamUndefinedEngravingTool;
  // A safe height level with the stock's top is refused as well: safeZ 5 over a thickness of 5
  // leaves a clearance of 0.
  if (ClearanceFromSafeZ(s) < kCamCompare) return tid::kCamSafeZInsideStock;
  if (!(s.homeZ >= StockTopZ(s) + kCamCompare)) return tid::kCamHomeInsideStock;
  return 0;
}

// The home message has places for two lengths, the home height and the stock's top; the other
// texts are used as they are.
std::string CuttingPageRefusalText(const ExportCamSettings& s, int refusal) {
  if (refusal == tid::kCamHomeInsideStock)
    return StrFormat(CamText(refusal).c_str(), LengthText(s.homeZ).c_str(), LengthText(StockTopZ(s)).c_str());
  return CamText(refusal);
}

std::string BridgeSummary(const ExportCamSettings& s) {
  if (!s.applyBridges) return CamText(tid::kCamNoBridges);
  const std::string length = LengthText(s.bridges.length), height = LengthText(s.bridges.height);
  if (s.bridges.mode == 0)
    return StrFormat(CamText(tid::kCamBridgesFixed).c_str(), s.bridges.count, length.c_str(), height.c_str());
  return StrFormat(CamText(tid::kCamBridgesEvery).c_str(), LengthText(s.bridges.spacing).c_str(), length.c_str(),
                   height.c_str());
}

// Fills the job but does not run it; the caller owns the result. Parts without copies are skipped,
// and split pieces or source outlines are added through Outlines.
std::unique_ptr<CNestingJob> MakeNestingJob(const CheckedParts& checked, const ExportCamSettings& s) {
  // The same UsedSpace as in MinimalMaterialSize, so the smallest sheet that is accepted is worked
  // out with the gap that nesting uses.
  auto job = std::make_unique<CNestingJob>(UsedSpace(s.space), s.width, s.height);
  job->precision = static_cast<CNestingJob::Precision>(std::clamp(s.nestingPrecision, 0, 3));
  job->side = static_cast<CNestingJob::Side>(std::clamp(s.nestingSide, 0, 3));
  job->allowTurn = s.allowTurn;
  job->partsInsideHoles = s.partsInsideHoles;
  // The index counts quarter turns: 1 is 90 degrees, 3 is 270.
  const double angle = s.rotationIndex * std::numbers::pi / 2;
  for (const CCamPartItem* item : checked) {
    const int copies = s.CopiesOf(item->kind);
    if (copies <= 0) continue;
    const int labelMode =
        item->kind == CamPartKind::NoseTemplate || item->kind == CamPartKind::Sheeting ? 1 : 0;
    const CQvxCurves& c = item->Outlines();
    if (KeptTogether(*item, s)) {
      // Added as one piece, so the regions of the rib keep their places relative to each other;
      // the continue stops them from being added singly as well.
      job->AddPieceGroup(c, angle, copies, item->label, labelMode);
      continue;
    }
    for (int i = 0; i < c.GetCount(); ++i) {
      // A lone outline keeps the plain label, several get a letter: index 0 is a, 2 is c. After z
      // the letters start again at a, so beyond 26 pieces a label is not unique.
      const std::string label =
          c.GetCount() == 1 ? item->label : StrFormat(CamText(tid::kCamPieceNameFormat).c_str(), item->label.c_str(), static_cast<char>('a' + i % 26));
      job->AddPiece(*c.GetAt(i), angle, copies, label, labelMode);
    }
  }
  return job;
}

// A single sheet takes the project's name unchanged; with more, the sheet number counts from 1.
std::string CamDocumentName(const std::string& projectName, int sheetCount, int index) {
  if (sheetCount == 1) return projectName;
  return StrFormat(CamText(tid::kCamSheetNameFormat).c_str(), projectName.c_str(), index + 1);
}

CamWizardValues WizardValuesOf(const ExportCamSettings& s) {
  CamWizardValues w;
  w.stockWidth = s.width;
  w.stockHeight = s.height;
  w.stockThickness = s.thickness;
  w.originX = s.OriginColumn();
  w.originY = s.OriginRow();
  w.zOriginTop = s.OriginLevel();
  w.applyBridges = s.applyBridges != 0;
  // Engraving applies only to drawn labels, so it is passed on as off when labels are off,
  // whatever the engraving switch says.
  w.applyEngraving = s.engraveLabels != 0 && s.labels != 0;
  w.cornerOvercut = s.cornerOvercut != 0;
  w.bridges = s.bridges;
  w.cuttingTool = s.cuttingTool;
  w.engravingTool = s.engravingTool;
  w.engravingDepth = s.engravingDepth;
  w.safeZ = s.safeZ;
  w.homeX = s.homeX;
  w.homeY = s.homeY;
  w.homeZ = s.homeZ;
  return w;
}

// Everything is copied, so the result does not depend on the sheet afterwards. A sheet without a
// collection still yields the title and wizard values, with an empty collection.
std::unique_ptr<CamHandOver> MakeHandOver(const CCadDrawing& sheet, const std::string& name,
                                          const ExportCamSettings& s) {
  auto h = std::make_unique<CamHandOver>();
  h->title = name;
  h->wizard = WizardValuesOf(s);
  h->collection = std::make_unique<CQvxCurves>();
  const CQvxCurves* from = sheet.GetCollection();
  if (!from) return h;
  // The parts and labels stay on the sheet's layers ("Parts", "Labels").
  if (from->GetLayers() && h->collection->GetLayers()) h->collection->GetLayers()->CopyFrom(*from->GetLayers());
  // The stock outline is the document's own; the sheet's frame stays behind.
  for (int i = 1; i < from->GetCount(); ++i) {
    const CQvxCurve& e = *from->GetAt(i);
    if (e.IsErased()) continue;
    CQvxCurve& copy = *h->collection->GetAt(h->collection->AddNew());
    // The id given to the new entity is put back after CopyFrom, so the copy does not take over
    // the sheet entity's id and labelMarks can use it as a key in the new collection.
    const int32_t id = copy.GetId();
    copy.CopyFrom(e);
    copy.SetId(id);
    // Looked up on the sheet's entity: a text linked to a part is recorded as a label under the id
    // of its copy.
    const CEntityWork* w = e.FindWork();
    if (e.GetKind() == drawing::kKindText && w && w->partLink != 0) h->labelMarks[id] = w->partLink;
  }
  return h;
}

// Returns how many documents opened. A failure is reported with the sheet's name and the loop goes
// on, so one bad sheet does not hold back the rest.
int OpenCamDocuments(const CDrawingList& sheets, const std::string& projectName, const ExportCamSettings& s,
                     const std::function<bool()>& open) {
  int opened = 0;
  const int count = sheets.GetCount();
  for (int i = 0; i < count; ++i) {
    CCadDrawing& sheet = *sheets.GetAt(i);
    if (CQvxCurves* c = sheet.GetCollection()) c->RecomputeExtents(false);
    const std::string name = CamDocumentName(projectName, count, i);
    // Has to be in place before open runs, since open takes no arguments and the sheet's data
    // travels through this slot.
    PendingCamHandOver() = MakeHandOver(sheet, name, s);
    // An empty open function counts as a failure instead of being called, which would throw.
    const bool ok = open && open();
    // A hand-over left behind would become the next new CAM project.
    PendingCamHandOver().reset();
    if (ok) {
      ++opened;
    } else {
      platform::ShowError(StrFormat(CamText(tid::kCamSheetOpenFailed).c_str(), name.c_str()));
    }
  }
  return opened;
}

}  // namespace cam_export
