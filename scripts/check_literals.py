#!/usr/bin/env python3
"""Fails when a source file shows the user a text that is a literal.

Every text a user sees comes from the string table by name. This scanner reads
the C++ sources (tests, benchmarks and fuzzers left out) and reports string
literals that reach the user:

  - a literal handed to a call that shows text (setText, setWindowTitle,
    addAction, QMessageBox::..., the QLabel/QPushButton/... constructors, ...);
  - a literal wrapped in QStringLiteral, QString::fromUtf8, tr, QString(...)
    that is not a key (object names, properties, INI keys, paths, icon names);
  - a literal that reads as words (two words, a "&" mnemonic, a capitalised
    word) anywhere else, such as a row of a menu table {id, "Grid Snap", ...},
    unless it stands in a call that takes keys or developer texts (the trace
    log, INI and profile calls, object names, regular expressions, ...).

A literal counts only when it holds letters once escapes and placeholders
(%s, %d, %.1f, %1, \\n) are removed.

Usage: check_literals.py [folder ...]
  With folders: scans those (paths relative to the source root).
  Without: scans the folders of SWEPT (the ones already moved to the table).
  --all scans every folder. Exits 1 and lists file:line: literal when it finds one.
"""

import os
import re
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))

# Folders whose texts all come from the string table; the ctest scans these.
SWEPT = [
    "airfoils", "app", "apps", "cad_window", "cam", "cam_export", "cam_window", "controls", "dimensions", "drawing_window",
    "display", "drawing", "drawing_view", "dxf", "foam_blocks", "foam_cutting", "geometry", "imaging",
    "parser", "platform", "preview3d", "project", "simulators", "styles", "wing", "wing_editors",
    "wing_geometry", "wing_wizard",
]

