#pragma once
// The project's wing-wide values its panels, stations and sections read. The
// project is one (CWingRecords derives from it), so a part reaches them without
// the whole project.

struct CProjectOptions {
  int TipoFormatoFile = 1;
  double LunghezzaMM = 1000.0;
  double DistanzaFraSemialiMM = 0.0;
  double CordaRootMM = 250.0;

  int RibsInterpolationType = 0;
  int TEThicknessType = 0;
  double WashoutApplicationPerc = 0.25;
  int JoiningType = 2;

  // The nose templates.
  double NTUpperLengthPerc = 1.0;
  double NTLowerLengthPerc = 0.75;
  double NTUpperHeightPerc = 0.5;
  double NTLowerHeightPerc = 0.5;
  double NTFrontLengthPerc = 0.2;
  double NTThicknessMM = 5.0;
  int NTRoundCorners = 1;
  double NTRoundCornerRadiusMM = 2.0;
  int NTApplyInterpoled = 0;
  double SpaceInterpoledMM = 50.0;
};
