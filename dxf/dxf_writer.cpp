/*
 * Writes a DXF store, or single entities and table entries, as group pairs through a write
 * context. DxfSaveBegin writes the header, tables and blocks and leaves the ENTITIES section open;
 * DxfSaveFinish adds the drawing's own entities and closes the file, and DxfSaveDrawing runs the
 * two in turn. For a stored entity, DxfWriteEntity first puts its layer, linetype, colour and
 * lineweight into the context, then calls the writer of its kind, which starts with those
 * settings. Results are joined with & rather than &&, so a failed write makes the result 0 without
 * cutting the remaining writes short.
 */
#include "dxf/dxf_writer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Bulges and tangents below this are written as none.
constexpr double kZeroLimit = 1e-7;

// The lineweight goes out as one (370), never as a thickness.
int Lineweight(DxfIoContext& c) { return c.lineweight == -1 ? 1 : DxfIoWriteInt(c, 370, c.lineweight); }

// A pair as DxfIoWriteString and DxfIoWriteInt put it.
void AppendTextPair(std::string& out, int code, std::string_view text) {
  out += std::to_string(code);
  out += "\r\n";
  // Pure ASCII text is the same in the file's code page and skips the encoding. The cast matters
  // where char is signed: a byte such as 0xE9 would otherwise be negative and pass for ASCII.
  if (std::any_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; }))
    out += dxf::EncodeForFile(text);
  else
    out += text;
  out += "\r\n";
}
void AppendIntPair(std::string& out, int code, int number) { AppendTextPair(out, code, std::to_string(number)); }

// The pairs Prefix puts after the entity's name, made once for each setting
// of layer, colour, linetype and lineweight: runs of entities on a few
// layers take them as they are.
DxfIoContext::EntityLines& EntityLinesOf(DxfIoContext& c) {
  // While currentLines is set, its slot holds the layer and linetype in force, and c.layer and
  // c.linetype may lag behind, since DxfWriteEntity can switch slots without touching them. The
  // names are therefore copied back before the slot is let go; without that the search below would
  // look for an earlier entity's names.
  if (DxfIoContext::EntityLines* e = c.currentLines) {
    if (e->colour == c.colour && e->lineweight == c.lineweight) return *e;
    // Another colour or lineweight: the names in force are searched for.
    c.layer = e->layer;
    c.linetype = e->linetype;
    c.currentLines = nullptr;
  }
  // Slots never filled are passed over through made, as their default values could look like a
  // match for empty names.
  for (DxfIoContext::EntityLines& e : c.entityLines)
    if (e.made && e.colour == c.colour && e.lineweight == c.lineweight && e.layer == c.layer && e.linetype == c.linetype)
      return *(c.currentLines = &e);
  // Slots are reused in turn, so once all are filled the one made longest ago is overwritten.
  DxfIoContext::EntityLines& e = c.entityLines[c.nextEntityLines++ % c.entityLines.size()];
  c.currentLines = &e;
  e.made = true;
  // Clears the tag DxfWriteEntity finds slots by. If the old store and ids stayed, a later entity
  // with those ids would go out under the new names.
  e.store = nullptr;
  e.layer = c.layer;
  e.linetype = c.linetype;
  e.colour = c.colour;
  e.lineweight = c.lineweight;
  e.lines.clear();
  AppendTextPair(e.lines, 8, c.layer);
  // Marks where the layer pair ends, so that DxfWritePolyline can give its vertices the layer
  // alone. For the layer WALL the pair is "8", "WALL" and two line ends, 9 bytes.
  e.layerBytes = e.lines.size();
  // A colour outside 1 to 255 writes no group 62, and a reader then takes the colour of the layer.
  // An empty linetype and a lineweight of -1 are left out in the same way.
  if (c.colour >= 1 && c.colour <= 255) AppendIntPair(e.lines, 62, c.colour);
  if (!c.linetype.empty()) AppendTextPair(e.lines, 6, c.linetype);
  if (c.lineweight != -1) AppendIntPair(e.lines, 370, c.lineweight);
  return e;
}

// start: the entity's name pair, "0\r\nLINE\r\n".
int Prefix(DxfIoContext& c, std::string_view start) { return DxfIoWritePairs(c, start, EntityLinesOf(c).lines); }

