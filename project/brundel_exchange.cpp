// The fuselage designer's exchange files of a wing project.
#include <cmath>
#include <filesystem>
#include <numbers>

#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"
#include "preview3d/polygon3d.h"
#include "project/progetto.h"
#include "wing/range_element.h"

namespace {

constexpr double kTinyAngle = 1e-7;
// Smaller than kTinyStep: this one merges repeated points in a row, the other tells when an edge
// or an extent is too short to span a face.
constexpr double kSamePolylinePoint = 1e-10;
constexpr double kTinyStep = 1e-7;
constexpr int kProgressSteps = 5;

// One builder shared by all projects. As a local static it exists from the first call on, so it
// can be installed at any time, even during static initialisation.
CProgetto::ExchangePiecesBuilder& PiecesBuilder() {
  static CProgetto::ExchangePiecesBuilder builder;
  return builder;
}

// A non-zero orientation swaps the last two corners, which turns the triangle's normal round.
void AddTriangle(CExchangeMesh& mesh, const CPoint3D& a, const CPoint3D& b, const CPoint3D& c, int orientation) {
  if (orientation)
    mesh.triangles.Add(a, c, b);
  else
    mesh.triangles.Add(a, b, c);
}

// Triangles between two rows of equal count.
bool StitchPointRows(CExchangeMesh& mesh, const CPoint3DArray& a, const CPoint3DArray& b, int orientation) {
  // Points are paired by index, so rows of different length cannot be joined.
  if (a.GetSize() != b.GetSize()) return false;
  for (int i = 0; i + 1 < a.GetSize(); ++i) {
    // Each four-sided cell is split along the diagonal from a[i] to b[i + 1], with both triangles
    // wound the same way. Where two neighbouring points of one row coincide, the triangle on that
    // edge is left out; rows of n points give at most 2 * (n - 1) triangles.
    if (a[i].DistanceTo(a[i + 1]) > kTinyStep) AddTriangle(mesh, a[i + 1], a[i], b[i + 1], orientation);
    if (b[i].DistanceTo(b[i + 1]) > kTinyStep) AddTriangle(mesh, b[i], b[i + 1], a[i], orientation);
  }
  return true;
}

// The face closed by the upper row and the lower row run backwards.
bool CapPointRows(CExchangeMesh& mesh, const CPoint3DArray& upper, const CPoint3DArray& lower, bool reverse) {
  CPoint3DArray ring;
  auto add = [&ring](const CPoint3D& p) {
    if (ring.IsEmpty() || ring[ring.GetSize() - 1].DistanceTo(p) >= kSamePolylinePoint) ring.Add(p);
  };
  for (int i = 0; i < upper.GetSize(); ++i) add(upper[i]);
  // The two ends of the lower row are left out because the upper row supplies them: two rows of 5
  // points give a ring of 5 + 3 = 8, less any repeated points.
  for (int i = lower.GetSize() - 2; i >= 1; --i) add(lower[i]);
  if (reverse) Polyline3DList::Reverse(ring);
  const CBox3D box = ring.GetBounds();
  // A face needs extent in at least two directions. A ring collapsed to a point or to a line along
  // an axis has no area, so it counts as success with no triangles.
  const double extents[3] = {box.xmax - box.xmin, box.ymax - box.ymin, box.zmax - box.zmin};
  int wide = 0;
  for (double e : extents)
    if (e >= kTinyStep) ++wide;
  if (wide < 2) return true;
  // Collected apart, so a failed triangulation adds nothing to the mesh.
  TriangleList made;
  if (!TriangulatePolygon3D(Polygon3D(ring), nullptr, false, made)) return false;
  mesh.triangles.Append(made);
  mesh.UpdateExtents();
  return true;
}

// The row is copied before close points are removed, so the section keeps its own points and their
// count.
void AppendRow(Polyline3DList& polylines, const CPoint3DArray& row) {
  CPoint3DArray* p = polylines.AddNew();
  *p = row;
  Polyline3DList::RemoveClosePoints(*p, kSamePolylinePoint);
}

}  // namespace

void CProgetto::SetExchangePiecesBuilder(ExchangePiecesBuilder builder) { PiecesBuilder() = std::move(builder); }
bool CProgetto::HasExchangePiecesBuilder() { return static_cast<bool>(PiecesBuilder()); }

