#!/usr/bin/env python3
"""Fails when a source file includes a header from a higher layer.

Every folder has a rank (the table below); a file may include headers of its
own rank or lower. A path with a "ui" or "qt" folder in it belongs to the
windows layer whatever its parent is (a windows folder's own ui/ keeps its
folder's rank). Files below the windows layer (platform
and model) never include a Qt header. A folder missing from the table fails the
check, so a new folder gets its place here first.

Folders that share a rank never include each other: below the windows layer,
and among the window folders (the CAD and CAM windows are siblings on the
drawing-window layer; neither includes the other). A library target (read from the CMake files) links no library of a higher
rank than its own sources. A source file defines methods only of classes whose
header lies in its own folder.

Usage: check_layers.py [source root]   (default: the folder above scripts/)
"""

import os
import re
import sys

# (rank, folders). Lower ranks first; a file may include its own rank and
# below. The model's order follows what its code includes (kernel below the
# value types, those and the styles below the drawing, the drawing below the
# wing); folders still to come sit where the house plan puts them and move
# when their code shows otherwise.
LAYERS = [
    # platform: streams, INI and settings files, units, trace log, text, paths
    (0, ["platform"]),
    # model, plain C++20
    (10, ["geometry/kernel", "parser", "styles"]),
    (11, ["geometry", "imaging"]),
    (12, ["drawing", "airfoils"]),
    (13, ["display"]),
    (14, ["dimensions"]),
    (15, ["dxf"]),
    (16, ["preview3d"]),
    # the records the wing's parts stand on: panels, stations, sections, wing
    # options, shapes, materials, cutting records, the element-lookup interface
    (17, ["wing"]),
    # the foam blocks, their cuts and wire paths (the elements reached by lookup)
    (18, ["foam_blocks"]),
    # the elements and what they put into sections and blocks
    (19, ["wing_geometry"]),
    # the project, the aggregate that owns the parts
    (20, ["project"]),
    # the job of the picked blocks, its machine files and writers
    (21, ["foam_cutting"]),
    (22, ["cam"]),
    # what both simulators' data share, then each simulator's data
    (23, ["simulators/shell/data"]),
    (24, ["simulators/*/data"]),
    # the drawing-view core the drawing windows stand on (its ui/ ranks with the controls)
    (25, ["drawing_view"]),
    # the wing element editors' viewer and dialog logic (its ui/ ranks with the controls)
    (26, ["wing_editors"]),
    # windows and dialogs (Qt Widgets); every ui/ and qt/ folder ranks with the controls
    (30, ["platform/qt", "controls"]),
    # the application and its main frame
    (31, ["app"]),
    # what both drawing windows share: the child-frame base, format combos and
    # toolbar, properties dialog, selection dialogs, printing, menu command
    # states, the shell
    (32, ["drawing_window"]),
    # the windows, siblings on what they share
    (33, ["cad_window", "cam_window", "simulators"]),
    # the wizards, which open the drawing windows they fill
    (34, ["cam_export", "wing_wizard"]),
    # one entry per reader of outside data, for the fuzzers and the saved
    # inputs: above the windows folders, whose model halves hold readers too
    (35, ["fuzz"]),
    # the programs: main() only
    (40, ["apps"]),
]
# Ranks whose folders may still include each other (see the table): the
# project wizard and the CAM export wizard still open each other's pages.
SHARED_RANKS = {34}
WINDOWS_RANK = 30  # the lowest rank that may use Qt; the rank of ui/ and qt/ folders
# From this rank up the folders are windows: two windows of one rank are
# siblings and never include each other (what both use lies below them).
WINDOW_FOLDERS_RANK = 31
UI_FOLDERS = {"ui", "qt"}

SOURCE_SUFFIXES = (".h", ".hpp", ".hh", ".inl", ".c", ".cc", ".cpp", ".cxx")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# <QWidget>, <QtCore/QString>, <qglobal.h>
QT_HEADER = re.compile(r"^(Q\w*(/.*)?|qt\w*\.h|qglobal\.h)$")


def build_table():
    exact, patterns = {}, []
    for rank, folders in LAYERS:
        for folder in folders:
            if "*" in folder:
                regex = "^" + re.escape(folder).replace(r"\*", "[^/]+") + "$"
                patterns.append((re.compile(regex), folder, rank))
            else:
                exact[folder] = rank
    return exact, patterns


EXACT, PATTERNS = build_table()
TOP_FOLDERS = {f.split("/")[0] for f in EXACT} | {p.split("/")[0] for _, p, _ in PATTERNS}


def rank_of(path):
    """Rank of a file given by its path from the root; None when unknown."""
    parts = path.split("/")[:-1]
    if any(p in UI_FOLDERS for p in parts):
        # A windows folder's own ui/ keeps its folder's rank.
        first = next(i for i, p in enumerate(parts) if p in UI_FOLDERS)
        parent = rank_of("/".join(parts[:first]) + "/x") if first else None
        return max(WINDOWS_RANK, parent or WINDOWS_RANK)
    # The longest folder prefix in the table decides.
    for n in range(len(parts), 0, -1):
        prefix = "/".join(parts[:n])
        if prefix in EXACT:
            return EXACT[prefix]
        for regex, _, rank in PATTERNS:
            if regex.match(prefix):
                return rank
    return None


def source_files(root):
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        # Build trees hold generated code; they are not checked.
        top = rel == "."
        dirs[:] = sorted(d for d in dirs if not (d.startswith(".") or (top and d.startswith("build"))))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                path = name if rel == "." else rel.replace(os.sep, "/") + "/" + name
                if "/" in path:
                    yield path