// SPLINE and DIMENSION put the linetype before the colour. A SPLINE also
// names its subclasses: a reader of files without a version header takes it
// for a broken entity otherwise, and readers that do not know 100 pass it over.
int PrefixLinetypeFirst(DxfIoContext& c, const char* name, const char* subclass = nullptr) {
  // The names are asked for through DxfIoLayer and DxfIoLinetype, not read from c.layer and
  // c.linetype, which can be out of date while currentLines is set.
  int ok = DxfIoWriteString(c, 0, name);
  if (subclass) ok &= DxfIoWriteString(c, 100, "AcDbEntity");
  ok &= DxfIoWriteString(c, 8, DxfIoLayer(c));
  if (!DxfIoLinetype(c).empty()) ok &= DxfIoWriteString(c, 6, DxfIoLinetype(c));
  if (c.colour >= 1 && c.colour <= 255) ok &= DxfIoWriteInt(c, 62, c.colour);
  ok &= Lineweight(c);
  if (subclass) ok &= DxfIoWriteString(c, 100, subclass);
  return ok;
}

int XY(DxfIoContext& c, int code, double x, double y) { return DxfIoWritePoint(c, code, x, y); }
// A z of 0 is what a reader takes when the group is absent: it is left out.
int XYZ(DxfIoContext& c, int code, double x, double y, double z) {
  // The z group lies 20 above the x group: for code 11, x is 11 and z is 31.
  return XY(c, code, x, y) & (z == 0 ? 1 : DxfIoWriteReal(c, code + 20, z));
}

}  // namespace

int DxfWriteLine(DxfIoContext& c, const DxfPoint3& a, const DxfPoint3& b) {
  // Without this permission the result is 0 and nothing is written. The other writers of whole
  // entities begin with the same test; DxfWriteAttributes does not, as it continues an INSERT
  // already begun.
  if (!DxfIoCanWriteEntity(c)) return 0;
  return Prefix(c, "0\r\nLINE\r\n") & XYZ(c, 10, a.x, a.y, a.z) & XYZ(c, 11, b.x, b.y, b.z);
}

int DxfWriteCircle(DxfIoContext& c, double x, double y, double radius) {
  if (!DxfIoCanWriteEntity(c)) return 0;
  return Prefix(c, "0\r\nCIRCLE\r\n") & XY(c, 10, x, y) & DxfIoWriteReal(c, 40, radius);
}

int DxfWriteArc(DxfIoContext& c, double x, double y, double radius, double startAngle, double endAngle,
                double thickness) {
  if (!DxfIoCanWriteEntity(c)) return 0;
  int ok = Prefix(c, "0\r\nARC\r\n");
  // Only a positive thickness goes out here, while DxfWritePoint writes any that is not 0.
  if (thickness > 0) ok &= DxfIoWriteReal(c, 39, thickness);
  return ok & XY(c, 10, x, y) & DxfIoWriteReal(c, 40, radius) & DxfIoWriteReal(c, 50, startAngle) &
         DxfIoWriteReal(c, 51, endAngle);
}

int DxfWritePoint(DxfIoContext& c, double x, double y, double thickness) {
  if (!DxfIoCanWriteEntity(c)) return 0;
  int ok = Prefix(c, "0\r\nPOINT\r\n") & XY(c, 10, x, y);
  if (thickness != 0) ok &= DxfIoWriteReal(c, 39, thickness);
  return ok;
}

// The corners go out in the order given. DXF expects the third and fourth to run in the same
// direction as the first and second, not round the outline, so the caller must supply them that
// way.
int DxfWriteSolid(DxfIoContext& c, const std::array<DxfPoint3, 4>& k) {
  if (!DxfIoCanWriteEntity(c)) return 0;
  return Prefix(c, "0\r\nSOLID\r\n") & XY(c, 10, k[0].x, k[0].y) & XY(c, 11, k[1].x, k[1].y) & XY(c, 12, k[2].x, k[2].y) &
         XY(c, 13, k[3].x, k[3].y);
}

int DxfWriteText(DxfIoContext& c, std::string_view text, double x, double y, double alignX, double alignY,
                 double height, double rotation, uint16_t alignment, double widthFactor, const char* style) {
  if (!DxfIoCanWriteEntity(c)) return 0;
  int ok = Prefix(c, "0\r\nTEXT\r\n");
  // A style passed in wins over the context's text style. With neither, group 7 is left out and
  // the reader uses its default style.
  if (style)
    ok &= DxfIoWriteString(c, 7, style);
  else if (!c.textStyle.empty())
    ok &= DxfIoWriteString(c, 7, c.textStyle);
  ok &= XY(c, 10, x, y);
  // The low byte is the horizontal and the high byte the vertical justification: 0x0201 gives 72 =
  // 1 and 73 = 2. The second point has a meaning only for a justified text, so it is left out with
  // the justification when the word is 0.
  if (alignment != 0) {
    ok &= DxfIoWriteInt(c, 72, alignment & 0xFF);
    ok &= DxfIoWriteInt(c, 73, alignment >> 8);
    ok &= XY(c, 11, alignX, alignY);
  }
  ok &= DxfIoWriteReal(c, 40, height);
  if (widthFactor != 0) ok &= DxfIoWriteReal(c, 41, widthFactor);
  ok &= DxfIoWriteReal(c, 50, rotation);
  return ok & DxfIoWriteString(c, 1, text);
}

