// shapes
function drawStar() {
}
var x = 1; /* old code:
function Hidden() {
}
*/ var y = 2;