double CProgetto::GetRootDihedralAngle() const {
  return Pannelli.GetSize() > 0 ? Pannelli.items[0]->DiedroAngolo : 0.0;
}

// Compares the wanted angle with the root's dihedral, not with zero: a wanted angle equal to the
// dihedral needs no turn.
int CProgetto::NeedsRootVerticalTurn() const {
  return BrundelRootTurn.applyVertical && std::fabs(BrundelRootTurn.vertical - GetRootDihedralAngle()) > kTinyAngle;
}

int CProgetto::NeedsRootHorizontalTurn() const {
  return BrundelRootTurn.applyHorizontal && std::fabs(BrundelRootTurn.horizontal) > kTinyAngle;
}

// Starts from a fresh turn each time, so nothing of an earlier export remains. It fails when there
// is no panel or the first one has no stations; WriteBrundelExchange relies on this when it later
// takes Pannelli.items[0].
bool CProgetto::PrepareBrundelRootTurn() {
  BrundelRootTurn = CBrundelRootTurn();
  BrundelRootTurn.applyVertical = 1;
  if (Pannelli.GetSize() == 0 || Pannelli.items[0]->Centine.GetSize() == 0) return false;
  const double dihedral = Pannelli.items[0]->DiedroAngolo;
  // With the wanted angle set to the dihedral itself, NeedsRootVerticalTurn gives 0. For joining
  // type 0 the angle keeps its initial value.
  if (JoiningType != 0) BrundelRootTurn.vertical = dihedral;
  // Kept apart from the angle above: this is the value that goes to the settings file, there with
  // its sign changed.
  if (JoiningType == 1 || JoiningType == 2) BrundelRootTurn.verticalWritten = dihedral;
  return true;
}

// Fills the containers from the first panel: 0 the upper skin, 1 the lower skin, 5 the cap at the
// first station and 6 the cap at the last, while 4 receives an empty mesh. The listed containers
// are emptied first, so each ends with one mesh on success, as JoinExchangeMeshes demands.
int CProgetto::BuildExchangeMeshes(int a, int b) {
  for (int c : {0, 1, 4, 5, 6}) ExchangeMeshes[c].RemoveAll();
  if (Pannelli.GetSize() == 0) return 0;
  CPannello& panel = *Pannelli.items[0];
  CCentine& stations = panel.CentineCopy;
  if (stations.GetSize() < 2) return 0;
  // Run before the stitching, which reads the stations' Upper3D and Lower3D rows.
  const int built = panel.Build3DStationOutlines(0, a, b);
  CExchangeMesh& upper = *ExchangeMeshes[0].AddNew();
  CExchangeMesh& lower = *ExchangeMeshes[1].AddNew();
  ExchangeMeshes[4].AddNew();
  for (int i = 0; i + 1 < stations.GetSize(); ++i) {
    const CPanelSection& s0 = stations.items[i]->Section;
    const CPanelSection& s1 = stations.items[i + 1]->Section;
    // The opposite orientations make the two skins face away from each other.
    if (!StitchPointRows(upper, s0.Upper3D, s1.Upper3D, 0) || !StitchPointRows(lower, s0.Lower3D, s1.Lower3D, 1))
      return 0;
  }
  upper.UpdateExtents();
  lower.UpdateExtents();
  const CPanelSection& first = stations.items.front()->Section;
  const CPanelSection& last = stations.items.back()->Section;
  // The caps are wound opposite ways because they close opposite ends of the panel.
  const bool caps = CapPointRows(*ExchangeMeshes[5].AddNew(), first.Upper3D, first.Lower3D, true) &&
                    CapPointRows(*ExchangeMeshes[6].AddNew(), last.Upper3D, last.Lower3D, false);
  return caps ? built : 0;
}

bool CProgetto::JoinExchangeMeshes(CExchangeMeshList& into, std::initializer_list<int> containers) {
  // Containers are numbered from 1 here, so {1, 2, 6, 7} means indexes 0, 1, 5 and 6. All are
  // tested before anything is added to the target list.
  for (int c : containers)
    if (c < 1 || c > kExchangeMeshContainers || ExchangeMeshes[c - 1].GetSize() != 1) return false;
  CExchangeMesh& joined = *into.AddNew();
  for (int c : containers) joined.triangles.Append(ExchangeMeshes[c - 1].items[0]->triangles);
  joined.UpdateExtents();
  return true;
}