int DxfWriteInsert(DxfIoContext& c, std::string_view block, double x, double y, double scaleX, double scaleY,
                   double rotation) {
  if (!DxfIoCanWriteEntity(c)) return 0;
  return Prefix(c, "0\r\nINSERT\r\n") & DxfIoWriteString(c, 2, block) & XY(c, 10, x, y) & DxfIoWriteReal(c, 41, scaleX) &
         DxfIoWriteReal(c, 42, scaleY) & DxfIoWriteReal(c, 50, rotation);
}

int DxfWriteAttributes(DxfIoContext& c, const std::vector<DxfAttribValue>& attributes) {
  int ok = 1;
  for (const DxfAttribValue& a : attributes) {
    // Each ATTRIB is an entity of its own and repeats the layer, colour, linetype and lineweight
    // in force, which are those of the INSERT before it.
    ok &= Prefix(c, "0\r\nATTRIB\r\n") & XY(c, 10, a.insertion.x, a.insertion.y) & DxfIoWriteReal(c, 40, a.height);
    ok &= DxfIoWriteString(c, 1, a.value) & DxfIoWriteString(c, 2, a.tag) & DxfIoWriteInt(c, 70, a.flags);
    if (a.rotation != 0) ok &= DxfIoWriteReal(c, 50, a.rotation);
    if (a.widthFactor != 0) ok &= DxfIoWriteReal(c, 41, a.widthFactor);
    // The word is split as in DxfWriteText, but an ATTRIB has its vertical justification in group
    // 74, since 73 is its field length.
    if (a.alignment != 0) {
      ok &= DxfIoWriteInt(c, 72, a.alignment & 0xFF);
      ok &= XY(c, 11, a.alignPoint.x, a.alignPoint.y);
      ok &= DxfIoWriteInt(c, 74, a.alignment >> 8);
    }
  }
  // SEQEND closes the sequence the INSERT announced with group 66. It goes out for an empty list
  // too, so this must not be called after an INSERT without that group.
  return ok & DxfIoWriteString(c, 0, "SEQEND") & DxfIoWriteString(c, 8, DxfIoLayer(c));
}

namespace {
// Visits the elements from front to back, or from back to front when reversed, without copying or
// reordering the list.
template <typename T, typename Fn>
void Walk(const std::vector<T>& list, bool reversed, Fn&& fn) {
  if (reversed)
    for (auto it = list.rbegin(); it != list.rend(); ++it) fn(*it);
  else
    for (const T& x : list) fn(x);
}
}  // namespace

int DxfWritePolyline(DxfIoContext& c, const std::vector<DxfVertex>& vertices, bool reversed, int flags,
                     double elevation) {
  if (!DxfIoCanWriteEntity(c)) return 0;
  int ok = Prefix(c, "0\r\nPOLYLINE\r\n");
  // The flags go out as an unsigned 16-bit number, so higher bits are dropped and the value lies
  // between 0 and 65535.
  ok &= DxfIoWriteInt(c, 70, static_cast<uint16_t>(flags));
  // Group 66 announces the vertices. The point at 0, 0 is a placeholder whose z carries the
  // elevation, which is written separately when it is not 0.
  ok &= DxfIoWritePairs(c, "66\r\n 1\r\n10\r\n0.0\r\n20\r\n0.0\r\n");
  if (elevation != 0) ok &= DxfIoWriteReal(c, 30, elevation);
  // A 3D polyline's vertices say so; they have no bulges.
  const bool threeD = (flags & kDxfPolyline3d) != 0;
  // Finds the slot Prefix has just used. The view points into that slot's text and stays good
  // during the walk, because nothing in the loop calls EntityLinesOf, which could refill the slot.
  const DxfIoContext::EntityLines& lines = EntityLinesOf(c);
  const std::string_view layer = std::string_view(lines.lines).substr(0, lines.layerBytes);
  Walk(vertices, reversed, [&](const DxfVertex& v) {
    // A vertex repeats the layer pair only, which keeps long polylines short; colour, linetype and
    // lineweight stand once on the POLYLINE.
    ok &= DxfIoWritePairs(c, "0\r\nVERTEX\r\n", layer);
    ok &= XYZ(c, 10, v.x, v.y, v.z);
    // A 2D vertex writes its bulge only above 1e-7 in size. One of 0.00000005 is left out, and a
    // reader then takes the segment as straight.
    if (threeD)
      ok &= DxfIoWriteInt(c, 70, kDxfVertex3d);
    else if (std::fabs(v.bulge) > kZeroLimit)
      ok &= DxfIoWriteReal(c, 42, v.bulge);
  });
  return ok & DxfIoWritePairs(c, "0\r\nSEQEND\r\n8\r\n0\r\n");
}

