#pragma once
// Start-up of the airfoil library, kept apart so that the shell's start-up
// code needs nothing else of this folder.

#include <string>

// Makes sure the library folder exists and holds the default library: files
// of the seed folder (the installation's library) that are missing are
// copied in, and when the default file is still missing an empty library
// is made. The folder becomes the program's library folder. False when the
// folder or the file cannot be made.
bool EnsureDefaultLibrary(const std::string& folder, const std::string& seedFolder = {});