def check(root):
    problems = []
    for path in source_files(root):
        if path.split("/")[0] in ("scripts", "cmake"):
            continue
        rank = rank_of(path)
        if rank is None:
            problems.append(f"{path}: folder has no layer in scripts/check_layers.py")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                kind, header = m.groups()
                where = f"{path}:{number}: {line.strip()}"
                if rank < WINDOWS_RANK and kind == "<" and QT_HEADER.match(header):
                    problems.append(f"{where}  (Qt header below the windows layer)")
                    continue
                if kind != '"':
                    continue
                if header.startswith("../"):
                    problems.append(f"{where}  (name the header from the source root)")
                    continue
                if header.split("/")[0] not in TOP_FOLDERS:
                    continue
                target = rank_of(header)
                if target is None:
                    problems.append(f"{where}  (folder has no layer)")
                elif target > rank:
                    problems.append(f"{where}  (up from layer {rank} to {target})")
    return problems


def folder_of(path):
    """The table's folder a file belongs to (the longest prefix); None when unknown."""
    parts = path.split("/")[:-1]
    for n in range(len(parts), 0, -1):
        prefix = "/".join(parts[:n])
        if prefix in EXACT:
            return prefix
        for regex, _, _ in PATTERNS:
            if regex.match(prefix):
                return prefix
    return None


def check_shared_ranks(root):
    """Model folders of one rank, and window folders of one rank, must not include each other."""
    problems = []
    for path in source_files(root):
        rank = rank_of(path)
        if rank is None or rank in SHARED_RANKS:
            continue
        if WINDOWS_RANK <= rank < WINDOW_FOLDERS_RANK:
            continue
        own = folder_of(path)
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m or m.group(1) != '"' or m.group(2).split("/")[0] not in TOP_FOLDERS:
                    continue
                other = folder_of(m.group(2))
                if other and other != own and rank_of(m.group(2)) == rank:
                    problems.append(f"{path}:{number}: {line.strip()}  ({own} and {other} share layer {rank})")
    return problems


CMAKE_COMMAND = re.compile(r"\b(add_library|add_executable|target_link_libraries)\s*\(([^)]*)\)", re.S)


def cmake_targets(root):
    """{target: rank of its sources} and [(file, target, linked library)] of every CMake file."""
    ranks, links = {}, []
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        dirs[:] = sorted(d for d in dirs if not (d.startswith(".") or (rel == "." and d.startswith("build"))))
        if "CMakeLists.txt" not in files or rel == ".":
            continue
        rel = rel.replace(os.sep, "/")
        with open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8") as f:
            text = re.sub(r"#[^\n]*", "", f.read())
        for command, args in CMAKE_COMMAND.findall(text):
            words = args.split()
            if not words:
                continue
            name = words[0]
            if command == "target_link_libraries":
                for lib in words[1:]:
                    if lib.startswith("velkor_"):
                        links.append((f"{rel}/CMakeLists.txt", name, lib))
                continue
            sources = [w for w in words[1:] if w.endswith(SOURCE_SUFFIXES)]
            found = [r for r in (rank_of(f"{rel}/{src}") for src in sources) if r is not None]
            rank = max(found) if found else rank_of(f"{rel}/x.cpp")
            if rank is not None:
                ranks[name] = rank
    return ranks, links


def check_links(root):
    ranks, links = cmake_targets(root)
    problems = []
    for where, target, lib in links:
        if target in ranks and lib in ranks and ranks[lib] > ranks[target]:
            problems.append(f"{where}: {target} (layer {ranks[target]}) links {lib} (layer {ranks[lib]})")
    return problems


CLASS_DEFINITION = re.compile(r"^\s*(?:class|struct)\s+(?:\[\[\w+\]\]\s+)?(\w+)\b[^;{()]*\{", re.M)
# A definition starts a line: "int CBlocco::Foo(", "CBlocco::~CBlocco(", "bool ns::CX::operator==(".
METHOD_DEFINITION = re.compile(r"^(?!return\b)(?=\w)[\w:<>,\*& ]*?\b((?:\w+(?:<[^<>;]*>)?::)+)(~?\w+|operator\W+)\s*\(")


def class_headers(root):
    """{class: folder of the one header that defines it}; classes defined in two folders are left out."""
    found = {}
    for path in source_files(root):
        if not path.endswith((".h", ".hpp", ".hh")) or path.split("/")[0] in ("scripts", "cmake"):
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for name in CLASS_DEFINITION.findall(f.read()):
                found.setdefault(name, set()).add(os.path.dirname(path))
    return {name: folders.pop() for name, folders in found.items() if len(folders) == 1}


def check_method_homes(root):
    """A .cpp defines no method of a class whose header lies in another folder."""
    homes = class_headers(root)
    problems = []
    for path in source_files(root):
        if not path.endswith((".cpp", ".cc", ".cxx")) or path.split("/")[0] in ("scripts", "cmake"):
            continue
        folder = os.path.dirname(path)
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        local = set(CLASS_DEFINITION.findall(text))
        for number, line in enumerate(text.splitlines(), 1):
            m = METHOD_DEFINITION.match(line)
            if not m or line.rstrip().endswith(";"):
                continue
            owners = [q for q in re.sub(r"<[^<>;]*>", "", m.group(1)).split("::") if q]
            known = [q for q in owners if q in homes and q not in local]
            if known and homes[known[-1]] != folder:
                problems.append(f"{path}:{number}: {line.strip()}  (a method of {known[-1]}, "
                                f"whose header is in {homes[known[-1]]}/)")
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    root = os.path.abspath(root)
    problems = check(root) + check_shared_ranks(root) + check_links(root) + check_method_homes(root)
    for p in problems:
        print(p)
    if problems:
        print(f"check_layers: {len(problems)} problem(s) with the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