int DxfWriteSpline(DxfIoContext& c, const DxfSplineData& s, bool reversed) {
  if (!DxfIoCanWriteEntity(c)) return 0;
  int ok = PrefixLinetypeFirst(c, "SPLINE", "AcDbSpline");
  ok &= DxfIoWriteInt(c, 210, 0) & DxfIoWriteInt(c, 220, 0) & DxfIoWriteInt(c, 230, 1);
  ok &= DxfIoWriteInt(c, 70, s.flags) & DxfIoWriteInt(c, 71, s.degree);
  // The counts of knots, control points and fit points precede the lists, so a reader knows how
  // many values of 40, 10 and 11 to expect. They are taken from the lists themselves and so agree
  // with what is written below.
  ok &= DxfIoWriteInt(c, 72, static_cast<long long>(s.knots.size()));
  ok &= DxfIoWriteInt(c, 73, static_cast<long long>(s.controlPoints.size()));
  ok &= DxfIoWriteInt(c, 74, static_cast<long long>(s.fitPoints.size()));
  ok &= DxfIoWriteReal(c, 42, s.knotTolerance) & DxfIoWriteReal(c, 43, s.controlTolerance) &
        DxfIoWriteReal(c, 44, s.fitTolerance);
  auto tangent = [&](int code, const DxfPoint3& t) {
    if (std::fabs(t.x) > kZeroLimit && std::fabs(t.y) > kZeroLimit) ok &= XYZ(c, code, t.x, t.y, t.z);
  };
  tangent(12, s.startTangent);
  tangent(13, s.endTangent);
  // The three lists are walked in the same direction, so knots and points keep their relation to
  // each other.
  Walk(s.knots, reversed, [&](double k) { ok &= DxfIoWriteReal(c, 40, k); });
  Walk(s.controlPoints, reversed, [&](const DxfPoint3& p) { ok &= XYZ(c, 10, p.x, p.y, p.z); });
  Walk(s.fitPoints, reversed, [&](const DxfPoint3& p) { ok &= XYZ(c, 11, p.x, p.y, p.z); });
  return ok;
}

// Writes the dimension's own groups, then the settings in which it departs from its style as
// extended data. The style is the base of that comparison, so it must be the one a reader will
// find under the dimension's style name.
int DxfWriteDimension(DxfIoContext& c, const DxfDimensionData& d, const DxfDimStyleRecord& style) {
  if (!DxfIoCanWriteEntity(c)) return 0;
  int ok = PrefixLinetypeFirst(c, "DIMENSION");
  if (!d.dimStyleName.empty()) ok &= DxfIoWriteString(c, 3, d.dimStyleName);
  ok &= DxfIoWriteString(c, 2, d.blockName);
  ok &= XY(c, 10, d.definition.x, d.definition.y);
  ok &= XY(c, 11, d.points[0].x, d.points[0].y);
  ok &= DxfIoWriteInt(c, 70, d.type);
  if (!d.textOverride.empty()) ok &= DxfIoWriteString(c, 1, d.textOverride);
  // Element i of points belongs to group 11 + i, so element 0 went out as 11 above and elements 2,
  // 3 and 4 are 13, 14 and 15.
  const DxfPoint3& p13 = d.points[2];
  const DxfPoint3& p14 = d.points[3];
  const DxfPoint3& p15 = d.points[4];
  // The whole number of group 70 is compared, flag bits included: 70 is 6 with 64 added. A type
  // not listed writes no points beyond 10 and 11.
  switch (d.type) {
    case 0:
    case 1: ok &= XY(c, 13, p13.x, p13.y) & XY(c, 14, p14.x, p14.y) & DxfIoWriteReal(c, 50, d.rotation); break;
    case 5: ok &= XY(c, 13, p13.x, p13.y) & XY(c, 14, p14.x, p14.y) & XY(c, 15, p15.x, p15.y); break;
    case 6:
    case 70: ok &= XY(c, 13, p13.x, p13.y) & XY(c, 14, p14.x, p14.y); break;
    case 131:
    case 132: ok &= XY(c, 15, p15.x, p15.y); break;
    default: break;
  }
  // Opens the list of style overrides; the closing brace at the end of the method must match it,
  // or readers cannot tell where the list stops.
  ok &= DxfIoWriteString(c, 1001, "ACAD") & DxfIoWriteString(c, 1000, "DSTYLE") & DxfIoWriteString(c, 1002, "{");
  // Integer overrides keep the integer form, so readers that take 1070 as
  // a 16-bit integer read them.
  auto integer = [&](int code, long long value) { ok &= DxfIoWriteInt(c, 1070, code) & DxfIoWriteInt(c, 1070, value); };
  // An override is two pairs: 1070 with the style variable's group code, then its value. A real
  // 2.5 for code 140 goes out as 1070 140 and 1040 2.5.
  auto real = [&](int code, double value) { ok &= DxfIoWriteInt(c, 1070, code) & DxfIoWriteReal(c, 1040, value); };
  auto text = [&](int code, std::string_view value) {
    ok &= DxfIoWriteInt(c, 1070, code) & DxfIoWriteString(c, 1000, value);
  };
  for (int i : {2, 3, 4})
    if (!d.strings[static_cast<size_t>(i)].empty()) text(dxf::kDimStringCodes[static_cast<size_t>(i)], d.strings[static_cast<size_t>(i)]);
  integer(176, d.dimLineColour);
  integer(371, d.ints[static_cast<size_t>(dxf::DimIntIndex(371))] / 5);
  integer(372, d.ints[static_cast<size_t>(dxf::DimIntIndex(372))] / 5);
  for (size_t i = 0; i < dxf::kDimIntCodes.size(); ++i) {
    const int code = dxf::kDimIntCodes[i];
    // 371 and 372 have already gone out above without a comparison and would otherwise appear
    // twice. 278 is not written as an override.
    if (code == 278 || code == 371 || code == 372) continue;
    if (d.ints[i] != style.ints[i]) integer(code, d.ints[i]);
  }
  // Reals are compared with a tolerance, so rounding noise does not become an override; the
  // integers above are compared exactly.
  for (size_t i = 0; i < dxf::kDimRealCodes.size(); ++i)
    if (std::fabs(d.reals[i] - style.reals[i]) > kZeroLimit) real(dxf::kDimRealCodes[i], d.reals[i]);
  // These two texts are compared with the style and go out even when empty, because an empty text
  // can override one the style holds. The three texts written earlier go out only when they are
  // not empty.
  for (int i : {0, 1})
    if (d.strings[static_cast<size_t>(i)] != style.strings[static_cast<size_t>(i)])
      text(dxf::kDimStringCodes[static_cast<size_t>(i)], d.strings[static_cast<size_t>(i)]);
  return ok & DxfIoWriteString(c, 1002, "}");
}