bool CProgetto::BuildBrundelMeshes(CExchangeMeshList& meshes, Polyline3DList& polylines) {
  meshes.RemoveAll();
  polylines.RemoveAll();
  if (Pannelli.GetSize() == 0 || Pannelli.items[0]->CentineCopy.GetSize() == 0) return false;
  CCentina& root = *Pannelli.items[0]->CentineCopy.items[0];
  const CPoint3D offset(CordaRootMM, 0, 0);
  // Build3DPoints writes into the section's own rows, so AppendRow must copy them before the
  // second call below fills them again.
  root.Section.Build3DPoints(root, offset, false, false, true, false);
  AppendRow(polylines, root.Section.Upper3D);
  AppendRow(polylines, root.Section.Lower3D);
  // Without any turn the second pair of rows is a copy of the first, giving four polylines. A
  // vertical turn builds the second pair anew; a horizontal turn alone leaves just two.
  if (!NeedsRootVerticalTurn() && !NeedsRootHorizontalTurn()) {
    polylines.items.push_back(std::make_unique<CPoint3DArray>(*polylines.items[0]));
    polylines.items.push_back(std::make_unique<CPoint3DArray>(*polylines.items[1]));
  } else if (NeedsRootVerticalTurn()) {
    root.Section.Build3DPoints(root, offset, true, false, true, true);
    AppendRow(polylines, root.Section.Upper3D);
    AppendRow(polylines, root.Section.Lower3D);
  }
  if (!BuildExchangeMeshes(0, 0) || !JoinExchangeMeshes(meshes, {1, 2, 6, 7})) return false;
  for (auto& p : polylines.items) {
    // Removing close points may have shortened a row; fewer than three points make the whole build
    // fail. The rows left are put in order of rising x.
    if (p->GetSize() < 3) return false;
    if ((*p)[0].x > (*p)[p->GetSize() - 1].x) Polyline3DList::Reverse(*p);
  }
  return meshes.GetSize() == 1;
}

void CProgetto::WriteBrundelElement(int& counter, BrundelElement type, int solid, int clip, int element,
                                    const std::string& name, int extended) {
  CSettingsFile file(GetProjectFolder(0) + "Settings.ini");
  // The counter names the section and then moves on: 0 writes BrundelExchange_Elemento0 and leaves
  // 1 for the next element.
  const std::string s = platform::text::StrFormat("BrundelExchange_Elemento%i", counter);
  file.WriteInt(s, "IndStlSolid", solid);
  file.WriteInt(s, "IndStlSolidClip", clip);
  file.WriteInt(s, "TipoElemento", static_cast<int>(type));
  file.WriteInt(s, "IndElemento", element);
  file.WriteString(s, "NomeElemento", name);
  file.WriteInt(s, "EXTENDED", extended);
  ++counter;
}

bool CProgetto::WriteBrundelElements(CExchangeMeshList& meshes) {
  int counter = 0;
  // The joined wing surface is the single mesh at this point, so its index is 0. It has no clip
  // and belongs to no element list, hence the two -1.
  WriteBrundelElement(counter, BrundelElement::Surfaces, meshes.GetSize() - 1, -1, -1,
                      platform::LoadText(platform::text_id::kExternalSurfaces), 0);
  auto exportList = [&](BrundelElement type, WingElementList list) {
    for (int i = 0; i < ElementCount(list); ++i) {
      const CRangeElement& e = *GetRangeElement(list, i);
      // Only elements that cross the root, from its very first station.
      if (e.IndPannelloFrom != 0 || e.IndCentinaFrom != 0 || (e.IndPannelloTo == 0 && e.IndCentinaTo == 0)) continue;
      auto solid = std::make_unique<CExchangeMesh>();
      auto clip = std::make_unique<CExchangeMesh>();
      int extended = 0;
      // An element without pieces is passed over before anything is stored, so the numbering has
      // no gaps. The first element exported gets meshes 1 and 2, the next 3 and 4.
      if (!PiecesBuilder() || !PiecesBuilder()(*this, type, i, *solid, *clip, extended)) continue;
      meshes.items.push_back(std::move(solid));
      meshes.items.push_back(std::move(clip));
      WriteBrundelElement(counter, type, meshes.GetSize() - 2, meshes.GetSize() - 1, i, ElementName(list, i), extended);
    }
  };
  exportList(BrundelElement::LeadingEdge, WingElementList::LeadingEdges);
  exportList(BrundelElement::TrailingEdge, WingElementList::TrailingEdges);
  exportList(BrundelElement::Spar, WingElementList::Spars);
  // The number of elements is known only after all three lists have been gone through.
  CSettingsFile file(GetProjectFolder(0) + "Settings.ini");
  return file.WriteInt("BrundelExchange", "NumElementi", counter);
}

