#pragma once
// Every dialog the foam cutting wizard opens, made as its page makes it, with
// the settings the dialogs edit, for the checks that walk them all.

#include <QDialog>

#include <memory>
#include <vector>

#include "foam_blocks/gcode_strategy.h"
#include "foam_cutting/gcode_format.h"
#include "foam_cutting/machine_files.h"
#include "foam_cutting/ui/output_dialogs.h"
#include "foam_cutting/ui/wizard_dialogs.h"
#include "project/progetto.h"

namespace foam_road {

struct EveryFoamDialog {
  explicit EveryFoamDialog(CProgetto& project) {
    auto prepared = [this](auto d) {
      d->Prepare();
      dialogs.push_back(std::move(d));
    };
    prepared(std::make_unique<CDialBlockPlacement>());
    prepared(std::make_unique<CDialAllungaTE>());
    prepared(std::make_unique<CDialXCut>());
    prepared(std::make_unique<CDialShapingCut>());
    prepared(std::make_unique<CDialBlockCuttingStrategy>());
    prepared(std::make_unique<CDialModoInOutTaglio>());
    prepared(std::make_unique<CDialSmartKerf>());
    prepared(std::make_unique<CDial3DPreviewSetting>(true));
    dialogs.push_back(std::make_unique<CDialCuttingStrategyJob>(project));
    path.ResetDefaults();
    dialogs.push_back(std::make_unique<CDialAdvancedPath>(path));
    strategy.ResetDefaults();
    dialogs.push_back(std::make_unique<CDialGCodeStrategy>(strategy));
    dialogs.push_back(std::make_unique<GCodeFormatDialog>(format));
    dialogs.push_back(std::make_unique<GmfcCutDialog>(script));
  }
  // The settings come first: the dialogs hold on to them.
  CAdvancedPathSettings path;
  CGCodeStrategy strategy;
  CDialGCode4Assi format;
  CDialGmfcCut script;
  std::vector<std::unique_ptr<QDialog>> dialogs;
};

}  // namespace foam_road