int DxfWriteLinetypeEntry(DxfIoContext& c, const DxfLinetypeRecord& r) {
  // A table entry is accepted only while its own table is open, and otherwise nothing is written.
  // The layer, text style and dimension style entries follow the same rule.
  if (c.openTable != static_cast<int>(DxfTableKind::Linetype)) return 0;
  int ok = DxfIoWriteString(c, 0, "LTYPE") & DxfIoWriteString(c, 2, r.name) & DxfIoWriteInt(c, 70, r.flags) &
           DxfIoWriteString(c, 3, r.description) & DxfIoWriteInt(c, 72, 65) & DxfIoWriteInt(c, 73, r.elementCount) &
           DxfIoWriteReal(c, 40, r.patternLength);
  // The second condition keeps the index inside the fixed element array, whatever count the record
  // holds.
  for (int i = 0; i < r.elementCount && i < dxf::kMaxLinetypeElements; ++i)
    ok &= DxfIoWriteReal(c, 49, r.elements[static_cast<size_t>(i)]);
  return ok;
}

int DxfWriteLayerEntry(DxfIoContext& c, std::string_view name, int colour, std::string_view linetype,
                       int lineweight) {
  if (c.openTable != static_cast<int>(DxfTableKind::Layer)) return 0;
  // The colour is written as it stands; a negative one is DXF's mark for a layer that is switched
  // off.
  int ok = DxfIoWriteString(c, 0, "LAYER") & DxfIoWriteString(c, 2, name) & DxfIoWriteInt(c, 70, 0) &
           DxfIoWriteInt(c, 62, colour) & DxfIoWriteString(c, 6, linetype);
  // 0, the default, is left to the reader.
  if (lineweight > 0) ok &= DxfIoWriteInt(c, 370, lineweight);
  return ok;
}

int DxfWriteTextStyleEntry(DxfIoContext& c, const DxfTextStyleRecord& r) {
  if (c.openTable != static_cast<int>(DxfTableKind::TextStyle)) return 0;
  // TEXT entities refer to the style by the name in group 2, which DxfWriteEntity takes from the
  // same record.
  return DxfIoWriteString(c, 0, "STYLE") & DxfIoWriteString(c, 2, r.name) & DxfIoWriteString(c, 3, r.fontFile) &
         DxfIoWriteInt(c, 70, r.flags) & DxfIoWriteInt(c, 71, r.generationFlags) & DxfIoWriteReal(c, 40, r.height) &
         DxfIoWriteReal(c, 41, r.widthFactor) & DxfIoWriteReal(c, 42, r.lastHeight) &
         DxfIoWriteReal(c, 50, r.obliqueAngle);
}

