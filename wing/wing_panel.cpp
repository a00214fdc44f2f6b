/*
 * Keeps a wing as a row of panels from root to tip, loads and saves them, and edits the plan shape
 * by length, tip edge, chord, sweep, joining and splitting. A panel stores its length and its tip
 * edges, while its start and root edges are derived from the panel before it by
 * UpdatePanelPositions. The edits in the list change stored values and end in FinishPlanformEdit,
 * which renews those positions and the outlines. Code that reads x positions or root edges
 * therefore needs a position update first. Settings go to one section per panel; edge curves, and
 * in format 1 the airfoils, go to files of their own.
 */
#include "wing/wing_panel.h"

#include <algorithm>
#include <cmath>

#include "drawing/curve_pieces.h"
#include "drawing/qvx_curves.h"
#include "geometry/point_array.h"
#include "platform/atomic_file.h"
#include "platform/byte_stream.h"
#include "platform/paths.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/units_of_measure.h"
#include "platform/user_interaction.h"
#include "wing/project_options.h"
#include "wing/section_pickers.h"
#include "wing/wing_records.h"
#include "wing/wing_settings.h"

namespace {
// Length and edge edits closer than this to the current value change nothing.
constexpr double kEditNoChangeMM = 0.1;
// A split leaves at least this much of the panel on either side.
constexpr double kSplitMarginMM = 10.0;
// Both loading and saving use this name, so changing it would lose the holes in stored projects.
constexpr const char* kWingTipHolesName = "WingTipAlleggs";

int ReadKind(CSettingsFile& f, const std::string& s, const char* key, int current) { return f.GetInt(s, key, current); }

double MinimalLength() { return CurrentWingSettings().PannelloMinimalLengthMM; }

// The name matters most here: HasEndAirfoils takes an airfoil without a name as not there.
void EmptyAirfoil(CAirfoil& a) {
  a.Nome.clear();
  a.XYSup = CPointArray();
  a.XYInf = CPointArray();
}
}  // namespace

// Both sections point back to this panel, so it has to stay at one address. The list holds its
// panels by unique_ptr for that.
CPannello::CPannello() {
  RootSection.owner = this;
  TipSection.owner = this;
}

// The number is the panel's place in the list, not its Id. Inserting or removing a panel therefore
// renames the sections and files of those after it at the next save.
std::string CPannello::PanelSectionName(int index) { return platform::text::StrFormat("Pannello_#%i", index); }

void CPannello::Load(CSettingsFile& file, int index, bool fullLoad, int fileFormat, LoadProblems& problems) {
  const std::string s = PanelSectionName(index);
  stored_.Capture(file, s);
  // The short load reads just the wing tip flag and thickness, the id and the stations. Length,
  // edges and airfoils keep their initial values.
  if (!fullLoad) {
    // The current value is passed as the default, here and below, so a missing key changes
    // nothing. Any nonzero number becomes 1.
    IS_WINGTIP = file.GetInt(s, "IS_WINGTIP", IS_WINGTIP) ? 1 : 0;
    if (IS_WINGTIP) ReadFiniteDouble(file, s, "ThicknessWingTipMM", ThicknessWingTipMM, problems);
    Id = file.GetInt(s, "Id", Id);
    Centine.Load(file, s, false, problems);
    return;
  }
  // In format 1 the airfoils are in their own files and LoadFiles reads them.
  if (fileFormat == 0) {
    ProfiloInizio.ReadFromSettings(file, s + "_ProfiloInizio");
    ProfiloFine.ReadFromSettings(file, s + "_ProfiloFine");
  }
  Id = file.GetInt(s, "Id", Id);
  ReadFiniteDouble(file, s, "LunghezzaMM", LunghezzaMM, problems);
  IS_WINGTIP = file.GetInt(s, "IS_WINGTIP", IS_WINGTIP) ? 1 : 0;
  ReadFiniteDouble(file, s, "yTEFineMM", yTEFineMM, problems);
  ReadFiniteDouble(file, s, "yLEFineMM", yLEFineMM, problems);
  if (!IS_WINGTIP) Centine.Load(file, s, true, problems);
  ReadFiniteDouble(file, s, "SpessoreInizioTE", SpessoreInizioTE, problems);
  ReadFiniteDouble(file, s, "SpessoreFineTE", SpessoreFineTE, problems);
  PanelThicknessTransition = file.GetInt(s, "PanelThicknessTransition", PanelThicknessTransition);
  DiedroTipo = static_cast<DihedralType>(ReadKind(file, s, "DiedroTipo", static_cast<int>(DiedroTipo)));
  ReadFiniteDouble(file, s, "DiedroAngolo", DiedroAngolo, problems);
  ReadFiniteDouble(file, s, "DiedroElevazioneMM", DiedroElevazioneMM, problems);
  WashoutTipoInizio =
      static_cast<WashoutType>(ReadKind(file, s, "WashoutTipoInizio", static_cast<int>(WashoutTipoInizio)));
  WashoutTipoFine = static_cast<WashoutType>(ReadKind(file, s, "WashoutTipoFine", static_cast<int>(WashoutTipoFine)));
  ReadFiniteDouble(file, s, "WashoutAngoloInizio", WashoutAngoloInizio, problems);
  ReadFiniteDouble(file, s, "WashoutAngoloFine", WashoutAngoloFine, problems);
  WashoutTransitionKind = static_cast<WashoutTransition>(
      ReadKind(file, s, "WashoutTransition", static_cast<int>(WashoutTransitionKind)));
  if (IS_WINGTIP) {
    ReadFiniteDouble(file, s, "ThicknessWingTipMM", ThicknessWingTipMM, problems);
    WingTipAlleggs.Load(file, s, kWingTipHolesName);
  }
  Materiale.Load(file, 0, s);
  // An interpolated dihedral is worked out again each time, never kept.
  if (DiedroTipo == DihedralType::Interpolated) DiedroTipo = DihedralType::ByAngle;
}

