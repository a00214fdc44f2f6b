Sub Outside
End Sub
