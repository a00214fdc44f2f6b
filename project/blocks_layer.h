#pragma once
// The layer "BLOCKS" of the project's main drawing: one block of the wing
// in the planform, as the pages with a planform preview mark it.

class CProgetto;

// Empties the layer, then draws the block of that index of all the wing's
// blocks, selected, with the hole options (nothing for an index out of
// range). False without a main drawing, its entities or the layer.
bool DrawBlocksLayer(CProgetto& project, int blockIndex, int selectedHole, bool withHoles);