void CPannello::Save(CSettingsFile& file, int index, int fileFormat) const {
  const std::string s = PanelSectionName(index);
  // Written first, so that the current values below have the last word over captured ones.
  stored_.Write(file, s);
  file.WriteInt(s, "Id", Id);
  file.WriteDouble(s, "LunghezzaMM", LunghezzaMM);
  file.WriteInt(s, "IS_WINGTIP", IS_WINGTIP);
  file.WriteDouble(s, "yTEFineMM", yTEFineMM);
  file.WriteDouble(s, "yLEFineMM", yLEFineMM);
  Centine.Save(file, s);
  if (fileFormat == 0) {
    ProfiloInizio.WriteToSettings(file, s + "_ProfiloInizio");
    ProfiloFine.WriteToSettings(file, s + "_ProfiloFine");
  }
  file.WriteDouble(s, "SpessoreInizioTE", SpessoreInizioTE);
  file.WriteDouble(s, "SpessoreFineTE", SpessoreFineTE);
  file.WriteInt(s, "PanelThicknessTransition", PanelThicknessTransition);
  file.WriteInt(s, "DiedroTipo", static_cast<int>(DiedroTipo));
  file.WriteDouble(s, "DiedroAngolo", DiedroAngolo);
  file.WriteDouble(s, "DiedroElevazioneMM", DiedroElevazioneMM);
  file.WriteInt(s, "WashoutTipoInizio", static_cast<int>(WashoutTipoInizio));
  file.WriteInt(s, "WashoutTipoFine", static_cast<int>(WashoutTipoFine));
  file.WriteDouble(s, "WashoutAngoloInizio", WashoutAngoloInizio);
  file.WriteDouble(s, "WashoutAngoloFine", WashoutAngoloFine);
  file.WriteInt(s, "WashoutTransition", static_cast<int>(WashoutTransitionKind));
  if (IS_WINGTIP) {
    file.WriteDouble(s, "ThicknessWingTipMM", ThicknessWingTipMM);
    CShapes holes(WingTipAlleggs);  // saving drops invalid shapes; the panel keeps its own
    holes.Save(file, s, kWingTipHolesName);
  }
  Materiale.Save(file, 0, s);
}

// The folder is put directly before the name and must end with its separator: "wing/" and index 0
// give "wing/CurvaLE_0.cur".
std::string CPannello::CurvePath(const std::string& folder, int index, bool leadingEdge) {
  return platform::text::StrFormat(leadingEdge ? "%sCurvaLE_%i.cur" : "%sCurvaTE_%i.cur", folder.c_str(), index);
}

std::string CPannello::AirfoilPath(const std::string& folder, int index, bool tip) {
  return platform::text::StrFormat(tip ? "%s%s_ProfiloFine.pro" : "%s%s_ProfiloInizio.pro", folder.c_str(),
                                   PanelSectionName(index).c_str());
}

namespace {

// No wing's plan reaches farther from its origin than this; a point beyond
// it is damage, and its squares would overflow the fitting sums.
constexpr double kFarthestPlanPointMM = 1.0e6;

// Why a plan curve read from a file cannot be used; 0 when it can.
int PlanCurveDamage(const CQvxCurve& curve) {
  const GeoCurve* geo = curve.GetCurve();
  if ((curve.GetKind() != drawing::kKindPolyline && curve.GetKind() != drawing::kKindSpline) || !geo)
    return platform::text_id::kPlanCurveNotALine;
  // A wing tip's edges may be a single point; a parameter that is not a
  // number is damage either way.
  if (!std::isfinite(geo->start.t) || !std::isfinite(geo->end.t)) return platform::text_id::kPlanCurveOutOfReach;
  // What the plan fitting reads: the ends and every vertex.
  CPointArray points;
  // A failed call may have left some points behind, so they are dropped. The two ends are still
  // checked below.
  if (!curve.GetVertexPoints(points)) points.RemoveAll();
  for (int end : {0, 1}) {
    CPoint2D p;
    if (curve.GetEndPoint(end, p)) points.Add(p);
  }
  for (int i = 0; i < points.GetSize(); ++i) {
    const CPoint2D& p = *points.GetAt(i);
    // Written as a negated <= on purpose: a comparison with a value that is not a number is false,
    // so such a point is refused too. A plain > would let it through.
    if (!(std::fabs(p.x) <= kFarthestPlanPointMM) || !(std::fabs(p.y) <= kFarthestPlanPointMM))
      return platform::text_id::kPlanCurveOutOfReach;
  }
  return 0;
}

}  // namespace

// The curve is written only at the very end, so each failure leaves the caller's edge as it was. A
// missing or unreadable file returns false without a message; damage is also shown to the user.
bool CPannello::ReadCurveFile(const std::string& path, CQvxCurve& curve) {
  std::vector<uint8_t> data;
  if (!platform::paths::FileExists(path) || !platform::ReadWholeFile(path, data)) return false;
  platform::ByteReader in(std::move(data));
  CQvxCurves collection;
  CQvxCurves::ReadOptions options;
  options.sourcePath = path;
  if (!collection.Read(in, options) || collection.GetCount() < 1) return false;
  // A damaged curve is refused as a missing one: the panel keeps its edge.
  if (const int why = PlanCurveDamage(*collection.GetAt(0))) {
    platform::ShowWarning(platform::text::StrFormat(platform::LoadText(platform::text_id::kPlanCurveDamaged).c_str(),
                                                     path.c_str(), platform::LoadText(why).c_str()));
    return false;
  }
  curve.CopyFrom(*collection.GetAt(0));
  return true;
}

bool CPannello::WriteCurveFile(const std::string& path, const CQvxCurve& curve, std::string& error) {
  // One entity in a collection stream, so the tables it refers to travel along.
  CQvxCurves collection;
  // A curve of kind 0 is left out, which writes an empty collection. ReadCurveFile finds no entity
  // in it and returns false, so an empty edge stays empty after loading into a new panel.
  if (curve.GetKind() != 0) collection.AddCopy(curve, nullptr, -999);
  platform::ByteWriter out;
  if (!collection.Write(out, false)) {
    error = platform::text::StrFormat(platform::LoadText(platform::text_id::kPlanCurveNotRecorded).c_str(), path.c_str());
    return false;
  }
  std::string why;
  if (platform::WriteFileAtomically(path, out.Buffer(), &why)) return true;
  error = platform::text::StrFormat(platform::LoadText(platform::text_id::kFileNotWrittenBecause).c_str(), path.c_str(), why.c_str());
  return false;
}

