#pragma once

// Closed-form roots of linear and quadratic equations. Results: -1 when the
// equation vanishes identically, else the number of roots (ascending, with
// multiplicities 1 or 2). All roots are returned, also outside [0, 1].

int SolveLinear(double a, double b, double* root, int* multiplicity);                   // a*x + b = 0
int SolveQuadratic(double a, double b, double c, double* roots, int* multiplicities);   // a*x^2 + b*x + c = 0
// b0*(1-t)^2 + 2*b1*t*(1-t) + b2*t^2 = 0
int SolveBernsteinQuadratic(double b0, double b1, double b2, double* roots, int* multiplicities);
