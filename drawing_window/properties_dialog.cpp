/*
 * Shows the properties of the selected entities in an editable tree and writes the edits back to
 * the entities. ObjectPropertiesModel sorts the selection into groups by type, each with a
 * template copy, and turns the shown group into rows; it needs BuildGroups first, then FillTree.
 * CDialObjectProperties mirrors those rows in tree controls and runs each edit in a circle:
 * ReadRows takes the controls into the rows, the model reacts, ShowRowValues puts the rows back.
 * The flag filling_ keeps the dialog's own writes to its controls from being taken for edits.
 * RunPropertiesDialog runs both inside EditSelectionProperties and reports whether entities were
 * changed.
 */
#include "drawing_window/properties_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

#include "drawing_view/edit_commands.h"
#include "controls/keyed_property_tree.h"
#include "controls/property_items.h"
#include "controls/report_list.h"
#include "controls/text_fitting.h"
#include "display/drawing_context.h"
#include "drawing/cad_drawing.h"
#include "drawing/linetype.h"
#include "drawing/qvx_curves.h"
#include "drawing/undo_manager.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"
#include "styles/color_palette.h"
#include "styles/ui/managers/rtf_editor_dialog.h"
#include "styles/ui/combo_fillers.h"
#include "styles/ui/managers/style_combos.h"
#include "styles/ui/managers/text_style_dialog.h"
#include "styles/layer_table.h"
#include "styles/lineweight_table.h"

