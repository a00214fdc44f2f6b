#pragma once
// The lightening holes' share of the tilted ribs.

class CPannelli;

// Every tilted rib of the body panels takes the holes of its bays, lofted into
// its plane, out of its tilted slot stage. The AND of the merges.
int MergeTiltedRibHoles(CPannelli& panels);
