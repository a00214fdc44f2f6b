#pragma once
// The wing project's plan-picture calibration and the joining of the wing's
// surface meshes into one mesh for the fuselage designer's exchange files.

#include <array>
#include <string>

#include "geometry/rect_d.h"
#include "preview3d/preview_model.h"

class CProgetto;

// Recomputes the millimetre positions of the calibration points from their
// pixel positions. Two points at the same pixel x give no scale: refused,
// with every field as it was and the reason in error.
bool UpdateImageScale(CProgetto& project, std::string* error = nullptr);
// The working folder's "View.gif" as the main drawing's background at the
// picture's scale while the project has a picture; else no background.
// False when a picture is expected but cannot be loaded.
bool AttachBackgroundImage(CProgetto& project);
// Millimetres per pixel of the plan picture; 1 without a picture or without
// a usable pair of calibration points.
double ImageMillimetresPerPixel(const CProgetto& project);

// The picture's rectangle in millimetres (its bottom-left corner at the
// origin, y upwards); empty without a picture.
CRectD PlanPictureRectangle(const CProgetto& project);
// The picture tile of the plan in a part of the 3D model, found by name or
// added, laid over that rectangle at height z; null without a picture.
Picture3D* PlacePlanPicture(const CProgetto& project, Part3D& part, double z);

// The five single-mesh lists of the wing's 3D surfaces the project builds.
using WingMeshLists = std::array<Mesh3DList, 5>;

enum class WingMeshMode : int { Check = -1, HalfWing = 0, MirroredHalfWing = 1, BothHalves = 2 };

// The mirror image in the root plane x = 0, each triangle turned round so
// that it still faces outwards.
void MirrorAcrossRoot(TriangleList& triangles);

// Appends the wing's meshes to target (see WingMeshMode); false when the
// meshes are incomplete, or BothHalves is asked while the half wings stand
// apart. Any mode below Check only checks; other unknown modes append
// nothing and succeed.
bool AppendWingMeshes(const CProgetto& project, const WingMeshLists& lists, Mesh3D& target, int mode);