# (file relative to the root, or "*" for any, literal, reason)
EXEMPT = [
    # Keys and data of files: the same bytes in every language.
    ("airfoils/airfoil_database.cpp", "*", "SQL of the airfoil library: table and column names, collations"),
    ("airfoils/airfoil_database.h", "*", "table and column names of the airfoil library"),
    ("airfoils/airfoil_library.cpp", "Nome", "a column of the airfoil library"),
    ("cam/post_processor.cpp", "Radius", "a variable word of the post-processor definitions"),
    ("dxf/dxf_export.cpp", "Solid line", "the description DXF files give the Continuous linetype"),
    ("dxf/dxf_export.cpp", "Continuous", "a linetype name written into DXF files"),
    ("dxf/dxf_reader.cpp", "Solid line", "the description DXF files give the Continuous linetype"),
    ("dxf/dxf_store.cpp", "Continuous", "a linetype name written into DXF files"),
    ("dxf/dxf_store.cpp", "Solid line", "the description DXF files give the Continuous linetype"),
    ("dxf/dxf_stream.h", "*", "the binary DXF sentinel"),
    ("foam_blocks/cut.cpp", "*", "INI section names of the cuts"),
    ("foam_cutting/gcode_file.cpp", "*", "comments written into machine files, the same bytes in every language"),
    ("foam_cutting/gcode_format.cpp", "*", "comments written into machine files, the same bytes in every language"),
    ("foam_cutting/machine_files.cpp", "Left", "part of the default machine file names"),
    ("foam_cutting/machine_files.cpp", "Right", "part of the default machine file names"),
    ("foam_cutting/machine_files.cpp", "Heat", "an INI key"),
    ("foam_cutting/wizard_logic.cpp", "Korvane", "a program's name"),
    ("foam_cutting/wizard_logic.cpp", "Korvane LE", "a program's name"),
    ("project/panel_import.cpp", "*", "the panel program's INI keys and product names, and the names given to imported elements, stored with the project"),
    ("project/progetto.cpp", "Gen", "an INI section"),
    ("project/progetto.cpp", "Immagini", "an INI section"),
    ("wing/project_parts.cpp", "Num", "an INI key"),
    ("wing/station.cpp", "Num", "an INI key"),
    ("wing/wing_panel.cpp", "*", "INI section names and keys of the panels"),
    ("wing_geometry/element_list.h", "Num", "an INI key"),
    ("wing_geometry/sheeting.cpp", "*", "INI section names of the sheetings"),
    ("wing_geometry/sheeting.h", "*", "INI section names of the sheetings"),
    ("wing_geometry/spar.cpp", "*", "INI section names and keys of the spars"),
    ("wing_geometry/edge_element.cpp", "*", "INI keys of the edges"),
    ("wing/material.cpp", "*", "the built-in materials library: entries and units written to the user's materials file and edited there like any material"),
    ("wing/material.h", "Default", "the materials file's default record name"),
    ("wing_wizard/projects_archive.cpp", "Work", "a folder name on disk"),
    ("drawing/cad_drawing.cpp", "Unnamed", "a fallback file name"),
    ("preview3d/preview_model.h", "Unnamed", "the name .d3v files store for an object given none"),
    ("styles/text_style.cpp", "Standard", "the text style key drawings store and look up by name"),
    ("styles/ui/managers/text_style_dialog.cpp", "Standard", "the text style key drawings store and look up by name"),
    ("styles/ui/color_dialog.cpp", "ByLayer", "a keyword the colour box accepts beside the translated word"),
    ("styles/ui/color_dialog.cpp", "ByBlock", "a keyword the colour box accepts beside the translated word"),
    ("styles/ui/color_dialog.cpp", "ByBoundary", "a keyword the colour box accepts beside the translated word"),
    ("wing_editors/weight_logic.cpp", "sq ft", "a unit of measure"),
    ("wing_editors/weight_logic.cpp", "cu ft", "a unit of measure"),
    # Font families.
    ("styles/font_metrics.cpp", "*", "font family names and the engraving-font prefix"),
    ("display/cursor_tip.cpp", "Verdana", "a font family"),
    ("dxf/dxf_text_painter.cpp", "Times New Roman", "a font family"),
    ("wing_editors/child_cad_viewer.cpp", "Verdana", "a font family"),
    # Developer texts.
    ("geometry/kernel/geo_offset_convexity.cpp", "*", "only written to a developer's debug dump"),
    ("apps/help_screenshots/main.cpp", "*", "a developer tool's messages on standard error"),
    ("*", "mm", "unit of measure, the same in every language"),
    ("*", "in", "unit of measure, the same in every language"),
    ("*", "inch", "unit of measure as the units table writes it"),
    ("*", "VelkorFoam", "the program's name"),
    ("*", "Pralto4", "the program's name"),
    ("*", "Pralto", "the program's name"),
    ("*", "Velkor Foam", "the program's name"),
    ("*", "Arial", "a font family"),
    ("*", "MS Sans Serif", "a font family"),
    ("*", "OrmaltTeam software", "the profile's root key"),
    ("app/app_startup.cpp", "Italiano", "each language is named in itself in every language"),
    ("app/app_startup.cpp", "English", "each language is named in itself in every language"),
    ("app/app_startup.cpp", "Deutsch", "each language is named in itself in every language"),
    ("app/app_startup.cpp", "Francais", "each language is named in itself in every language"),
    ("app/app_startup.cpp", "Espanol", "each language is named in itself in every language"),
    ("app/app_startup.cpp", "Português", "each language is named in itself in every language"),
    ("app/velkor_app.cpp", "Recovered", "a folder name on disk"),
    ("platform/units_of_measure.cpp", "sq in", "unit of measure, the same in every language"),
    ("app/mdi_background.cpp", "Velkor Foam ", "the program's name before its version"),
    ("app/crash_handler.cpp", "*", "the crash report's body, read by the developers"),
    ("app/crash_report.cpp", "*", "the crash report's body, read by the developers"),
] + [("platform/file_utilities.cpp", month, "the English month names the date reader accepts")
     for month in ("January", "February", "March", "April", "May", "June", "July", "August",
                   "September", "October", "November", "December")]

# Tests, benchmarks, test support and the build-time generators.
SKIP_DIRS = {"tests", "bench", "fuzz", "testing", "tools", "testdata"}
SOURCE_SUFFIXES = (".cpp", ".h", ".cc", ".hpp")

# Calls whose text arguments the user sees.
SINKS = {
    "setText", "setWindowTitle", "setToolTip", "setStatusTip", "setWhatsThis",
    "setPlaceholderText", "setPrefix", "setSuffix", "setSpecialValueText",
    "addAction", "addMenu", "insertAction", "setTitle", "setLabelText",
    "setHeaderLabels", "setHorizontalHeaderLabels", "setVerticalHeaderLabels",
    "setHeaderData", "addItem", "addItems", "insertItem", "insertItems", "setItemText",
    "addTab", "insertTab", "setTabText", "setTabToolTip", "showMessage",
    "addRow", "insertRow", "setPlainText", "setButtonText", "setOkButtonText",
    "setCancelButtonText", "setInformativeText", "setDetailedText", "setWindowIconText",
    "setFormat", "addButton", "setDefaultSuffix",
    "information", "warning", "critical", "question", "about",
    "getText", "getInt", "getDouble", "getItem", "getOpenFileName", "getSaveFileName",
    "getExistingDirectory", "getOpenFileNames",
    "QLabel", "QPushButton", "QCheckBox", "QGroupBox", "QRadioButton", "QAction",
    "QMenu", "QToolButton", "QTreeWidgetItem", "QListWidgetItem", "QTableWidgetItem",
    "QMessageBox", "QCommandLinkButton",
    "MessageBox", "AfxMessageBox", "ShowMessage", "Question", "AskYesNo",
}
# Wrappers that make a QString of a literal.
WRAPPERS = {"QStringLiteral", "fromUtf8", "fromLatin1", "fromLocal8Bit", "tr", "QString",
            "QLatin1String", "QLatin1StringView", "QStringView", "translate"}
