/*
 * Reads a DXF file section by section into a store and, where one is given, hands entities of the
 * entities section to a sink that may take them or end the read. Every section is walked as pairs
 * of a group code and a text; the reader marks its place before a pair and rewinds when the pair
 * belongs to whoever reads next. Order matters: the header sets linetype scale, text coding and
 * dimension defaults, tables give the records that names are looked up in, and blocks get their
 * ids before entities refer to them. Problems are gathered as notes in the shared DxfIoContext and
 * shown together at the end.
 */
#include "dxf/dxf_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <tuple>
#include <unordered_map>

#include "dxf/dxf_entity_parsers.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/trace_log.h"
#include "platform/user_interaction.h"
#include "dxf/dxf_stream.h"

namespace {

using platform::text_id::kDxfRefusedBlock;

// Reads pairs up to the next code 0 (pushed back), handing each to fn.
template <typename Fn>
void ReadGroups(DxfIoContext& c, Fn&& fn) {
  DxfIoReadGroups(c, fn);
}

// Declared ahead of its body because HeaderValues calls it in a member initialiser.
DxfDimStyleRecord DefaultDimStyle();

// The dimension variables of the header by name, with the group code their
// style entries carry.
struct HeaderDimVariable {
  const char* name;
  // The code SetDimValue files the value under, whatever code the header pair itself carries: a
  // $DIMTXT given with code 40 is stored as 140.
  int code;
};
// A variable missing from this list does not reach the dimension defaults; its pairs are passed
// over.
constexpr HeaderDimVariable kHeaderDimVariables[] = {
    {"$DIMSCALE", 40},  {"$DIMASZ", 41},   {"$DIMEXO", 42},   {"$DIMDLI", 43},    {"$DIMEXE", 44},
    {"$DIMRND", 45},    {"$DIMDLE", 46},   {"$DIMTP", 47},    {"$DIMTM", 48},     {"$DIMTXT", 140},
    {"$DIMCEN", 141},   {"$DIMALTF", 143}, {"$DIMTFAC", 146}, {"$DIMGAP", 147},   {"$DIMALTRND", 148},
    {"$DIMTOL", 71},    {"$DIMTIH", 73},   {"$DIMSE1", 75},   {"$DIMSE2", 76},    {"$DIMTAD", 77},
    {"$DIMALT", 170},   {"$DIMALTD", 171}, {"$DIMTOFL", 172}, {"$DIMSOXD", 175},  {"$DIMCLRD", 176},
    {"$DIMCLRE", 177},  {"$DIMCLRT", 178}, {"$DIMADEC", 179}, {"$DIMDEC", 271},   {"$DIMTDEC", 272},
    {"$DIMALTU", 273},  {"$DIMALTTD", 274}, {"$DIMAUNIT", 275}, {"$DIMLUNIT", 277}, {"$DIMDSEP", 278},
    {"$DIMJUST", 280},  {"$DIMSD1", 281},  {"$DIMSD2", 282},  {"$DIMTOLJ", 283},  {"$DIMUPT", 288},
    {"$DIMLWD", 371},   {"$DIMLWE", 372},
};

// One dimension value of a style entry or of the header into the record.
void SetDimValue(DxfIoContext& c, DxfDimStyleRecord& r, int code, std::string_view v) {
  // The dimension line colour has a field of its own, so it is caught before the index lookups.
  if (code == 176) return void(r.dimLineColour = static_cast<int16_t>(DxfParseInt(v)));
  // The first lookup that knows the code takes the value: strings, then reals, then integers. Code
  // 5 is kept out of the strings, whose slot for it stays empty.
  if (int i = dxf::DimStringIndex(code); i >= 0 && code != 5) return DxfTakeField(c, r.strings[static_cast<size_t>(i)], v);
  if (int i = dxf::DimRealIndex(code); i >= 0) return void(r.reals[static_cast<size_t>(i)] = DxfParseReal(v));
  // A code that no lookup knows falls through and changes nothing.
  if (int i = dxf::DimIntIndex(code); i >= 0) return void(r.ints[static_cast<size_t>(i)] = DxfParseInt(v));
}

// What the header sets for the whole file beside the store's values.
struct HeaderValues {
  // The defaults of every dimension style entry: the header's variables
  // over the reader's own.
  DxfDimStyleRecord dimDefaults = DefaultDimStyle();
  // Set by the first pair of any listed variable. Without it no style is made from the header, so
  // dimensions are not given the reader's own defaults as if the file had asked for them.
  bool dimVariablesGiven = false;
};

// The outer loop looks for code 9, which names a variable; the inner loop takes that variable's
// pairs until the next 9 or 0.
void ReadHeader(DxfStore* store, DxfIoContext& c, HeaderValues& header) {
  int code = 0;
  std::string_view v;
  // Starting from the store's values keeps them for a variable the file leaves out.
  double ltScale = DxfStoreLtScale(store), dimAsz = DxfStoreDimAsz(store);
  // Both are only collected here and weighed after the loop, since either may come first in the
  // file. AC1018 with ANSI_1252 selects the code page, AC1021 selects UTF-8 whatever the page;
  // with neither given the coding stays as it was.
  std::string version, codePage;
  for (;;) {
    DxfIoMark(c);
    if (!DxfIoReadPairView(c, code, v)) break;
    if (code == 0) {
      DxfIoRewind(c);
      break;
    }
    if (code != 9) continue;
    // Copied because v is overwritten by the next pair, while the name is needed for all the pairs
    // that follow it.
    const std::string name(v);
    const HeaderDimVariable* dim = nullptr;
    for (const HeaderDimVariable& d : kHeaderDimVariables)
      if (name == d.name) dim = &d;
    for (;;) {
      DxfIoMark(c);
      if (!DxfIoReadPairView(c, code, v)) break;
      if (code == 9 || code == 0) {
        // The pair pushed back is the next variable's name or the end of the section, and the
        // outer loop has to see it.
        DxfIoRewind(c);
        break;
      }
      if (name == "$LTSCALE" && code == 40) ltScale = DxfParseReal(v);
      // This variable is used twice: here for the store's header and below, as code 41, for the
      // dimension defaults.
      if (name == "$DIMASZ" && code == 40) dimAsz = DxfParseReal(v);
      if (name == "$ACADVER" && code == 1) version.assign(v);
      if (name == "$DWGCODEPAGE" && code == 3) codePage.assign(v);
      if (dim) {
        SetDimValue(c, header.dimDefaults, dim->code, v);
        header.dimVariablesGiven = true;
      }
    }
  }
  // AddLinetype multiplies by the scale stored here, so linetypes read before the header would
  // keep the 1.0 set at the start of the load.
  DxfStoreSetHeader(store, ltScale, dimAsz);
  // From R2007 (AC1021) on texts are UTF-8 whatever the code page says.
  if (version.size() == 6 && version.compare(0, 2, "AC") == 0 && version >= "AC1021")
    c.coding = DxfIoContext::TextCoding::Utf8;
  else if (!codePage.empty() && !platform::text::EqualsNoCase(codePage, "UTF-8") &&
           !platform::text::EqualsNoCase(codePage, "UTF8"))
    c.coding = DxfIoContext::TextCoding::CodePage;
}

// Stop comes only from AddLayer, when the user declines a replacement linetype. ReadTable passes
// it up and DxfLoadDrawing then returns 0.
enum class Flow { Go, Stop };

Flow AddLinetype(DxfStore* store, DxfIoContext& c) {
  DxfLinetypeRecord r;
  int elements = 0;
  ReadGroups(c, [&](int code, std::string_view v) {
    switch (code) {
      case 2: DxfTakeField(c, r.name, v); break;
      case 3: DxfTakeField(c, r.description, v); break;
      case 70: r.flags = static_cast<uint8_t>(DxfParseInt(v)); break;
      // The count is the file's claim, held to the size the record allows; it is not taken from
      // the number of elements read.
      case 73: r.elementCount = static_cast<int16_t>(std::clamp(DxfParseInt(v), 0, dxf::kMaxLinetypeElements)); break;
      case 40: r.patternLength = DxfParseReal(v); break;
      case 49:
        // Elements past the limit are dropped instead of being written beyond the array.
        if (elements < dxf::kMaxLinetypeElements) r.elements[static_cast<size_t>(elements++)] = DxfParseReal(v);
        break;
      default: break;
    }
  });
  // Lengths are stored already scaled: with a scale of 2 a pattern of 12 with a dash of 6 is kept
  // as 24 and 12. Anyone using the record must not apply the scale again. A scale of zero or below
  // leaves the lengths as read.
  const double scale = DxfStoreLtScale(store);
  if (scale > 0) {
    for (double& e : r.elements) e *= scale;
    r.patternLength *= scale;
  }
  DxfStoreAddTableRecord(store, DxfTableKind::Linetype, r);
  return Flow::Go;
}

// Guarantees a linetype at index 0, which layers fall back on. It adds one only to an empty table,
// so otherwise the fallback is whichever linetype the store holds first.
void EnsureContinuous(DxfStore* store) {
  if (DxfStoreTableCount(store, DxfTableKind::Linetype) > 0) return;
  DxfLinetypeRecord continuous;
  continuous.name = "Continuous";
  continuous.description = "Solid line";
  DxfStoreAddTableRecord(store, DxfTableKind::Linetype, continuous);
}

Flow AddLayer(DxfStore* store, DxfIoContext& c) {
  DxfLayerRecord r;
  std::string linetype;
  ReadGroups(c, [&](int code, std::string_view v) {
    switch (code) {
      case 2: DxfTakeField(c, r.name, v); break;
      case 6: DxfTakeField(c, linetype, v); break;
      case 62: {
        const int colour = DxfParseInt(v);
        // The sign is a switch, not part of the colour: -3 means colour 3 on a layer that is off.
        if (colour < 0) r.on = 0;
        r.colour = static_cast<int16_t>(std::abs(colour));
        break;
      }
      case 70: r.flags = static_cast<uint8_t>(DxfParseInt(v)); break;
      // This writes the same switch as a negative colour, so the pair that comes later in the
      // entry wins.
      case 290: r.on = DxfParseInt(v) != 0 ? 1 : 0; break;
      case 370: r.lineweight = static_cast<int16_t>(DxfParseInt(v)); break;
      default: break;
    }
  });
  EnsureContinuous(store);
  // Fetched only after EnsureContinuous, which may just have created it.
  const DxfLinetypeRecord* first = DxfStoreLinetypeAt(store, 0);
  // Three outcomes: a known name gives its id, an empty name takes the first linetype silently,
  // and an unknown name asks the user first.
  if (const DxfLinetypeRecord* lt = DxfStoreLinetypeByName(store, linetype)) {
    r.linetypeId = lt->id;
  } else if (linetype.empty()) {
    r.linetypeId = first ? first->id : 0;
  } else {
    const std::string question = platform::FormatText(platform::text_id::kDxfLinetypeMissing, linetype);
    // Any answer but Yes ends the whole load, not just this layer.
    if (platform::Ask(question, platform::Buttons::YesNo, platform::Answer::Yes) != platform::Answer::Yes)
      return Flow::Stop;
    r.linetypeId = first ? first->id : 0;
  }
  // Only a full table is noted; a layer refused for another reason goes by without a word.
  if (DxfStoreAddTableRecord(store, DxfTableKind::Layer, r) == 0 &&
      DxfStoreTableCount(store, DxfTableKind::Layer) >= dxf::kMaxLayers)
    c.notes.push_back(platform::FormatText(platform::text_id::kDxfRefusedLayer, r.name));
  return Flow::Go;
}

Flow AddTextStyle(DxfStore* store, DxfIoContext& c) {
  DxfTextStyleRecord r;
  ReadGroups(c, [&](int code, std::string_view v) {
    switch (code) {
      case 2: DxfTakeField(c, r.name, v); break;
      case 3: DxfTakeField(c, r.fontFile, v); break;
      case 40: r.height = DxfParseReal(v); break;
      case 41: r.widthFactor = DxfParseReal(v); break;
      case 42: r.lastHeight = DxfParseReal(v); break;
      case 50: r.obliqueAngle = DxfParseReal(v); break;
      case 70: r.flags = static_cast<uint8_t>(DxfParseInt(v)); break;
      case 71: r.generationFlags = static_cast<uint8_t>(DxfParseInt(v)); break;
      default: break;
    }
  });
  // The result is not looked at: a text whose style name is not found later simply gets style id
  // 0.
  DxfStoreAddTableRecord(store, DxfTableKind::TextStyle, r);
  return Flow::Go;
}

// Strings and reals are given by position, in the order of DimStringIndex and DimRealIndex, so a
// change to either order has to be made here too. Integers are set by group code.
DxfDimStyleRecord DefaultDimStyle() {
  DxfDimStyleRecord r;
  r.dimLineColour = -2;
  r.strings = {"", "", "", "CLOSEDFILLED", "CLOSEDFILLED"};  // 5 stays empty in the store
  r.reals = {1.0, 2.0, 1.0, 5.0, 2.0, 0, 0, 0, 0, 5.0, 2.0, 25.4, 1.0, 2.0, 0};
  // The index is used unchecked: every code set below must be one that DimIntIndex knows, since a
  // negative result would land outside the array.
  auto set = [&](int code, int value) { r.ints[static_cast<size_t>(dxf::DimIntIndex(code))] = value; };
  set(171, 4);
  set(177, -2);
  set(178, -2);
  set(179, 2);
  set(271, 4);
  set(272, 4);
  set(273, 1);
  set(274, 4);
  set(277, 1);
  set(278, 46);
  set(283, 1);
  set(371, -2);
  set(372, -2);
  return r;
}

Flow AddDimStyle(DxfStore* store, DxfIoContext& c, const HeaderValues& header) {
  // Begins as a copy of the header's defaults, so a value the entry leaves out keeps the header's
  // setting or, failing that, the reader's own.
  DxfDimStyleRecord r = header.dimDefaults;
  ReadGroups(c, [&](int code, std::string_view v) {
    // Name and flags are taken here because SetDimValue handles only dimension values.
    if (code == 2) return DxfTakeField(c, r.name, v);
    if (code == 70) return void(r.flags = static_cast<uint32_t>(DxfParseInt(v)));
    SetDimValue(c, r, code, v);
  });
  // Needs the text styles to be in the store already. Without a STANDARD one the entry, though
  // read to its end, is dropped.
  const DxfTextStyleRecord* standard = DxfStoreTextStyleByName(store, "STANDARD");
  if (!standard) return Flow::Go;  // the store would refuse it
  r.textStyleId = standard->id;
  DxfStoreAddTableRecord(store, DxfTableKind::DimStyle, r);
  return Flow::Go;
}

// Dimensions that name no style of the file take the header's variables
// through a style of the first name the import looks for.
void AddHeaderDimStyle(DxfStore* store, const HeaderValues& header) {
  // Styles from the file take precedence. The same test makes a second call harmless, as both the
  // blocks and the entities section ask for this.
  if (DxfStoreTableCount(store, DxfTableKind::DimStyle) > 0) return;
  const DxfTextStyleRecord* standard = DxfStoreTextStyleByName(store, "STANDARD");
  if (!standard) return;
  DxfDimStyleRecord r = header.dimDefaults;
  r.name = "STANDARD";
  r.textStyleId = standard->id;
  DxfStoreAddTableRecord(store, DxfTableKind::DimStyle, r);
}

// Maps the table number from DxfIoNextTable to the name its entries begin with. Null, for the
// other tables, makes ReadTable pass over everything up to the table's end.
const char* EntryName(int table) {
  switch (table) {
    case 8: return "LAYER";
    case 16: return "LTYPE";
    case 32: return "STYLE";
    case 4: return "DIMSTYLE";
    default: return nullptr;
  }
}

// Ends at ENDTAB, ENDSEC or the end of the data. The last two set the section to None, which tells
// DxfLoadDrawing to look for no further table here.
Flow ReadTable(DxfStore* store, DxfIoContext& c, int table, const HeaderValues& header) {
  const char* entry = EntryName(table);
  int code = 0;
  std::string_view v;
  for (;;) {
    DxfIoMark(c);
    if (!DxfIoReadPairView(c, code, v)) {
      c.section = DxfSection::None;
      return Flow::Go;
    }
    if (code != 0) continue;
    if (v == "ENDTAB") {
      // Looks one pair ahead: an ENDSEC is consumed and closes the section, anything else is
      // pushed back for the search for the next table.
      DxfIoMark(c);
      if (DxfIoReadPairView(c, code, v) && code == 0 && v == "ENDSEC")
        c.section = DxfSection::None;
      else
        DxfIoRewind(c);
      return Flow::Go;
    }
    if (v == "ENDSEC") {
      c.section = DxfSection::None;
      return Flow::Go;
    }
    if (!entry || v != entry) continue;
    Flow flow = Flow::Go;
    // Each reader stops at the next code 0 and pushes it back, so the loop goes on with the
    // following entry.
    switch (table) {
      case 8: flow = AddLayer(store, c); break;
      case 16: flow = AddLinetype(store, c); break;
      case 32: flow = AddTextStyle(store, c); break;
      case 4: flow = AddDimStyle(store, c, header); break;
      default: break;
    }
    if (flow == Flow::Stop) return flow;
  }
}

// Passes over the pairs of an ENDBLK; a following ENDSEC ends the section.
void LeaveBlock(DxfIoContext& c) {
  // Expects ENDBLK itself to have been read; what remains are its own pairs, up to the next code
  // 0.
  c.insideBlock = false;
  int code = 0;
  std::string_view v;
  for (;;) {
    DxfIoMark(c);
    if (!DxfIoReadPairView(c, code, v)) {
      c.section = DxfSection::None;
      return;
    }
    if (code == 0) break;
  }
  if (v == "ENDSEC")
    c.section = DxfSection::None;
  else
    DxfIoRewind(c);
}

// The layer is kept by name because its id needs the store, which only ReadBlocks has.
struct BlockHeader {
  DxfBlockRecord record;
  std::string layer;
};

// Finds the next BLOCK of the section and reads its header; false at the end
// of the section.
bool DxfReadBlockHeader(DxfIoContext& c, BlockHeader& block) {
  int code = 0;
  std::string_view v;
  for (;;) {
    if (!DxfIoReadPairView(c, code, v)) {
      c.section = DxfSection::None;
      return false;
    }
    // Skipping everything but code 0 also passes over whatever is left between two blocks.
    if (code != 0) continue;
    if (v == "ENDSEC") {
      c.section = DxfSection::None;
      return false;
    }
    if (v == "BLOCK") break;
  }
  ReadGroups(c, [&](int k, std::string_view value) {
    switch (k) {
      case 2: DxfTakeField(c, block.record.name, value); break;
      case 3: DxfTakeField(c, block.record.description, value); break;
      case 8: DxfTakeField(c, block.layer, value); break;
      case 10: block.record.base.x = DxfParseReal(value); break;
      case 20: block.record.base.y = DxfParseReal(value); break;
      case 30: block.record.base.z = DxfParseReal(value); break;
      case 70: block.record.flags = static_cast<uint8_t>(DxfParseInt(value)); break;
      default: break;
    }
  });
  // Tells an empty block from one with entities. An ENDBLK right after the header is consumed
  // here; anything else is pushed back as the first entity, and insideBlock is set unless the data
  // ends.
  DxfIoMark(c);
  if (DxfIoReadPairView(c, code, v) && code == 0 && v == "ENDBLK") {
    LeaveBlock(c);
  } else {
    DxfIoRewind(c);
    c.insideBlock = !c.AtEnd();
  }
  return true;
}

void ReadBlocks(DxfStore* store, DxfIoContext& c) {
  while (c.section == DxfSection::Blocks) {
    BlockHeader block;
    if (!DxfReadBlockHeader(c, block)) break;
    // Taken before any entity is read, because it decides both whether a refused block has
    // entities to skip and whether an accepted one has entities to load.
    const bool hasEntities = c.insideBlock;
    const DxfLayerRecord* layer = DxfStoreLayerByName(store, block.layer);
    // An unknown layer gives 0 here and is not created, unlike the layers of entities, which go
    // through LayerFor.
    block.record.layerId = layer ? layer->id : 0;
    // The block is added before its entities, since its id is their target. An id of 0 means the
    // store refused it.
    const uint32_t id = DxfStoreAddBlock(store, block.record);
    if (id == 0) {
      // Its entities are read and dropped: never merged into another space.
      const bool full = DxfStoreBlockCount(store) >= dxf::kMaxBlocks;
      c.notes.push_back(platform::FormatText(full ? kDxfRefusedBlock : platform::text_id::kDxfDuplicateBlock,
                                             block.record.name));
      DxfEntityParse parse;
      while (hasEntities && DxfParseNextEntity(c, parse)) {
      }
      continue;
    }
    // Keeps entities refused in a paper-space block out of the counts told to the user. It must be
    // cleared afterwards, or refusals in later blocks would go uncounted too.
    c.paperSpaceBlock = platform::text::StartsWithNoCase(block.record.name, "*Paper_Space");
    // Nothing is passed as a sink, so a block's entities go straight to the store and the result
    // need not be checked.
    if (hasEntities) DxfLoadEntities(store, c, id, true);
    c.paperSpaceBlock = false;
  }
}

// The number after a two-character prefix: "*D12" gives 12. The prefix is not examined. A name
// with nothing after it, with anything but digits there, or with a number too large for 32 bits
// gives 0.
uint32_t DimBlockNumber(std::string_view name) {
  if (name.size() < 3) return 0;
  uint32_t n = 0;
  const auto r = std::from_chars(name.data() + 2, name.data() + name.size(), n);
  return r.ec == std::errc() && r.ptr == name.data() + name.size() ? n : 0;
}

// Finds an entity's layer or creates it with colour 7 and the first linetype. If neither works,
// onZero is set and layer "0" is used, with one note per name. An empty name gives id 0 without a
// note.
uint32_t LayerFor(DxfStore* store, DxfIoContext& c, const std::string& name, bool& onZero) {
  onZero = false;
  if (name.empty()) return 0;
  if (const DxfLayerRecord* l = DxfStoreLayerByName(store, name)) return l->id;
  if (DxfStoreTableCount(store, DxfTableKind::Layer) < dxf::kMaxLayers) {
    EnsureContinuous(store);
    DxfLayerRecord r;
    r.name = name;
    r.colour = 7;
    const DxfLinetypeRecord* first = DxfStoreLinetypeAt(store, 0);
    r.linetypeId = first ? first->id : 0;
    if (uint32_t id = DxfStoreAddTableRecord(store, DxfTableKind::Layer, r)) return id;
  }
  // No room for it: the entity goes on layer "0" with the layer's linetype.
  if (c.notes.end() == std::find(c.notes.begin(), c.notes.end(),
                                 platform::FormatText(platform::text_id::kDxfRefusedLayer, name)))
    c.notes.push_back(platform::FormatText(platform::text_id::kDxfRefusedLayer, name));
  onZero = true;
  const DxfLayerRecord* zero = DxfStoreLayerByName(store, "0");
  return zero ? zero->id : 0;
}

}  // namespace