void CPannello::LoadFiles(const std::string& folder, int index, int fileFormat) {
  // The results are not needed: an edge that was not read keeps its old state, and
  // BuildCustomizedRibs builds the plan lines for a panel that lacks one.
  ReadCurveFile(CurvePath(folder, index, false), CurvaTE);
  ReadCurveFile(CurvePath(folder, index, true), CurvaLE);
  if (fileFormat != 1) return;
  // The file carries the full name in its notes.
  for (bool tip : {false, true}) {
    CAirfoil& airfoil = tip ? ProfiloFine : ProfiloInizio;
    const std::string path = AirfoilPath(folder, index, tip);
    if (platform::paths::FileExists(path) && airfoil.ReadProV2(path, false, false)) airfoil.Nome = airfoil.Note;
  }
}

// Stops at the first file that fails and gives the reason in error. Files written before that stay
// written.
bool CPannello::SaveFiles(const std::string& folder, int index, int fileFormat, std::string& error) const {
  if (!WriteCurveFile(CurvePath(folder, index, false), CurvaTE, error)) return false;
  if (!WriteCurveFile(CurvePath(folder, index, true), CurvaLE, error)) return false;
  if (fileFormat != 1) return true;
  for (bool tip : {false, true}) {
    // Works on a copy, because the note is overwritten with the full name for LoadFiles to take
    // back, while the panel's own note must stay.
    CAirfoil airfoil = tip ? ProfiloFine : ProfiloInizio;
    airfoil.Note = airfoil.Nome;
    const std::string path = AirfoilPath(folder, index, tip);
    if (!airfoil.WritePro(path)) {
      error = platform::text::StrFormat(platform::LoadText(platform::text_id::kAirfoilFileNotWritten).c_str(), path.c_str());
      return false;
    }
  }
  return true;
}

bool CPannello::SetLength(double length) {
  // Written as a negated >= so that a length that is not a number is refused as well.
  if (!(length >= MinimalLength())) return false;
  LunghezzaMM = length;
  return true;
}

// In radians. The leading edge has the larger y, so an edge that sweeps back gives a negative
// angle: from 200 at the root to 100 at the tip over 1000 mm it is atan(-0.1), about -5.7 degrees.
double CPannello::GetLESweepAngle() const { return std::atan2(yLEFineMM - yLEInizioMM, LunghezzaMM); }
double CPannello::GetTESweepAngle() const { return std::atan2(yTEFineMM - yTEInizioMM, LunghezzaMM); }

// The line joins the points that lie the given fraction of the chord behind the leading edge.
// Example for 0.25: root edge 200 with chord 200 gives 150, tip edge 180 with chord 100 gives 155,
// so it rises 5 over the length.
double CPannello::ChordLineSweep(double fraction) const {
  const double root = yLEInizioMM - fraction * GetRootChord();
  const double tip = yLEFineMM - fraction * GetTipChord();
  return std::atan2(tip - root, LunghezzaMM);
}

// A wing tip has no stations. Other panels get one at the root and one at the tip, the least that
// ValidateStations accepts.
void CPannello::ResetStations() {
  Centine.items.clear();
  if (IS_WINGTIP) return;
  Centine.AddCentina()->SetPosition(0.0);
  CCentina* tip = Centine.AddCentina();
  tip->SetPosition(LunghezzaMM);
  // SetPosition refuses on a panel too short to divide by; the tip still ends it.
  tip->PosizioneDefPerc = 1.0;
}

void CPannello::ValidateStations() {
  if (IS_WINGTIP) {
    Centine.items.clear();
    return;
  }
  if (Centine.GetSize() < 2) {
    ResetStations();
    return;
  }
  Centine.SortByFraction();
  const double toll = CurrentWingSettings().TollMM;
  // The index stays put after an erase, so the next station is compared with the same kept one. Of
  // two that lie too close the inner one stays, even when the outer one was the tip station.
  for (size_t i = 1; i < Centine.items.size();) {
    if (Centine.items[i]->GetNominalSpanPosition() - Centine.items[i - 1]->GetNominalSpanPosition() < toll)
      Centine.items.erase(Centine.items.begin() + static_cast<long>(i));
    else
      ++i;
  }
  if (Centine.GetSize() < 2) {
    ResetStations();
    return;
  }
  // The outermost stations are moved onto the panel's ends wherever they were. In a panel of 500
  // mm a last station at 480 goes to 500.
  Centine.items.front()->SetPosition(0.0);
  Centine.items.back()->SetPosition(LunghezzaMM);
}

CPannello* CPannelli::InsertNew(int index) {
  // An index outside the list puts the panel at the nearer end.
  index = std::clamp(index, 0, GetSize());
  auto p = std::make_unique<CPannello>();
  p->owner = this;
  // The id is chosen from the panels already in the list, before the new one joins them.
  p->Id = NextFreeId(items);
  return items.insert(items.begin() + index, std::move(p))->get();
}

CPannello* CPannelli::AddNew() { return InsertNew(GetSize()); }

int CPannelli::MaxId() const {
  int m = 0;
  for (const auto& p : items) m = std::max(m, p->Id);
  return m;
}

// Returns the place of the first match, or -1.
int CPannelli::IndexOfId(int id) const {
  for (int i = 0; i < GetSize(); ++i)
    if (items[i]->Id == id) return i;
  return -1;
}

CPannello* CPannelli::FindById(int id) const {
  const int i = IndexOfId(id);
  return i < 0 ? nullptr : items[i].get();
}

void CPannelli::Load(CSettingsFile& file, bool fullLoad, LoadProblems& problems) {
  items.clear();
  // Without options the format is 0, which expects the airfoils in the settings file. Without a
  // project there is no folder, and the panels' files are not read.
  const int n = ReadCount(file, "Pannelli", "Num", kMaxPanels, problems);
  const std::string folder = project_ ? project_->GetProjectFolder(1) : std::string();
  const int format = options_ ? options_->TipoFormatoFile : 0;
  for (int i = 0; i < n; ++i) {
    CPannello* p = AddNew();
    p->Load(file, i, fullLoad, format, problems);
    if (fullLoad && project_) p->LoadFiles(folder, i, format);
  }
  // Repeated ids can only be seen once the whole list is read. The ids given by AddNew were
  // provisional, since Load replaces them where the file has one.
  renumberedOnLoad = RenumberStoredIds(items, RepeatedIds::Renumber);
  if (!renumberedOnLoad.empty()) problems.Add("[Pannelli] " + RenumberedIdsText(platform::text_id::kPanelIdsRenumbered, renumberedOnLoad.size()));
}

