"ZOOM","",63916,5
"LINE","Draws lines",0,1
"CIRCLE","Draws circles"
"PAN","Pans the view",0,5
"ZOOM WINDOW","Zooms to a window",0,5
"BROKEN,"x",0,2
