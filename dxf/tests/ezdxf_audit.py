"""Opens a DXF file with another project's DXF library and runs its auditor.

Exit status 0 when the file reads and the auditor finds no error; the errors
are printed otherwise.
"""

import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
for error in auditor.errors:
    print(error.message)
sys.exit(1 if auditor.has_errors else 0)