void CPannelli::Save(CSettingsFile& file) const {
  file.WriteInt("Pannelli", "Num", GetSize());
  const int format = options_ ? options_->TipoFormatoFile : 0;
  for (int i = 0; i < GetSize(); ++i) items[i]->Save(file, i, format);
}

// Fields are copied one by one, so a new stored field needs a line here as well as in Load and
// Save. The derived start and root positions are not copied and need a position update afterwards.
// options_ is left as this list has it, unlike project_.
void CPannelli::CopyFrom(const CPannelli& other) {
  if (&other == this) return;
  items.clear();
  project_ = other.project_;
  for (const auto& from : other.items) {
    CPannello& p = *AddNew();
    p.Id = from->Id;
    p.LunghezzaMM = from->LunghezzaMM;
    p.IS_WINGTIP = from->IS_WINGTIP;
    p.yTEFineMM = from->yTEFineMM;
    p.yLEFineMM = from->yLEFineMM;
    p.CurvaTE.CopyFrom(from->CurvaTE);
    p.CurvaLE.CopyFrom(from->CurvaLE);
    p.ProfiloInizio = from->ProfiloInizio;
    p.ProfiloFine = from->ProfiloFine;
    p.SpessoreInizioTE = from->SpessoreInizioTE;
    p.SpessoreFineTE = from->SpessoreFineTE;
    p.PanelThicknessTransition = from->PanelThicknessTransition;
    p.DiedroTipo = from->DiedroTipo;
    p.DiedroAngolo = from->DiedroAngolo;
    p.DiedroElevazioneMM = from->DiedroElevazioneMM;
    p.WashoutTipoInizio = from->WashoutTipoInizio;
    p.WashoutAngoloInizio = from->WashoutAngoloInizio;
    p.WashoutTipoFine = from->WashoutTipoFine;
    p.WashoutAngoloFine = from->WashoutAngoloFine;
    p.WashoutTransitionKind = from->WashoutTransitionKind;
    p.ThicknessWingTipMM = from->ThicknessWingTipMM;
    p.WingTipAlleggs.CopyFrom(from->WingTipAlleggs);
    p.Materiale.CopyFrom(from->Materiale);
    // Keys not modelled yet go along, so an undo loses none of them at the next save.
    p.stored_ = from->stored_;
    p.Centine.CopySettingsFrom(from->Centine);
  }
}

void CPannelli::CopyStationHolesFrom(const CPannelli& other) {
  // An empty list gets new panels that carry nothing but the holes. A filled one is matched by
  // place, which makes sense only when both have the same number of panels; otherwise nothing is
  // copied.
  if (items.empty()) {
    for (const auto& from : other.items) AddNew()->Centine.CopyHolesFrom(from->Centine);
    return;
  }
  if (items.size() != other.items.size()) return;
  for (size_t i = 0; i < items.size(); ++i) items[i]->Centine.CopyHolesFrom(other.items[i]->Centine);
}

bool CPannelli::SaveFiles(const std::string& folder, std::string& error) const {
  const int format = options_ ? options_->TipoFormatoFile : 0;
  for (int i = 0; i < GetSize(); ++i)
    if (!items[i]->SaveFiles(folder, i, format, error)) return false;
  return true;
}

// Walks from root to tip and hands each panel's tip on as the next root. Example: root chord 200
// and first length 500 with tip edges 20 and 180 and tip chord 160 put the second panel at x 500,
// with root edges 20 and 180. The first trailing edge starts at y 0.
int CPannelli::UpdatePanelPositions(int keepTotal) {
  double chord = options_ ? options_->CordaRootMM : 0.0;
  double x = 0.0, te = 0.0, sum = 0.0;
  for (auto& p : items) {
    p->xInizioMM = x;
    p->yTEInizioMM = te;
    p->yLEInizioMM = te + chord;
    p->xFineMM = x + p->LunghezzaMM;
    x = p->xFineMM;
    te = p->yTEFineMM;
    chord = p->GetTipChord();
    sum += p->LunghezzaMM;
  }
  // With keepTotal set the project's length is left alone. SetPanelLength needs that, as it
  // measures the free room against the total before the edit.
  if (!keepTotal && options_ && std::abs(sum - options_->LunghezzaMM) > kEditNoChangeMM) options_->LunghezzaMM = sum;
  return 1;
}

int CPannelli::ValidateCentine() {
  int result = 1;
  // There is no early exit, so the remaining panels are validated even after one has failed.
  for (int i = 0; i < GetSize(); ++i)
    if (!items[i]->Centine.ValidateAll(i)) result = 0;
  return result;
}

void CPannelli::BuildPlanLines() {
  for (auto& p : items) p->BuildPlanLines();
  if (project_) project_->SetPlanformBuilt(1);
}

void CPannelli::BuildCustomizedRibs() {
  for (auto& p : items) {
    // A panel with both edge curves keeps them and has just its outline rebuilt; this is what
    // preserves curved edges through an edit.
    if (!p->CurvaTE.GetCurve() || !p->CurvaLE.GetCurve())
      p->BuildPlanLines();
    else
      p->BuildPlanOutline();
  }
}

namespace {

void CopyAsPolyline(const CQvxCurve& from, CQvxCurve& to) {
  to.CopyFrom(from);
  if (to.GetKind() == drawing::kKindSpline) to.ConvertToPolyline();
}

}  // namespace

// The work is done on copies, so target may be the same object as first or second, which
// JoinWithNext makes use of. When one curve is missing the other is taken alone.
void CPannelli::JoinCurves(CQvxCurve& target, const CQvxCurve& first, const CQvxCurve& second) {
  CQvxCurve joined, tail;
  CopyAsPolyline(first, joined);
  CopyAsPolyline(second, tail);
  if (joined.GetCurve() && tail.GetCurve()) {
    GeoCurvePtr curve = CopyCurve(joined.GetCurve());
    if (drawing::AppendCurve(tail.GetCurve(), curve.get())) joined.SetPolylineCurve(std::move(curve));
  } else if (!joined.GetCurve()) {
    joined.CopyFrom(tail);
  }
  joined.UpdateBounds();
  target.CopyFrom(joined);
}