# Calls whose literals are keys, names, patterns or developer texts.
IGNORED = {
    "setObjectName", "objectName", "setProperty", "property", "findChild", "findChildren",
    "setAccessibleName", "setValue", "value", "contains", "remove", "beginGroup",
    "GetInt", "GetString", "GetDouble", "GetBinary", "WriteInt", "WriteString",
    "WriteDouble", "WriteBinary", "RemoveKey", "RemoveSection", "HasSection", "FindSection",
    "LookUp", "ReadProfileString", "WriteProfileString", "GetProfileInt", "GetProfileString",
    "WriteProfileInt", "GetPrivateProfileString", "GetPrivateProfileInt",
    "WritePrivateProfileString", "LogTrace", "RefuseCatalogueLine", "AppendTraceLine", "InsertTraceLineAtFront",
    "LastFolderFor", "RememberFolderOf", "InLastFolder",
    "QRegularExpression", "QRegExp", "regex", "startsWith", "endsWith", "compare",
    "indexOf", "lastIndexOf", "split", "replace", "QFile", "QDir", "QFileInfo", "QIcon",
    "QPixmap", "QImage", "QColor", "QUrl", "fromTheme", "setStyleSheet", "setFamily",
    "QFont", "setApplicationName", "setOrganizationName", "setOrganizationDomain",
    "setDesktopFileName", "qputenv", "qgetenv", "getenv", "setenv", "SIGNAL", "SLOT",
    "Q_ARG", "inherits", "qobject_cast", "metaObject", "invokeMethod", "fopen",
    "ifstream", "ofstream", "fstream", "static_assert", "assert", "Q_ASSERT", "Q_ASSERT_X",
    "logic_error", "invalid_argument", "out_of_range", "length_error", "domain_error",
    "qDebug", "qWarning", "qInfo", "qCritical", "qFatal", "perror", "strcmp", "strcasecmp",
    "find", "rfind", "starts_with", "ends_with", "EqualsNoCase", "IsKey", "setMimeData",
    "hasFormat", "data", "setData", "mimeData", "QKeySequence", "fromString", "setShortcut",
    "arguments", "setArguments", "start", "startDetached", "execute", "setProgram",
    "addOption", "QCommandLineOption", "setenv", "getAttribute", "attribute",
    "writeAttribute", "writeStartElement", "writeTextElement",
    "Join", "MakeFolder", "ProgramTempFolder", "ProgramFolderFile",
    "command_word", "RegisterCommand", "Word", "Alias",
}
# A literal right after "name =": names of these kinds hold keys.
KEY_NAME = re.compile(r"(key|section|sect|file|folder|dir|ext|extension|filter|format|fmt|"
                      r"id|prefix|suffix|path|entry|tag|group|mime|env|icon|class|object|"
                      r"pattern|regex|word|command|alias|font|family|style|url|scheme|header|"
                      r"magic|signature|sql|query|column|table|root|name|edition|key\w*)s?$", re.IGNORECASE)