bool CProgetto::WriteBrundelExchange(int index) {
  auto progress = platform::UI().BeginProgress(platform::LoadText(platform::text_id::kBrundelExportProgress), false);
  progress->SetRange(0, kProgressSteps);
  progress->SetPosition(0);
  const std::string folder = GetProjectFolder(0);
  const std::string stl = folder + "Pan0.stl", pol = folder + "Root.pol";
  std::error_code ec;
  // Old files are removed first, so an early failure does not leave them looking like a new
  // export. With the error code, a file that does not exist is no failure.
  std::filesystem::remove(stl, ec);
  std::filesystem::remove(pol, ec);
  if (!PrepareBrundelRootTurn()) return false;

  CSettingsFile settings(folder + "Settings.ini");
  if (index == 0) {
    settings.WriteInt("BrundelExchange", "ApplyRootVert", BrundelRootTurn.applyVertical);
    settings.WriteDouble("BrundelExchange", "RootVertAngle", -BrundelRootTurn.verticalWritten);
    settings.WriteInt("BrundelExchange", "ApplyRootHoriz", BrundelRootTurn.applyHorizontal);
    settings.WriteDouble("BrundelExchange", "RootHorizAngle", BrundelRootTurn.horizontal);
    const CPannello& first = *Pannelli.items[0];
    // The height that the root washout gives at the pivot: 0.05 radians and a pivot at x = 100
    // give about 5.0.
    settings.WriteDouble("BrundelExchange", "3DZCorrection",
                         std::sin(first.WashoutAngoloInizio) * first.RootSection.WashoutPivot.x);
    // Marked done only once the meshes are there.
    settings.WriteInt("BrundelExchange", "DatiBrundelOK", 0);
  }
  CExchangeMeshList meshes;
  Polyline3DList polylines;
  if (!BuildBrundelMeshes(meshes, polylines)) {
    // Second try with the root turn switched off: both Needs functions then give 0 and the root
    // rows are simply doubled. BuildBrundelMeshes empties its two lists at the start, so nothing
    // of the first try stays.
    BrundelRootTurn.applyVertical = BrundelRootTurn.applyHorizontal = 0;
    BrundelRootTurn.vertical = BrundelRootTurn.horizontal = 0.0;
    if (!BuildBrundelMeshes(meshes, polylines)) return false;
  }
  if (index == 0) settings.WriteInt("BrundelExchange", "DatiBrundelOK", 1);
  progress->SetPosition(1);

  CMatrix3D placement;
  placement.RotateZ(-std::numbers::pi / 2, false);
  placement.Translate(DistanzaFraSemialiMM / 2, Pannelli.items[0]->GetRootChord(), 0.0, false);
  // z mirrored: the reflection in y = 0 and a half turn about x.
  placement.MirrorY(0.0, false);
  // After the mirror a point (x, y, z) is at (x, -y, z), and the half turn takes it to (x, y, -z).
  placement.RotateX(std::numbers::pi, false);
  // Done while the list holds only the wing surface; the element pieces that WriteBrundelElements
  // appends next do not pass through this placement.
  meshes.Transform(placement);
  polylines.Transform(placement);

  if (!WriteBrundelElements(meshes)) return false;
  progress->SetPosition(2);
  // Both files are attempted even when the first fails; success needs both.
  const bool stlWritten = meshes.WriteStl(stl);
  const bool polWritten = polylines.Write(pol);
  progress->SetPosition(3);
  return stlWritten && polWritten;
}