// Loads entities until the section or block ends. It returns false only when the sink answers
// Stop; entities stored by then stay in the store.
bool DxfLoadEntities(DxfStore* store, DxfIoContext& c, uint32_t targetBlockId, bool inBlock, DxfEntitySink* sink) {
  if (sink) sink->Begin(store);
  DxfEntityParse parse;
  DxfPlainEntity plain;
  // Runs of entities share their layer and linetype; records are never
  // removed, so what was found stays right.
  std::string lastLinetype = "\n";
  // Belongs to lastLinetype, whose starting value matches no name read, so the first entity does a
  // real lookup.
  uint32_t lastLinetypeId = 0;
  // Layers alternate in most drawings: each name is resolved once, and the
  // last few are compared before any hashing.
  std::unordered_map<std::string, std::pair<uint32_t, bool>> layersSeen;
  struct RecentLayer {
    std::string name = "\n";  // no layer read has this name
    uint32_t id = 0;
    bool onZero = false;
  };
  std::array<RecentLayer, 4> recentLayers;
  // The slots are overwritten in turn: a fifth distinct layer replaces the first.
  size_t nextRecent = 0;
  // The store's layer and linetype of the names read.
  auto resolve = [&](std::string_view layer, std::string_view linetype,
                     DxfEntityHeader& h) __attribute__((always_inline)) {
    const RecentLayer* recent = nullptr;
    for (const RecentLayer& r : recentLayers)
      if (dxf::SameText(r.name, layer)) {
        recent = &r;
        break;
      }
    if (!recent) {
      const std::string name(layer);
      auto it = layersSeen.find(name);
      if (it == layersSeen.end()) {
        bool onZero = false;
        const uint32_t id = LayerFor(store, c, name, onZero);
        // The onZero mark is kept with the id, so later entities of a refused layer are treated
        // alike without another call to LayerFor.
        it = layersSeen.emplace(name, std::make_pair(id, onZero)).first;
      }
      RecentLayer& slot = recentLayers[nextRecent++ % recentLayers.size()];
      slot.name = name;
      std::tie(slot.id, slot.onZero) = it->second;
      recent = &slot;
    }
    h.layerId = recent->id;
    if (!dxf::SameText(linetype, lastLinetype)) {
      const DxfLinetypeRecord* lt = DxfStoreLinetypeByName(store, linetype);
      // An empty or unknown linetype name gives 0.
      lastLinetypeId = lt ? lt->id : 0;
      lastLinetype = linetype;
    }
    // Decided per entity and not cached with the linetype, because the next entity may use the
    // same linetype on a layer that does exist.
    h.linetypeId = recent->onZero ? 0 : lastLinetypeId;
  };
  auto take = [&](const DxfEntityHeader& h, const DxfPayload& payload) {
    // Only Store puts the entity into the store and only Stop ends the load; with any other answer
    // the entity is left to the sink and reading goes on.
    const DxfEntitySink::Answer answer = sink ? sink->Take(store, h, payload) : DxfEntitySink::Answer::Store;
    // The store gives the header its id: a copy, so that each cell of a grid starts from the same one.
    if (answer == DxfEntitySink::Answer::Store) {
      DxfEntityHeader copy = h;
      DxfStoreAddEntity(store, targetBlockId, copy, payload);
    }
    return answer != DxfEntitySink::Answer::Stop;
  };
  // The read's percentage grows a hundred times at most: it is sent from
  // the offset where it next grows, which the ones before cannot pass.
  uint64_t reportFrom = 0;
  auto report = [&] {
    if (c.mark < reportFrom) return;
    DxfReportReadProgress(c);
    const uint64_t length = c.fileLength;
    // Rounded up to the first offset of the next percent: at offset 257 of 1000 the read is at 25,
    // and the next report waits for 260. A length of zero allows just one report.
    reportFrom = length == 0 ? UINT64_MAX : ((c.mark * 100 / length + 1) * length + 99) / 100;
  };
  for (;;) {
    // Most entities are plain lines, arcs and circles, read in place; the
    // general reader takes every other.
    if (DxfParsePlainEntity(c, plain)) {
      const auto* circle = std::get_if<DxfCircleData>(&plain.payload);
      // Written as a negated comparison so that a radius that is not a number is refused along
      // with zero and negative ones.
      if (circle && !(circle->radius > 0)) {
        if (!c.paperSpaceBlock) ++c.noRadius;
        report();
        continue;
      }
      // Fields not set here, such as thickness, extrusion and lineweight, keep the header's
      // defaults.
      DxfEntityHeader h;
      h.kind = plain.kind;
      h.colour = plain.colour;
      h.inBlock = inBlock ? 1 : 0;
      h.fileOrder = 1;
      resolve(plain.layer, plain.linetype, h);
      // The answer is held until progress has been reported, so the last entity counts as well.
      const bool goOn = take(h, plain.payload);
      report();
      if (!goOn) return false;
      continue;
    }
    if (!DxfParseNextEntity(c, parse)) break;
    // Paper space is left out of the model anyway: its refusals are not told.
    const bool told = parse.paperSpace == 0 && !c.paperSpaceBlock;
    const auto* circle = std::get_if<DxfCircleData>(&parse.payload);
    // The refusals are tested in turn and each one moves on to the next entity, so an entity is
    // counted under one reason at most.
    if (circle && !(circle->radius > 0)) {
      if (told) ++c.noRadius;
      report();
      continue;
    }
    if (parse.offPlane) {
      if (told) ++c.offPlane;
      report();
      continue;
    }
    if (!parse.leftOutAs.empty()) {
      if (told) dxf::CountPassedOver(c, parse.leftOutAs);
      report();
      continue;
    }
    DxfEntityHeader h;
    h.kind = parse.kind;
    h.colour = parse.colour;
    h.thickness = parse.thickness;
    h.linetypeScale = parse.linetypeScale;
    h.extrusion = parse.extrusion;
    h.lineweight = parse.lineweight;
    h.constantWidth = parse.constantWidth;
    h.paperSpace = parse.paperSpace;
    h.inBlock = inBlock ? 1 : 0;
    h.fileOrder = 1;
    resolve(parse.layer, parse.linetype, h);
    if (auto* text = std::get_if<DxfTextData>(&parse.payload)) {
      const DxfTextStyleRecord* style = DxfStoreTextStyleByName(store, parse.textStyleName);
      text->textStyleId = style ? style->id : 0;
    } else if (auto* insert = std::get_if<DxfInsertData>(&parse.payload)) {
      // A block not found is marked -1 in a reference but 0 in a dimension; code reading these ids
      // must keep the two apart.
      const int b = DxfStoreBlockIndexByName(store, insert->blockName);
      insert->blockId = b < 0 ? -1 : static_cast<int32_t>(DxfStoreBlockAt(store, b)->id);
    } else if (auto* dim = DxfPayloadIf<DxfDimensionData>(parse.payload)) {
      const int b = DxfStoreBlockIndexByName(store, dim->blockName);
      dim->blockId = b < 0 ? 0 : DxfStoreBlockAt(store, b)->id;
      const DxfDimStyleRecord* style = DxfStoreDimStyleByName(store, dim->dimStyleName);
      dim->dimStyleId = style ? style->id : 0;
      // What the entity does not override is its style's, so that a writer
      // comparing with the style writes back only the overrides.
      if (style) {
        // The flags in given run in one row: 0 is the dimension line colour, 1 to 5 the strings, 6
        // to 20 the reals, and from 21 on the integers. Growing one of the arrays shifts those
        // after it.
        if (!dim->given[0]) dim->dimLineColour = style->dimLineColour;
        for (size_t i = 0; i < dim->strings.size(); ++i)
          if (!dim->given[1 + i]) dim->strings[i] = style->strings[i];
        for (size_t i = 0; i < dim->reals.size(); ++i)
          if (!dim->given[6 + i]) dim->reals[i] = style->reals[i];
        for (size_t i = 0; i < dim->ints.size(); ++i)
          if (!dim->given[21 + i]) dim->ints[i] = style->ints[i];
      }
      DxfStoreRaiseDimBlockCounter(store, DimBlockNumber(dim->blockName));
    }
    bool goOn = true;
    // Counts above 1 must come only with a block reference, because std::get throws on any other
    // payload.
    if (parse.columns * parse.rows > 1) {
      // A MINSERT: one reference per cell of its grid, the grid turned with it.
      const auto& grid = std::get<DxfInsertData>(parse.payload);
      const double a = grid.rotation * 3.14159265358979323846 / 180.0;
      const double ca = std::cos(a), sa = std::sin(a);
      for (int row = 0; row < parse.rows && goOn; ++row) {
        for (int column = 0; column < parse.columns && goOn; ++column) {
          // Copied afresh from the grid each time, so that offsets do not add up from cell to
          // cell.
          DxfInsertData cell = grid;
          const double dx = column * parse.columnSpacing, dy = row * parse.rowSpacing;
          // The cell's offset is turned by the reference's rotation. At 90 degrees a column
          // spacing of 10 moves the second column by 10 in y and not in x, while a row spacing of
          // 5 moves the second row by -5 in x.
          cell.insertion.x += dx * ca - dy * sa;
          cell.insertion.y += dx * sa + dy * ca;
          // Each cell shows the attribute values, moved with it.
          for (DxfAttribValue& v : cell.attributes)
            for (DxfPoint3* q : {&v.insertion, &v.alignPoint}) {
              q->x += dx * ca - dy * sa;
              q->y += dx * sa + dy * ca;
            }
          goOn = take(h, DxfPayload(std::move(cell)));
        }
      }
    } else {
      goOn = take(h, parse.payload);
    }
    report();
    if (!goOn) return false;
  }
  return true;
}