PLACEHOLDER = re.compile(r"%(?:\d+|[-+ #0]*\d*(?:\.\d+)?(?:hh|h|ll|l|z|j|t|L)?[sdifgGeExXuocp%])")
ESCAPE = re.compile(r"\\(?:x[0-9A-Fa-f]+|u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|[0-7]{1,3}|.)")
WORDS = re.compile(r"[A-Za-z\u00c0-\u024f]{2,}")
IDENT = re.compile(r"[A-Za-z_]\w*")
# Keys, names and paths: no spaces and one of these shapes.
KEY_SHAPES = [
    re.compile(r"^-*[a-z_][A-Za-z0-9_.%\-]*:?$"),        # objectName, id%1, icon-name, --option, mailto:
    re.compile(r"^&[a-z]+;$"),                             # HTML entities
    re.compile(r"^[A-Z][a-z0-9]+(?:[A-Z_][A-Za-z0-9_]*)+$"),  # CodLingua, VelkorToolBarV1
    re.compile(r"^[A-Z0-9_]{2,}$"),                        # DXF, G_CODE
    re.compile(r"[/\\]"),                                  # paths
    re.compile(r"\.[A-Za-z0-9]{1,5}$"),                    # file names
    re.compile(r"^:"),                                     # resources
    re.compile(r"^[^A-Za-z]*$"),
]
NOT_TYPES = {"return", "new", "else", "case", "throw", "delete", "co_return", "co_yield",
             "const", "constexpr", "static", "inline", "auto", "void", "int", "bool", "double",
             "char", "unsigned", "long", "virtual", "explicit", "operator", "typename", "template"}
BLOCK_OPENERS = {"else", "do", "try", "mutable", "noexcept", "const", "override", "final"}


SQL = re.compile(r"^\s*(SELECT|CREATE|INSERT|UPDATE|DELETE|DROP|ALTER|PRAGMA|SAVEPOINT|RELEASE|"
                 r"ROLLBACK|BEGIN|COMMIT|AND|OR|ORDER BY|GROUP BY|WHERE|FROM|LIMIT|VALUES|SET)\b"
                 r"|\[\w+\] *(=|COLLATE|IS|LIKE|,|\))")


def has_words(text):
    if SQL.search(text):  # statements are no texts
        return False
    stripped = PLACEHOLDER.sub(" ", ESCAPE.sub(" ", text))
    return WORDS.search(stripped) is not None


def is_key_like(text):
    if re.search(r"\s", text) or text.startswith("&"):
        return False
    return any(p.search(text) for p in KEY_SHAPES)


def reads_as_words(text):
    if re.fullmatch(r"&[a-z]+;", text):  # HTML entity
        return False
    t = PLACEHOLDER.sub("", ESCAPE.sub(" ", text)).strip()
    if "&" in t and re.search(r"&[A-Za-z]", t):
        return True
    if re.search(r"[A-Za-z]{2,}[ ]+[A-Za-z]{2,}", t) and not is_key_like(text):
        return True
    if is_key_like(text):
        return False
    # One capitalised word, maybe with signs: "Move", "Name:", "Zoom +".
    return re.fullmatch(r"[A-Z][a-z]{2,}[^A-Za-z]*", t) is not None


def scan_literals(src):
    """Yields (line, literal, context, assigned_name) for each string literal.

    context: the names of the calls and brace-initialisers around the literal,
    innermost first, up to the nearest statement block.
    """
    i, n, line = 0, len(src), 1
    stack = []  # (kind, name) kind "(" or "{" ; "block" for statement blocks
    last_tokens = []  # recent significant tokens

    def push_token(tok):
        last_tokens.append(tok)
        if len(last_tokens) > 6:
            del last_tokens[0]

    while i < n:
        c = src[i]
        if c == "\n":
            line += 1
            i += 1
            continue
        if src.startswith("//", i):
            j = src.find("\n", i)
            i = n if j < 0 else j
            continue
        if src.startswith("/*", i):
            j = src.find("*/", i + 2)
            j = n if j < 0 else j + 2
            line += src.count("\n", i, j)
            i = j
            continue
        if c == "#" and (i == 0 or src[i - 1] == "\n"):
            # preprocessor line (includes, defines of keys)
            j = i
            while True:
                j = src.find("\n", j)
                if j < 0:
                    j = n
                    break
                if src[j - 1] == "\\":
                    j += 1
                    line += 1
                    continue
                break
            i = j
            continue
        if c == "'":
            j = i + 1
            while j < n and src[j] != "'":
                j += 2 if src[j] == "\\" else 1
            i = j + 1
            push_token("'c'")
            continue
        m = re.match(r'(u8|u|U|L)?R"([^(\s]*)\(', src[i:i + 40])
        if m:
            end = src.find(")" + m.group(2) + '"', i + m.end())
            end = n if end < 0 else end
            text = src[i + m.end():end]
            # raw strings hold shader and markup sources, not texts
            line += text.count("\n")
            i = end + len(m.group(2)) + 2
            push_token('"')
            continue
        if c == '"':
            j = i + 1
            while j < n and src[j] != '"' and src[j] != "\n":
                j += 2 if src[j] == "\\" else 1
            text = src[i + 1:j]
            yield from _emit(line, text, stack, last_tokens)
            i = j + 1
            push_token('"')
            continue
        if c.isalpha() or c == "_":
            m = IDENT.match(src, i)
            tok = m.group(0)
            # encoding prefixes of literals: u8"..", L".."
            if tok in ("u8", "u", "U", "L") and m.end() < n and src[m.end()] == '"':
                i = m.end()
                continue
            push_token(tok)
            i = m.end()
            continue
        if c == "(":
            prev = last_tokens[-1] if last_tokens else ""
            name = prev if IDENT.fullmatch(prev or "") else ""
            # "Type variable(...)": the type says what the literal is for
            before = last_tokens[-2] if len(last_tokens) >= 2 else ""
            if name and IDENT.fullmatch(before) and before not in NOT_TYPES:
                name = before
            stack.append(("(", name))
        elif c == "{":
            prev = last_tokens[-1] if last_tokens else ""
            if prev in (")", "]", ";", "}") or prev in BLOCK_OPENERS or not last_tokens:
                stack.append(("block", ""))
            elif IDENT.fullmatch(prev) and prev not in ("return",) and len(last_tokens) >= 2 \
                    and last_tokens[-2] in ("namespace", "class", "struct", "enum", "union"):
                stack.append(("block", ""))
            elif prev == "namespace":
                stack.append(("block", ""))
            else:
                stack.append(("{", prev if IDENT.fullmatch(prev) else ""))
        elif c in ")}":
            if stack:
                stack.pop()
        if not c.isspace():
            push_token(c)
        i += 1