// Finds the point at x, turns it into a place on the curve through NearestPoint, and cuts there.
// The outputs are written only when exactly two pieces result, so on 0 they are untouched. The
// pieces follow the direction of the source, and y is where the cut lies.
int CPannelli::SplitCurveAtX(CQvxCurve& piece1, CQvxCurve& piece2, const CQvxCurve& source, double x, double& y) {
  CQvxCurve copy;
  CopyAsPolyline(source, copy);
  CPoint2D at, foot;
  int segment = 0;
  GeoParam place{};
  if (!copy.GetCurve() || !PointOnCurveAtX(x, copy, at) || !copy.NearestPoint(at, segment, foot, place)) return 0;
  CQvxCurves pieces(CQvxCurves::ChildTag{});
  if (!drawing::SplitAtPositions(copy, &pieces, {place}, false, true) || pieces.GetCount() != 2) return 0;
  piece1.CopyFrom(*pieces.GetAt(0));
  piece2.CopyFrom(*pieces.GetAt(1));
  y = foot.y;
  return 1;
}

// A wing tip counts as such only at the end of the list. The result is -1 for an empty list, for a
// lone wing tip, or when the last two panels are both wing tips.
int CPannelli::LastBodyPanelIndex() const {
  const int n = GetSize();
  if (n == 0) return -1;
  if (!items[n - 1]->IS_WINGTIP) return n - 1;
  if (n >= 2 && !items[n - 2]->IS_WINGTIP) return n - 2;
  return -1;
}

CPannello* CPannelli::LastBodyPanel() const {
  const int i = LastBodyPanelIndex();
  return i < 0 ? nullptr : items[i].get();
}

// The letter follows from the place alone: index 2 gives "C", or "CT" for a wing tip.
std::string CPannelli::PanelName(int index) const {
  std::string name(1, static_cast<char>('A' + index));
  if (index >= 0 && index < GetSize() && items[index]->IS_WINGTIP) name += "T";
  return name;
}

int CPannelli::StationCount() const {
  int n = 0;
  for (const auto& p : items) n += p->Centine.GetSize();
  return n;
}

bool CPannelli::HasEndAirfoils() const {
  const CPannello* last = LastBodyPanel();
  return !items.empty() && last && !items.front()->ProfiloInizio.Nome.empty() && !last->ProfiloFine.Nome.empty();
}

bool CPannelli::HasTipDihedral() const {
  const CPannello* last = LastBodyPanel();
  return last && last->DiedroTipo != DihedralType::Interpolated;
}

bool CPannelli::HasRootWashout() const {
  return !items.empty() && !items.front()->IS_WINGTIP && items.front()->WashoutTipoInizio == WashoutType::Given;
}

bool CPannelli::HasTipWashout() const {
  const CPannello* last = LastBodyPanel();
  return last && last->WashoutTipoFine == WashoutType::Given;
}

// Checks the whole list of lengths before changing one, so a refusal leaves the wing as it was.
// The caller must make sure that the panels from first onwards exist for all lengths.
bool CPannelli::SetLengthsAllOrNothing(int first, const std::vector<double>& lengths) {
  for (double l : lengths)
    if (!(l >= MinimalLength())) return false;
  for (size_t i = 0; i < lengths.size(); ++i) items[first + static_cast<int>(i)]->LunghezzaMM = lengths[i];
  return true;
}

// MoveFollowing changes this length alone, so the wing grows or shrinks. The other modes keep the
// total by sharing the difference among the panels before or after. Returns 0 for a refusal, and 1
// also when the change is too small to apply.
int CPannelli::SetPanelLength(int index, double length, LengthEditMode mode) {
  if (index < 0 || index >= GetSize()) return 0;
  const double old = items[index]->LunghezzaMM;
  if (std::abs(length - old) < kEditNoChangeMM) return 1;
  // The x positions are read below and may be out of date.
  UpdatePanelPositions(1);
  const int n = GetSize();
  const double delta = std::abs(length - old);
  const double m = MinimalLength();
  std::vector<double> lengths{length};  // this panel, then the ones the edit changes
  int first = index;
  if (mode == LengthEditMode::MoveFollowing) {
    if (!SetLengthsAllOrNothing(index, lengths)) return 0;
  } else if (mode == LengthEditMode::PrecedingAbsorb && index > 0) {
    if (n == 1) return 0;
    // A closing wing tip first tries to trade length with its neighbour alone. If that is refused,
    // the difference is shared among all panels before it.
    if (index == n - 1 && items[index]->IS_WINGTIP && SetWingTipLength(length)) return 1;
    const int before = index;
    const double tipX = items[index]->xFineMM;
    lengths.clear();
    // A shorter panel gives each one before it the same extra; a longer one makes them all equal.
    // Example with 300, 500, 200: setting the last to 100 gives 350 and 550, setting it to 400
    // leaves 600 and gives 300 each.
    for (int k = 0; k < before; ++k)
      lengths.push_back(length < old ? items[k]->LunghezzaMM + delta / before : (tipX - length) / before);
    if (length > old && !(before * m < tipX - length)) return 0;
    lengths.push_back(length);
    first = 0;
    if (!SetLengthsAllOrNothing(first, lengths)) return 0;
  } else {
    if (n == 1) return 0;
    // The last panel has none after it to take the difference. With n above 1 its index is above
    // 0, so the call takes the other branch and does not come back here.
    if (index == n - 1) return SetPanelLength(index, length, LengthEditMode::PrecedingAbsorb);
    const int after = n - index - 1;
    const bool tip = items[n - 1]->IS_WINGTIP != 0;
    const int bodyAfter = tip ? after - 1 : after;
    const double rootX = items[index]->xInizioMM;
    int grown = after;
    if (length < old) {
      // A wing tip keeps its length as long as there is a body panel to share with. Example: 400,
      // 300, 300 and a tip of 100; setting the first to 340 gives 330, 330 and 100.
      if (tip && bodyAfter > 0) grown = bodyAfter;
      for (int k = 0; k < grown; ++k) lengths.push_back(items[index + 1 + k]->LunghezzaMM + delta / grown);
    } else {
      const double total = options_ ? options_->LunghezzaMM : items[n - 1]->xFineMM;
      // What remains for the panels after this one. Example: 400, 300, 300 and a tip of 100, first
      // set to 500: room is 600, the tip starts at 1000, so the two body panels get (1000 - 500) /
      // 2 = 250 each. If they would get too short, the tip shares too and all panels after become
      // equal; failing that, the edit is refused.
      const double room = total - rootX - length;
      const double tipLength = items[n - 1]->LunghezzaMM;
      if (tip && bodyAfter > 0 && bodyAfter * m + tipLength < room) {
        grown = bodyAfter;
        for (int k = 0; k < grown; ++k) lengths.push_back(std::abs(items[n - 1]->xInizioMM - rootX - length) / grown);
      } else if (after * m < room) {
        for (int k = 0; k < grown; ++k) lengths.push_back(std::abs(items[n - 1]->xFineMM - rootX - length) / grown);
      } else {
        return 0;
      }
    }
    if (!SetLengthsAllOrNothing(first, lengths)) return 0;
  }
  FinishPlanformEdit();
  return 1;
}

