/*
 * Turns references to named blocks into entities that can be drawn, measured or exploded. A
 * reference finds its definition by name through the block table of its expansion list. Regen then
 * copies the definition's entities through the reference's matrix, recurses into nested
 * references, adds the attribute texts and derives the box outline from the result.
 * MakeBlockReference runs the whole sequence for a new reference: placement, definition,
 * attributes, prompt, expansion. The attribute prompter and the date format are process-wide
 * settings that all references share.
 */
#include "drawing/block_reference.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <optional>
#include <vector>

#include "drawing/block_table.h"
#include "drawing/entity_map_transform.h"
#include "drawing/qvx_curves.h"
#include "platform/file_utilities.h"
#include "styles/layer_table.h"

namespace drawing {

namespace {

// The same two marks are used in the colour, linetype and lineweight fields. The top linetype -3
// differs from both, so a resolved linetype is not taken for a mark again.
constexpr int kByLayer = -1, kByBlock = -2;

// "By block" at the top of a reference: what a drawing without a block gives.
constexpr int kTopColour = 7, kTopLinetype = -3, kTopLineweight = 0;

AttributePrompter& InstalledPrompter() {
  static AttributePrompter prompter;
  return prompter;
}

std::string& DateFormat() {
  static std::string format = "%d %B %Y";
  return format;
}

// The date in the date format; the text itself when it is no date.
std::string FormatAttributeDate(const std::string& text) {
  // A date of 5 March 2024 becomes tm_year 124, tm_mon 2 and tm_mday 5, which the default format
  // prints as "05 March 2024" in the C locale.
  const std::optional<CalendarDate> date = ParseDateString(text);
  if (!date) return text;
  std::tm tm{};
  tm.tm_year = date->year - 1900;
  tm.tm_mon = date->month - 1;
  tm.tm_mday = date->day;
  char out[256];
  const size_t n = std::strftime(out, sizeof out, DateFormat().c_str(), &tm);
  // strftime gives 0 when the result does not fit the buffer or is empty; the text is then shown
  // as it was stored.
  return n > 0 ? std::string(out, n) : text;
}

struct Resolved {
  int colour, linetype, lineweight;
};

// What "by block" inside the reference stands for.
Resolved ResolveStyle(CQvxCurve& ref, int depth, int colour, int linetype, int lineweight, const CQvxCurves* list) {
  // Below the top level the reference itself is modified, which is why Regen passes a temporary
  // copy for nested ones. By-layer values stay unresolved here, since no layer is looked up.
  if (depth > 0) {
    if (ref.GetColor() == kByBlock) ref.SetColor(colour);
    if (ref.GetLinetype() == kByBlock) ref.SetLinetype(static_cast<int16_t>(linetype));
    if (ref.GetLineweight() == kByBlock) ref.SetLineweight(static_cast<int16_t>(lineweight));
    return {ref.GetColor(), ref.GetLinetype(), ref.GetLineweight()};
  }
  // At the top the reference is left unchanged and only the returned values are resolved. Colour
  // -1 on a layer of colour 3 gives 3, while colour -2, or -1 with no layer found, gives 7.
  const Layer* layer = list && list->GetLayers() ? list->GetLayers()->GetAt(ref.GetLayer()) : nullptr;
  Resolved r{ref.GetColor(), ref.GetLinetype(), ref.GetLineweight()};
  if (r.colour == kByBlock) r.colour = kTopColour;
  else if (r.colour == kByLayer) r.colour = layer ? layer->color : kTopColour;
  if (r.linetype == kByBlock) r.linetype = kTopLinetype;
  else if (r.linetype == kByLayer) r.linetype = layer ? layer->linetype : kTopLinetype;
  if (r.lineweight == kByBlock) r.lineweight = kTopLineweight;
  else if (r.lineweight == kByLayer) r.lineweight = layer ? layer->lineweight : kTopLineweight;
  return r;
}

// By-layer values are left alone, so the entity goes on following its own layer.
void ReplaceByBlock(CQvxCurve& e, const Resolved& r) {
  if (e.GetColor() == kByBlock) e.SetColor(r.colour);
  if (e.GetLinetype() == kByBlock) e.SetLinetype(static_cast<int16_t>(r.linetype));
  if (e.GetLineweight() == kByBlock) e.SetLineweight(static_cast<int16_t>(r.lineweight));
}

// The text entity an attribute shows inside the expansion.
void AddAttributeText(CQvxCurves& target, const CQvxCurve& attribute, const CAttributeData& a, int depth,
                      const Resolved& r, const CMatrix2D& m) {
  const std::string text = AttributeDisplayText(a);
  if (text.empty()) return;
  CQvxCurve* e = target.AddNew(nullptr);
  if (!e) return;
  e->CopyStyle(attribute);
  if (depth > 0) ReplaceByBlock(*e, r);
  auto t = std::make_unique<CTextData>();
  t->text = text;
  t->insertion = a.insertion;
  t->alignment = a.alignment;
  t->rotation = a.rotation;
  t->width = a.width;
  t->alignCode = a.alignCode;
  t->style = a.style;
  e->SetKind(kKindText);
  // The attribute's outline rectangle, when it has one, gives the text its
  // extent: a text of one point is drawn as a pixel.
  const GeoCurve* outline = attribute.GetCurve();
  // The stored rectangle belongs to the stored value. When something else is shown, such as the
  // tag or a reformatted date, the curve is a single point at the insertion instead.
  e->SetCurve(outline && text == a.value ? CopyCurve(outline) : NewPolylineFromXY(a.insertion.x, a.insertion.y));
  e->SetPayload(std::move(t));
  // Everything above is set in the definition's coordinates, so the matrix must be applied once,
  // at the end.
  TransformEntity(*e, m);
}

// Returns false when ref is no block reference or its definition is not found; in the second case
// its expansion is already emptied. The chain holds the definitions being expanded from the
// outermost down to this one.
bool Regen(CQvxCurve& ref, CQvxCurves* target, int depth, int colour, int linetype, int lineweight,
           const CMatrix2D* parent, std::vector<const CBlockDefinition*>& chain) {
  CBlockRefData* b = ref.GetBlockRefData();
  if (!b) return false;
  const bool explode = depth == kExplodeDepth;
  if (!explode) ref.InvalidateCaches();
  // Emptying the list first keeps repeated calls from piling up copies. A target passed in by the
  // caller is not emptied; results are appended to it.
  b->expansion->RemoveAll();
  const CBlockDefinition* d = GetBlockDefinition(ref);
  if (!d) return false;
  CMatrix2D m = GetBlockRefMatrix(ref);
  // The reference's own placement applies first, then the parent's. With a nested block moved by
  // (10,0) in a parent scaled by 2, point (1,0) goes to (11,0) and then (22,0); the other order
  // would give (12,0).
  if (parent) m.Multiply(*parent);
  CQvxCurves* into = target ? target : b->expansion.get();
  const Resolved r = ResolveStyle(ref, depth, colour, linetype, lineweight, b->expansion.get());
  chain.push_back(d);
  for (int i = 0; i < d->entities->GetCount(); ++i) {
    const CQvxCurve& e = *d->entities->GetAt(i);
    // Exploding goes one level deep: a nested reference is copied as a reference, not expanded.
    if (e.GetKind() != kKindBlockRef || explode) {
      CQvxCurve* copy = into->AddNew(nullptr);
      if (!copy) continue;
      // The id AddNew gave is put back after CopyFrom, so the copy does not go by the id of the
      // definition's entity.
      const int32_t id = copy->GetId();
      copy->CopyFrom(e);
      copy->SetId(id);
      if (CBlockRefData* nested = copy->GetBlockRefData()) nested->BindTo(into);
      // An exploded copy no longer belongs to a reference that could supply by-block values, so
      // they are made concrete now. Copies in an ordinary expansion keep their marks.
      if (explode) ReplaceByBlock(*copy, r);
      TransformEntity(*copy, m, into);
      // A copy split into pieces leaves only the pieces in the expansion.
      if (copy->IsErased()) into->RemoveById(copy->GetId());
      continue;
    }
    // A reference that leads back to a definition being expanded would
    // repeat it to the depth limit; it is left out.
    const CBlockDefinition* nestedDefinition = GetBlockDefinition(e);
    // If A holds B and B holds A, the chain is A, B when the inner A is met, and it is skipped.
    // Two uses of B side by side in A are both expanded, because B leaves the chain after the
    // first.
    if (!nestedDefinition || std::find(chain.begin(), chain.end(), nestedDefinition) != chain.end()) continue;
    if (depth + 1 >= kMaxBlockExpansionDepth) continue;
    // The definition's entity is shared by all references to the block, so the style changes of
    // the nested call go to this copy, which belongs to no list.
    CQvxCurve temporary(-1);
    temporary.CopyFrom(e);
    temporary.GetBlockRefData()->BindTo(into);
    // Passing m, which already includes this level's parent, lets placements accumulate over any
    // depth.
    Regen(temporary, into, depth + 1, e.GetColor(), e.GetLinetype(), e.GetLineweight(), &m, chain);
  }
  chain.pop_back();
  for (int i = 0; i < b->attributes->GetCount(); ++i) {
    const CQvxCurve& attribute = *b->attributes->GetAt(i);
    const CAttributeData* a = attribute.GetAttributeData();
    if (!a) continue;
    if (explode) {
      CQvxCurve* copy = into->AddNew(nullptr);
      if (!copy) continue;
      const int32_t id = copy->GetId();
      copy->CopyFrom(attribute);
      copy->SetId(id);
      TransformEntity(*copy, m);
      // With instance 0 the exploded attribute shows its tag again instead of the value, as
      // AttributeDisplayText chooses by this field.
      copy->GetAttributeData()->instance = 0;
    } else if (a->hidden != 1) {
      AddAttributeText(*into, attribute, *a, depth, r, m);
    }
  }
  // The outline is measured from the finished expansion, so this must follow both loops.
  if (!explode) UpdateBlockRefOutline(ref);
  return true;
}

CRectD JoinedExtents(const CQvxCurves& list) {
  CRectD out;
  out.SetNull();
  bool any = false;
  for (int i = 0; i < list.GetCount(); ++i) {
    const CQvxCurve* e = list.GetAt(i);
    if (e->IsErased()) continue;
    const CRectD r = e->GetExtents();
    if (r.IsNull()) continue;
    // The first usable box is taken whole, so the numbers of a null rectangle never enter the
    // minima and maxima. With no usable box the result stays null, which SetBoxOutline relies on.
    if (!any) {
      out = r;
      any = true;
      continue;
    }
    out.left = std::min(out.left, r.left);
    out.right = std::max(out.right, r.right);
    out.bottom = std::min(out.bottom, r.bottom);
    out.top = std::max(out.top, r.top);
  }
  return out;
}

}  // namespace

// The name is looked up afresh on each call, so a change in the table takes effect at once. The
// table keeps ownership of the result.
CBlockDefinition* GetBlockDefinition(const CQvxCurve& ref) {
  const CBlockRefData* b = ref.GetBlockRefData();
  if (!b || !b->expansion || !b->expansion->GetBlocks()) return nullptr;
  return b->expansion->GetBlocks()->Find(b->blockName);
}

CMatrix2D GetBlockRefMatrix(const CQvxCurve& ref) {
  CMatrix2D m;
  const CBlockRefData* b = ref.GetBlockRefData();
  if (!b) return m;
  const CBlockDefinition* d = GetBlockDefinition(ref);
  const double scale = b->unitScale != 0.0 ? b->unitScale : 1.0;
  const double baseX = d ? d->basePoint.x : 0.0, baseY = d ? d->basePoint.y : 0.0;
  // Offset and base point go to the origin before scaling, so the offset is divided by the unit
  // scale to bring it into block units. With scale 10, offset 20 and base 3, x = 7 moves by -5 to
  // 2 and is scaled to 20; then the reference's transform applies.
  m.Translate(-(b->offsetX / scale + baseX), -(b->offsetY / scale + baseY));
  m.ScaleAbout(CPoint2D(0, 0), b->unitScale, b->unitScale);
  m.Multiply(b->transform);
  return m;
}

CPoint2D GetBlockRefInsertionPoint(const CQvxCurve& ref) {
  const CBlockRefData* b = ref.GetBlockRefData();
  const CBlockDefinition* d = GetBlockDefinition(ref);
  if (!b || !d) return CPoint2D();
  const double scale = b->unitScale != 0.0 ? b->unitScale : 1.0;
  // This is the block point the matrix first sends to the origin, so its image is where the
  // transform places the origin.
  CPoint2D p(b->offsetX / scale + d->basePoint.x, b->offsetY / scale + d->basePoint.y);
  GetBlockRefMatrix(ref).TransformXY(p.x, p.y);
  return p;
}

double GetBlockRefAngle(const CQvxCurve& ref) {
  if (!ref.GetBlockRefData()) return 0.0;
  double x = 1.0, y = 0.0;
  // A vector ignores the translation, so only the turn of the x axis counts. The angle is in
  // radians, and a block mirrored in x reports pi.
  GetBlockRefMatrix(ref).TransformVector(x, y);
  return std::atan2(y, x);
}

void GetBlockRefScales(const CQvxCurve& ref, double& sx, double& sy) {
  sx = sy = 1.0;
  if (!ref.GetBlockRefData()) return;
  CMatrix2D m = GetBlockRefMatrix(ref);
  // Turning back by the angle leaves a diagonal matrix if there is no shear, so each row's sum is
  // its scale, unit scale included. Scales -2 and 3 at angle 0 come back as 2 and -3, because the
  // mirror was read as a half turn.
  m.Rotate(-GetBlockRefAngle(ref));
  sx = m.GetCoefficient(0, 0) + m.GetCoefficient(0, 1);
  sy = m.GetCoefficient(1, 0) + m.GetCoefficient(1, 1);
}

bool MakeBlockReference(CQvxCurve& ref, const CBlockDefinition& definition, const CQvxCurves* source,
                        CQvxCurves& collection, const CPoint2D& insertion, double offsetX, double offsetY, double sx,
                        double sy, double angle, bool promptAttributes) {
  ref.InvalidateCaches();
  // A reference that already has block data keeps it: the insertion, offsets, scales and angle
  // passed in are then not used.
  if (!dynamic_cast<CBlockRefData*>(ref.GetPayload())) {
    auto b = std::make_unique<CBlockRefData>(&collection);
    b->blockName = definition.name;
    b->unitScale = definition.unitScale;
    b->offsetX = offsetX;
    b->offsetY = offsetY;
    b->transform.SetIdentity();
    // Scale, turn, then move: with scale 2, a quarter turn and insertion (10,0), point (1,0) goes
    // to (2,0), (0,2) and (10,2). Moving earlier would scale and turn the insertion point too.
    b->transform.ScaleAbout(CPoint2D(0, 0), sx, sy);
    b->transform.Rotate(angle);
    b->transform.Translate(insertion.x, insertion.y);
    ref.SetPayload(std::move(b));
  }
  ref.SetKind(kKindBlockRef);
  // The definition has to be in the collection's table before the attributes are copied, since
  // that step finds it by name. The prompt then fills in the copies, and the expansion comes last
  // so that it shows the answers.
  if (source) collection.InsertBlockDefinition(definition, *source, 0, 0);
  CopyAttributeDefinitions(ref);
  if (promptAttributes) PromptAttributes(ref);
  RegenBlockRef(ref);
  ref.SetChanged(true);
  ref.InvalidateCaches();
  return true;
}

void CopyAttributeDefinitions(CQvxCurve& ref) {
  CBlockRefData* b = ref.GetBlockRefData();
  if (!b) return;
  // The old attributes go first, together with any values entered in them, even when no definition
  // is found to replace them.
  b->attributes->RemoveAll();
  const CBlockDefinition* d = GetBlockDefinition(ref);
  if (!d) return;
  for (int i = 0; i < d->attributeDefinitions->GetCount(); ++i)
    b->attributes->AddCopy(*d->attributeDefinitions->GetAt(i), nullptr, -998);
}

void SetAttributePrompter(AttributePrompter prompter) { InstalledPrompter() = std::move(prompter); }

// True means the prompter was called, not that anything was changed. It is called only if at least
// one attribute is not fixed, but it receives the whole list and can edit it in place; the caller
// must regenerate the reference afterwards.
bool PromptAttributes(CQvxCurve& ref) {
  CBlockRefData* b = ref.GetBlockRefData();
  if (!b || !InstalledPrompter()) return false;
  bool asks = false;
  for (int i = 0; i < b->attributes->GetCount() && !asks; ++i) {
    const CAttributeData* a = b->attributes->GetAt(i)->GetAttributeData();
    asks = a && a->fixed != 1;
  }
  if (!asks) return false;
  InstalledPrompter()(b->blockName, *b->attributes);
  return true;
}

// Texts already in an expansion keep the former format until their reference is regenerated.
void SetAttributeDateFormat(std::string format) { DateFormat() = std::move(format); }

bool RegenBlockRef(CQvxCurve& ref, CQvxCurves* target, int depth, int colour, int linetype, int lineweight,
                   const CMatrix2D* parent) {
  // Each outside call starts with an empty chain, so the guard against self-containing blocks
  // covers one expansion at a time.
  std::vector<const CBlockDefinition*> chain;
  return Regen(ref, target, depth, colour, linetype, lineweight, parent, chain);
}

void UpdateBlockRefOutline(CQvxCurve& ref) {
  CBlockRefData* b = ref.GetBlockRefData();
  if (!b) return;
  SetBoxOutline(ref, JoinedExtents(*b->expansion));
}

void SetBoxOutline(CQvxCurve& entity, const CRectD& e) {
  // An expansion with nothing to measure removes the curve, so no outdated box remains.
  if (e.IsNull()) {
    entity.SetCurve(nullptr);
    return;
  }
  GeoCurvePtr outline = NewPolylineFromXY(e.left, e.bottom);
  PolylineAddXY(outline.get(), e.right, e.bottom);
  PolylineAddXY(outline.get(), e.right, e.top);
  PolylineAddXY(outline.get(), e.left, e.top);
  // The first corner is repeated to close the rectangle, giving five points for four sides.
  PolylineAddXY(outline.get(), e.left, e.bottom);
  entity.SetCurve(std::move(outline));
}

std::string AttributeDisplayText(const CAttributeData& a) {
  if (a.hidden == 1) return {};
  // An attribute placed with a reference shows its value; any other shows its tag.
  std::string text = a.instance == 1 ? a.value : a.tag;
  if (a.valueType == 2) {
    while (!text.empty() && text.back() == '0') text.pop_back();
  } else if (a.valueType == 3) {
    text = FormatAttributeDate(text);
  }
  return text;
}

}  // namespace drawing
