#pragma once
// Hands the dimension kinds to the layers below, which cannot call them: the
// entity record's reader and writer, the transforms, the cache drop, the
// dimension style the undo history replays and the entity drawing. They go
// into the display services the program installs once at start-up, and so
// does every test that reads, writes, transforms or draws dimensions.

namespace display {
struct Services;
}

namespace dimensions {

void AddDimensionKinds(display::Services& services);

}  // namespace dimensions