// Trades length with the panel before, so the wing's total stays: with 500 and a tip of 100, a tip
// of 60 gives 540. Refused unless the last panel is a wing tip with a neighbour.
int CPannelli::SetWingTipLength(double length) {
  const int n = GetSize();
  if (n < 2 || !items[n - 1]->IS_WINGTIP) return 0;
  const double b = items[n - 1]->LunghezzaMM;
  const double before = items[n - 2]->LunghezzaMM;
  const double next = length < b ? before + (b - length) : b + before - length;
  if (length >= b && !(next > MinimalLength())) return 0;
  if (!SetLengthsAllOrNothing(n - 2, {next, length})) return 0;
  FinishPlanformEdit();
  return 1;
}

// Passing 0 lets the project's total length follow the sum of the panels before the outlines are
// rebuilt.
void CPannelli::FinishPlanformEdit() {
  UpdatePanelPositions(0);
  BuildCustomizedRibs();
}

// Moves one tip edge to y, or the whole tip by the same distance. Example with edges 180 and 20:
// moving the leading edge to 100 leaves a chord of 80 in EdgeOnly, while WholeTip takes the
// trailing edge to -60 and keeps 160.
int CPannelli::SetTipEdge(int index, double y, TipEditMode mode, bool shiftFollowing, bool leadingEdge) {
  if (index < 0 || index >= GetSize()) return 0;
  CPannello& p = *items[index];
  double& edge = leadingEdge ? p.yLEFineMM : p.yTEFineMM;
  double& other = leadingEdge ? p.yTEFineMM : p.yLEFineMM;
  if (std::abs(y - edge) < kEditNoChangeMM) return 1;
  if (mode == TipEditMode::EdgeOnly) {
    const double chord = leadingEdge ? y - p.yTEFineMM : p.yLEFineMM - y;
    // Inner tips must keep the minimal chord, because the next panel starts there; a smaller one
    // is refused.
    if (index == GetSize() - 1) {
      // The last tip may close up but not turn over; then it moves whole.
      if (chord < -1e-7) mode = TipEditMode::WholeTip;
    } else if (chord < CurrentWingSettings().PannelloMinimalChordMM) {
      return 0;
    }
  }
  const double d = y - edge;
  edge += d;
  if (mode == TipEditMode::WholeTip) {
    other += d;
    // The tips farther out move along, which keeps the outer wing's shape. Without the flag they
    // stay and the next panel takes up the whole shift. In EdgeOnly the flag has no effect.
    if (shiftFollowing)
      for (int k = index + 1; k < GetSize(); ++k) {
        items[k]->yLEFineMM += d;
        items[k]->yTEFineMM += d;
      }
  }
  // The next panel's root is this tip, so it follows in the position update.
  FinishPlanformEdit();
  return 1;
}

int CPannelli::SetTipLE(int index, double y, TipEditMode mode, bool shiftFollowing) {
  return SetTipEdge(index, y, mode, shiftFollowing, true);
}

int CPannelli::SetTipTE(int index, double y, TipEditMode mode, bool shiftFollowing) {
  return SetTipEdge(index, y, mode, shiftFollowing, false);
}

int CPannelli::SetTipChord(int index, double chord, ChordEditMode mode) {
  if (index < 0 || index >= GetSize()) return 0;
  CPannello& p = *items[index];
  const double d = chord - p.GetTipChord();
  if (std::abs(d) < kEditNoChangeMM) return 1;
  // A larger chord lowers the trailing edge or raises the leading edge. From 160 to 180 d is 20,
  // and Both moves each edge by 10.
  switch (mode) {
    case ChordEditMode::TrailingEdge:
      p.yTEFineMM -= d;
      break;
    case ChordEditMode::LeadingEdge:
      p.yLEFineMM += d;
      break;
    case ChordEditMode::Both:
      p.yTEFineMM -= d / 2.0;
      p.yLEFineMM += d / 2.0;
      break;
  }
  FinishPlanformEdit();
  return 1;
}

// Turns the angle into a tip position, the reverse of GetLESweepAngle: root edge 200, length 1000
// and atan(-0.1) give 100. The positions are updated first because the root edge is read.
int CPannelli::SetLESweep(int index, double angle, TipEditMode mode, bool shiftFollowing) {
  if (index < 0 || index >= GetSize()) return 0;
  UpdatePanelPositions(1);
  const CPannello& p = *items[index];
  if (std::abs(angle - p.GetLESweepAngle()) < 1e-7) return 1;
  return SetTipLE(index, std::tan(angle) * p.LunghezzaMM + p.yLEInizioMM, mode, shiftFollowing);
}

int CPannelli::SetTESweep(int index, double angle, TipEditMode mode, bool shiftFollowing) {
  if (index < 0 || index >= GetSize()) return 0;
  UpdatePanelPositions(1);
  const CPannello& p = *items[index];
  if (std::abs(angle - p.GetTESweepAngle()) < 1e-7) return 1;
  return SetTipTE(index, std::tan(angle) * p.LunghezzaMM + p.yTEInizioMM, mode, shiftFollowing);
}