def _emit(line, text, stack, last_tokens):
    context = []
    for kind, name in reversed(stack):
        if kind == "block":
            break
        context.append(name)
    assigned = ""
    if last_tokens and last_tokens[-1] == "=" and len(last_tokens) >= 2:
        assigned = last_tokens[-2]
    elif last_tokens and last_tokens[-1] in ("[", "]") and len(last_tokens) >= 2:
        assigned = ""
    # "char kName[] = "..."": the name stands before the brackets
    if last_tokens[-3:] == ["[", "]", "="] and len(last_tokens) >= 4:
        assigned = last_tokens[-4]
    yield line, text, context, assigned


def offending(text, context, assigned):
    if not has_words(text):
        return False
    if any(name in IGNORED for name in context):
        return False
    if assigned and KEY_NAME.search(assigned):
        return False
    inner = context[0] if context else ""
    if inner in SINKS:
        return True
    if inner in WRAPPERS:
        outer = context[1] if len(context) > 1 else ""
        if outer in WRAPPERS:
            outer = context[2] if len(context) > 2 else ""
        if outer in SINKS:
            return True
        return not is_key_like(text)
    return reads_as_words(text)


def exempt(rel, text):
    return any((f == "*" or f == rel) and lit in (text, "*") for f, lit, _ in EXEMPT)


def scan_file(path, rel):
    with open(path, encoding="utf-8", errors="replace") as f:
        return scan_text(f.read(), rel)


def scan_text(src, rel):
    found = []
    for line, text, context, assigned in scan_literals(src):
        if offending(text, context, assigned) and not exempt(rel, text):
            found.append((line, text))
    return found


def source_files(folder):
    base = os.path.join(ROOT, folder)
    if os.path.isfile(base):
        yield base
        return
    for dirpath, dirnames, filenames in os.walk(base):
        dirnames[:] = sorted(d for d in dirnames
                             if d not in SKIP_DIRS and not d.startswith("build"))
        for name in sorted(filenames):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(dirpath, name)


def all_folders():
    return sorted(d for d in os.listdir(ROOT)
                  if os.path.isdir(os.path.join(ROOT, d)) and not d.startswith((".", "build"))
                  and d not in ("scripts", "cmake", "testdata", "fuzz"))


def main(argv):
    args = argv[1:]
    if args == ["--all"]:
        folders = all_folders()
    elif args:
        folders = args
    else:
        folders = SWEPT
    count = 0
    for folder in folders:
        folder = folder.rstrip("/")
        if not os.path.exists(os.path.join(ROOT, folder)):
            print(f"check_literals: no folder {folder}", file=sys.stderr)
            return 2
        for path in source_files(folder):
            rel = os.path.relpath(path, ROOT)
            for line, text in scan_file(path, rel):
                print(f'{rel}:{line}: "{text}"')
                count += 1
    if count:
        print(f"{count} user-visible literal(s): move them into the folder's strings_en.tsv "
              f"and load them by name (or add a reasoned entry to EXEMPT)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