int DxfWriteDimStyleEntry(DxfIoContext& c, const DxfDimStyleRecord& r) {
  if (c.openTable != static_cast<int>(DxfTableKind::DimStyle)) return 0;
  // The index found for a code is used without a check, so the codes passed to these two helpers
  // must be ones DimRealIndex and DimIntIndex know.
  auto real = [&](int code) { return DxfIoWriteReal(c, code, r.reals[static_cast<size_t>(dxf::DimRealIndex(code))]); };
  auto integer = [&](int code) { return DxfIoWriteInt(c, code, r.ints[static_cast<size_t>(dxf::DimIntIndex(code))]); };
  int ok = DxfIoWriteString(c, 0, "DIMSTYLE") & DxfIoWriteString(c, 2, r.name) & DxfIoWriteInt(c, 70, 0);
  ok &= DxfIoWriteString(c, 3, r.strings[0]) & DxfIoWriteString(c, 4, r.strings[1]) & DxfIoWriteString(c, 5, "") &
        DxfIoWriteString(c, 6, r.strings[3]) & DxfIoWriteString(c, 7, r.strings[4]);
  for (int code : {40, 41, 42, 43, 44, 45, 46, 47, 48, 140, 141}) ok &= real(code);
  // The literal values in this method are constants of the writer, while real and integer fetch
  // the record's own settings by group code.
  ok &= DxfIoWriteReal(c, 142, 0.0) & real(143) & DxfIoWriteReal(c, 144, 1.0) & DxfIoWriteReal(c, 145, 0.0) &
        real(146) & real(147);
  ok &= integer(71) & DxfIoWriteInt(c, 72, 0) & integer(73) & DxfIoWriteInt(c, 74, 1);
  for (int code : {75, 76, 77}) ok &= integer(code);
  ok &= DxfIoWriteInt(c, 78, 0);
  for (int code : {170, 171, 172}) ok &= integer(code);
  ok &= DxfIoWriteInt(c, 173, 1) & DxfIoWriteInt(c, 174, 0) & integer(175) & DxfIoWriteInt(c, 176, 0);
  for (int code : {177, 178, 271, 272, 273, 274, 275, 280, 281, 282, 283, 288}) ok &= integer(code);
  return ok;
}

int DxfWriteEntity(DxfStore* store, DxfIoContext& c, const DxfStoredEntity& e) {
  return DxfWriteEntity(store, c, e.header, e.payload);
}

