/*
 * Turns a group of like entities into editable rows and carries the edits back. AddCommonRows and
 * AddTypeRows fill page.rows from the group's template entity; CollectChanges compares the rows
 * with the template, sets bits in modified and, with apply true, writes the new values into the
 * template or the group. ApplyCommonProperties and ApplyTypeProperties then copy the marked
 * properties to one entity, so they depend on a collecting pass with apply true having run first.
 * The steps share three bit sets indexed by property key: applicable, equal and modified.
 * CompareWithTemplate settles equal, and has to run before the rows are built.
 */
#include "drawing_window/property_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>

#include "controls/property_tree_rules.h"
#include "dimensions/dimension_entity.h"
#include "display/drawing_context.h"
#include "drawing/entity_payloads.h"
#include "drawing/hatch_style.h"
#include "drawing/linetype.h"
#include "drawing/qvx_curves.h"
#include "drawing/shape_symbol.h"
#include "geometry/point_array.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"
#include "styles/color_palette.h"
#include "styles/layer_table.h"
#include "styles/lineweight_table.h"

namespace drawing_window {

namespace tid = platform::text_id;

namespace {


// Formats with a fixed number of decimals: Fixed(2.5, 4) gives "2.5000". The rounding means a text
// read back can differ from the stored value by half of the last decimal, which is why RealChanged
// compares with a tolerance. The buffer holds 63 characters and snprintf cuts a longer number
// there.
std::string Fixed(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

std::string AngleCaption(const std::string& caption) { return caption + " (\u00b0)"; }

// Strips blanks and tabs from both ends; a text made of nothing else comes back empty.
std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 can have.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Returns false for a missing row as well as for unreadable text, so callers can pass the result
// of Find unchecked. The value starts at 0, which is what a null row leaves behind.
bool ReadReal(const PropertyRow* row, double& value) {
  value = 0.0;
  return row && controls::ReadPropertyReal(row->text, value);
}

// Rows of a property are only read back when the property applies.
PropertyRow* RowOf(PageContext& page, int key) { return page.group.applicable[static_cast<size_t>(key)] ? page.Find(key) : nullptr; }

// The returned reference points into page.rows. Adding another row may move the stored rows, so a
// caller has to finish with one row before it adds the next.
PropertyRow& AddRow(PageContext& page, int key, const std::string& category, const std::string& caption,
                    PropertyRowKind kind) {
  PropertyRow row;
  row.key = key;
  row.category = category;
  row.caption = caption;
  row.kind = kind;
  page.rows.push_back(std::move(row));
  return page.rows.back();
}

// A computed figure with four decimals that the user can't edit. The reference is returned so that
// a caller can also set disabled on it.
PropertyRow& AddShown(PageContext& page, int key, const std::string& category, const std::string& caption,
                      double value) {
  PropertyRow& row = AddRow(page, key, category, caption, PropertyRowKind::Decimal);
  row.readOnly = true;
  row.text = Fixed(value, 4);
  return row;
}

// A combo row selects the template's value, or the extra "** VARIES **"
// item while the property differs.
void SelectShown(PageContext& page, PropertyRow& row, int value) {
  // The extra item goes to the end, so the positions of the real items stay as they are and its
  // own index is the new size minus one. The choices therefore have to be complete before this is
  // called.
  if (!page.group.equal[static_cast<size_t>(row.key)]) {
    row.choices.push_back({VariesText(), kVariesValue});
    row.selected = static_cast<int>(row.choices.size()) - 1;
    return;
  }
  // When no item carries the value, SelectValue fails and the row's selection stays as it was.
  row.SelectValue(value);
}

// The text put in for differing values is the one ShowsVaries recognises when the row is read
// back, so an untouched row isn't taken for a change. row.key has to be set already, as it picks
// the bit.
void ShowEdit(PageContext& page, PropertyRow& row, const std::string& text) {
  row.text = page.group.equal[static_cast<size_t>(row.key)] ? text : VariesText();
}

// The change test of a combo row: while the property varies any real item
// is a change and "** VARIES **" is not; while it is equal only another value.
bool ComboChanged(PageContext& page, int key, int templateValue, bool apply, const std::function<void(int)>& write) {
  // Null when the property doesn't apply or its row was not added; both count as unchanged.
  PropertyRow* row = RowOf(page, key);
  if (!row) return false;
  const int b = row->SelectedValue();
  if (b == kNoValue) return false;
  const bool equal = page.group.equal[static_cast<size_t>(key)];
  // Four cases: equal with the template's value is no change, equal with another value is one,
  // varying with "** VARIES **" is none, varying with a real item is one. So if the template has
  // colour 3 while others differ, picking 3 still counts, because the other entities have to
  // receive it.
  if ((b != kVariesValue || equal) && (b != templateValue || !equal)) {
    // The mark is set even when apply is false; just the write to the template depends on apply.
    page.group.modified.set(static_cast<size_t>(key));
    if (apply) write(b);
    return true;
  }
  return false;
}

// An edit row showing "** VARIES **" while the property differs is no change.
bool ShowsVaries(PageContext& page, const PropertyRow& row) {
  // The equal bit matters: while the entities agree, the same words typed by the user are an
  // ordinary value and not the placeholder.
  return !page.group.equal[static_cast<size_t>(row.key)] && IsVariesText(row.text);
}

void Mark(PageContext& page, int key) { page.group.modified.set(static_cast<size_t>(key)); }

// How an edit row's text becomes a value: a factor (degrees to radians), the
// value of an unreadable text (none: no change) and a least value.
struct RealReading {
  // The factor is applied just to text that could be read. The other two values are given in the
  // stored unit already, so for an angle they would be radians.
  double factor = 1.0;
  std::optional<double> unreadable;
  std::optional<double> least;
};
// An angle typed in degrees.
const RealReading kDegreesRead{std::numbers::pi / 180.0, std::nullopt, std::nullopt};

// An edit row read as a number: no change while it shows "** VARIES **";
// a change when the value differs from current by tolerance or more, or the
// entities' values differ.
bool RealChanged(PageContext& page, int key, double current, double tolerance, const RealReading& how, bool apply,
                 const std::function<void(double)>& write) {
  PropertyRow* row = RowOf(page, key);
  // A varying row that was left alone must stay out of the change test, since its text isn't a
  // number and some callers give unreadable text a value.
  if (!row || ShowsVaries(page, *row)) return false;
  double v = 0.0;
  if (!ReadReal(row, v)) {
    // Without a substitute value, unreadable text leaves the property as it is.
    if (!how.unreadable) return false;
    v = *how.unreadable;
  } else {
    v *= how.factor;
  }
  // The least value comes last, after the factor. For a point size with a least value of 0.0001, a
  // typed -3 becomes 0.0001.
  if (how.least) v = std::max(v, *how.least);
  // The tolerance absorbs the rounding of the shown text: a radius of 2.00004 is shown as 2.0000,
  // reads back as 2.0 and differs by 0.00004, which is below 0.0001. When the entities differ,
  // even the template's own value is a change, because it has to reach the others.
  if (std::fabs(v - current) < tolerance && page.group.equal[static_cast<size_t>(key)]) return false;
  Mark(page, key);
  if (apply) write(v);
  return true;
}

// A mark alone doesn't lead to a write: the property must also apply to the group. The apply
// functions use this test for their properties.
bool IsModified(const PropertyGroup& g, int key) {
  return g.modified[static_cast<size_t>(key)] && g.applicable[static_cast<size_t>(key)];
}

// ---- vertex list ------------------------------------------------------------

void AddVertexList(PageContext& page, const std::string& category) {
  const CQvxCurve& e = *page.group.templ;
  CPointArray points;
  // An entity that can't give its defining points gets no list row at all.
  if (!e.GetDefiningPoints(points)) return;
  // Angle and length describe a straight segment between two neighbouring points, so these columns
  // are added for lines and polylines and left out for the other kinds.
  const bool withSegments = e.GetKind() == drawing::kKindLine || e.GetKind() == drawing::kKindPolyline;
  PropertyRow& row = AddRow(page, kPropVertices, category, platform::LoadText(tid::kVerticesCoordinates),
                            PropertyRowKind::List);
  row.readOnly = true;
  row.columns = {"N.", page.UnitCaption("X"), page.UnitCaption("Y")};
  if (withSegments) {
    row.columns.push_back(AngleCaption(platform::LoadText(tid::kPropAngle)));
    row.columns.push_back(page.UnitCaption(platform::LoadText(tid::kLength)));
  }
  int island = 0, number = 0;
  const CPoint2D* previous = nullptr;
  for (int i = 0; i < points.GetCount(); ++i) {
    const CPoint2D& p = points[i];
    // A point with a zero pen starts a new island. It gets a heading row of a single cell, the
    // numbering restarts at 1, and previous is cleared so that no segment is measured across the
    // gap between two islands.
    if (!p.pen) {
      row.cells.push_back({platform::text::StrFormat(platform::LoadText(tid::kPropIsland).c_str(), ++island)});
      number = 0;
      previous = nullptr;
    }
    std::vector<std::string> cells{std::to_string(++number), Fixed(p.x, 4), Fixed(p.y, 4)};
    if (withSegments) {
      // A segment's angle and length stand in the row of its end point. For (0,0), (3,0), (3,4)
      // the second row shows 0.0000 and 3.0000 and the third 90.0000 and 4.0000; the first point
      // of an island has no segment and shows zeros.
      if (previous) {
        char length[48];
        std::snprintf(length, sizeof length, "%15.4f", std::hypot(p.x - previous->x, p.y - previous->y));
        cells.push_back(Fixed(Degrees(std::atan2(p.y - previous->y, p.x - previous->x)), 4));
        cells.push_back(length);
      } else {
        cells.push_back("0.0000");
        cells.push_back("0.0000");
      }
    }
    row.cells.push_back(std::move(cells));
    // The pointer stays good for the next round because points isn't changed inside the loop.
    previous = &p;
  }
}

// ---- geometry rows ----------------------------------------------------------

void AddGeometryRows(PageContext& page) {
  const PropertyGroup& g = page.group;
  const std::string geometry = platform::LoadText(tid::kGeometry);
  const bool one = g.count == 1;
  const std::string length = page.UnitCaption(platform::LoadText(tid::kLength));
  const std::string totalLength = page.UnitCaption(platform::LoadText(tid::kTotalLength));
  const std::string totalArea = page.AreaCaption(platform::LoadText(tid::kTotalArea));
  const std::string perimeter = page.UnitCaption(platform::LoadText(tid::kPerimeter));
  const std::string area = page.AreaCaption(platform::LoadText(tid::kArea));
  // A single entity shows its own measures from firstLength and firstArea plus its vertex list;
  // several entities show sums and no list, as one list couldn't stand for all of them.
  switch (g.type) {
    case drawing::kKindLine:
      if (one) {
        AddShown(page, kRowLength, geometry, length, g.firstLength);
        AddVertexList(page, geometry);
      } else {
        AddShown(page, kRowTotalLength, geometry, totalLength, g.totalLength);
      }
      break;
    case drawing::kKindArc:
    case drawing::kKindSpline:
    case drawing::kKindEllipticalArc:
      if (one) {
        AddShown(page, kRowLength, geometry, length, g.firstLength);
        // An open curve encloses nothing, so the area row appears for a closed one only.
        if (g.templ->IsClosed()) AddShown(page, kRowArea, geometry, area, g.firstArea);
        AddVertexList(page, geometry);
      } else {
        AddShown(page, kRowTotalLength, geometry, totalLength, g.totalLength);
      }
      break;
    case drawing::kKindPolyline:
      if (one) {
        // For a closed polyline the same length is captioned as a perimeter and joined by an area;
        // an open one gets the plain length row.
        if (g.templ->IsClosed()) {
          AddShown(page, kRowPerimeter, geometry, perimeter, g.firstLength);
          AddShown(page, kRowArea, geometry, area, g.firstArea);
        } else {
          AddShown(page, kRowLength, geometry, length, g.firstLength);
        }
        AddVertexList(page, geometry);
      } else {
        AddShown(page, kRowTotalLength, geometry, totalLength, g.totalLength);
        AddShown(page, kRowTotalArea, geometry, totalArea, g.totalArea);
      }
      break;
    case drawing::kKindEllipse:
    case drawing::kKindSmartShape:
    case drawing::kKindRegion:
      if (one) {
        AddShown(page, kRowPerimeter, geometry, perimeter, g.firstLength);
        AddShown(page, kRowArea, geometry, area, g.firstArea);
        AddVertexList(page, geometry);
      } else {
        AddShown(page, kRowTotalLength, geometry, totalLength, g.totalLength);
        // Both branches show the summed area. Smart shapes keep the row key kRowArea and the plain
        // caption, so a search for kRowTotalArea finds nothing in their group.
        if (g.type == drawing::kKindSmartShape)
          AddShown(page, kRowArea, geometry, area, g.totalArea);
        else
          AddShown(page, kRowTotalArea, geometry, totalArea, g.totalArea);
      }
      break;
    case drawing::kKindText:
      // A text group also holds curve texts, because PropertyTypeCode folds both kinds into one
      // code. The kind is tested again here so that the list is added for plain text alone.
      if (one && g.templ->GetKind() == drawing::kKindText) AddVertexList(page, geometry);
      break;
    case drawing::kKindRichText:
      // The rich-text page adds its list after the text button.
      break;
    default:
      break;
  }
}

// ---- circle page ------------------------------------------------------------

void AddCirclePage(PageContext& page) {
  PropertyGroup& g = page.group;
  const std::string geometry = platform::LoadText(tid::kGeometry);
  PropertyRow& radius = AddRow(page, kPropRadius, geometry, page.UnitCaption(platform::LoadText(tid::kPropRadius)), PropertyRowKind::Decimal);
  ShowEdit(page, radius, Fixed(g.radius, 4));
  // Diameter, circumference and centre belong to one circle, so they appear for a single
  // selection. With radius 3 the rows show diameter 6.0000, circumference 18.8496 and area
  // 28.2743.
  if (g.count == 1) {
    PropertyRow& diameter =
        AddRow(page, kPropDiameter, geometry, page.UnitCaption(platform::LoadText(tid::kPropDiameter)), PropertyRowKind::Decimal);
    diameter.text = Fixed(2.0 * g.radius, 4);
    // ApplicableProperties lists just the radius for circles, so the diameter's bit is set here,
    // together with its row.
    g.applicable.set(kPropDiameter);
    AddShown(page, kPropCircumference, geometry, page.UnitCaption(platform::LoadText(tid::kPropCircumference)), 2.0 * std::numbers::pi * g.radius);
    AddShown(page, kPropCircleArea, geometry, page.AreaCaption(platform::LoadText(tid::kArea)),
             std::numbers::pi * g.radius * g.radius);
    GeoPoint centre{};
    // Null is passed for the outputs that aren't wanted; only the centre is needed here, as the
    // radius is already in the group.
    drawing::QueryArcCurve(g.templ->GetCurve(), &centre, nullptr, nullptr, nullptr, nullptr);
    AddShown(page, kPropX, geometry, page.UnitCaption(platform::LoadText(tid::kPropXCenter)), centre.x).disabled = true;
    AddShown(page, kPropY, geometry, page.UnitCaption(platform::LoadText(tid::kPropYCenter)), centre.y).disabled = true;
  } else {
    AddShown(page, kRowTotalLength, geometry, page.UnitCaption(platform::LoadText(tid::kTotalLength)), g.totalLength);
    AddShown(page, kRowArea, geometry, page.AreaCaption(platform::LoadText(tid::kArea)), g.totalArea);
  }
}

// Keeps the rows of a circle in step while the user types. Either edited row is turned into a
// radius, from which the others are written again: a diameter of 5 gives radius 2.5000,
// circumference 15.7080 and area 19.6350.
void CircleRowHook(PageContext& page, int key) {
  if (key != kPropRadius && key != kPropDiameter) return;
  PropertyRow* radius = page.Find(kPropRadius);
  PropertyRow* diameter = page.Find(kPropDiameter);
  PropertyRow* changed = page.Find(key);
  // When key names the diameter, changed is that very row, so diameter can't be null in the branch
  // that reads it. A row still showing the placeholder is left alone, since there is no number to
  // derive from.
  if (!radius || !changed || ShowsVaries(page, *changed)) return;
  double r = 0.0;
  if (key == kPropRadius) {
    ReadReal(radius, r);
  } else {
    double d = 0.0;
    ReadReal(diameter, d);
    r = d / 2.0;
  }
  // The edited row is rewritten too, which brings its text to four decimals. The remaining rows
  // exist for a single circle only, hence the tests before they are written.
  radius->text = Fixed(r, 4);
  if (diameter) diameter->text = Fixed(2.0 * r, 4);
  if (PropertyRow* c = page.Find(kPropCircumference)) c->text = Fixed(2.0 * r * std::numbers::pi, 4);
  if (PropertyRow* a = page.Find(kPropCircleArea)) a->text = Fixed(r * r * std::numbers::pi, 4);
}

// Reads the radius row alone; an edited diameter has already been carried into it by
// CircleRowHook. The new value is stored in g.radius and not in the template's curve, and
// ApplyCircle takes it from there.
bool CollectCircle(PageContext& page, bool apply) {
  PropertyGroup& g = page.group;
  return RealChanged(page, kPropRadius, g.radius, 0.0001, {}, apply, [&g](double r) { g.radius = r; });
}

bool ApplyCircle(PageContext& page, CQvxCurve& entity) {
  const PropertyGroup& g = page.group;
  // A radius closer to zero than 0.0001 isn't written, so the circle keeps its size.
  if (!IsModified(g, kPropRadius) || std::fabs(g.radius) < 0.0001) return false;
  const double own = CircleRadius(entity);
  // A circle that already has the radius is skipped and not reported as changed, provided the
  // group's radii agreed to begin with.
  if (std::fabs(own - g.radius) < 0.0001 && g.equal[kPropRadius]) return false;
  GeoPoint centre{};
  // The entity's own centre is read so that the circle changes size in place. If the query fails,
  // the entity stays untouched.
  if (!drawing::QueryArcCurve(entity.GetCurve(), &centre, nullptr, nullptr, nullptr, nullptr)) return false;
  // The flags are read before the circle is made anew and put back afterwards, so that the rebuild
  // can't alter them.
  const uint16_t flags = entity.GetFlags();
  if (!entity.MakeCircleChecked(CPoint2D(centre.x, centre.y), g.radius)) return false;
  entity.RestoreFlags(flags);
  return true;
}

// ---- point page -------------------------------------------------------------

void AddPointPage(PageContext& page) {
  PropertyGroup& g = page.group;
  const CPointData* d = g.templ->GetPointData();
  const std::string category = platform::LoadText(tid::kEntityPoint);
  PropertyRow& type = AddRow(page, kPropPointType, category, platform::LoadText(tid::kPropPointType), PropertyRowKind::ImageCombo);
  type.pictures = ComboPictures::Symbols;
  type.listItemHeight = 32;
  // "Default" has value 0 and every symbol has value 1. The value therefore tells just whether a
  // symbol is used; which one it is has to be read from the item's text, both here and in
  // CollectPoint.
  type.choices.push_back({platform::LoadText(tid::kDefault), 0});
  if (const drawing::ShapeLibrary* symbols = display::GetProgramSymbols())
    for (int i = 0; i < symbols->GetCount(); ++i) type.choices.push_back({symbols->GetAt(i)->name, 1});
  if (!g.equal[kPropPointType]) {
    // With the equal bit cleared, SelectShown appends and selects the placeholder, so the 0 passed
    // here isn't looked at.
    SelectShown(page, type, 0);
  } else if (d && d->style != 0) {
    // SelectValue(1) would stop at the first symbol, as they share one value, so the item is found
    // by name without regard to case.
    for (size_t i = 1; i < type.choices.size(); ++i)
      if (platform::text::EqualsNoCase(type.choices[i].text, d->symbol)) type.selected = static_cast<int>(i);
  } else {
    type.selected = 0;
  }

  PropertyRow& sizeType = AddRow(page, kPropPointSizeType, category, platform::LoadText(tid::kPropPointSizeType), PropertyRowKind::Combo);
  sizeType.choices = {{platform::LoadText(tid::kPropRelativeToScreen), 0}, {platform::LoadText(tid::kPropAbsoluteUnit), 1}};
  SelectShown(page, sizeType, d ? d->style2 : 0);
  PropertyRow& size = AddRow(page, kPropPointSize, category, platform::LoadText(tid::kPropPointSize), PropertyRowKind::Decimal);
  ShowEdit(page, size, Fixed(d ? d->size : 0.0, 4));
  PropertyRow& rotation =
      AddRow(page, kPropPointRotation, category, AngleCaption(platform::LoadText(tid::kRotationAngle)), PropertyRowKind::Decimal);
  ShowEdit(page, rotation, Fixed(Degrees(d ? d->further : 0.0), 2));
  if (g.count == 1) {
    const std::string geometry = platform::LoadText(tid::kGeometry);
    // The position shown is the middle of the extents: a box from 2 to 6 in x gives 4.0000.
    const CRectD box = g.templ->GetExtents();
    AddShown(page, kPropX, geometry, page.UnitCaption(platform::LoadText(tid::kPropXPosition)), (box.left + box.right) / 2.0).disabled = true;
    AddShown(page, kPropY, geometry, page.UnitCaption(platform::LoadText(tid::kPropYPosition)), (box.top + box.bottom) / 2.0).disabled = true;
  }
}

bool CollectPoint(PageContext& page, bool apply) {
  PropertyGroup& g = page.group;
  CPointData* d = g.templ->GetPointData();
  if (!d) return false;
  // With apply true this already overwrites d->style, so the code below must not compare with it
  // to find out whether the type changed.
  bool any = ComboChanged(page, kPropPointType, d->style, apply, [d](int v) { d->style = v; });
  // The symbol is the chosen item's text; "Default" has none.
  if (PropertyRow* type = RowOf(page, kPropPointType)) {
    const int value = type->SelectedValue();
    if (value != kVariesValue && value != kNoValue) {
      const std::string name = value == 0 ? std::string() : type->SelectedText();
      // The mark from ComboChanged is used because it survives the write to d->style.
      const bool typeChangedToDefault = value == 0 && g.modified[kPropPointType];
      // Changing from one symbol to another leaves the value at 1, so ComboChanged sees nothing;
      // the comparison of names catches it. The symbol has its own mark and is copied separately
      // from the type.
      if (typeChangedToDefault || !platform::text::EqualsNoCase(name, d->symbol) || !g.equal[kPropPointSymbol]) {
        Mark(page, kPropPointSymbol);
        if (apply) d->symbol = name;
        any = true;
      }
    }
  }
  any |= ComboChanged(page, kPropPointSizeType, d->style2, apply, [d](int v) { d->style2 = v; });
  // Unreadable text and anything below 0.0001 both end as 0.0001, so a stored size stays positive.
  any |= RealChanged(page, kPropPointSize, d->size, 0.0001, {1.0, 0.0001, 0.0001}, apply,
                     [d](double v) { d->size = v; });
  // The row is in degrees and d->further in radians. A negative angle is raised to 0, while
  // unreadable text changes nothing.
  any |= RealChanged(page, kPropPointRotation, d->further, 0.01, {std::numbers::pi / 180.0, std::nullopt, 0.0}, apply,
                     [d](double v) { d->further = v; });
  return any;
}

bool ApplyPoint(PageContext& page, CQvxCurve& entity) {
  const PropertyGroup& g = page.group;
  const CPointData* from = g.templ->GetPointData();
  CPointData* to = entity.GetPointData();
  if (!from || !to) return false;
  bool any = false;
  // Copies one field when its property is marked and notes that something was written, so unmarked
  // fields keep the entity's own values.
  const auto copy = [&](int key, auto& field, const auto& value) {
    if (!IsModified(g, key)) return;
    field = value;
    any = true;
  };
  copy(kPropPointType, to->style, from->style);
  copy(kPropPointSizeType, to->style2, from->style2);
  copy(kPropPointSize, to->size, from->size);
  copy(kPropPointSymbol, to->symbol, from->symbol);
  copy(kPropPointRotation, to->further, from->further);
  // The caches are dropped after the last field is written, and only when something changed.
  if (any) entity.InvalidateCaches();
  return any;
}

// ---- region page ------------------------------------------------------------

void AddRegionPage(PageContext& page) {
  PropertyGroup& g = page.group;
  const CQvxCurve& t = *g.templ;
  const std::string category = platform::LoadText(tid::kEntityRegion);
  PropertyRow& hatch = AddRow(page, kPropHatchStyle, category, platform::LoadText(tid::kPropHatchStyle), PropertyRowKind::ImageCombo);
  hatch.pictures = ComboPictures::HatchStyles;
  hatch.listItemHeight = 40;
  // The value -1 stands for a region without a hatch style; RegionRowHook and ApplyRegion test for
  // the same number.
  hatch.choices.push_back({"  " + platform::LoadText(tid::kNoStyle), -1});
  // Item values are positions in the style table, not in the combo. Invalid entries are left out
  // without shifting the rest: with entry 1 invalid out of three, the values are -1, 0 and 2.
  if (const auto* styles = page.collection.GetHatchStyles())
    for (int i = 0; i < styles->GetCount(); ++i)
      if (styles->IsValid(i)) hatch.choices.push_back({styles->GetAt(i)->name, i});
  SelectShown(page, hatch, t.GetRegionHatchStyle());
  PropertyRow& scale = AddRow(page, kPropHatchScale, category, platform::LoadText(tid::kPropHatchScale), PropertyRowKind::Decimal);
  ShowEdit(page, scale, Fixed(t.GetRegionHatchScale(), 4));
  PropertyRow& angle = AddRow(page, kPropHatchAngle, category, AngleCaption(platform::LoadText(tid::kPropAngle)), PropertyRowKind::Decimal);
  ShowEdit(page, angle, Fixed(Degrees(t.GetRegionHatchAngle()), 2));
  PropertyRow& fill = AddRow(page, kPropFillColor, category, platform::LoadText(tid::kPropFloodFillColor), PropertyRowKind::ImageCombo);
  fill.pictures = ComboPictures::FillColors;
  for (const auto& item : page.palette.FillFillColorCombo(true).items) fill.choices.push_back({item.text, item.value});
  SelectShown(page, fill, t.GetRegionFillColor());
  PropertyRow& transparency =
      AddRow(page, kPropFillTransparency, category, platform::LoadText(tid::kPropFloodFillTransparency), PropertyRowKind::Combo);
  // The percentages run 0, 5, 10 up to 85 and then singly from 90 to 100. A stored value in
  // between, such as 42, has no item, so SelectShown leaves the selection as it was.
  for (int p = 0; p <= 85; p += 5) transparency.choices.push_back({std::to_string(p) + "%", p});
  for (int p = 90; p <= 100; ++p) transparency.choices.push_back({std::to_string(p) + "%", p});
  SelectShown(page, transparency, t.GetRegionTransparency());
}

// Greys out the rows that have no effect with the chosen hatch style. AddRegionPage doesn't set
// these flags itself, so the hook has to run with kPropHatchStyle before they fit the style shown.
void RegionRowHook(PageContext& page, int key) {
  if (key != kPropHatchStyle) return;
  PropertyRow* hatch = page.Find(kPropHatchStyle);
  if (!hatch) return;
  const int v = hatch->SelectedValue();
  const bool varies = v == kVariesValue;
  const bool solid = v == -1;
  // Value -1 disables scale and angle, a real style disables fill colour and transparency, and the
  // placeholder leaves all four enabled because the group may then hold regions of both sorts.
  for (int k : {kPropHatchScale, kPropHatchAngle})
    if (PropertyRow* r = page.Find(k)) r->disabled = !varies && solid;
  for (int k : {kPropFillColor, kPropFillTransparency})
    if (PropertyRow* r = page.Find(k)) r->disabled = !varies && !solid;
}

// The rows are read whether they are disabled or not; ApplyRegion later decides per entity which
// of the values count.
bool CollectRegion(PageContext& page, bool apply) {
  PropertyGroup& g = page.group;
  CQvxCurve& t = *g.templ;
  bool any = ComboChanged(page, kPropHatchStyle, t.GetRegionHatchStyle(), apply,
                          [&t](int v) { t.SetRegionHatchStyle(static_cast<int16_t>(v)); });
  any |= RealChanged(page, kPropHatchScale, t.GetRegionHatchScale(), 0.0001, {}, apply,
                     [&t](double v) { t.SetRegionHatchScale(v); });
  // The comparison is made in radians after the conversion, so the tolerance of 0.01 is about 0.57
  // degrees.
  any |= RealChanged(page, kPropHatchAngle, t.GetRegionHatchAngle(), 0.01, kDegreesRead, apply,
                     [&t](double v) { t.SetRegionHatchAngle(v); });
  any |= ComboChanged(page, kPropFillColor, t.GetRegionFillColor(), apply,
                      [&t](int v) { t.SetRegionFillColor(static_cast<int16_t>(v)); });
  any |= ComboChanged(page, kPropFillTransparency, t.GetRegionTransparency(), apply,
                      [&t](int v) { t.SetRegionTransparency(static_cast<uint8_t>(v)); });
  return any;
}

bool ApplyRegion(PageContext& page, CQvxCurve& entity) {
  const PropertyGroup& g = page.group;
  const CQvxCurve& t = *g.templ;
  bool any = false;
  // The style comes first because the branch below looks at the entity's style after this write.
  if (IsModified(g, kPropHatchStyle)) {
    entity.SetRegionHatchStyle(t.GetRegionHatchStyle());
    any = true;
  }
  // Each region takes just the values its own style uses. If a new scale of 2 is applied to a
  // mixed group, the hatched regions receive it, while those with style -1 keep their old scale
  // and aren't reported as changed for it.
  if (entity.GetRegionHatchStyle() == -1) {
    if (IsModified(g, kPropFillColor)) {
      entity.SetRegionFillColor(t.GetRegionFillColor());
      any = true;
    }
    if (IsModified(g, kPropFillTransparency)) {
      entity.SetRegionTransparency(t.GetRegionTransparency());
      any = true;
    }
  } else {
    if (IsModified(g, kPropHatchScale)) {
      entity.SetRegionHatchScale(t.GetRegionHatchScale());
      any = true;
    }
    if (IsModified(g, kPropHatchAngle)) {
      entity.SetRegionHatchAngle(t.GetRegionHatchAngle());
      any = true;
    }
  }
  if (any) entity.InvalidateCaches();
  return any;
}

// ---- text page --------------------------------------------------------------

void AddTextPage(PageContext& page) {
  PropertyGroup& g = page.group;
  const CTextData* d = g.templ->GetTextData();
  const std::string category = platform::LoadText(tid::kEntityText);
  PropertyRow& text = AddRow(page, kPropText, category, platform::LoadText(tid::kPropTextContent), PropertyRowKind::Text);
  ShowEdit(page, text, d ? d->text : std::string());
  PropertyRow& style = AddRow(page, kPropTextStyle, category, platform::LoadText(tid::kPropTextStyle), PropertyRowKind::ImageCombo);
  style.pictures = ComboPictures::TextStyles;
  if (const TextStyleTable* styles = page.collection.GetTextStyles())
    for (const auto& item : styles->TextStyleComboItems()) style.choices.push_back({item.text, item.value});
  const std::string name = d ? d->style.name : std::string();
  // A style named "?" is handled like a varying one. Clearing the equal bit makes the placeholder
  // appear and lets CollectText count any real style as a change.
  if (!g.equal[kPropTextStyle] || name == "?") {
    g.equal.reset(kPropTextStyle);
    SelectShown(page, style, 0);
  } else {
    // The item texts can carry blanks in front of the name, so they are trimmed before they are
    // compared.
    for (size_t i = 0; i < style.choices.size(); ++i)
      if (platform::text::EqualsNoCase(Trimmed(style.choices[i].text), name)) style.selected = static_cast<int>(i);
  }
  // The edit button needs one style record shared by all the texts. Equal names aren't enough,
  // since two texts can use the same name with different settings.
  if (g.equal[kPropTextStyleRecord]) {
    PropertyRow& button = AddRow(page, kPropTextStyleRecord, category, platform::LoadText(tid::kPropModifyObjectStyle), PropertyRowKind::Button);
    button.command = kCommandModifyTextStyle;
  }
}

// Lets the user edit a working copy and leaves the template's style alone; CollectText copies the
// result over when it applies.
void PressTextStyleButton(PageContext& page) {
  const CTextData* d = page.group.templ->GetTextData();
  if (!d || !page.editTextStyle) return;
  // The copy is made on the first press and kept, so a later press goes on from the earlier edits.
  if (!page.workingTextStyle) page.workingTextStyle = std::make_unique<TextStyle>(d->style);
  // The state before the edit is saved because the editor changes the style in place; confirming
  // without a difference sets no mark.
  const TextStyle before = *page.workingTextStyle;
  if (page.editTextStyle(*page.workingTextStyle) && !page.workingTextStyle->IsEqual(before))
    Mark(page, kPropTextStyleRecord);
}

bool CollectText(PageContext& page, bool apply) {
  PropertyGroup& g = page.group;
  CTextData* d = g.templ->GetTextData();
  if (!d) return false;
  bool any = false;
  if (PropertyRow* text = RowOf(page, kPropText)) {
    // An empty row is not a change, so a text can't be blanked from here.
    if (!text->text.empty() && !ShowsVaries(page, *text) && (text->text != d->text || !g.equal[kPropText])) {
      Mark(page, kPropText);
      if (apply) d->text = text->text;
      any = true;
    }
  }
  bool styleChanged = false;
  std::string chosen;
  if (PropertyRow* style = RowOf(page, kPropTextStyle)) {
    const int value = style->SelectedValue();
    chosen = Trimmed(style->SelectedText());
    const bool real = value != kVariesValue && value != kNoValue;
    // The style items are expected to read as two blanks and the name, so the template's name gets
    // the same prefix for the comparison. The trimmed form in chosen is what the table lookup
    // below needs.
    if (real && (style->SelectedText() != "  " + d->style.name || !g.equal[kPropTextStyle])) {
      Mark(page, kPropTextStyle);
      styleChanged = true;
      any = true;
    }
  }
  // The button has set this mark before the rows were read, and the edit has to count even when no
  // row differs.
  if (g.modified[kPropTextStyleRecord]) any = true;
  // What follows asks questions, clears marks and writes the style, so a pass that merely looks
  // for changes must end here.
  if (!apply) return any;

  bool useChosen = styleChanged;
  bool useCopy = g.modified[kPropTextStyleRecord] && page.workingTextStyle;
  // A newly chosen style and an edited copy can't both win. For a single text the edited copy is
  // taken without asking. For several the user is asked about the chosen style first and, after a
  // no, about the edited copy; two refusals leave the styles as they are.
  if (styleChanged && useCopy) {
    if (g.count == 1) {
      useChosen = false;
    } else {
      useCopy = false;
      if (platform::Ask(FormatPercentOne(tid::kReapplyTextStyle, chosen), platform::Buttons::YesNo,
                        platform::Answer::Yes) != platform::Answer::Yes) {
        useChosen = false;
        useCopy = platform::Ask(platform::LoadText(tid::kApplyLocalTextStyle), platform::Buttons::YesNo,
                                platform::Answer::Yes) == platform::Answer::Yes;
      }
    }
  }
  // The marks are brought into line with the decision, so at most one of the two style marks
  // reaches ApplyText. The result in any was settled earlier and stays true even if both styles
  // were refused.
  if (!useChosen) g.modified.reset(kPropTextStyle);
  if (!useCopy) g.modified.reset(kPropTextStyleRecord);
  if (useChosen) {
    g.modified.reset(kPropTextStyleRecord);
    // The template takes the full record from the table. If there is no table or the name isn't
    // found, its style stays as it is.
    if (const TextStyleTable* styles = page.collection.GetTextStyles())
      if (const TextStyle* s = styles->GetByName(chosen)) d->style = *s;
  }
  if (useCopy) {
    g.modified.reset(kPropTextStyle);
    d->style = *page.workingTextStyle;
  }
  return any;
}

bool ApplyText(PageContext& page, CQvxCurve& entity) {
  const PropertyGroup& g = page.group;
  const CTextData* from = g.templ->GetTextData();
  CTextData* to = entity.GetTextData();
  if (!from || !to) return false;
  bool any = false;
  if (IsModified(g, kPropText)) {
    to->text = from->text;
    any = true;
  }
  // The full record goes before the name. An edited style exists in the template alone and has to
  // be copied from there, whereas a style chosen by name is fetched from the table.
  if (IsModified(g, kPropTextStyleRecord)) {
    to->style = from->style;
    any = true;
  } else if (IsModified(g, kPropTextStyle)) {
    // If the name isn't in the table, the entity keeps its style and this step doesn't count as a
    // change.
    if (const TextStyleTable* styles = page.collection.GetTextStyles())
      if (const TextStyle* s = styles->GetByName(from->style.name)) {
        to->style = *s;
        any = true;
      }
  }
  if (any) entity.InvalidateCaches();
  return any;
}

// ---- rich-text box page -------------------------------------------------------

void AddRichTextPage(PageContext& page) {
  PropertyGroup& g = page.group;
  const CRichTextData* d = g.templ->GetRichText();
  const std::string category = platform::LoadText(tid::kPropRichTextCategory);
  PropertyRow& rotation = AddRow(page, kPropRtfRotation, category,
                                 AngleCaption(platform::LoadText(tid::kRotationAngle)), PropertyRowKind::Decimal);
  ShowEdit(page, rotation, Fixed(Degrees(d ? d->angle : 0.0), 2));
  PropertyRow& margin = AddRow(page, kPropRtfMargin, category, platform::LoadText(tid::kPropMarginThickness), PropertyRowKind::Integer);
  // The margin is edited as a whole number, so the stored value is rounded for display: 2.6 is
  // shown as 3.
  ShowEdit(page, margin, std::to_string(d ? static_cast<int>(std::lround(d->margin)) : 0));
  PropertyRow& scale = AddRow(page, kPropRtfScale, category, platform::LoadText(tid::kPropScaleFactor), PropertyRowKind::Decimal);
  ShowEdit(page, scale, Fixed(d ? d->textScale : 1.0, 4));
  PropertyRow& white = AddRow(page, kPropRtfBackground, category, platform::LoadText(tid::kPropWhiteBackground), PropertyRowKind::Combo);
  white.choices = {{platform::LoadText(tid::kAlignYes), 1}, {platform::LoadText(tid::kAlignNo), 0}};
  SelectShown(page, white, d && d->opaque ? 1 : 0);
  // The text and the vertex list belong to one particular box, so neither is offered for several.
  if (g.count == 1) {
    PropertyRow& button = AddRow(page, kPropRtfText, category, platform::LoadText(tid::kPropModifyText), PropertyRowKind::Button);
    button.command = kCommandModifyRichText;
    AddVertexList(page, platform::LoadText(tid::kGeometry));
  }
}

bool CollectRichText(PageContext& page, bool apply) {
  PropertyGroup& g = page.group;
  CRichTextData* d = g.templ->GetRichText();
  if (!d) return false;
  bool any = false;
  any |= RealChanged(page, kPropRtfRotation, d->angle, 0.0001, kDegreesRead, apply,
                     [d](double v) { d->angle = v; });
  if (PropertyRow* r = RowOf(page, kPropRtfMargin); r && !ShowsVaries(page, *r)) {
    int v = 0;
    // Whole numbers from 0 to 100 are accepted. Anything else, 101 for instance, is ignored as if
    // the row had not been touched, and isn't moved to the nearest limit.
    if (controls::ReadPropertyInt(r->text, v) && v >= 0 && v <= 100 &&
        (static_cast<double>(v) != d->margin || !g.equal[kPropRtfMargin])) {
      Mark(page, kPropRtfMargin);
      if (apply) d->margin = v;
      any = true;
    }
  }
  any |= RealChanged(page, kPropRtfScale, d->textScale, 0.0001, {}, apply, [d](double v) { d->textScale = v; });
  any |= ComboChanged(page, kPropRtfBackground, d->opaque ? 1 : 0, apply, [d](int v) { d->opaque = v; });
  // The text was already edited in the template by the button, so there is nothing to write, just
  // the change to report.
  if (g.modified[kPropRtfText]) any = true;
  return any;
}

bool ApplyRichText(PageContext& page, CQvxCurve& entity) {
  const PropertyGroup& g = page.group;
  const CRichTextData* from = g.templ->GetRichText();
  const CRichTextData* own = entity.GetRichText();
  if (!from || !own) return false;
  bool any = false;
  // Starts from the entity's own values and replaces the marked ones, because MakeRichText is
  // given the complete set.
  CRichTextData values = *own;
  const auto take = [&](int key, auto& field, const auto& value) {
    if (!IsModified(g, key)) return;
    field = value;
    any = true;
  };
  take(kPropRtfRotation, values.angle, from->angle);
  take(kPropRtfScale, values.textScale, from->textScale);
  take(kPropRtfMargin, values.margin, from->margin);
  take(kPropRtfBackground, values.opaque, from->opaque);
  const bool newText = IsModified(g, kPropRtfText);
  if (!any && !newText) return false;
  // The text is copied before the box is made anew. A reference to own->rtf would point into the
  // entity that is being rebuilt.
  const std::vector<uint8_t> text = newText ? from->rtf : own->rtf;
  const uint16_t flags = entity.GetFlags();
  entity.MakeRichText(text, values);
  entity.RestoreFlags(flags);
  return true;
}

void PressRichTextButton(PageContext& page) {
  CRichTextData* d = page.group.templ->GetRichText();
  if (!d || !page.editRichText) return;
  // The editor works directly on the template's text, unlike the text style button with its
  // separate copy, so this takes effect in the template before any apply.
  page.editRichText(d->rtf);
  // Whichever button closed the editor, the text counts as changed.
  Mark(page, kPropRtfText);
}

// ---- dimension pages ----------------------------------------------------------

drawing::CDimensionStyle* DimStyleOf(const CQvxCurve& e) { return dimensions::GetDimensionStyle(e); }

void AddDimensionPage(PageContext& page) {
  PropertyGroup& g = page.group;
  const CQvxCurve& t = *g.templ;
  const std::string category = platform::LoadText(tid::kEntityDimension);
  // The measured value and the forced text belong to one dimension, so a group of several gets
  // neither row.
  if (g.type == drawing::kKindDimensionFirst && g.count == 1) {
    bool isAngle = false;
    double measured = dimensions::GetMeasuredValue(t, &isAngle);
    // Angular dimensions are measured in radians and shown in degrees: 1.5708 appears as about 90.
    if (isAngle) measured = Degrees(measured);
    PropertyRow& measurement = AddRow(page, kPropMeasurement, category, platform::LoadText(tid::kPropMeasurement), PropertyRowKind::Decimal);
    measurement.readOnly = true;
    measurement.text = Fixed(measured, 4);
    PropertyRow& forced = AddRow(page, kPropForcedText, category, platform::LoadText(tid::kPropForcedText), PropertyRowKind::Text);
    forced.text = dimensions::GetDimensionTextOverride(t);
    // ApplicableProperties doesn't list the forced text, so its bit is set with the row. Without
    // it CollectDimension wouldn't find the row and ApplyDimension would ignore the mark.
    g.applicable.set(kPropForcedText);
  }
  PropertyRow& style = AddRow(page, kPropDimStyle, category, platform::LoadText(tid::kPropDimensionStyle), PropertyRowKind::Combo);
  if (const auto* styles = page.collection.GetDimStyles())
    for (int i = 0; i < styles->GetCount(); ++i)
      if (styles->IsValidIndex(i)) style.choices.push_back({styles->GetAt(i)->name, i});
  const std::string name = dimensions::GetDimensionStyleName(t);
  // As on the text page, the name "?" is treated as varying, so that any real style picked counts
  // as a change.
  if (!g.equal[kPropDimStyle] || name == "?") {
    g.equal.reset(kPropDimStyle);
    SelectShown(page, style, 0);
  } else {
    for (size_t i = 0; i < style.choices.size(); ++i)
      if (platform::text::EqualsNoCase(style.choices[i].text, name)) style.selected = static_cast<int>(i);
  }
  // Offered only while all the dimensions share one style record, because the edit starts from a
  // single record.
  if (g.equal[kPropDimStyleRecord]) {
    PropertyRow& button = AddRow(page, kPropDimStyleRecord, category, platform::LoadText(tid::kPropModifyDimStyle), PropertyRowKind::Button);
    button.command = kCommandModifyDimStyle;
  }
  if (g.type == 22 && g.count == 1 && g.equal[kPropTolerance]) {
    PropertyRow& button = AddRow(page, kPropTolerance, category, platform::LoadText(tid::kPropToleranceSettings), PropertyRowKind::Button);
    button.command = kCommandTolerance;
    button.text = "...";
  }
}

bool CollectDimension(PageContext& page, bool apply) {
  PropertyGroup& g = page.group;
  CQvxCurve& t = *g.templ;
  bool any = false;
  if (PropertyRow* forced = RowOf(page, kPropForcedText)) {
    // An empty row is a valid entry here, unlike on the text page: clearing it replaces the
    // existing override with an empty one.
    if ((!IsVariesText(forced->text) || g.equal[kPropForcedText]) &&
        forced->text != dimensions::GetDimensionTextOverride(t)) {
      Mark(page, kPropForcedText);
      if (apply) dimensions::SetDimensionTextOverride(t, forced->text);
      any = true;
    }
  }
  if (PropertyRow* style = RowOf(page, kPropDimStyle)) {
    const int value = style->SelectedValue();
    const bool real = value != kVariesValue && value != kNoValue;
    if (real && (style->SelectedText() != dimensions::GetDimensionStyleName(t) || !g.equal[kPropDimStyle])) {
      Mark(page, kPropDimStyle);
      any = true;
      if (apply) {
        const auto* styles = page.collection.GetDimStyles();
        const drawing::CDimensionStyle* chosen = styles ? styles->FindByName(Trimmed(style->SelectedText())) : nullptr;
        drawing::CDimensionStyle* own = DimStyleOf(t);
        // Copies the settings into the template's own style record, so the style in the table
        // isn't altered.
        if (chosen && own) *own = *chosen;
      }
    }
  }
  // Reports an edit made to the style record outside the rows, which no comparison above would
  // notice.
  if (g.modified[kPropDimStyleRecord]) any = true;
  return any;
}

bool ApplyDimension(PageContext& page, CQvxCurve& entity) {
  const PropertyGroup& g = page.group;
  const CQvxCurve& t = *g.templ;
  bool any = false;
  if (IsModified(g, kPropForcedText)) {
    // The override goes in before a style is applied, because the style call lays the dimension
    // out again and has to find the new text.
    dimensions::SetDimensionTextOverride(entity, dimensions::GetDimensionTextOverride(t));
    any = true;
  }
  const drawing::CDimensionStyle* style = DimStyleOf(t);
  // Both marks lead to the same step, since a style chosen by name has already been copied into
  // the template. The return skips the second layout below.
  if ((IsModified(g, kPropDimStyle) || IsModified(g, kPropDimStyleRecord)) && style) {
    dimensions::ApplyDimensionStyle(entity, *style);
    return true;
  }
  // A new forced text is laid out again with the dimension's own style.
  if (any)
    if (const drawing::CDimensionStyle* own = DimStyleOf(entity)) {
      // own points into the entity that the call is about to change, so a copy is passed to keep
      // the source steady.
      const drawing::CDimensionStyle copy = *own;
      dimensions::ApplyDimensionStyle(entity, copy);
    }
  return any;
}

}  // namespace

// ---- rows -------------------------------------------------------------------

int PropertyRow::SelectedValue() const {
  // Covers both no selection and an index beyond the current choices; callers take kNoValue as no
  // change.
  if (selected < 0 || selected >= static_cast<int>(choices.size())) return kNoValue;
  return choices[static_cast<size_t>(selected)].value;
}

std::string PropertyRow::SelectedText() const {
  if (selected < 0 || selected >= static_cast<int>(choices.size())) return {};
  return choices[static_cast<size_t>(selected)].text;
}

// Finds the first item with the value and leaves the selection alone when there is none. Where
// items share a value, as the point symbols do, this can't tell them apart and the item's text has
// to be compared instead.
bool PropertyRow::SelectValue(int value) {
  for (size_t i = 0; i < choices.size(); ++i)
    if (choices[i].value == value) {
      selected = static_cast<int>(i);
      return true;
    }
  return false;
}

// Returns the first row with the key, or null. The pointer is good until rows are added or
// removed.
PropertyRow* PageContext::Find(int key) {
  for (PropertyRow& row : rows)
    if (row.key == key) return &row;
  return nullptr;
}

std::string PageContext::UnitCaption(const std::string& caption) const {
  return caption + " (" + collection.unitAbbreviation + ")";
}

std::string PageContext::AreaCaption(const std::string& caption) const {
  return caption + " (" + collection.unitAbbreviation + platform::LoadText(tid::kAreaUnitText) + ")";
}

// ---- groups -------------------------------------------------------------------

int PropertyTypeCode(int kind) {
  // Maps an entity kind to the code its group is built on; -1 means the entity has no property
  // type.
  if (kind < 0 || kind == drawing::kKindPrintArea) return -1;
  // Curve texts share the text group, so AddGeometryRows has to test the kind once more before it
  // lists vertices.
  if (kind == drawing::kKindText || kind == drawing::kKindCurveText) return drawing::kKindText;
  // Kind 22 keeps a code of its own because it has one property more than the other dimensions;
  // the test has to stand before the range that folds them together.
  if (kind == 22) return 22;
  if (kind >= drawing::kKindDimensionFirst && kind <= drawing::kKindDimensionLast) return drawing::kKindDimensionFirst;
  return kind;
}

// The numbers are property keys used as bit positions and have to agree with the key constants.
// Two bits are missing on purpose, as the circle and dimension pages set the diameter and the
// forced text themselves when one entity is selected.
PropertyFlags ApplicableProperties(int type) {
  PropertyFlags f;
  // Keys 0 to 4 are the common properties. The group of everything selected stops with these,
  // since its entities may be of different types.
  for (int i = 0; i <= 4; ++i) f.set(static_cast<size_t>(i));
  if (type == kAllSelectedType) return f;
  const auto add = [&f](std::initializer_list<int> keys) {
    for (int k : keys) f.set(static_cast<size_t>(k));
  };
  switch (type) {
    case drawing::kKindCircle: add({kPropRadius}); break;
    case drawing::kKindPoint: add({9, 10, 11, 12, 13}); break;
    case drawing::kKindRegion: add({17, 18, 19, 20, 21}); break;
    case drawing::kKindText:
      // Text keeps keys 0 and 1 of the common ones; rich text further down keeps key 0 alone.
      // AddCommonRows leaves out the rows of cleared keys.
      f.reset(2).reset(3).reset(4);
      add({14, 15, 16});
      break;
    case drawing::kKindRichText:
      f.reset(1).reset(2).reset(3).reset(4);
      add({26, 27, 28, 29, 30});
      break;
    case 17: add({31, 32}); break;
    case 22: add({31, 32, 33}); break;
    default: break;
  }
  return f;
}

// Gives 0 both for an entity that isn't a circle and for a failed query, so 0 means that no radius
// is known.
double CircleRadius(const CQvxCurve& entity) {
  double radius = 0.0;
  if (entity.GetKind() != drawing::kKindCircle ||
      !drawing::QueryArcCurve(entity.GetCurve(), nullptr, &radius, nullptr, nullptr, nullptr))
    return 0.0;
  return radius;
}

// Clears the equal bit of each property in which the entity differs from the template. Bits are
// never set here, so they have to start out set, and the calls for the members of a group add up
// in any order. The template, applicable and the group's radius have to be in place beforehand.
void CompareWithTemplate(PropertyGroup& group, const CQvxCurve& e) {
  const CQvxCurve& t = *group.templ;
  const auto differ = [&group](int key, bool different) {
    // A difference in a property that doesn't apply to the group is ignored.
    if (different && group.applicable[static_cast<size_t>(key)]) group.equal.reset(static_cast<size_t>(key));
  };
  differ(kPropLayer, e.GetLayer() != t.GetLayer());
  differ(kPropColor, e.GetColor() != t.GetColor());
  differ(kPropLinetype, e.GetLinetype() != t.GetLinetype());
  differ(kPropLineweight, e.GetLineweight() != t.GetLineweight());
  differ(kPropLinetypeScale, std::fabs(e.GetLinetypeScale() - t.GetLinetypeScale()) >= 0.001);
  // Both sides are tested for the data, so a pair of different kinds simply skips the block.
  if (const CPointData *a = e.GetPointData(), *b = t.GetPointData(); a && b) {
    differ(kPropPointType, a->style != b->style);
    differ(kPropPointSizeType, a->style2 != b->style2);
    differ(kPropPointSize, std::fabs(a->size - b->size) >= 0.0001);
    differ(kPropPointSymbol, !platform::text::EqualsNoCase(a->symbol, b->symbol));
    differ(kPropPointRotation, std::fabs(a->further - b->further) >= 0.01);
  }
  if (const CTextData *a = e.GetTextData(), *b = t.GetTextData(); a && b) {
    // Name and record are compared separately: two texts can agree in the style's name and differ
    // in its settings. The combo then shows the name while the edit button is left out.
    differ(kPropTextStyle, a->style.name != b->style.name);
    differ(kPropTextStyleRecord, !a->style.IsEqual(b->style));
    differ(kPropText, a->text != b->text);
  }
  if (e.GetKind() == drawing::kKindRegion && t.GetKind() == drawing::kKindRegion) {
    differ(kPropHatchStyle, e.GetRegionHatchStyle() != t.GetRegionHatchStyle());
    differ(kPropHatchScale, e.GetRegionHatchScale() != t.GetRegionHatchScale());
    differ(kPropHatchAngle, e.GetRegionHatchAngle() != t.GetRegionHatchAngle());
    differ(kPropFillColor, e.GetRegionFillColor() != t.GetRegionFillColor());
    differ(kPropFillTransparency, e.GetRegionTransparency() != t.GetRegionTransparency());
  }
  // The reference is group.radius and not the template's curve, the same value CollectCircle later
  // replaces.
  if (e.GetKind() == drawing::kKindCircle) differ(kPropRadius, std::fabs(group.radius - CircleRadius(e)) >= 0.0001);
  if (e.IsDimension() && t.IsDimension()) {
    differ(kPropDimStyle, dimensions::GetDimensionStyleName(e) != dimensions::GetDimensionStyleName(t));
    const drawing::CDimensionStyle *a = DimStyleOf(e), *b = DimStyleOf(t);
    // A missing style record on either side counts as different, which keeps the edit button away.
    differ(kPropDimStyleRecord, !a || !b || !a->IsEqual(*b));
  }
  // The text itself isn't compared, because its button appears for a single box only.
  if (const CRichTextData *a = e.GetRichText(), *b = t.GetRichText(); a && b) {
    differ(kPropRtfRotation, std::fabs(a->angle - b->angle) >= 0.0001);
    differ(kPropRtfMargin, a->margin != b->margin);
    differ(kPropRtfScale, a->textScale != b->textScale);
    differ(kPropRtfBackground, a->opaque != b->opaque);
  }
}

// Puts arg in place of the first "%1"; a text without that mark is returned unchanged.
std::string FormatPercentOne(int textId, std::string_view arg) {
  std::string text = platform::LoadText(textId);
  if (const auto at = text.find("%1"); at != std::string::npos) text.replace(at, 2, arg);
  return text;
}

std::string VariesText() { return platform::LoadText(tid::kVaries); }

// Blanks around the text and upper or lower case make no difference. The text is compared with the
// same loaded string that fills the rows, so display and test can't drift apart.
bool IsVariesText(std::string_view text) { return Lower(Trimmed(text)) == Lower(Trimmed(VariesText())); }

// ---- common rows ----------------------------------------------------------------

void AddCommonRows(PageContext& page) {
  PropertyGroup& g = page.group;
  const CQvxCurve& t = *g.templ;
  const std::string general = platform::LoadText(tid::kGeneralCategory);
  PropertyRow& id = AddRow(page, kPropId, general, platform::LoadText(tid::kPropId), PropertyRowKind::Text);
  id.readOnly = true;
  // An id belongs to one entity, so several show the placeholder. The row is read-only and
  // CollectChanges doesn't read it.
  id.text = g.count == 1 ? std::to_string(t.GetId()) : VariesText();
  const auto applies = [&g](int key) { return g.applicable[static_cast<size_t>(key)]; };

  if (applies(kPropColor)) {
    PropertyRow& row = AddRow(page, kPropColor, general, platform::LoadText(tid::kPropColor), PropertyRowKind::ImageCombo);
    row.pictures = ComboPictures::Colors;
    row.listItemHeight = 20;
    for (const auto& item : page.palette.FillColorCombo(-1, true).items) row.choices.push_back({item.text, item.value});
    SelectShown(page, row, t.GetColor());
  }
  if (applies(kPropLayer)) {
    PropertyRow& row = AddRow(page, kPropLayer, general, platform::LoadText(tid::kPropLayer), PropertyRowKind::Combo);
    // The value is the layer's index in the table. Layers without a name are skipped, so the
    // position in the combo can differ from the index.
    if (LayerTable* layers = page.collection.GetLayers())
      for (int i = 0; i < layers->GetSize(); ++i)
        if (const Layer* layer = layers->Peek(i); layer && !layer->name.empty()) row.choices.push_back({layer->name, i});
    SelectShown(page, row, t.GetLayer());
  }
  if (applies(kPropLinetype)) {
    PropertyRow& row = AddRow(page, kPropLinetype, general, platform::LoadText(tid::kPropLinetype), PropertyRowKind::ImageCombo);
    row.pictures = ComboPictures::Linetypes;
    row.listItemHeight = 20;
    const drawing::LinetypeTable* linetypes = page.collection.GetLinetypes();
    // The three negative codes are listed first and aren't table entries. Without a linetype table
    // they still appear, with empty captions, so that an entity using one can be shown as
    // selected.
    for (int v : {-1, -2, -3})
      row.choices.push_back({linetypes ? linetypes->GetDisplayName(v) : std::string(), v});
    if (linetypes)
      for (int i = 0; i < linetypes->GetCount(); ++i)
        if (linetypes->IsValid(i)) row.choices.push_back({linetypes->GetAt(i)->name, i});
    SelectShown(page, row, t.GetLinetype());
  }
  if (applies(kPropLineweight)) {
    PropertyRow& row = AddRow(page, kPropLineweight, general, platform::LoadText(tid::kPropLineweight), PropertyRowKind::ImageCombo);
    row.pictures = ComboPictures::Lineweights;
    row.listItemHeight = 20;
    // The manager item is left out so that it can't be picked and written into an entity as a
    // lineweight.
    for (int i = 0; i < page.lineweights.GetCount(); ++i)
      if (page.lineweights.GetValue(i) != LineweightTable::kManagerItem)
        row.choices.push_back({page.lineweights.GetText(i), page.lineweights.GetValue(i)});
    SelectShown(page, row, t.GetLineweight());
  }
  if (applies(kPropLinetypeScale)) {
    PropertyRow& row = AddRow(page, kPropLinetypeScale, general, platform::LoadText(tid::kPropLinetypeScale), PropertyRowKind::Decimal);
    // Three decimals go with the tolerance of 0.001 that CollectChanges uses for this row.
    ShowEdit(page, row, Fixed(t.GetLinetypeScale(), 3));
  }
}

// Cases that end in return bring their own measures or have none to show. Those that end in break,
// and the types without a page, go on to the geometry rows.
void AddTypeRows(PageContext& page) {
  switch (page.group.type) {
    case drawing::kKindCircle: AddCirclePage(page); return;
    case drawing::kKindPoint: AddPointPage(page); return;
    case drawing::kKindRegion: AddRegionPage(page); break;
    case drawing::kKindText: AddTextPage(page); break;
    case drawing::kKindRichText: AddRichTextPage(page); return;
    case drawing::kKindDimensionFirst:
    case 22: AddDimensionPage(page); return;
    default: break;
  }
  AddGeometryRows(page);
}

// Reads the rows against the template. Results are joined with |= and not ||, so that every row is
// examined and marked even after a first change was found. With apply false the template keeps its
// values, but marks are set all the same.
bool CollectChanges(PageContext& page, bool apply) {
  PropertyGroup& g = page.group;
  CQvxCurve& t = *g.templ;
  bool any = false;
  any |= ComboChanged(page, kPropColor, t.GetColor(), apply, [&t](int v) { t.SetColor(v); });
  any |= ComboChanged(page, kPropLayer, t.GetLayer(), apply, [&t](int v) { t.SetLayer(static_cast<int16_t>(v)); });
  any |= ComboChanged(page, kPropLinetype, t.GetLinetype(), apply,
                      [&t](int v) { t.SetLinetype(static_cast<int16_t>(v)); });
  any |= ComboChanged(page, kPropLineweight, t.GetLineweight(), apply,
                      [&t](int v) { t.SetLineweight(static_cast<int16_t>(v)); });
  // Text that can't be read and values below 0.001 both become 0.001, so the scale stays above
  // zero.
  any |= RealChanged(page, kPropLinetypeScale, t.GetLinetypeScale(), 0.001, {1.0, 0.001, 0.001}, apply,
                     [&t](double v) { t.SetLinetypeScale(static_cast<float>(v)); });
  switch (g.type) {
    case drawing::kKindCircle: any |= CollectCircle(page, apply); break;
    case drawing::kKindPoint: any |= CollectPoint(page, apply); break;
    case drawing::kKindRegion: any |= CollectRegion(page, apply); break;
    case drawing::kKindText: any |= CollectText(page, apply); break;
    case drawing::kKindRichText: any |= CollectRichText(page, apply); break;
    case drawing::kKindDimensionFirst:
    case 22: any |= CollectDimension(page, apply); break;
    default: break;
  }
  return any;
}

// Copies the marked common properties from the template, which holds the new values after
// CollectChanges with apply true. There is no type test, so this also serves a group of mixed
// entities.
bool ApplyCommonProperties(const PropertyGroup& g, CQvxCurve& e) {
  const CQvxCurve& t = *g.templ;
  bool any = false;
  if (IsModified(g, kPropColor)) {
    e.SetColor(t.GetColor());
    any = true;
  }
  if (IsModified(g, kPropLayer)) {
    e.SetLayer(t.GetLayer());
    any = true;
  }
  if (IsModified(g, kPropLinetype)) {
    e.SetLinetype(t.GetLinetype());
    any = true;
  }
  if (IsModified(g, kPropLineweight)) {
    e.SetLineweight(t.GetLineweight());
    any = true;
  }
  if (IsModified(g, kPropLinetypeScale)) {
    e.SetLinetypeScale(t.GetLinetypeScale());
    any = true;
  }
  return any;
}

bool ApplyTypeProperties(PageContext& page, CQvxCurve& entity) {
  // The page for a type expects that type's data, so an entity with another type code is refused.
  // A curve text passes in a text group, because both have the same code.
  if (PropertyTypeCode(entity.GetKind()) != page.group.type) return false;
  switch (page.group.type) {
    case drawing::kKindCircle: return ApplyCircle(page, entity);
    case drawing::kKindPoint: return ApplyPoint(page, entity);
    case drawing::kKindRegion: return ApplyRegion(page, entity);
    case drawing::kKindText: return ApplyText(page, entity);
    case drawing::kKindRichText: return ApplyRichText(page, entity);
    case drawing::kKindDimensionFirst:
    case 22: return ApplyDimension(page, entity);
    default: return false;
  }
}

// Circles and regions have rows that depend on each other; for other types a changed row needs no
// follow-up.
void RunRowHook(PageContext& page, int key) {
  if (page.group.type == drawing::kKindCircle) CircleRowHook(page, key);
  if (page.group.type == drawing::kKindRegion) RegionRowHook(page, key);
}

// The command and the group type both have to fit, so a command that arrives while another type is
// shown does nothing.
void PressButton(PageContext& page, int command) {
  if (command == kCommandModifyTextStyle && page.group.type == drawing::kKindText) PressTextStyleButton(page);
  if (command == kCommandModifyRichText && page.group.type == drawing::kKindRichText) PressRichTextButton(page);
}

}  // namespace drawing_window