namespace drawing_window {
using namespace drawing_view;

namespace tid = platform::text_id;

// ---- model ----------------------------------------------------------------------

ObjectPropertiesModel::ObjectPropertiesModel(CQvxCurves& collection, const CDialColor& palette,
                                             const LineweightTable& lineweights)
    : collection_(collection), palette_(palette), lineweights_(lineweights) {}

ObjectPropertiesModel::~ObjectPropertiesModel() = default;

PageContext ObjectPropertiesModel::Page(PropertyGroup& group) {
  return PageContext{collection_, palette_, lineweights_, group, rows_, workingTextStyle_, editTextStyle, editRichText};
}

// A null result also tells BuildGroups that an entity is the first of its type and has to found a
// group.
PropertyGroup* ObjectPropertiesModel::GroupOfType(int type) {
  for (auto& g : groups_)
    if (g->type == type) return g.get();
  return nullptr;
}

// shown_ counts in comboItems_, not in groups_, whose order differs. With two types A and B,
// groups_ holds A, B, all-selected, while the list holds all-selected, A, B; so shown_ 1 is A,
// found through the item's type code.
PropertyGroup* ObjectPropertiesModel::ShownGroup() {
  if (shown_ < 0 || shown_ >= static_cast<int>(comboItems_.size())) return nullptr;
  return GroupOfType(comboItems_[static_cast<size_t>(shown_)].value);
}

std::string ObjectPropertiesModel::GroupName(const PropertyGroup* group) const {
  if (!group) return platform::LoadText(tid::kPropertiesUndefinedGroup);
  if (group->type == kAllSelectedType) return platform::LoadText(tid::kAllSelectedObjects);
  std::string name = drawing::GetEntityKindName(group->type);
  if (group->type == drawing::kKindRichText) name += " RTF";
  return name;
}

// One pass over the collection: the first entity of a type founds its group and lends it the
// template, later ones add to the count and totals and are compared with that template. Pointers
// to earlier groups or rows are dead after this call. With nothing selected, or nothing of a
// supported type, the lists stay empty and shown_ stays -1.
void ObjectPropertiesModel::BuildGroups() {
  groups_.clear();
  comboItems_.clear();
  rows_.clear();
  shown_ = -1;
  const int n = collection_.CountSelected();
  if (n <= 0) return;
  for (int i = 0; i < collection_.GetCount(); ++i) {
    const CQvxCurve& e = *collection_.GetAt(i);
    if (!e.IsSelected()) continue;
    const int type = PropertyTypeCode(e.GetKind());
    if (type < 0) continue;
    const double length = e.GetLength(), area = e.GetArea();
    if (PropertyGroup* g = GroupOfType(type)) {
      ++g->count;
      // The limit is tested against the whole selection, not against this group. Beyond it no
      // comparison is made, so equal keeps the full set of bits it started with.
      if (n <= kCompareLimit) CompareWithTemplate(*g, e);
      g->totalLength += length;
      g->totalArea += area;
      continue;
    }
    auto g = std::make_unique<PropertyGroup>();
    g->type = type;
    g->count = 1;
    // The template is a separate entity, so comparing and editing it leaves the drawing alone
    // until ApplyToEntities. The id is set again after CopyFrom, so it is the entity's own
    // whatever the copy did to it.
    g->templ = std::make_unique<CQvxCurve>(e.GetId());
    g->templ->CopyFrom(e);
    g->templ->SetId(e.GetId());
    g->applicable = ApplicableProperties(type);
    g->equal.set();
    g->radius = CircleRadius(e);
    g->firstLength = g->totalLength = length;
    g->firstArea = g->totalArea = area;
    groups_.push_back(std::move(g));
  }
  if (groups_.empty()) return;
  // A selection of a single type gets no all-selected group; its own group already stands for
  // everything.
  if (groups_.size() > 1) {
    auto all = std::make_unique<PropertyGroup>();
    all->type = kAllSelectedType;
    all->count = n;
    all->templ = std::make_unique<CQvxCurve>(groups_.front()->templ->GetId());
    all->templ->CopyFrom(*groups_.front()->templ);
    all->templ->SetId(groups_.front()->templ->GetId());
    all->applicable = ApplicableProperties(kAllSelectedType);
    all->equal.set();
    // The template came from group 0, so comparing starts at 1. It must run before this group
    // joins groups_, or it would be compared with itself.
    for (size_t i = 1; i < groups_.size(); ++i) CompareWithTemplate(*all, *groups_[i]->templ);
    // The all-selected item goes first in the list although its group goes last in groups_. The
    // name is taken before the move, which leaves the pointer null.
    comboItems_.push_back({GroupName(all.get()), kAllSelectedType});
    groups_.push_back(std::move(all));
  }
  for (const auto& g : groups_) {
    if (g->type == kAllSelectedType) continue;
    comboItems_.push_back({GroupName(g.get()), g->type});
  }
  // The counts are added once the groups are complete, since GroupOfType looks them up: a group of
  // three reads "NAME (3)". Names too long for the buffer are cut by snprintf. GroupName does not
  // include the count, so the questions show the bare name.
  for (auto& item : comboItems_) {
    char label[256];
    std::snprintf(label, sizeof label, "%s (%d)", item.text.c_str(), GroupOfType(item.value)->count);
    item.text = label;
  }
}

// Builds fresh rows from the group's template, which drops unsaved edits; ChangeSelection
// therefore asks beforehand. An index outside the list leaves no group shown, and the other
// methods then do nothing.
void ObjectPropertiesModel::FillTree(int comboIndex) {
  rows_.clear();
  workingTextStyle_.reset();
  applyEnabled_ = false;
  if (comboIndex < 0 || comboIndex >= static_cast<int>(comboItems_.size())) {
    shown_ = -1;
    return;
  }
  shown_ = comboIndex;
  PropertyGroup* g = ShownGroup();
  // Bits left from an earlier visit to this group would otherwise count as edits at the next
  // apply.
  g->modified.reset();
  PageContext page = Page(*g);
  AddCommonRows(page);
  // The all-selected group has common rows alone. For a single type, the hatch style's hook is run
  // once by hand, because hooks otherwise run only after an edit in OnRowChanged.
  if (g->type != kAllSelectedType) {
    AddTypeRows(page);
    RunRowHook(page, kPropHatchStyle);
  }
}

// The pointer reaches into rows_, so it is valid only until the next FillTree or BuildGroups.
PropertyRow* ObjectPropertiesModel::FindRow(int key) {
  for (PropertyRow& row : rows_)
    if (row.key == key) return &row;
  return nullptr;
}

// With false this serves as the question whether there are unsaved edits; ApplyToEntities passes
// true just before it writes. The namespace is spelled out because this member hides the free
// function of the same name.
bool ObjectPropertiesModel::CollectChanges(bool apply) {
  PropertyGroup* g = ShownGroup();
  if (!g) return false;
  PageContext page = Page(*g);
  return drawing_window::CollectChanges(page, apply);
}

// Writes the shown group's edits to the matching selected entities, then brings the groups' own
// data in line, so that the dialog can stay open without calling BuildGroups again. Returns true
// when at least one entity was written.
bool ObjectPropertiesModel::ApplyToEntities() {
  PropertyGroup* g = ShownGroup();
  if (!g) return false;
  PageContext page = Page(*g);
  drawing_window::CollectChanges(page, true);
  // The totals are summed anew in the loop, after each entity is written, because an edit can
  // change lengths and areas.
  g->totalLength = g->totalArea = 0.0;
  bool changed = false;
  for (int i = 0; i < collection_.GetCount(); ++i) {
    CQvxCurve& e = *collection_.GetAt(i);
    if (!e.IsSelected()) continue;
    const Layer* layer = collection_.GetLayerRecord(e.GetLayer());
    // Entities whose layer is missing, nameless or locked are passed over untouched.
    if (!layer || layer->name.empty() || layer->lock) continue;
    const int type = PropertyTypeCode(e.GetKind());
    // With all-selected shown, each supported type passes; otherwise only the shown type does.
    if (type < 0 || (g->type != kAllSelectedType && type != g->type)) continue;
    bool written = ApplyCommonProperties(*g, e);
    // The |= always calls the right-hand side, so the type's own properties are applied even when
    // a common one was already written. A || here would skip them.
    if (g->type != kAllSelectedType) written |= ApplyTypeProperties(page, e);
    if (written) {
      e.SetChanged(true);
      changed = true;
    }
    g->totalLength += e.GetLength();
    g->totalArea += e.GetArea();
  }
  if (g->type == kAllSelectedType) {
    for (auto& other : groups_) {
      if (other.get() == g) continue;
      // The other groups' templates receive the same values, so that switching to one of them
      // shows what was just applied.
      ApplyCommonProperties(*g, *other->templ);
      // Those groups now share the applied values as well.
      for (size_t k = 0; k < kPropertyCount; ++k)
        if (g->modified[k] && g->applicable[k]) other->equal.set(k);
    }
  } else if (PropertyGroup* all = GroupOfType(kAllSelectedType)) {
    // The bits start full again, because an edit can make templates agree as well as differ, and
    // comparing from the old bits could not bring one back.
    all->equal.set();
    for (auto& other : groups_)
      if (other.get() != all) CompareWithTemplate(*all, *other->templ);
  }
  for (size_t k = 0; k < kPropertyCount; ++k)
    if (g->modified[k] && g->applicable[k]) g->equal.set(k);
  // Cleared last, since the loops above still read these bits to mark the applied properties as
  // equal.
  g->modified.reset();
  return changed;
}

// Apply is switched on here but not off: an edit typed back to its old value leaves it on until
// OnApply or FillTree clears it.
bool ObjectPropertiesModel::OnRowChanged(int key) {
  PropertyGroup* g = ShownGroup();
  if (!g) return false;
  PageContext page = Page(*g);
  RunRowHook(page, key);
  if (drawing_window::CollectChanges(page, false)) applyEnabled_ = true;
  return applyEnabled_;
}

void ObjectPropertiesModel::OnButton(int command) {
  PropertyGroup* g = ShownGroup();
  if (!g) return;
  PageContext page = Page(*g);
  PressButton(page, command);
  if (drawing_window::CollectChanges(page, false)) applyEnabled_ = true;
}

// Returns false when there is nothing to apply and also when the user says no; in the second case
// rows and Apply state stay as they were. After a yes it returns true even if no entity could be
// written, for example because their layers are locked. changed_ stays set through later applies
// that write nothing, so one successful write is enough for the dialog's final result.
bool ObjectPropertiesModel::OnApply() {
  PropertyGroup* g = ShownGroup();
  if (!g || !CollectChanges(false)) return false;
  if (platform::Ask(FormatPercentOne(tid::kApplyModificationsQuestion, GroupName(g)), platform::Buttons::YesNo,
                    platform::Answer::Yes) != platform::Answer::Yes)
    return false;
  if (ApplyToEntities()) changed_ = true;
  collection_.RegenerateAll();
  if (redraw) redraw();
  applyEnabled_ = false;
  return true;
}

// Picking the shown group again asks nothing and simply refills it. When the user keeps the edits
// this returns false with the old group still shown, and the caller must set its list back.
bool ObjectPropertiesModel::ChangeSelection(int comboIndex) {
  if (comboIndex != shown_ && CollectChanges(false) &&
      platform::Ask(FormatPercentOne(tid::kCancelModificationsQuestion, GroupName(ShownGroup())),
                    platform::Buttons::YesNo, platform::Answer::Yes) != platform::Answer::Yes)
    return false;
  FillTree(comboIndex);
  return true;
}

// True means the dialog may close, at once if there are no unsaved edits.
bool ObjectPropertiesModel::ConfirmCancel() {
  if (!CollectChanges(false)) return true;
  return platform::Ask(FormatPercentOne(tid::kCancelModificationsQuestion, GroupName(ShownGroup())),
                       platform::Buttons::YesNo, platform::Answer::Yes) == platform::Answer::Yes;
}

// ---- undo frame -------------------------------------------------------------------

int RunPropertiesDialog(CCadDrawing& drawing, QWidget* parent, const std::function<void()>& redraw) {
  CQvxCurves* c = drawing.GetCollection();
  if (!c) return 0;
  // The model is declared before the dialog, so it outlives the dialog that holds a reference to
  // it. The return value tells EditSelectionProperties whether entities were written.
  return EditSelectionProperties(drawing, [&] {
    ObjectPropertiesModel model(*c, drawing.palette, drawing.lineweights);
    model.redraw = redraw;
    model.editTextStyle = [c, parent](TextStyle& style) {
      styles::ui::TextStyleDialog editor(style, c->GetTextStyles(), parent);
      return editor.exec() == QDialog::Accepted;
    };
    model.editRichText = [parent](std::vector<uint8_t>& rtf) {
      // The rows hold rich text as bytes while the editor works on a string, hence the copy in
      // each direction.
      std::string block(rtf.begin(), rtf.end());
      styles::ui::CRtfEditorDialog editor(parent);
      editor.SetText(block);
      editor.exec();
      editor.TakeText(block);
      rtf.assign(block.begin(), block.end());
    };
    CDialObjectProperties dialog(model, parent);
    dialog.exec();
    return model.Changed();
  });
}

// ---- widget -------------------------------------------------------------------------

namespace {

QIcon SwatchIcon(const CDialColor& palette, int index) {
  QPixmap pixmap(20, 20);
  const ColorRef c = palette.GetPaletteColor(index);
  pixmap.fill(QColor(RedOf(c), GreenOf(c), BlueOf(c)));
  QPainter p(&pixmap);
  p.setPen(Qt::black);
  // Qt's one pixel outline reaches one pixel past the given size, so 19 by 19 frames the 20 by 20
  // picture exactly.
  p.drawRect(0, 0, 19, 19);
  return QIcon(pixmap);
}

constexpr int kLinetypePictureWidth = 80;
constexpr int kLineweightPictureWidth = 75, kLineweightPictureHeight = 20;
constexpr int kSymbolPictureSide = 32;

// ByLayer shows the linetype of the shown objects' layer.
int LayerLinetype(ObjectPropertiesModel& model) {
  const PropertyGroup* group = model.ShownGroup();
  const LayerTable* layers = model.Collection().GetLayers();
  // A break at any step, be it no group, no template, no layer table or no such layer, ends in the
  // fallback value -3.
  const Layer* layer = group && group->templ && layers ? layers->Peek(group->templ->GetLayer()) : nullptr;
  return layer ? layer->linetype : -3;
}

// The lineweight list without its manager item; ByLayer, ByLinetype and
// ByColor show the weight they stand for with the shown objects.
void FillLineweightRow(QComboBox& box, ObjectPropertiesModel& model) {
  const LineweightTable& table = model.Lineweights();
  const PropertyGroup* group = model.ShownGroup();
  const CQvxCurve* templ = group ? group->templ.get() : nullptr;
  const LayerTable* layers = model.Collection().GetLayers();
  const Layer* layer = templ && layers ? layers->Peek(templ->GetLayer()) : nullptr;
  // A negative layer weight stands for no weight of its own and becomes the table's default: 25
  // stays 25, -3 gives defaultWeight. A missing layer is passed as -3 and so ends there too.
  const auto weight = [&](int value) { return value >= 0 ? value : static_cast<int>(table.defaultWeight); };
  int byLinetype = table.defaultWeight;
  const drawing::LinetypeTable* linetypes = model.Collection().GetLinetypes();
  if (templ && linetypes && linetypes->IsValid(templ->GetLinetype()))
    byLinetype = table.ToHundredths(linetypes->GetAt(templ->GetLinetype())->lineweight, 0);
  // A negative entity colour is replaced by the layer's colour, or by 7 without a layer, so that
  // GetByColor is asked for a real colour.
  int colour = templ ? templ->GetColor() : 7;
  if (colour < 0) colour = layer ? layer->color : 7;
  styles::ui::FillLineweightCombo(box, table, false, kLineweightPictureWidth, kLineweightPictureHeight,
                                  weight(layer ? layer->lineweight : -3), byLinetype, table.GetByColor(colour));
  // The row's choices have no manager item, and one left in the box would shift the positions
  // after it. findData gives -1 when the item is absent.
  const int manager = box.findData(LineweightTable::kManagerItem);
  if (manager >= 0) box.removeItem(manager);
}

// The picture rows list what their pick lists list, with the pictures; the
// rows' further choices ("** VARIES **") follow.
void FillRowCombo(QComboBox& box, const PropertyRow& row, ObjectPropertiesModel& model) {
  const CQvxCurves& c = model.Collection();
  if (row.pictures == ComboPictures::Linetypes && c.GetLinetypes())
    styles::ui::FillLinetypeCombo(box, *c.GetLinetypes(), LayerLinetype(model), kLinetypePictureWidth);
  else if (row.pictures == ComboPictures::HatchStyles && c.GetHatchStyles())
    styles::ui::FillHatchCombo(box, *c.GetHatchStyles(), model.Palette());
  else if (row.pictures == ComboPictures::Lineweights)
    FillLineweightRow(box, model);
  else if (row.pictures == ComboPictures::TextStyles && c.GetTextStyles())
    styles::ui::FillTextStyleCombo(box, *c.GetTextStyles());
  else if (row.pictures == ComboPictures::Symbols && !row.choices.empty())
    styles::ui::FillSymbolCombo(box, display::GetProgramSymbols(), row.choices.front().text, kSymbolPictureSide);
  else
    box.clear();
  // The pick list and the row must agree item for item.
  if (box.count() > static_cast<int>(row.choices.size())) box.clear();
  // Starts behind the picture items: with 4 of them and 5 choices only choice 4 is added, while a
  // cleared box gets the whole list as plain items. Positions must match, because row.selected is
  // used directly as the box's index.
  for (size_t i = static_cast<size_t>(box.count()); i < row.choices.size(); ++i) {
    const PropertyChoice& choice = row.choices[i];
    // Only 1 to 255 get a colour square; other values, such as 0 or negative ones, are shown by
    // their text alone.
    const bool swatch = (row.pictures == ComboPictures::Colors || row.pictures == ComboPictures::FillColors) &&
                        choice.value >= 1 && choice.value <= 255;
    if (swatch)
      box.addItem(SwatchIcon(model.Palette(), choice.value), QString::fromStdString(choice.text), choice.value);
    else
      box.addItem(QString::fromStdString(choice.text), choice.value);
  }
}

}  // namespace

CDialObjectProperties::CDialObjectProperties(ObjectPropertiesModel& model, QWidget* parent)
    : QDialog(parent), model_(model) {
  setObjectName("id472");
  setWindowTitle(QString::fromStdString(platform::LoadText(platform::text_id::kPropertiesTitle)));
  setSizeGripEnabled(true);
  resize(372, 454);
  auto* layout = new QVBoxLayout(this);
  combo_ = new QComboBox(this);
  combo_->setObjectName("id2080");
  layout->addWidget(combo_);
  auto* placeholder = new QLabel(this);
  placeholder->setObjectName("id2079");
  placeholder->hide();
  tree_ = new KeyedPropertyTree(this, 1046, 24);
  tree_->setObjectName("id1046");
  layout->addWidget(tree_, 1);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(QString::fromStdString(platform::LoadText(platform::text_id::kCadButtonOk)), this);
  ok->setObjectName("id1");
  ok->setDefault(true);
  auto* cancel = new QPushButton(QString::fromStdString(platform::LoadText(platform::text_id::kCadButtonCancel)), this);
  cancel->setObjectName("id2");
  apply_ = new QPushButton(QString::fromStdString(platform::LoadText(platform::text_id::kCadButtonApply)), this);
  apply_->setObjectName("id2081");
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addWidget(apply_);
  buttons->addStretch(1);
  layout->addLayout(buttons);

  // Only committed edits count, and not those raised while the dialog itself fills the controls;
  // without the filling_ test ShowRowValues could set off OnTreeChanged again.
  tree_->SetNotifyWindow(true, [this](int code, PropertyItem* item) {
    if (code == controls::kNotifyCommitted && !filling_) OnTreeChanged(tree_->GetIntKey(item));
    return 0;
  });
  // The rows are read first, so a value still being typed is applied too. The dialog closes
  // whatever OnApply returns: answering no to its question closes without writing.
  connect(ok, &QPushButton::clicked, this, [this] {
    ReadRows();
    model_.OnApply();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &CDialObjectProperties::reject);
  connect(apply_, &QPushButton::clicked, this, [this] {
    ReadRows();
    model_.OnApply();
    UpdateApply();
  });

  // The order matters: groups give the list its items, FillTree makes the rows, RebuildTree makes
  // controls from them. OnComboChanged is connected last, so choosing the first item here does not
  // run it. An empty selection passes -1 and shows an empty tree.
  model_.BuildGroups();
  filling_ = true;
  for (const PropertyChoice& item : model_.ComboItems())
    combo_->addItem(QString::fromStdString(item.text), item.value);
  combo_->setEnabled(model_.ComboEnabled());
  filling_ = false;
  model_.FillTree(combo_->count() > 0 ? 0 : -1);
  if (combo_->count() > 0) combo_->setCurrentIndex(0);
  RebuildTree();
  connect(combo_, &QComboBox::currentIndexChanged, this, &CDialObjectProperties::OnComboChanged);
}

CDialObjectProperties::~CDialObjectProperties() = default;

// Cancel, Escape and the window's close button all arrive here. Reading the rows first lets
// ConfirmCancel see text that was not committed yet.
void CDialObjectProperties::reject() {
  ReadRows();
  if (model_.ConfirmCancel()) QDialog::reject();
}

void CDialObjectProperties::OnComboChanged(int index) {
  if (filling_) return;
  // The tree still shows the old group here, so its values must be read before the model switches
  // rows.
  ReadRows();
  if (!model_.ChangeSelection(index)) {
    // Setting the index back emits currentIndexChanged again; the flag stops that second call from
    // asking the question twice.
    filling_ = true;
    combo_->setCurrentIndex(model_.ShownIndex());
    filling_ = false;
    return;
  }
  RebuildTree();
}

// The values are written back after the hook because one edit may alter other rows.
void CDialObjectProperties::OnTreeChanged(int key) {
  ReadRows();
  model_.OnRowChanged(key);
  ShowRowValues();
  UpdateApply();
}

void CDialObjectProperties::UpdateApply() { apply_->setEnabled(model_.ApplyEnabled()); }

// Throws the controls away and makes new ones, so it is for a change of group; edits within a
// group use ShowRowValues. PropertyItem pointers from before are invalid afterwards.
void CDialObjectProperties::RebuildTree() {
  filling_ = true;
  tree_->setUpdatesEnabled(false);
  tree_->DeleteAllItems();
  std::vector<std::pair<std::string, PropertyItem*>> categories;
  // A category is created when first named, so categories keep the order of the rows, and a later
  // row with the same name joins the existing one.
  const auto categoryOf = [&](const std::string& name) {
    for (auto& [n, item] : categories)
      if (n == name) return item;
    categories.emplace_back(name, tree_->AddCategory(name));
    return categories.back().second;
  };
  for (const PropertyRow& row : model_.Rows()) {
    PropertyItem* category = categoryOf(row.category);
    const std::string key = std::to_string(row.key);
    switch (row.kind) {
      case PropertyRowKind::Combo:
      case PropertyRowKind::ImageCombo: {
        auto* item = new PropertyComboItem();
        tree_->InsertItem(item, category, key, row.caption);
        item->CreateComboBox();
        // Room for ten entries: an item height of 20 gives a list 200 high.
        if (row.listItemHeight > 0) item->SetDropDownHeight(row.listItemHeight * 10);
        break;
      }
      case PropertyRowKind::Decimal:
      case PropertyRowKind::Integer:
      case PropertyRowKind::Text: {
        auto* item = new PropertyEditItem();
        tree_->InsertItem(item, category, key, row.caption);
        // The numeric edits refuse "** VARIES **", so a varying row is plain text.
        item->CreateEditBox(0);
        item->SetReadOnly(row.readOnly);
        break;
      }
      case PropertyRowKind::Button: {
        auto* item = new PropertyButtonItem();
        tree_->InsertItem(item, category, key, row.caption);
        item->CreateButton(0);
        // The rows are read before the command runs; otherwise ShowRowValues would overwrite typed
        // but uncommitted text with the old values.
        item->SetCommand([this](int command, int) {
          ReadRows();
          model_.OnButton(command);
          ShowRowValues();
          UpdateApply();
        }, row.command, 0);
        break;
      }
      case PropertyRowKind::List: {
        auto* item = new PropertyListItem();
        tree_->InsertItem(item, category, key, row.caption);
        item->CreateList(0);
        item->SetReadOnly(true);
        ReportList* list = item->List();
        for (size_t i = 0; i < row.columns.size(); ++i)
          list->InsertColumn(static_cast<int>(i), row.columns[i],
                             i == 0 ? controls::ColumnAlign::Center : controls::ColumnAlign::Right, 70);
        for (size_t r = 0; r < row.cells.size(); ++r) {
          // The first cell creates the line and the others fill its columns. A row without cells
          // still gets an empty line, so that line numbers keep matching row.cells.
          list->InsertItem(static_cast<int>(r), row.cells[r].empty() ? std::string() : row.cells[r][0]);
          for (size_t col = 1; col < row.cells[r].size(); ++col)
            list->SetItemText(static_cast<int>(r), static_cast<int>(col), row.cells[r][col]);
        }
        // The height grows by 18 per line up to 100: two lines give 24 + 36 + 16 = 76, four would
        // give 112 and are held at 100.
        item->SetHeight(std::min(100, 24 + 18 * static_cast<int>(row.cells.size()) + 16));
        break;
      }
    }
  }
  // This call also fills the new drop-down lists, which are still empty and so differ in count
  // from their choices.
  ShowRowValues();
  tree_->ExpandAll();
  tree_->setUpdatesEnabled(true);
  tree_->Repaint();
  // Another group's names may be longer than those the window was fitted to.
  if (isVisible()) controls::GrowToTexts(*this);
  filling_ = false;
  UpdateApply();
}

void CDialObjectProperties::ShowRowValues() {
  // RebuildTree calls this with the flag already raised, so the earlier value is restored instead
  // of false; otherwise its remaining steps would run unguarded.
  const bool wasFilling = filling_;
  filling_ = true;
  for (const PropertyRow& row : model_.Rows()) {
    PropertyItem* item = tree_->FindItem(row.key);
    if (!item) continue;
    item->SetReadOnly(row.readOnly || row.disabled);
    if (auto* combo = dynamic_cast<PropertyComboItem*>(item)) {
      QComboBox* box = combo->Combo();
      if (!box) continue;
      // The list is refilled only when its length differs from the choices, which spares redrawing
      // the pictures after each edit.
      if (box->count() != static_cast<int>(row.choices.size())) FillRowCombo(*box, row, model_);
      box->setCurrentIndex(row.selected);
    } else if (auto* edit = dynamic_cast<PropertyEditItem*>(item)) {
      edit->SetText(row.text);
    } else if (auto* button = dynamic_cast<PropertyButtonItem*>(item)) {
      if (button->Button()) button->Button()->setText(row.key == kPropTolerance ? "..." : QString());
    }
  }
  filling_ = wasFilling;
}

// The counterpart of ShowRowValues: takes positions and texts from the controls without judging
// them; whether they amount to a change is left to CollectChanges.
void CDialObjectProperties::ReadRows() {
  for (PropertyRow& row : model_.Rows()) {
    PropertyItem* item = tree_->FindItem(row.key);
    if (!item) continue;
    if (auto* combo = dynamic_cast<PropertyComboItem*>(item)) {
      if (combo->Combo()) row.selected = combo->Combo()->currentIndex();
    } else if (auto* edit = dynamic_cast<PropertyEditItem*>(item)) {
      // A read-only text is for display, so the row keeps its own.
      if (!row.readOnly) row.text = edit->GetText();
    }
  }
}

}  // namespace drawing_window