int CPannelli::SetChordLineSweep(int index, double angle, double fraction, bool shiftFollowing) {
  if (index < 0 || index >= GetSize()) return 0;
  UpdatePanelPositions(1);
  const CPannello& p = *items[index];
  // The two callers below pass exactly 0.25 or 0.5. Another fraction would be compared with the
  // half chord angle here.
  const double current = fraction == 0.25 ? p.GetQuarterChordSweepAngle() : p.GetHalfChordSweepAngle();
  if (std::abs(angle - current) < 1e-7) return 1;
  // The whole tip moves, so the tip chord stays.
  const double y = std::tan(angle) * p.LunghezzaMM + (p.yLEInizioMM - fraction * p.GetRootChord()) +
                   fraction * p.GetTipChord();
  // Since y is a leading edge, the tip's share of the chord was added back. Example for 0.25 and
  // angle 0: root edge 200 with chord 200 gives 150, and a tip chord of 100 gives 150 + 25 = 175.
  return SetTipLE(index, y, TipEditMode::WholeTip, shiftFollowing);
}

int CPannelli::SetQuarterChordSweep(int index, double angle, bool shiftFollowing) {
  return SetChordLineSweep(index, angle, 0.25, shiftFollowing);
}

int CPannelli::SetHalfChordSweep(int index, double angle, bool shiftFollowing) {
  return SetChordLineSweep(index, angle, 0.5, shiftFollowing);
}

bool CPannelli::CanJoinWithNext(int index) const {
  const int n = GetSize();
  // The last panel has no next one, and a closing wing tip cannot be merged into the panel before
  // it.
  return index >= 0 && index < n - 1 && !(index == n - 2 && items[n - 1]->IS_WINGTIP);
}

int CPannelli::JoinWithNext(int index) {
  if (!CanJoinWithNext(index)) return 0;
  CPannello& p = *items[index];
  const CPannello& next = *items[index + 1];
  // Kept because the length is overwritten two lines down, while the stations still have to be
  // converted from the old one.
  const double a = p.LunghezzaMM;
  const double joined = a + next.LunghezzaMM;
  p.LunghezzaMM = joined;
  p.yLEFineMM = next.yLEFineMM;
  p.yTEFineMM = next.yTEFineMM;
  // The trailing edge runs root to tip, the leading edge tip to root.
  JoinCurves(p.CurvaTE, p.CurvaTE, next.CurvaTE);
  // The next panel's piece comes first, and the result goes back into one of the inputs.
  JoinCurves(p.CurvaLE, next.CurvaLE, p.CurvaLE);
  p.ProfiloFine = next.ProfiloFine;
  p.SpessoreFineTE = next.SpessoreFineTE;
  p.DiedroTipo = next.DiedroTipo;
  // A plain mean, not weighted by the two lengths; the elevations add up.
  p.DiedroAngolo = (p.DiedroAngolo + next.DiedroAngolo) / 2.0;
  p.DiedroElevazioneMM += next.DiedroElevazioneMM;
  p.WashoutTipoFine = next.WashoutTipoFine;
  p.WashoutAngoloFine = next.WashoutAngoloFine;
  // The panel's own stations keep their place in millimetres.
  for (auto& c : p.Centine.items) c->PosizioneDefPerc *= a / joined;
  const CCentina* last = p.Centine.GetLastItem();
  // Taken before stations are added. Example with panels of 400 and 600: the first panel's tip
  // station is at 400, and the next one's root station lands there too and is skipped; its station
  // at one half goes to 700.
  const double lastAt = last ? last->PosizioneDefPerc * joined : -1.0;
  const double toll = CurrentWingSettings().TollMM;
  for (const auto& c : next.Centine.items) {
    const double at = a + c->PosizioneDefPerc * next.LunghezzaMM;
    if (last && std::abs(lastAt - at) < toll) continue;
    p.Centine.AddCentina()->SetPosition(at);
  }
  // This ends the panel that next refers to, so everything needed from it must be read above.
  items.erase(items.begin() + index + 1);
  FinishPlanformEdit();
  return 1;
}

std::string SplitPanelQuestion(double length) {
  const CUnitsOfMeasure& units = *g_pUnits();
  const std::string from = units.FormatLengthWithUnit(kSplitMarginMM, 2, 3);
  const std::string to = units.FormatLengthWithUnit(length - kSplitMarginMM, 2, 3);
  return platform::text::StrFormat(platform::LoadText(platform::text_id::kSplitPanelLengthTitle).c_str(), from.c_str(),
                                   to.c_str());
}

