#pragma once
// Spar wizards: parametric generators that keep two template spars and a few
// settings and, on every application of the project, delete the spars they
// made last time and make them again in the project's spar list.

#include <memory>
#include <string>
#include <vector>

#include "wing/entity_geometry.h"
#include "wing/entry_exit_mode.h"
#include "wing/id_arrays.h"
#include "wing/material.h"
#include "wing/project_parts.h"
#include "wing_geometry/element_list.h"
#include "wing_geometry/element_preview_pieces.h"
#include "wing_geometry/spar.h"

class CWingParts;
class CSettingsFile;
class CSparWizards;

enum class SparWizardType : int { None = 0, DBox = 1, Aligned = 2, HalfWingsJoiner = 3, PanelsJoiner = 4 };

class CSparWizard : public CElementGeometry, public CElementPreview3D {
 public:
  // A type whose extra keys are kept through load and save.
  static constexpr int kKeptKeysType = 7;

  CSparWizard();
  CSparWizard(const CSparWizard&) = delete;
  CSparWizard& operator=(const CSparWizard&) = delete;
  ~CSparWizard() override = default;

  // Every stored field and the working state (not the edit bookkeeping).
  void CopyFrom(const CSparWizard& other);

  static std::string SectionName(int index);
  void Load(CSettingsFile& file, int index);
  void Save(CSettingsFile& file, int index) const;
  int GetId() const { return Id; }
  void SetId(int id) { Id = id; }

  // Deletes the spars made last time and makes them again; false (no
  // message) when the range or the settings cannot give them.
  bool Generate(CWingParts& project);
  void RemoveSpars(CWingParts& project);
  bool Check(CWingParts& /*project*/) const { return true; }
  // The first three generated spars, the templates standing in for missing first and second ones.
  void GetSpars(CWingParts& project, CSpar*& first, CSpar*& second, CSpar*& third);
  void GetTemplates(CSpar*& a, CSpar*& b) {
    a = &TemplateA;
    b = &TemplateB;
  }
  // The front-view angle that lets a panels joiner run through its joint.
  double ComputeJoinerAngle(CWingParts& project) const;

  // Editing on this working wizard: index -1 for a new wizard of this Tipo.
  bool BeginEdit(CSparWizards& list, int index, CSparWizard& saved);
  bool ApplyEdit(CWingParts& project);
  bool CancelEdit(CWingParts& project, const CSparWizard& saved);
  int GetEditedIndex() const { return editedIndex_; }
  // The settings a new wizard of this Tipo starts from.
  void SetDefaultsOfType(const CWingParts& project);

  int Id = -1;
  std::string Nome;
  std::string Sigla;
  int Tipo = 0;
  CSpar TemplateA;
  CSpar TemplateB;
  double WebThicknessMM = 2.0;
  int ComboTipoPosY = 0;
  int OneForPanel = 0;
  int ApplyXOffset = 0;
  // The D-box's "Different sizes for Upper/Lower spars": kept while the
  // project is open, never stored, so a reloaded project shows it off.
  int DifferentSizes = 0;
  int ApplyYOffset = 0;
  int ModoSpacing = 0;
  int NumSpars = 3;
  int ModoSopraSotto = 2;
  int dxIgnoreTip = 1;
  double AngleFront = 0.0;
  int ApplyAngleFront = 0;
  int dxIgnoreRootFront = 1;
  int dxIgnoreRootRear = 1;
  int ModoClip = 1;
  int TipoPosX_A = 0, TipoPosX_B = 0;
  int DX_PERC_A = 1, DX_PERC_B = 1;
  double dxPerc_A0 = 0.3, dxPerc_A1 = 0.3, dxPerc_B0 = 0.5, dxPerc_B1 = 0.5;
  double dxMM_A0 = 30.0, dxMM_A1 = 30.0, dxMM_B0 = 50.0, dxMM_B1 = 50.0;
  CIdArray IdSpars;
  CModoInOutTaglio CutMode1;
  CModoInOutTaglio CutMode2;
  int APPLY_TO_CENTINE = 1;
  CMaterial Material;

 private:
  // Appends a copy of the spar to the project's list as one of this wizard's.
  CSpar* Emit(CWingParts& project, const CSpar& spar, const CModoInOutTaglio& mode);
  bool GenerateDBox(CWingParts& project);
  bool GenerateAligned(CWingParts& project);
  bool GenerateHalfWingsJoiner(CWingParts& project);
  bool GeneratePanelsJoiner(CWingParts& project);

  int editedIndex_ = -1;
  bool newWizard_ = false;
  CSpars backup_;
};

class CSparWizards : public CElementList<CSparWizard> {
 public:
  static constexpr const char* kListSection = "SparWizards";
  CSparWizards() : CElementList(kListSection) {}

  // Returns the copy's index.
  int AddCopy(const CSparWizard& wizard);
  void RemoveAll(bool removeSpars);
  void RemoveAt(int index, bool removeSpars);
  void RemoveLast(bool removeSpars);
  bool GenerateAll();
  bool CheckAll();
  // The wizard's spars become plain spars and the wizard goes.
  bool ConvertToGeneric(int index);
};
