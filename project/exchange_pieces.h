#pragma once
// The element pieces of the fuselage designer's exchange: what an element
// carries across the wing's centre, as triangles.

#include "project/progetto.h"

// The solid and the cutter of element `index` of the kind's list; false when
// the element has no pieces to give (the exchange then skips it).
bool BuildExchangePieces(CProgetto& project, BrundelElement type, int index, CExchangeMesh& solid,
                         CExchangeMesh& clip, int& extended);

// Makes BuildExchangePieces the project's exchange pieces builder.
void InstallExchangePiecesBuilder();