// Returns 1 only when the sections were read without a user's refusal or a read error and the file
// closed properly. A sink that stops early still counts as success. On 0 nothing is taken back
// out: records added so far remain in the store.
int DxfLoadDrawing(DxfStore* store, uint32_t targetBlockId, const std::string& path, platform::Progress* window,
                   DxfEntitySink* sink, std::string* refusal) {
  if (!store) return 0;
  DxfIoPtr c = DxfIoOpenRead(path);
  if (!c) return 0;
  // A binary file is read as the text of its groups; one that does not
  // read so to its end is refused by name, never taken for an empty drawing.
  if (c->bufferCount >= sizeof dxf::kBinarySentinel &&
      std::memcmp(c->buffer.data(), dxf::kBinarySentinel, sizeof dxf::kBinarySentinel) == 0) {
    std::string bytes(static_cast<size_t>(c->fileLength), '\0');
    std::string text;
    // Opening has already read into the buffer, so the file is read again from its start, and
    // whole.
    const bool whole = fseeko(c->file, 0, SEEK_SET) == 0 &&
                       std::fread(bytes.data(), 1, bytes.size(), c->file) == bytes.size();
    if (whole && dxf::BinaryDxfAsText(bytes, text)) {
      DxfIoClose(c);
      c = DxfIoOpenText(path, std::move(text));
    }
  }
  // Still seeing the sentinel with no text in memory means the conversion above did not take
  // place. The reason goes to the caller's string if there is one, else to the user.
  if (c && c->memoryText.empty() && c->bufferCount >= sizeof dxf::kBinarySentinel &&
      std::memcmp(c->buffer.data(), dxf::kBinarySentinel, sizeof dxf::kBinarySentinel) == 0) {
    const std::string why = platform::LoadText(platform::text_id::kDxfBinaryRefused);
    LogTrace(why + " " + path);
    if (refusal)
      *refusal = why;
    else
      platform::ShowError(why + " " + path);
    DxfIoClose(c);
    return 0;
  }
  // Tested again because reopening as text may have replaced c with nothing.
  if (!c) return 0;
  HeaderValues header;
  DxfProgressBegin(window, 0);
  // Resets what an earlier drawing left in the store, since ReadHeader starts from these values
  // and a file without a header would otherwise scale its linetypes by the old ones.
  DxfStoreSetHeader(store, 1.0, 1.0);
  // stopped makes the load fail, sinkStopped merely ends it, and anySection tells a drawing from a
  // file that holds no section at all.
  bool stopped = false, sinkStopped = false, anySection = false;
  while (!stopped && !sinkStopped && DxfIoNextSection(*c) != DxfSection::None) {
    anySection = true;
    switch (c->section) {
      case DxfSection::Header: ReadHeader(store, *c, header); break;
      case DxfSection::Tables:
        while (int table = DxfIoNextTable(*c)) {
          if (ReadTable(store, *c, table, header) == Flow::Stop) {
            stopped = true;
            break;
          }
          // The table reader has consumed the section's end; looking for another table would run
          // on into the next section.
          if (c->section != DxfSection::Tables) break;
        }
        break;
      case DxfSection::Blocks:
        // Done before any dimension is read, since dimensions look up their style as they are
        // loaded. It is repeated for the entities section because a file may have no blocks
        // section.
        if (header.dimVariablesGiven) AddHeaderDimStyle(store, header);
        ReadBlocks(store, *c);
        // A dimension in a block may come before its anonymous block.
        DxfStoreResolveDimensionBlocks(store);
        break;
      case DxfSection::Entities:
        if (header.dimVariablesGiven) AddHeaderDimStyle(store, header);
        sinkStopped = !DxfLoadEntities(store, *c, targetBlockId, false, sink); break;
      default: break;
    }
  }
  DxfProgressEnd();
  // Run again for dimensions outside blocks and for files whose blocks come after their entities.
  DxfStoreResolveDimensionBlocks(store);
  std::vector<std::string> leftOut = dxf::LeftOutSummary(*c);
  // Has to come before the loop below, which moves the lines out of leftOut. The sink gets its End
  // even after it stopped the read itself, but not after a refusal by the user or a read error.
  if (sink && !stopped && !c->readError) sink->End(store, leftOut);
  for (std::string& line : leftOut) {
    LogTrace(line + " (" + path + ")");
    c->notes.push_back(std::move(line));
  }
  if (c->cutLines > 0 || c->cutFields > 0) {
    // The earlier of the two first cuts, counting only a kind that occurred: lines first cut at
    // 900 and fields at 400 give 400.
    const uint64_t at = c->cutLines > 0 && (c->cutFields == 0 || c->firstCutOffset < c->firstCutField)
                            ? c->firstCutOffset
                            : c->firstCutField;
    // Put in front so that it is always among the notes shown.
    c->notes.insert(c->notes.begin(),
                    platform::text::StrFormat(platform::LoadText(platform::text_id::kDxfCutTexts).c_str(),
                                        c->cutLines + c->cutFields, static_cast<unsigned long long>(at)));
  }
  if (c->cutLists > 0)
    c->notes.push_back(platform::text::StrFormat(platform::LoadText(platform::text_id::kDxfCutLists).c_str(), c->cutLists,
                                           static_cast<int>(c->maxListElements)));
  if (!c->notes.empty()) {
    std::string text = platform::FormatText(platform::text_id::kDxfReadNotes, path);
    // A file can refuse thousands of blocks; the first ones tell the story.
    constexpr size_t kNotesShown = 20;
    for (size_t i = 0; i < c->notes.size() && i < kNotesShown; ++i) {
      text += '\n';
      text += c->notes[i];
    }
    // With 25 notes, 20 are listed and the closing line says 5 more.
    if (c->notes.size() > kNotesShown) {
      text += '\n';
      text += platform::text::StrFormat(platform::LoadText(platform::text_id::kDxfMoreNotes).c_str(),
                                        static_cast<int>(c->notes.size() - kNotesShown));
    }
    platform::ShowWarning(text);
  }
  // Copied out before closing, as the context is not to be read afterwards.
  const bool readError = c->readError;
  const int closed = DxfIoClose(c);
  // Random bytes or an empty file would otherwise read as an empty drawing.
  if (!anySection && !readError) {
    // Given only through refusal; without that string the caller learns of it from the 0 alone.
    if (refusal) *refusal = platform::LoadText(platform::text_id::kUnknownFormat);
    return 0;
  }
  return !stopped && !readError && closed ? 1 : 0;
}
