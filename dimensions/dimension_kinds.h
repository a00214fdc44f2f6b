#pragma once
// Hands the dimension kinds to the layers below, which cannot call them: the
// entity record's reader and writer, the transforms, the cache drop and the
// entity drawing. The program installs them once at start-up, and so does
// every test that reads, writes, transforms or draws dimensions.

namespace dimensions {

void InstallDimensionKinds();

}  // namespace dimensions