int CPannelli::SplitPanel(int index, const LengthQuestion& askRootLength) {
  if (index < 0 || index >= GetSize() || !askRootLength) return 0;
  UpdatePanelPositions(1);
  CPannello& p = *items[index];
  const double length = p.LunghezzaMM;
  // The middle is offered as the default. No answer cancels before anything was changed.
  const std::optional<double> typed = askRootLength(length / 2.0, kSplitMarginMM, length - kSplitMarginMM);
  if (!typed) return 0;
  double v = *typed;
  // The answer is clamped because the question is a callback and may return a value outside the
  // limits it was given.
  ClampToRange(v, kSplitMarginMM, length - kSplitMarginMM);
  const double x = p.xInizioMM + v;
  // Trailing edge: root piece first; leading edge: tip piece first.
  CQvxCurve teRoot, teTip, leTip, leRoot;
  double teY = 0.0, leY = 0.0;
  // Both edges are cut before the panel is touched, so a failed cut leaves the wing whole. The
  // leading edge runs from tip to root, hence the tip piece comes out first.
  if (!SplitCurveAtX(teRoot, teTip, p.CurvaTE, x, teY) || !SplitCurveAtX(leTip, leRoot, p.CurvaLE, x, leY)) return 0;

  // The washout at the split follows the panel's own transition, so both
  // parts together turn as the panel did.
  double splitWashout = Interpolate(length, v, p.WashoutAngoloInizio, p.WashoutAngoloFine);
  // Here it is the rise, the sine of the washout times the chord, that is interpolated. The chord
  // at the split turns it back into an angle: a rise of 5 on a chord of 150 gives about 1.9
  // degrees. With hardly any chord the interpolated angle is kept.
  if (p.WashoutTransitionKind == WashoutTransition::TrailingEdgeRise) {
    const double rise = Interpolate(length, v, std::sin(p.WashoutAngoloInizio) * p.GetRootChord(),
                                    std::sin(p.WashoutAngoloFine) * p.GetTipChord());
    const double chord = leY - teY;
    if (std::abs(chord) >= 1e-7) splitWashout = ClampedAsin(rise / chord);
  }

  // The reference p stays good although the list grows, because the vector moves only the
  // pointers.
  CPannello& outer = *InsertNew(index + 1);
  outer.LunghezzaMM = length - v;
  outer.yTEFineMM = p.yTEFineMM;
  outer.yLEFineMM = p.yLEFineMM;
  outer.IS_WINGTIP = p.IS_WINGTIP;
  outer.ProfiloFine = p.ProfiloFine;
  // Copied for its other fields, then stripped of name and points. Neither part has an airfoil at
  // the split; the outer one keeps the old tip airfoil and p the root one.
  outer.ProfiloInizio = p.ProfiloFine;
  EmptyAirfoil(outer.ProfiloInizio);
  outer.SpessoreFineTE = p.SpessoreFineTE;
  outer.SpessoreInizioTE = (p.SpessoreInizioTE + p.SpessoreFineTE) / 2.0;
  outer.PanelThicknessTransition = p.PanelThicknessTransition;
  outer.DiedroTipo = p.DiedroTipo;
  outer.DiedroAngolo = p.DiedroAngolo;
  // The elevation is shared by length: 60 over 500 mm, split at 200, gives 36 outside and 24
  // inside. It has to be read before p gets its own share below.
  outer.DiedroElevazioneMM = p.DiedroElevazioneMM * (length - v) / length;
  outer.WashoutTransitionKind = p.WashoutTransitionKind;
  outer.WashoutTipoFine = p.WashoutTipoFine;
  outer.WashoutAngoloFine = p.WashoutAngoloFine;
  outer.WashoutAngoloInizio = splitWashout;
  outer.CurvaTE.CopyFrom(teTip);
  outer.CurvaLE.CopyFrom(leTip);
  p.CurvaTE.CopyFrom(teRoot);
  p.CurvaLE.CopyFrom(leRoot);

  // From here p becomes the inner part, so what the outer part needs of the old values is taken
  // above. A wing tip flag goes to the outer part alone.
  p.LunghezzaMM = v;
  p.yTEFineMM = teY;
  p.yLEFineMM = leY;
  p.IS_WINGTIP = 0;
  EmptyAirfoil(p.ProfiloFine);
  p.SpessoreFineTE = outer.SpessoreInizioTE;
  p.DiedroElevazioneMM = p.DiedroElevazioneMM * v / length;
  p.WashoutAngoloFine = splitWashout;

  for (size_t i = 0; i < p.Centine.items.size();) {
    // PosizioneDefPerc is a fraction of the length, not a percentage, so the old length is needed
    // here. A station exactly at the split goes to the outer part.
    const double at = p.Centine.items[i]->PosizioneDefPerc * length;
    if (at >= v) {
      std::unique_ptr<CCentina> moved = std::move(p.Centine.items[i]);
      p.Centine.items.erase(p.Centine.items.begin() + static_cast<long>(i));
      // The owner must be changed before SetPosition, since the position now belongs to the outer
      // panel. With length 500 and split at 200, a station at 300 ends up at 100 of the outer 300.
      moved->owner = &outer.Centine;
      outer.Centine.items.push_back(std::move(moved));
      outer.Centine.items.back()->SetPosition(at - v);
    } else {
      p.Centine.items[i]->SetPosition(at);
      ++i;
    }
  }
  FinishPlanformEdit();
  return 1;
}

// Works out the washout at the tip of the given panel from the nearest given values on both sides.
// It reads x positions and root chords, so a position update must have run before. On 0 the angle
// is left untouched.
int CPannelli::InterpolatedWashout(int index, double& angle) const {
  if (index < 0 || index >= GetSize()) return 0;
  struct End {
    double x, washout, chord;
  };
  std::optional<End> inner, outer;
  // Going inward the tip of a panel is nearer than its root and is tried first; going outward
  // below it is the other way round. The search starts with the panel's own tip, and then t is 0.
  for (int k = index; k >= 0 && !inner; --k) {
    const CPannello& p = *items[k];
    if (p.WashoutTipoFine == WashoutType::Given)
      inner = End{p.xFineMM, p.WashoutAngoloFine, p.GetTipChord()};
    else if (p.WashoutTipoInizio == WashoutType::Given)
      inner = End{p.xInizioMM, p.WashoutAngoloInizio, p.GetRootChord()};
  }
  // Stops at the last body panel, so values on a closing wing tip are not used.
  for (int k = index + 1; k <= LastBodyPanelIndex() && !outer; ++k) {
    const CPannello& p = *items[k];
    if (p.WashoutTipoInizio == WashoutType::Given)
      outer = End{p.xInizioMM, p.WashoutAngoloInizio, p.GetRootChord()};
    else if (p.WashoutTipoFine == WashoutType::Given)
      outer = End{p.xFineMM, p.WashoutAngoloFine, p.GetTipChord()};
  }
  if (!inner || !outer) return 0;
  const CPannello& p = *items[index];
  const double t = p.xFineMM - inner->x;
  const double span = outer->x - inner->x;
  switch (p.WashoutTransitionKind) {
    case WashoutTransition::Angle:
      angle = Interpolate(span, t, inner->washout, outer->washout);
      break;
    case WashoutTransition::TrailingEdgeRise: {
      const double h =
          Interpolate(span, t, std::sin(inner->washout) * inner->chord, std::sin(outer->washout) * outer->chord);
      // A tip without chord has no rise to turn into an angle.
      if (std::abs(p.GetTipChord()) < 1e-7) return 0;
      angle = ClampedAsin(h / p.GetTipChord());
      break;
    }
  }
  return 1;
}

int CPannelli::GetOutlinePointCount() const {
  double largest = 0.0;
  for (const auto& p : items)
    if (!p->IS_WINGTIP) largest = std::max({largest, p->GetRootChord(), p->GetTipChord()});
  // Roughly one point per millimetre of the largest body chord, but no fewer than the setting. The
  // cap comes before the cast because a double too large for int has no defined result.
  int n = static_cast<int>(std::min(largest, 1e6));
  n = std::max(n, CurrentWingSettings().NumPuntiProfilo);
  // Rounded up to an even count: a chord of 213.7 gives 213 and then 214, when the setting is
  // lower.
  if (n % 2) ++n;
  return n;
}