// Chooses the layer, linetype, colour and lineweight for one stored entity and passes its data to
// the writer of its kind. Returns 0 when a write fails, when the kind has no writer, or when
// something the entity depends on, such as the block of an INSERT, is not in the store.
int DxfWriteEntity(DxfStore* store, DxfIoContext& c, const DxfEntityHeader& h, const DxfPayload& payload) {
  // A layer the store does not hold is written as "0" with the layer's
  // linetype, never with what the entity before was on.
  DxfIoSetColor(c, h.colour);
  // Colour and lineweight must be in the context before the search below, which compares them with
  // those of the slots.
  c.lineweight = h.lineweight;
  // Entities take turns on a few layers: names found by these ids before
  // are taken again without a search.
  DxfIoContext::EntityLines* known = nullptr;
  // A slot tagged with the same store and ids already holds the finished pairs, so neither store
  // lookup is needed. The tag is not checked against the store again: layer and linetype names
  // must not change while this context is in use.
  for (DxfIoContext::EntityLines& e : c.entityLines)
    if (store && e.store == store && e.layerId == h.layerId && e.linetypeId == h.linetypeId && e.colour == c.colour &&
        e.lineweight == c.lineweight) {
      known = &e;
      break;
    }
  if (known) {
    c.currentLines = known;
  } else if (const DxfLayerRecord* layer = DxfStoreLayerById(store, h.layerId)) {
    // A linetype that is not found gives an empty name, and group 6 is then left out.
    const DxfLinetypeRecord* lt = DxfStoreLinetypeById(store, h.linetypeId);
    DxfIoSetLayer(c, std::string_view(layer->name), lt ? std::string_view(lt->name) : std::string_view());
    // Only names found are remembered: an id not found may be given later.
    if (h.linetypeId == 0 || lt) {
      // Tags the slot found or made for these names, so that the next entity with the same ids,
      // colour and lineweight is caught by the loop above. A linetype id of 0 means none was asked
      // for and may be remembered too.
      DxfIoContext::EntityLines& e = EntityLinesOf(c);
      e.store = store;
      e.layerId = h.layerId;
      e.linetypeId = h.linetypeId;
    }
  } else {
    DxfIoSetLayer(c, "0", nullptr);
  }
  // Used by the polyline and spline writers only, which then write their lists from the last
  // element to the first.
  const bool reversed = h.fileOrder != 0;
  // The kind and the alternative held by the payload must agree, because std::get throws
  // std::bad_variant_access when they do not.
  switch (h.kind) {
    case DxfStoreKind::Line: {
      const auto& d = std::get<DxfLineData>(payload);
      return DxfWriteLine(c, d.start, d.end);
    }
    case DxfStoreKind::Circle: {
      const auto& d = std::get<DxfCircleData>(payload);
      return DxfWriteCircle(c, d.centre.x, d.centre.y, d.radius);
    }
    case DxfStoreKind::Arc: {
      const auto& d = std::get<DxfArcData>(payload);
      return DxfWriteArc(c, d.centre.x, d.centre.y, d.radius, d.startAngle, d.endAngle, h.thickness);
    }
    case DxfStoreKind::Point: {
      const auto& d = std::get<DxfPointData>(payload);
      return DxfWritePoint(c, d.point.x, d.point.y, h.thickness);
    }
    case DxfStoreKind::Solid: return DxfWriteSolid(c, std::get<DxfSolidData>(payload).corners);
    case DxfStoreKind::Text: {
      const auto& d = std::get<DxfTextData>(payload);
      // A style that is not found is passed as null, and DxfWriteText then falls back on the text
      // style of the context.
      const DxfTextStyleRecord* style = DxfStoreTextStyleById(store, d.textStyleId);
      return DxfWriteText(c, d.text, d.insertion.x, d.insertion.y, d.alignPoint.x, d.alignPoint.y, d.height,
                          d.rotation, d.alignment, d.widthFactor, style ? style->name.c_str() : nullptr);
    }
    case DxfStoreKind::Insert: {
      const auto& d = std::get<DxfInsertData>(payload);
      // An INSERT whose block id is not positive or not in the store is not written at all, since
      // it would name a block absent from the file.
      const int b = d.blockId > 0 ? DxfStoreBlockIndex(store, static_cast<uint32_t>(d.blockId)) : -1;
      if (b < 0) return 0;
      if (d.attributes.empty())
        return DxfWriteInsert(c, DxfStoreBlockAt(store, b)->name, d.insertion.x, d.insertion.y, d.scaleX, d.scaleY,
                              d.rotation);
      // 66 tells readers that ATTRIBs follow.
      int ok = Prefix(c, "0\r\nINSERT\r\n") & DxfIoWriteInt(c, 66, 1) & DxfIoWriteString(c, 2, DxfStoreBlockAt(store, b)->name);
      ok &= XY(c, 10, d.insertion.x, d.insertion.y) & DxfIoWriteReal(c, 41, d.scaleX) &
            DxfIoWriteReal(c, 42, d.scaleY) & DxfIoWriteReal(c, 50, d.rotation);
      return ok & DxfWriteAttributes(c, d.attributes);
    }
    case DxfStoreKind::Polyline: {
      const auto& d = std::get<DxfPolylineData>(payload);
      return DxfWritePolyline(c, d.vertices, reversed, d.flags, d.elevation);
    }
    case DxfStoreKind::Spline: return DxfWriteSpline(c, DxfPayloadAs<DxfSplineData>(payload), reversed);
    case DxfStoreKind::Dimension: {
      const auto& d = DxfPayloadAs<DxfDimensionData>(payload);
      // A dimension whose style is not found is compared with the store's first style. Without any
      // style, or with one that names no text style, it is not written.
      const DxfDimStyleRecord* style = DxfStoreDimStyleById(store, d.dimStyleId);
      if (!style) style = DxfStoreDimStyleAt(store, 0);
      if (!style || style->textStyleId == 0) return 0;
      // This changes the context, not just this dimension: a later TEXT without a style of its own
      // takes this name.
      if (const DxfTextStyleRecord* ts = DxfStoreTextStyleById(store, style->textStyleId))
        DxfIoSetTextStyle(c, ts->name);
      return DxfWriteDimension(c, d, *style);
    }
    default: return 0;  // ELLIPSE, MTEXT and LEADER have no writer
  }
}

