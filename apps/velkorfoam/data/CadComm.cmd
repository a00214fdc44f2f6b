"ERASE","Erases the selected objects",0,2
"MOVE","Moves objects by a base point and a second point",0,2
"COPY","Copies objects by a base point and a second point",0,2
"ROTATE","Rotates objects about a centre",0,2
"SCALE","Scales objects from a base point",0,2
"MIRROR","Mirrors objects about a line of two points",0,2
"AI_SELALL","Selects all objects",0,3
"AI_SELALL_AL","Selects all objects of the current layer",0,3
"AI_SELNONE","Unselects all objects",0,3
"WPOLYGON","Selects the objects inside a polygon",0,3
"CPOLYGON","Selects the objects inside or crossed by a polygon",0,3
"U","Undoes the last action",0,4
"REDO","Redoes the last undone action",0,4
"COPYCLIP","Copies the selected objects to the clipboard",0,4
"CUTCLIP","Cuts the selected objects to the clipboard",0,4
"COPYBASE","Copies the selected objects with a base point",0,4
"PASTECLIP","Pastes the clipboard objects",0,4
"PASTEORIG","Pastes the clipboard objects at their original coordinates",0,4
"ZOOM","Zooms the view",0,5
"REGEN","Regenerates the drawing",0,5
"DIST","Measures the distance between two points",0,5
"ID","Shows the coordinates of a point",0,5
"AREA","Measures the area and perimeter of a boundary",0,5
"OPTIONS","Opens the options",0,5
"COLOR","Chooses the current colour",0,7
"LAYER","Opens the layers manager",0,7
"PROPERTY","Shows the properties of the selected objects",0,7
"GRID","Switches the grid display on or off",0,8
"SNAP","Sets the snap spacing",0,8
"ORTHO","Switches ortho snap on or off",0,8
"POLAR","Switches polar snap on or off",0,8
"SMART_POLAR","Switches smart polar snap on or off",0,8
"ENDP","Toggles the end point object snap",0,8
"MID","Toggles the mid point object snap",0,8
"NEA","Toggles the nearest point object snap",0,8
"VER","Toggles the vertex object snap",0,8
"NON","Switches every object snap off",0,8
"LWEIGHT_T","Toggles applying lineweights",0,7
"LAYOUT","Modifies the current printing layout",0,12
