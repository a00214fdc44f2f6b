"LINE","L"
"M_NOSUCH","NS"
"M_STAR","ST"
"PAN",""
