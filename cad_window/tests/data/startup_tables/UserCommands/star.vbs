' Draws a star of n points
Option Explicit

Sub DrawStar(n)
	Dim i ' the point
End Sub