// Starts the progress display, opens the file and writes everything up to the start of the
// ENTITIES section. The caller owns the returned context and must pass it to DxfSaveFinish, which
// ends the section, the progress display and the file. Null means that nothing is left open.
DxfIoPtr DxfSaveBegin(DxfStore* store, const std::string& path, platform::Progress* window) {
  if (!store || path.empty()) return nullptr;
  long total = DxfStoreEntityCount(store, nullptr);
  // Block entities are counted with the deleted ones included, which is why the loop below reports
  // progress for an entity even when it skips it.
  for (int b = 0; b < DxfStoreBlockCount(store); ++b) total += static_cast<long>(DxfStoreEntities(store, b)->size());
  DxfProgressBegin(window, total);
  DxfIoPtr c = DxfIoOpenWrite(path);
  if (!c) {
    // The progress display has already begun and must be ended here, as DxfSaveFinish will not
    // run.
    DxfProgressEnd();
    return nullptr;
  }
  DxfIoBeginSection(*c, DxfSection::Header);
  // Names and texts go out in this code page (DxfIoWriteString).
  DxfIoWriteString(*c, 9, "$DWGCODEPAGE");
  DxfIoWriteString(*c, 3, dxf::kFileCodePage);
  DxfIoEndSection(*c);

  DxfIoBeginSection(*c, DxfSection::Tables);
  // Linetypes come before layers because a layer entry refers to its linetype by name, and a
  // reader then already has that entry.
  DxfIoBeginTable(*c, static_cast<int>(DxfTableKind::Linetype));
  for (int i = 0; const DxfLinetypeRecord* r = DxfStoreLinetypeAt(store, i); ++i) DxfWriteLinetypeEntry(*c, *r);
  DxfIoEndTable(*c);
  DxfIoBeginTable(*c, static_cast<int>(DxfTableKind::Layer));
  for (int i = 0; const DxfLayerRecord* r = DxfStoreLayerAt(store, i); ++i) {
    const DxfLinetypeRecord* lt = DxfStoreLinetypeById(store, r->linetypeId);
    DxfWriteLayerEntry(*c, r->name, r->colour, lt ? lt->name : std::string(), r->lineweight);
  }
  DxfIoEndTable(*c);
  DxfIoBeginTable(*c, static_cast<int>(DxfTableKind::TextStyle));
  for (int i = 0; const DxfTextStyleRecord* r = DxfStoreTextStyleAt(store, i); ++i) DxfWriteTextStyleEntry(*c, *r);
  DxfIoEndTable(*c);
  DxfIoBeginTable(*c, static_cast<int>(DxfTableKind::DimStyle));
  for (int i = 0; const DxfDimStyleRecord* r = DxfStoreDimStyleAt(store, i); ++i) DxfWriteDimStyleEntry(*c, *r);
  DxfIoEndTable(*c);
  DxfIoEndSection(*c);

  DxfIoBeginSection(*c, DxfSection::Blocks);
  for (int b = 0; b < DxfStoreBlockCount(store); ++b) {
    const DxfBlockRecord* block = DxfStoreBlockAt(store, b);
    // Blocks merged from another file may name a layer this store lacks.
    const DxfLayerRecord* layer = DxfStoreLayerById(store, block->layerId);
    // The store's block cursor is noted before the block is written and put back afterwards, so
    // saving leaves it where it was.
    const int cursor = DxfStoreBlockCursor(store);
    DxfIoBeginBlock(*c, block->name, layer ? layer->name : std::string("0"), block->base.x, block->base.y,
                    block->flags);
    for (const DxfStoredEntity& e : *DxfStoreEntities(store, b)) {
      // The result is not used: an entity of a kind without a writer returns 0 and is passed over,
      // and the save goes on.
      if (e.header.deleted == 0) DxfWriteEntity(store, *c, e);
      DxfReportWriteProgress();
    }
    DxfIoEndBlock(*c);
    DxfStoreSetBlockCursor(store, cursor);
  }
  DxfIoEndSection(*c);

  // The section stays open, so entities can be added to the context before DxfSaveFinish writes
  // those of the store.
  DxfIoBeginSection(*c, DxfSection::Entities);
  return c;
}

int DxfSaveFinish(DxfStore* store, DxfIoPtr& c) {
  if (!store || !c) return 0;
  // Index -1 selects the drawing's own entities, where 0 and up select those of a block.
  for (const DxfStoredEntity& e : *DxfStoreEntities(store, -1)) {
    if (e.header.deleted == 0) DxfWriteEntity(store, *c, e);
    DxfReportWriteProgress();
  }
  DxfIoEndSection(*c);
  DxfProgressEnd();
  // The result of the whole save is that of closing the file.
  return DxfIoClose(c);
}

int DxfSaveDrawing(DxfStore* store, const std::string& path, platform::Progress* window,
                   const DxfIoContext* writtenAhead) {
  DxfIoPtr c = DxfSaveBegin(store, path, window);
  if (!c) return 0;
  if (writtenAhead) {
    // Taken over while the ENTITIES section has just been opened, so what was written ahead
    // precedes the store's own entities.
    DxfIoTakeOver(*c, *writtenAhead);
    // What the entities written ahead left for the ones that follow.
    if (writtenAhead->textStyleSet) DxfIoSetTextStyle(*c, writtenAhead->textStyle);
  }
  return DxfSaveFinish(store, c);
}
