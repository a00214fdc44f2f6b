#include "dxf/dxf_entity_parsers.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/string_table.h"
#include "platform/text.h"

namespace {
constexpr uint64_t kDecimalOnes = 0x0101010101010101ull, kDecimalHighBits = 0x8080808080808080ull;
constexpr uint64_t kDecimalThrees = 0x3030303030303030ull;

// Eight bytes, the first one the highest digit, as one number; false when
// a byte is no digit: below '0' it sets its high bit less '0', above '9'
// plus 0x46. A borrow or carry only runs on from a byte that fails itself.
bool EightDigitsValue(uint64_t w, uint64_t& value) {
  constexpr uint64_t kAboveNine = 0x4646464646464646ull;
  if (((w - kDecimalThrees) | (w + kAboveNine)) & kDecimalHighBits) return false;
  w -= kDecimalThrees;
  w = (w * 10) + (w >> 8);
  value = (((w & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
           (((w >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >> 32;
  return true;
}

// The plain decimals drawings are full of ("-12.5", "0.000100"): when the
// digits as an integer are exact in a double (at most 2^53), and so is the
// power of ten, one division gives the correctly rounded value, as
// from_chars would. False for anything else.
bool PlainDecimal(const char* p, const char* end, double& value) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  static constexpr uint64_t kTens[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
  // The bytes before the decimals in the last word, by the number of decimals.
  static constexpr uint64_t kBefore[] = {0,
                                         (uint64_t{1} << 56) - 1,
                                         (uint64_t{1} << 48) - 1,
                                         (uint64_t{1} << 40) - 1,
                                         (uint64_t{1} << 32) - 1,
                                         (uint64_t{1} << 24) - 1,
                                         (uint64_t{1} << 16) - 1,
                                         (uint64_t{1} << 8) - 1,
                                         0};
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  const ptrdiff_t length = end - p;
  uint64_t digits = 0;
  // Eight to sixteen bytes with the point among the first eight and one to
  // eight decimals after it ("10.225000"): the decimals taken as one word.
  if (static_cast<size_t>(length - 8) <= 8) {
    uint64_t head;
    std::memcpy(&head, p, 8);
    const uint64_t dots = head ^ (kDecimalOnes * '.');
    // The lowest flagged byte is exact: a borrow only runs on above a zero byte.
    if (const uint64_t hit = (dots - kDecimalOnes) & ~dots & kDecimalHighBits) {
      const int whole = std::countr_zero(hit) >> 3;
      const ptrdiff_t decimals = length - whole - 1;
      if (whole >= 1 && decimals >= 1 && decimals <= 8) {
        // The whole part is short in drawings: a digit at a time, the point known to end it.
        uint64_t wholeValue = 0;
        for (int i = 0; i < whole; ++i) {
          const unsigned d = static_cast<unsigned>(static_cast<unsigned char>(p[i])) - unsigned{'0'};
          if (d > 9) return false;
          wholeValue = wholeValue * 10 + d;
        }
        uint64_t tail;
        std::memcpy(&tail, end - 8, 8);
        const uint64_t before = kBefore[decimals];
        tail = (tail & ~before) | (kDecimalThrees & before);
        uint64_t fraction = 0;
        if (!EightDigitsValue(tail, fraction)) return false;
        // At most 10^15: exact in a double.
        digits = wholeValue * kTens[decimals] + fraction;
        const double magnitude = static_cast<double>(digits) / kPowers[decimals];
        value = negative ? -magnitude : magnitude;
        return true;
      }
    }
  }
  if (length == 0 || length > 20) return false;  // more than 19 digits and a point
  // The whole part, then the decimals after a point; more than 19 digits
  // may have wrapped the integer around, and are refused below.
  const char* q = p;
  unsigned d;
  while (q < end && (d = static_cast<unsigned>(static_cast<unsigned char>(*q)) - unsigned{'0'}) < 10) {
    digits = digits * 10 + d;
    ++q;
  }
  ptrdiff_t decimals = 0;
  if (q < end) {
    if (*q != '.' || q == p) return false;
    const char* const point = q++;
    while (q < end && (d = static_cast<unsigned>(static_cast<unsigned char>(*q)) - unsigned{'0'}) < 10) {
      digits = digits * 10 + d;
      ++q;
    }
    decimals = end - point - 1;
    if (q != end || decimals == 0) return false;
  }
  const ptrdiff_t count = length - (decimals > 0 ? 1 : 0);
  if (count > 19 || digits > (uint64_t{1} << 53)) return false;
  const double magnitude = static_cast<double>(digits) / kPowers[decimals];
  value = negative ? -magnitude : magnitude;
  return true;
}
}  // namespace

namespace {
// Everything but a plain decimal, out of line: the plain case then needs
// no stack frame of its own.
[[gnu::noinline]] double GeneralReal(std::string_view v) {
  size_t i = 0;
  while (i < v.size() && (v[i] == ' ' || v[i] == '\t')) ++i;
  if (i < v.size() && v[i] == '+') ++i;
  double d = 0;
  const auto r = std::from_chars(v.data() + i, v.data() + v.size(), d);
  return r.ec == std::errc() && std::isfinite(d) ? d : 0.0;
}
}  // namespace

double DxfParseReal(std::string_view v) {
  if (double d; PlainDecimal(v.data(), v.data() + v.size(), d)) return d;
  return GeneralReal(v);
}

int DxfParseInt(std::string_view v) {
  size_t i = 0;
  while (i < v.size() && (v[i] == ' ' || v[i] == '\t')) ++i;
  if (i < v.size() && v[i] == '+') ++i;
  long long n = 0;
  const auto r = std::from_chars(v.data() + i, v.data() + v.size(), n);
  if (r.ec != std::errc()) {
    // "4.000000": the integer part of a real.
    const double d = DxfParseReal(v);
    return d > -2147483648.0 && d < 2147483648.0 ? static_cast<int>(d) : 0;
  }
  return static_cast<int>(std::clamp<long long>(n, INT32_MIN, INT32_MAX));
}

namespace {
int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

bool NeedsDecoding(std::string_view v) {
  for (const char ch : v)
    if (static_cast<unsigned char>(ch) >= 0x80 || ch == '\\') return true;
  return false;
}
}  // namespace

std::string DxfDecodeText(const DxfIoContext& c, std::string_view value) {
  if (!NeedsDecoding(value)) return std::string(value);
  std::string bytes;
  switch (c.coding) {
    case DxfIoContext::TextCoding::CodePage: bytes = platform::text::FromWindows1252(value); break;
    case DxfIoContext::TextCoding::Utf8: bytes.assign(value); break;
    default: bytes = platform::text::FromStored(value); break;
  }
  if (bytes.find("\\U+") == std::string::npos) return bytes;
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\\' && i + 7 <= bytes.size() && bytes.compare(i + 1, 2, "U+") == 0) {
      uint32_t cp = 0;
      bool hex = true;
      for (size_t k = 3; hex && k < 7; ++k) {
        const int d = HexDigit(bytes[i + k]);
        hex = d >= 0;
        cp = cp * 16 + static_cast<uint32_t>(d);
      }
      if (hex && cp != 0) {
        out += platform::text::FromCodePoint(static_cast<char32_t>(cp));
        i += 6;
        continue;
      }
    }
    // "\\" keeps its pair: MTEXT reads it as one backslash later.
    if (bytes[i] == '\\' && i + 1 < bytes.size() && bytes[i + 1] == '\\') {
      out += "\\\\";
      ++i;
      continue;
    }
    out += bytes[i];
  }
  return out;
}

void DxfTakeField(DxfIoContext& c, std::string& field, std::string_view value, size_t room) {
  // The common short plain name: appended to the emptied field, which
  // costs less than a general assignment.
  if (value.size() <= room && !NeedsDecoding(value)) {
    field.clear();
    field.append(value);
    return;
  }
  bool whole = true;
  if (NeedsDecoding(value)) {
    const std::string decoded = DxfDecodeText(c, value);
    whole = dxf::AssignField(field, decoded, room);
  } else {
    whole = dxf::AssignField(field, value, room);
  }
  if (!whole && c.cutFields++ == 0) c.firstCutField = c.mark;
}

void DxfResetEntityParse(DxfEntityParse& p) {
  p.kind = DxfStoreKind::None;
  p.layer.clear();
  p.linetype.clear();
  p.colour = 256;
  p.thickness = 0;
  p.linetypeScale = 1.0;
  p.extrusion = {0, 0, 1};
  p.lineweight = -1;
  p.constantWidth = 0;
  p.paperSpace = 0;
  p.textStyleName.clear();
  p.columns = p.rows = 1;
  p.columnSpacing = p.rowSpacing = 0;
  p.offPlane = false;
  p.leftOutAs.clear();
  p.payload = std::monostate{};
}

namespace {

int16_t ToInt16(std::string_view v) { return static_cast<int16_t>(std::clamp(DxfParseInt(v), -32768, 32767)); }

// Which common groups a kind reads.
struct Common {
  bool extrusion = true;
  bool thicknessScaleWeight = true;  // 39, 48, 370
  bool lineweight = true;            // 370 alone
};

// Inlined into each kind's reader: most groups of a file pass through here.
[[gnu::always_inline]] inline bool ReadCommon(DxfIoContext& c, DxfEntityParse& p, int code, std::string_view v,
                                              Common which) {
  switch (code) {
    case 6: DxfTakeField(c, p.linetype, v); return true;
    case 8: DxfTakeField(c, p.layer, v); return true;
    case 62: p.colour = ToInt16(v); return true;
    case 67: p.paperSpace = static_cast<uint32_t>(DxfParseInt(v)); return true;
    case 39:
      if (which.thicknessScaleWeight) p.thickness = DxfParseReal(v);
      return true;
    case 48:
      if (which.thicknessScaleWeight) p.linetypeScale = DxfParseReal(v);
      return true;
    case 370:
      if (which.thicknessScaleWeight && which.lineweight) p.lineweight = ToInt16(v);
      return true;
    case 210:
      if (which.extrusion) p.extrusion.x = DxfParseReal(v);
      return true;
    case 220:
      if (which.extrusion) p.extrusion.y = DxfParseReal(v);
      return true;
    case 230:
      if (which.extrusion) p.extrusion.z = DxfParseReal(v);
      return true;
    default: return false;
  }
}

// Reads the entity's pairs up to the next code 0, which is pushed back; the
// end of the file ends the entity. own takes the kind's groups first.
template <typename Fn>
void ReadBody(DxfIoContext& c, DxfEntityParse& p, Common which, Fn&& own) {
  DxfIoReadGroups(c, [&](int code, std::string_view v) {
    if (!own(code, v)) ReadCommon(c, p, code, v, which);
  });
  // The arbitrary-axis rule takes the normal as a unit vector; a normal
  // near zero length is noise and stays as it is. The drawing's own axis,
  // as nearly every entity has it, is one already.
  if (p.extrusion.x == 0 && p.extrusion.y == 0 && p.extrusion.z == 1) return;
  const double length = std::sqrt(p.extrusion.x * p.extrusion.x + p.extrusion.y * p.extrusion.y +
                                  p.extrusion.z * p.extrusion.z);
  if (which.extrusion && length > 1e-3 && length != 1.0) {
    p.extrusion.x /= length;
    p.extrusion.y /= length;
    p.extrusion.z /= length;
  }
}

// A normal this far from the drawing's axis leaves the entity's plane at an
// angle to the drawing: its own coordinates cannot be placed in it.
constexpr double kOffPlaneNormal = 1e-6;
bool OffPlane(const DxfEntityParse& p) {
  // The normal along the axis, as nearly every file has it, needs no root.
  if (p.extrusion.x == 0 && p.extrusion.y == 0) return false;
  return std::hypot(p.extrusion.x, p.extrusion.y) > kOffPlaneNormal;
}

void SetCoord(DxfPoint3& p, int axis, std::string_view v) {
  const double d = DxfParseReal(v);
  if (axis == 0)
    p.x = d;
  else if (axis == 1)
    p.y = d;
  else
    p.z = d;
}

bool Mirrored(const DxfEntityParse& p) { return p.extrusion.z < dxf::kExtrusionFlipLimit; }

double Wrap360(double a) {
  a = std::fmod(a, 360.0);
  if (a < 0) a += 360.0;
  return a;
}

// Appends to a list while it has room; a cut is noted once per list.
template <typename T>
void Push(DxfIoContext& c, std::vector<T>& list, const T& value, bool& cut) {
  if (list.size() < c.maxListElements) {
    list.push_back(value);
  } else if (!cut) {
    cut = true;
    ++c.cutLists;
  }
}

// A list given point by point: a point is kept when the next one begins or the
// entity ends.
template <typename T>
struct PointRun {
  std::vector<T> list;
  T point{};
  bool open = false, cut = false;

  T& Begin(DxfIoContext& c) {
    End(c);
    point = T{};
    open = true;
    return point;
  }
  void End(DxfIoContext& c) {
    if (open) Push(c, list, point, cut);
    open = false;
  }
};

}  // namespace

namespace {

void ParseLine(DxfIoContext& c, DxfEntityParse& p) {
  DxfLineData d;
  ReadBody(c, p, {}, [&](int code, std::string_view v) {
    if (code == 10 || code == 20 || code == 30) return SetCoord(d.start, code / 10 - 1, v), true;
    if (code == 11 || code == 21 || code == 31) return SetCoord(d.end, code / 10 - 1, v), true;
    return false;
  });
  if (Mirrored(p)) p.extrusion.z = 1;
  p.payload = d;
}

void ParsePoint(DxfIoContext& c, DxfEntityParse& p) {
  DxfPointData d;
  ReadBody(c, p, {.extrusion = false}, [&](int code, std::string_view v) {
    if (code == 10 || code == 20 || code == 30) return SetCoord(d.point, code / 10 - 1, v), true;
    return false;
  });
  p.payload = d;
}

void ParseCircle(DxfIoContext& c, DxfEntityParse& p) {
  DxfCircleData d;
  ReadBody(c, p, {}, [&](int code, std::string_view v) {
    if (code == 10 || code == 20 || code == 30) return SetCoord(d.centre, code / 10 - 1, v), true;
    if (code == 40) return d.radius = DxfParseReal(v), true;
    return false;
  });
  p.offPlane = OffPlane(p);
  if (Mirrored(p)) {
    d.centre.x *= p.extrusion.z;
    p.extrusion.z = 1;
  }
  p.payload = d;
}

void ParseEllipse(DxfIoContext& c, DxfEntityParse& p) {
  DxfEllipseData d;
  ReadBody(c, p, {.extrusion = false}, [&](int code, std::string_view v) {
    if (code == 10 || code == 20 || code == 30) return SetCoord(d.centre, code / 10 - 1, v), true;
    if (code == 11 || code == 21 || code == 31) return SetCoord(d.majorAxis, code / 10 - 1, v), true;
    if (code == 40) return d.ratio = DxfParseReal(v), true;
    if (code == 41) return d.startParam = DxfParseReal(v), true;
    if (code == 42) return d.endParam = DxfParseReal(v), true;
    return false;
  });
  p.payload = d;
}

void ParseText(DxfIoContext& c, DxfEntityParse& p) {
  DxfTextData d;
  ReadBody(c, p, {}, [&](int code, std::string_view v) {
    switch (code) {
      case 1: DxfTakeField(c, d.text, v, dxf::kTextChars); return true;
      case 7: DxfTakeField(c, p.textStyleName, v); return true;
      case 10: case 20: case 30: SetCoord(d.insertion, code / 10 - 1, v); return true;
      case 11: case 21: case 31: SetCoord(d.alignPoint, code / 10 - 1, v); return true;
      case 40: d.height = DxfParseReal(v); return true;
      case 41: d.widthFactor = DxfParseReal(v); return true;
      case 50: d.rotation = DxfParseReal(v); return true;
      case 72: d.alignment = static_cast<uint16_t>((d.alignment & 0xFF00) | (DxfParseInt(v) & 0xFF)); return true;
      case 73: d.alignment = static_cast<uint16_t>((d.alignment & 0x00FF) | ((DxfParseInt(v) & 0xFF) << 8)); return true;
      default: return false;
    }
  });
  p.offPlane = OffPlane(p);
  if (Mirrored(p)) {
    d.insertion.x *= p.extrusion.z;
    d.alignPoint.x *= p.extrusion.z;
    p.extrusion.z = 1;
  }
  p.payload = d;
}

uint16_t AttachmentToAlignment(int attachment) {
  static constexpr uint16_t kWords[] = {0x300, 0x301, 0x302, 0x200, 0x201, 0x202, 0x100, 0x101, 0x102};
  return attachment >= 1 && attachment <= 9 ? kWords[attachment - 1] : 0;
}

void ParseMText(DxfIoContext& c, DxfEntityParse& p) {
  DxfTextData d;
  bool cut = false, embedded = false;
  ReadBody(c, p, {.extrusion = false}, [&](int code, std::string_view v) {
    // What follows a 101 (column data and the like) belongs to the embedded object.
    if (code == 101) embedded = true;
    if (embedded) return true;
    switch (code) {
      case 1:
      case 3: {
        // Chunks in file order, at most a text's room in all.
        const size_t room = dxf::kTextChars - d.text.size();
        if (v.size() > room && !cut) {
          cut = true;
          if (c.cutFields++ == 0) c.firstCutField = c.mark;
        }
        std::string part;
        dxf::AssignField(part, v, room);
        d.text += part;
        return true;
      }
      case 7: DxfTakeField(c, p.textStyleName, v); return true;
      case 10: case 20: case 30: SetCoord(d.insertion, code / 10 - 1, v); return true;
      case 11: case 21:
        SetCoord(d.alignPoint, code / 10 - 1, v);
        d.rotation = 0;
        return true;
      case 31: SetCoord(d.alignPoint, 2, v); return true;
      case 40: d.height = DxfParseReal(v); return true;
      case 41: d.widthFactor = DxfParseReal(v); return true;
      case 50:
        d.rotation = DxfParseReal(v);
        d.alignPoint = {};
        return true;
      case 71: d.alignment = AttachmentToAlignment(DxfParseInt(v)); return true;
      default: return false;
    }
  });
  // Decoded whole: an escape or a character may run across two chunks.
  if (NeedsDecoding(d.text)) dxf::AssignField(d.text, DxfDecodeText(c, d.text), dxf::kTextChars);
  p.payload = d;
}

void ParseArc(DxfIoContext& c, DxfEntityParse& p) {
  DxfArcData d;
  ReadBody(c, p, {}, [&](int code, std::string_view v) {
    if (code == 10 || code == 20 || code == 30) return SetCoord(d.centre, code / 10 - 1, v), true;
    if (code == 40) return d.radius = DxfParseReal(v), true;
    if (code == 50) return d.startAngle = DxfParseReal(v), true;
    if (code == 51) return d.endAngle = DxfParseReal(v), true;
    return false;
  });
  p.offPlane = OffPlane(p);
  if (Mirrored(p)) {
    d.centre.x *= p.extrusion.z;
    const double start = Wrap360(180.0 - d.endAngle);
    const double end = Wrap360(180.0 - d.startAngle);
    d.startAngle = start;
    d.endAngle = end;
    p.extrusion.z = 1;
  }
  p.payload = d;
}

void ParseSolid(DxfIoContext& c, DxfEntityParse& p) {
  DxfSolidData d;
  ReadBody(c, p, {}, [&](int code, std::string_view v) {
    const int corner = code % 10;
    const int axis = code / 10 - 1;
    if (code >= 10 && code <= 33 && corner <= 3) return SetCoord(d.corners[static_cast<size_t>(corner)], axis, v), true;
    return false;
  });
  p.offPlane = OffPlane(p);
  if (Mirrored(p)) {
    for (auto& corner : d.corners) corner.x *= p.extrusion.z;
    p.extrusion.z = 1;
  }
  p.payload = d;
}

template <size_t N>
bool NextIs(DxfIoContext& c, const char (&name)[N]);
template <size_t N>
inline bool TakeNext(DxfIoContext& c, const char (&name)[N]);

// The ATTRIBs after an INSERT, up to and with their SEQEND.
void ParseInsertAttributes(DxfIoContext& c, DxfInsertData& d, bool mirrored) {
  bool any = false;
  while (TakeNext(c, "ATTRIB")) {
    any = true;
    DxfAttribValue a;
    bool embedded = false;
    DxfIoReadGroups(c, [&](int k, std::string_view value) {
      if (k == 101) embedded = true;
      if (embedded) return;
      switch (k) {
        case 1: DxfTakeField(c, a.value, value, dxf::kTextChars); break;
        case 2: DxfTakeField(c, a.tag, value); break;
        case 10: case 20: case 30: SetCoord(a.insertion, k / 10 - 1, value); break;
        case 11: case 21: case 31: SetCoord(a.alignPoint, k / 10 - 1, value); break;
        case 40: a.height = DxfParseReal(value); break;
        case 41: a.widthFactor = DxfParseReal(value); break;
        case 50: a.rotation = DxfParseReal(value); break;
        case 70: a.flags = static_cast<int16_t>(DxfParseInt(value)); break;
        case 72: a.alignment = static_cast<uint16_t>((a.alignment & 0xFF00) | (DxfParseInt(value) & 0xFF)); break;
        case 74: a.alignment = static_cast<uint16_t>((a.alignment & 0x00FF) | ((DxfParseInt(value) & 0xFF) << 8)); break;
        default: break;
      }
    });
    if (mirrored) {
      a.insertion.x = -a.insertion.x;
      a.alignPoint.x = -a.alignPoint.x;
    }
    d.attributes.push_back(std::move(a));
    if (c.AtEnd()) return;
  }
  if (any && TakeNext(c, "SEQEND")) DxfIoReadGroups(c, [](int, std::string_view) {});
}

void ParseInsert(DxfIoContext& c, DxfEntityParse& p) {
  DxfInsertData d;
  ReadBody(c, p, {.thicknessScaleWeight = false}, [&](int code, std::string_view v) {
    switch (code) {
      case 2: DxfTakeField(c, d.blockName, v); return true;
      case 10: case 20: case 30: SetCoord(d.insertion, code / 10 - 1, v); return true;
      case 41: d.scaleX = DxfParseReal(v); return true;
      case 42: d.scaleY = DxfParseReal(v); return true;
      case 43: d.scaleZ = DxfParseReal(v); return true;
      case 44: p.columnSpacing = DxfParseReal(v); return true;
      case 45: p.rowSpacing = DxfParseReal(v); return true;
      case 50: d.rotation = DxfParseReal(v); return true;
      case 70: p.columns = std::max(1, DxfParseInt(v)); return true;
      case 71: p.rows = std::max(1, DxfParseInt(v)); return true;
      default: return false;
    }
  });
  p.offPlane = OffPlane(p);
  const bool mirrored = Mirrored(p);
  if (mirrored) {
    d.scaleX *= p.extrusion.z;
    d.insertion.x *= p.extrusion.z;
    d.rotation = -d.rotation;
    p.extrusion.z = 1;
  }
  ParseInsertAttributes(c, d, mirrored);
  p.payload = std::move(d);
}

template <size_t N>
bool NextIs(DxfIoContext& c, const char (&name)[N]) {
  int code = 0;
  std::string_view v;
  DxfIoMark(c);
  if (dxf::CachedZeroAt(c, v)) return dxf::IsName(v, name);
  const bool read = DxfIoReadPairView(c, code, v);
  const bool is = read && code == 0 && dxf::IsName(v, name);
  DxfIoRewind(c);
  return is;
}

// Reads the pair of code 0 at the read position when it names this kind;
// false, with nothing read, otherwise. A pair read whole before is taken
// over in place.
template <size_t N>
[[gnu::always_inline]] inline bool TakeNext(DxfIoContext& c, const char (&name)[N]) {
  std::string_view v;
  DxfIoMark(c);
  if (dxf::CachedZeroAt(c, v)) {
    if (!dxf::IsName(v, name)) return false;
    c.position = c.zeroNext;
    return true;
  }
  if (!NextIs(c, name)) return false;
  int code = 0;
  if (!dxf::ReadPlainPair(c, code, v)) DxfIoReadPairView(c, code, v);
  return true;
}

constexpr int kPolyfaceMesh = 64;

void ParsePolyline(DxfIoContext& c, DxfEntityParse& p) {
  DxfPolylineData d;
  ReadBody(c, p, {}, [&](int code, std::string_view v) {
    if (code == 30) return d.elevation = DxfParseReal(v), true;
    if (code == 43) return p.constantWidth = DxfParseReal(v), true;
    if (code == 70) return d.flags = ToInt16(v), true;
    if (code == 10 || code == 20) return true;  // the dummy point of the header
    return false;
  });
  p.offPlane = OffPlane(p);
  // A polyface mesh is faces in space: its vertices make no outline.
  if (d.flags & kPolyfaceMesh) p.leftOutAs = platform::LoadText(platform::text_id::kDxfPolyfaceMesh);
  const bool mirrored = Mirrored(p);
  std::vector<DxfVertex> list;
  // Room for the few vertices most polylines have, in one allocation.
  list.reserve(8);
  bool cut = false;
  DxfVertex previous;
  while (TakeNext(c, "VERTEX")) {
    DxfVertex vertex = previous;
    vertex.bulge = 0;
    int flags = 0;
    DxfIoReadGroups(c, [&](int k, std::string_view value) {
      switch (k) {
        case 10: vertex.x = DxfParseReal(value); break;
        case 20: vertex.y = DxfParseReal(value); break;
        case 30: vertex.z = DxfParseReal(value); break;
        case 42: vertex.bulge = DxfParseReal(value); break;
        case 70: flags = DxfParseInt(value); break;
        default: break;
      }
    });
    previous = vertex;
    // Spline frame points and face records are no vertices of the outline.
    if (flags == 16 || flags == 128) continue;
    if (mirrored) vertex.x *= p.extrusion.z;
    Push(c, list, vertex, cut);
    if (c.AtEnd()) break;
  }
  // The SEQEND that closes the vertices goes with them: the next entity
  // read need not pass over it first.
  if (TakeNext(c, "SEQEND")) DxfIoReadGroups(c, [](int, std::string_view) {});
  if (mirrored) p.extrusion.z = 1;
  std::reverse(list.begin(), list.end());
  d.vertices = std::move(list);
  p.payload = std::move(d);
}

void ParseLwPolyline(DxfIoContext& c, DxfEntityParse& p) {
  DxfPolylineData d;
  PointRun<DxfVertex> run;
  DxfVertex& vertex = run.point;
  ReadBody(c, p, {}, [&](int code, std::string_view v) {
    switch (code) {
      case 10: run.Begin(c).x = DxfParseReal(v); return true;
      case 20: vertex.y = DxfParseReal(v); vertex.z = 0; return true;
      case 30: vertex.z = DxfParseReal(v); return true;
      case 42: vertex.bulge = DxfParseReal(v); return true;
      case 43: p.constantWidth = DxfParseReal(v); return true;
      case 70: d.flags = ToInt16(v); return true;
      default: return false;
    }
  });
  run.End(c);
  std::vector<DxfVertex>& list = run.list;
  p.offPlane = OffPlane(p);
  if (Mirrored(p)) {
    for (auto& x : list) x.x *= p.extrusion.z;
    p.extrusion.z = 1;
  }
  std::reverse(list.begin(), list.end());
  d.vertices = std::move(list);
  p.payload = std::move(d);
}

void Parse3DFace(DxfIoContext& c, DxfEntityParse& p) {
  PointRun<DxfVertex> run;
  DxfVertex& vertex = run.point;
  ReadBody(c, p, {}, [&](int code, std::string_view v) {
    if (code >= 10 && code <= 13) return run.Begin(c).x = DxfParseReal(v), true;
    if (code >= 20 && code <= 23) return vertex.y = DxfParseReal(v), vertex.z = 0, true;
    if (code >= 30 && code <= 33) return vertex.z = DxfParseReal(v), true;
    // The edge flags only hide edges; every corner stays.
    if (code == 70) return true;
    return false;
  });
  run.End(c);
  std::vector<DxfVertex>& list = run.list;
  if (Mirrored(p)) {
    for (auto& x : list) x.x *= p.extrusion.z;
    p.extrusion.z = 1;
  }
  std::reverse(list.begin(), list.end());
  DxfPolylineData d;
  d.vertices = std::move(list);
  p.payload = std::move(d);
}

void ParseLeader(DxfIoContext& c, DxfEntityParse& p) {
  DxfLeaderData d;
  PointRun<DxfVertex> run;
  DxfVertex& vertex = run.point;
  ReadBody(c, p, {.extrusion = false}, [&](int code, std::string_view v) {
    switch (code) {
      case 10: run.Begin(c).x = DxfParseReal(v); return true;
      case 20: vertex.y = DxfParseReal(v); vertex.z = 0; return true;
      case 30: vertex.z = DxfParseReal(v); return true;
      case 72: d.pathType = static_cast<uint32_t>(DxfParseInt(v)); return true;
      case 1040: d.arrowSize = DxfParseReal(v); return true;
      default: return false;
    }
  });
  run.End(c);
  std::vector<DxfVertex>& list = run.list;
  std::reverse(list.begin(), list.end());
  d.vertices = std::move(list);
  p.payload = std::move(d);
}

void ParseSpline(DxfIoContext& c, DxfEntityParse& p) {
  DxfSplineData d;
  bool cutKnots = false, cutWeights = false;
  PointRun<DxfPoint3> control, fit;
  ReadBody(c, p, {}, [&](int code, std::string_view v) {
    switch (code) {
      case 10: control.Begin(c).x = DxfParseReal(v); return true;
      case 20: control.point.y = DxfParseReal(v); return true;
      case 30: control.point.z = DxfParseReal(v); return true;
      case 11: fit.Begin(c).x = DxfParseReal(v); return true;
      case 21: fit.point.y = DxfParseReal(v); return true;
      case 31: fit.point.z = DxfParseReal(v); return true;
      case 40: Push(c, d.knots, DxfParseReal(v), cutKnots); return true;
      case 41: Push(c, d.weights, DxfParseReal(v), cutWeights); return true;
      case 12: case 22: case 32: SetCoord(d.startTangent, code / 10 - 1, v); return true;
      case 13: case 23: case 33: SetCoord(d.endTangent, code / 10 - 1, v); return true;
      case 42: d.knotTolerance = DxfParseReal(v); return true;
      case 43: d.controlTolerance = DxfParseReal(v); return true;
      case 44: d.fitTolerance = DxfParseReal(v); return true;
      case 70: d.flags = ToInt16(v); return true;
      case 71: d.degree = ToInt16(v); return true;
      case 72: case 73: case 74: return true;  // the counts are those of the lists
      default: return false;
    }
  });
  control.End(c);
  fit.End(c);
  d.controlPoints = std::move(control.list);
  d.fitPoints = std::move(fit.list);
  std::reverse(d.controlPoints.begin(), d.controlPoints.end());
  std::reverse(d.fitPoints.begin(), d.fitPoints.end());
  std::reverse(d.knots.begin(), d.knots.end());
  std::reverse(d.weights.begin(), d.weights.end());
  p.payload = std::move(d);
}

void ParseDimension(DxfIoContext& c, DxfEntityParse& p) {
  DxfDimensionData d;
  bool overrides = false;
  int pending = 0;
  auto give = [&](std::string_view value) {
    DxfApplyDimOverride(pending, value, d);
    pending = 0;
  };
  ReadBody(c, p, {.extrusion = false, .lineweight = false}, [&](int code, std::string_view v) {
    if (code >= 11 && code <= 36 && code % 10 >= 1 && code % 10 <= 6 && code / 10 <= 3) {
      SetCoord(d.points[static_cast<size_t>(code % 10 - 1)], code / 10 - 1, v);
      return true;
    }
    switch (code) {
      case 1: DxfTakeField(c, d.textOverride, v, dxf::kDimTextChars); return true;
      case 2: DxfTakeField(c, d.blockName, v); return true;
      case 3: DxfTakeField(c, d.dimStyleName, v); return true;
      case 10: case 20: case 30: SetCoord(d.definition, code / 10 - 1, v); return true;
      case 50: d.rotation = DxfParseReal(v); return true;
      case 53: d.textRotation = DxfParseReal(v); return true;
      case 70: d.type = static_cast<uint32_t>(DxfParseInt(v)); return true;
      case 1000:
        if (overrides && pending != 0)
          give(v);
        else if (platform::text::EqualsNoCase(platform::text::Trim(v), "DSTYLE")) {
          overrides = true;
          pending = 0;
        }
        return true;
      case 1070:
        if (overrides) {
          if (pending == 0)
            pending = DxfParseInt(v);
          else
            give(v);
        }
        return true;
      case 1040:
        if (overrides && pending != 0) give(v);
        return true;
      case 1001: case 1002: return true;
      default: return false;
    }
  });
  p.payload = std::move(d);
}

struct Parser {
  std::string_view name;
  DxfStoreKind kind;
  void (*parse)(DxfIoContext&, DxfEntityParse&);
};
// The kinds drawings hold most first: the search stops at the first match.
// FindParser takes the first three by name.
constexpr Parser kParsers[] = {
    {"LINE", DxfStoreKind::Line, ParseLine},          {"ARC", DxfStoreKind::Arc, ParseArc},
    {"CIRCLE", DxfStoreKind::Circle, ParseCircle},    {"LWPOLYLINE", DxfStoreKind::Polyline, ParseLwPolyline},
    {"POLYLINE", DxfStoreKind::Polyline, ParsePolyline}, {"TEXT", DxfStoreKind::Text, ParseText},
    {"MTEXT", DxfStoreKind::MText, ParseMText},       {"INSERT", DxfStoreKind::Insert, ParseInsert},
    {"POINT", DxfStoreKind::Point, ParsePoint},       {"SPLINE", DxfStoreKind::Spline, ParseSpline},
    {"ELLIPSE", DxfStoreKind::Ellipse, ParseEllipse}, {"SOLID", DxfStoreKind::Solid, ParseSolid},
    {"DIMENSION", DxfStoreKind::Dimension, ParseDimension}, {"LEADER", DxfStoreKind::Leader, ParseLeader},
    {"MINSERT", DxfStoreKind::Insert, ParseInsert},   {"3DFACE", DxfStoreKind::Polyline, Parse3DFace},
};

static_assert(kParsers[0].name == "LINE" && kParsers[1].name == "ARC" && kParsers[2].name == "CIRCLE");

const Parser* FindParser(std::string_view name) {
  // The three kinds most drawings are made of, each by one compare of its
  // known length; then the table.
  if (dxf::IsName(name, "LINE")) return &kParsers[0];
  if (dxf::IsName(name, "ARC")) return &kParsers[1];
  if (dxf::IsName(name, "CIRCLE")) return &kParsers[2];
  // Names are a few letters: compared in place, without a call per entry.
  for (const Parser& p : kParsers) {
    if (p.name.size() != name.size()) continue;
    size_t i = 0;
    while (i < name.size() && name[i] == p.name[i]) ++i;
    if (i == name.size()) return &p;
  }
  return nullptr;
}

// Passes over the rest of the current entity up to the next code 0 (read).
// Marks before each pair, so a rewind gives that pair back.
// paperSpace (when given) tells whether the pairs held group 67 set.
bool SkipToNextZero(DxfIoContext& c, std::string_view& name, bool* paperSpace = nullptr) {
  int code = 0;
  for (;;) {
    DxfIoMark(c);
    if (!DxfIoReadPairView(c, code, name)) return false;
    if (code == 0) return true;
    if (code == 67 && paperSpace) *paperSpace = DxfParseInt(name) != 0;
  }
}

// After an entity: notices the end of the block or section.
void AfterEntity(DxfIoContext& c) {
  int code = 0;
  std::string_view v;
  DxfIoMark(c);
  // Most entities end at the next one's pair, read before: nothing to do.
  if (dxf::CachedZeroAt(c, v) && !dxf::IsName(v, "ENDBLK") && !dxf::IsName(v, "ENDSEC")) return;
  if (!DxfIoReadPairView(c, code, v)) {
    c.section = DxfSection::None;
    c.insideBlock = false;
    return;
  }
  if (code == 0 && c.insideBlock && dxf::IsName(v, "ENDBLK")) {
    c.insideBlock = false;
    std::string_view next;
    if (!SkipToNextZero(c, next) || dxf::IsName(next, "ENDSEC")) {
      c.section = DxfSection::None;
      return;
    }
    // Push back the pair that follows the ENDBLK.
    DxfIoRewind(c);
    return;
  }
  if (code == 0 && !c.insideBlock && dxf::IsName(v, "ENDSEC")) {
    c.section = DxfSection::None;
    return;
  }
  DxfIoRewind(c);
}

}  // namespace

int DxfParseNextEntity(DxfIoContext& c, DxfEntityParse& parse) {
  if (!(c.section == DxfSection::Entities || (c.section == DxfSection::Blocks && c.insideBlock))) return 0;
  int code = 0;
  std::string_view name;
  DxfIoMark(c);
  if (!dxf::ReadPlainPair(c, code, name) && !DxfIoReadPairView(c, code, name)) {
    c.section = DxfSection::None;
    c.insideBlock = false;
    return 0;
  }
  for (;;) {
    DxfResetEntityParse(parse);
    if (code == 0) {
      if (const Parser* p = FindParser(name)) {
        parse.kind = p->kind;
        p->parse(c, parse);
        AfterEntity(c);
        return 1;
      }
      if (dxf::IsName(name, "ENDSEC") || dxf::IsName(name, "ENDBLK")) break;
    }
    // An entity of a kind not read here: passed over whole, and counted
    // unless it belongs to paper space, which the import leaves out anyway.
    std::string passed;
    if (code == 0 && !dxf::IsName(name, "SEQEND") && !dxf::IsName(name, "VERTEX")) passed.assign(name);
    bool paperSpace = false;
    const bool more = SkipToNextZero(c, name, &paperSpace);
    if (!passed.empty() && !paperSpace && !c.paperSpaceBlock) dxf::CountPassedOver(c, passed);
    if (!more) {
      c.section = DxfSection::None;
      c.insideBlock = false;
      return 0;
    }
    code = 0;
    if (dxf::IsName(name, "ENDSEC") || dxf::IsName(name, "ENDBLK")) break;
  }
  // The end marker: handled as after an entity.
  if (dxf::IsName(name, "ENDBLK") && c.insideBlock) {
    c.insideBlock = false;
    std::string_view next;
    if (!SkipToNextZero(c, next) || dxf::IsName(next, "ENDSEC")) {
      c.section = DxfSection::None;
    } else {
      DxfIoRewind(c);
    }
  } else if (dxf::IsName(name, "ENDSEC")) {
    c.section = DxfSection::None;
    c.insideBlock = false;
  }
  return 0;
}

bool DxfParsePlainEntity(DxfIoContext& c, DxfPlainEntity& e) {
  if (!(c.section == DxfSection::Entities || (c.section == DxfSection::Blocks && c.insideBlock))) return false;
  const uint64_t bufferOffset = c.bufferOffset, offset = c.position - bufferOffset;
  if (offset >= c.bufferCount) return false;
  const char* const base = c.buffer.data();
  const char* const end = base + c.bufferCount;
  const char* p = base + offset;
  dxf::PlainPair pair;
  // The entity's own pair was read whole at the end of the one before.
  if (c.position == c.zeroAt && c.zeroNext - bufferOffset <= c.bufferCount) {
    pair.value = base + (c.zeroValueAt - bufferOffset);
    pair.valueEnd = base + (c.zeroEnd - bufferOffset);
    pair.next = base + (c.zeroNext - bufferOffset);
    pair.code = 0;
  } else if (!dxf::ScanPlainPair(p, end, pair) || pair.code != 0) {
    return false;
  }
  const std::string_view name(pair.value, static_cast<size_t>(pair.valueEnd - pair.value));
  DxfStoreKind kind;
  if (dxf::IsName(name, "LINE"))
    kind = DxfStoreKind::Line;
  else if (dxf::IsName(name, "ARC"))
    kind = DxfStoreKind::Arc;
  else if (dxf::IsName(name, "CIRCLE"))
    kind = DxfStoreKind::Circle;
  else
    return false;
  const bool line = kind == DxfStoreKind::Line, arc = kind == DxfStoreKind::Arc;
  DxfPoint3 first{}, second{};
  double radius = 0, startAngle = 0, endAngle = 0;
  std::string_view layer, linetype;
  int16_t colour = 256;
  // As the kind's reader takes the groups: the ones it reads, the common
  // ones that need more than a plain copy left to it, the others passed over.
  auto plainName = [](std::string_view v) { return v.size() <= dxf::kNameChars && !NeedsDecoding(v); };
  for (p = pair.next;; p = pair.next) {
    if (p >= end || !dxf::ScanPlainPair(p, end, pair)) return false;
    const std::string_view v(pair.value, static_cast<size_t>(pair.valueEnd - pair.value));
    switch (pair.code) {
      case 0: break;
      case 8:
        if (!plainName(v)) return false;
        layer = v;
        continue;
      case 6:
        if (!plainName(v)) return false;
        linetype = v;
        continue;
      case 62: colour = ToInt16(v); continue;
      case 10: first.x = DxfParseReal(v); continue;
      case 20: first.y = DxfParseReal(v); continue;
      case 30: first.z = DxfParseReal(v); continue;
      case 11: if (line) second.x = DxfParseReal(v); continue;
      case 21: if (line) second.y = DxfParseReal(v); continue;
      case 31: if (line) second.z = DxfParseReal(v); continue;
      case 40: if (!line) radius = DxfParseReal(v); continue;
      case 50: if (arc) startAngle = DxfParseReal(v); continue;
      case 51: if (arc) endAngle = DxfParseReal(v); continue;
      case 67: case 39: case 48: case 370: case 210: case 220: case 230: return false;
      default: continue;
    }
    break;
  }
  // The next entity's pair: the end of the block or section is left to the
  // general reader.
  const std::string_view next(pair.value, static_cast<size_t>(pair.valueEnd - pair.value));
  if (dxf::IsName(next, "ENDBLK") || dxf::IsName(next, "ENDSEC")) return false;
  const uint64_t at = bufferOffset + static_cast<uint64_t>(p - base);
  dxf::NoteZeroPair(c, at, p, pair);
  c.position = c.mark = at;
  e.kind = kind;
  e.layer = layer;
  e.linetype = linetype;
  e.colour = colour;
  if (line)
    e.payload = DxfLineData{first, second};
  else if (arc)
    e.payload = DxfArcData{first, radius, startAngle, endAngle};
  else
    e.payload = DxfCircleData{first, radius};
  return true;
}

void DxfApplyDimOverride(int code, std::string_view value, DxfDimensionData& dim) {
  if (code == 176) {
    dim.dimLineColour = static_cast<int16_t>(DxfParseInt(value));
    dim.given[0] = 1;
    return;
  }
  if (int i = dxf::DimStringIndex(code); i >= 0) {
    dxf::AssignField(dim.strings[static_cast<size_t>(i)], value);
    dim.given[1 + static_cast<size_t>(i)] = 1;
    return;
  }
  if (int i = dxf::DimRealIndex(code); i >= 0) {
    dim.reals[static_cast<size_t>(i)] = DxfParseReal(value);
    dim.given[6 + static_cast<size_t>(i)] = 1;
    return;
  }
  static constexpr int kSwitches[] = {75, 76, 170, 172, 175, 281, 282, 288};
  if (int i = dxf::DimIntIndex(code); i >= 0 && code != 278) {
    const int n = DxfParseInt(value);
    const bool isSwitch = std::find(std::begin(kSwitches), std::end(kSwitches), code) != std::end(kSwitches);
    dim.ints[static_cast<size_t>(i)] = isSwitch ? (n > 0 ? 1 : 0) : n;
    dim.given[21 + static_cast<size_t>(i)] = 1;
  }
}
