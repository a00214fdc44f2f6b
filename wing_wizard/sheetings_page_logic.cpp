/*
 * Supplies the sheeting-specific steps for the generic element list page: finding the project's
 * list, naming new elements, choosing the preview and moving values between element and fields.
 * Show fills the fields from an element; Read goes the other way and brings the values into range.
 */
#include "wing_wizard/sheetings_page_logic.h"

#include <algorithm>

#include "platform/string_table.h"
#include "platform/text.h"
#include "project/progetto.h"

namespace wing_wizard {

const std::vector<platform::FieldRange>& SheetingsPageRanges() {
  // A skin thicker than 50 mm is a core of its own; over 5 mm is unusual.
  constexpr double kMaxSheetingMM = 50.0, kUsualSheetingMM = 5.0;
  static const std::vector<platform::FieldRange> ranges = {
      {sheeting_ids::kDepth, {0.0, kMaxSheetingMM, kUsualSheetingMM}},
  };
  return ranges;
}

CCoperture& SheetingTraits::ListOf(CProgetto& project) { return project.Coperture; }

void SheetingTraits::SetPreviewOptions(PreviewOptionFlags& options) {
  // Starts from default flags, so options set earlier do not stay on.
  options = PreviewOptionFlags();
  options.ShowSheetings = 1;
}

void SheetingTraits::NameNew(CCopertura& e, int number) {
  e.Nome = platform::text::StrFormat(platform::LoadText(platform::text_id::kSheetingNameFormat).c_str(),
                                     static_cast<long>(number));
}

void SheetingTraits::Show(const CCopertura& e, SheetingFields& f) {
  f.name = e.Nome;
  f.depthMM = e.SpessoreMM;
  f.upper = e.APPLICA_SOPRA;
  f.lower = e.APPLICA_SOTTO;
  f.thin = e.COPERTURA_SOTTILE;
}

void SheetingTraits::Read(const SheetingFields& f, CCopertura& e) {
  e.Nome = f.name;
  // A typed -1.5 is stored as 0. The switches below are likewise reduced to 0 or 1.
  e.SpessoreMM = std::max(0.0, f.depthMM);
  e.APPLICA_SOPRA = f.upper ? 1 : 0;
  e.APPLICA_SOTTO = f.lower ? 1 : 0;
  e.COPERTURA_SOTTILE = f.thin ? 1 : 0;
}

}  // namespace wing_wizard
