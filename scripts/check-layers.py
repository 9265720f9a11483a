#!/usr/bin/env python3
"""Lists the #includes and library links that break the folders' layering.

app -> masterdata, purchasing, sales, stock, finance -> documents -> shell
-> platform; transfer-tool stands on platform alone. Beside each other, the
subsystems use only the master data's GUI-free classes (party balances, the
lookup tables), never its windows; what two subsystems share moves down.
Tests and benchmarks may use anything. A header belongs to the top folder
it lies under, in whichever of its subfolders. The libraries a folder's
CMakeLists.txt links are held to the same rule (a subsystem may link the
master data for its GUI-free classes). Inside transfer-tool no two files
(a header with its source) include each other's headers, the wizard's and
the automation's files (wizard/, automation/) are included only from their
own folder and the program (main.cpp), and no code compares a driver's name:
what is special to a driver is asked of its row (transfer-tool/drivers/
Drivers.cpp), its engine or its desktop format. Exits 1 when an include, a
link or a comparison breaks the rule.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
BELOW = {
    'platform': set(),
    'shell': {'platform'},
    'documents': {'shell', 'platform'},
    'transfer-tool': {'platform'},
}
SUBSYSTEMS = ['masterdata', 'purchasing', 'sales', 'stock', 'finance']
for name in SUBSYSTEMS:
    BELOW[name] = {'documents', 'shell', 'platform'}
BELOW['app'] = set(BELOW) - {'app', 'transfer-tool'}
WINDOW = re.compile(r'class\s+\w+\s*(final\s*)?:\s*public\s+(Q(Dialog|Widget|MainWindow|Frame)|\w*Window\b|T\w+)')

# Headers are included by their names alone; a folder's subfolders (each
# concern of documents/ in its own) are on its include path.
owner = {}
located = {}
for folder in BELOW:
    for header in (ROOT / folder).rglob('*.h'):
        owner.setdefault(header.name, []).append(folder)
        located.setdefault((folder, header.name), header)


def is_window(folder, header):
    path = located.get((folder, header.split('/')[-1]), ROOT / folder / header)
    text = path.read_text(encoding='utf-8')
    return header.split('/')[-1].startswith('Frm_') or bool(WINDOW.search(text))


broken = []
earlier = []
for folder in BELOW:
    for source in sorted((ROOT / folder).rglob('*')):
        if source.suffix not in ('.h', '.cpp'):
            continue
        for n, line in enumerate(source.read_text(encoding='utf-8').splitlines(), 1):
            m = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
            if not m:
                continue
            header = m.group(1)
            homes = owner.get(header, [])
            if not homes or folder in homes:
                continue
            home = homes[0]
            where = f'{source.relative_to(ROOT)}:{n}: {header} ({home})'
            if home in BELOW[folder]:
                continue
            if folder in SUBSYSTEMS and home == 'masterdata' and not is_window(home, header):
                earlier.append(where)
                continue
            broken.append(where)

# Libraries by the folder that declares them, then each folder's links.
library_home = {}
links = []
for folder in BELOW:
    cmake = ROOT / folder / 'CMakeLists.txt'
    if not cmake.exists():
        continue
    text = cmake.read_text(encoding='utf-8')
    for m in re.finditer(r'add_library\(\s*([\w-]+)', text):
        library_home[m.group(1)] = folder
    for m in re.finditer(r'target_link_libraries\(([^)]*)\)', text):
        for name in m.group(1).split()[1:]:
            links.append((folder, name))
for folder, name in links:
    home = library_home.get(name)
    if home is None or home == folder or home in BELOW[folder]:
        continue
    if folder in SUBSYSTEMS and home == 'masterdata':
        continue
    broken.append(f'{folder}/CMakeLists.txt: links {name} ({home})')

# Files of one folder that include each other's headers.
MUTUAL_FREE = ['transfer-tool']
for folder in MUTUAL_FREE:
    uses = {}
    for source in (ROOT / folder).rglob('*'):
        if source.suffix not in ('.h', '.cpp'):
            continue
        unit = source.relative_to(ROOT / folder).with_suffix('').as_posix()
        for line in source.read_text(encoding='utf-8').splitlines():
            m = re.match(r'\s*#\s*include\s+"([^"]+)\.h"', line)
            if m and m.group(1) != unit and (ROOT / folder / (m.group(1) + '.h')).exists():
                uses.setdefault(unit, set()).add(m.group(1))
    for unit in sorted(uses):
        for other in sorted(uses[unit]):
            if unit < other and unit in uses.get(other, ()):
                broken.append(f'{folder}: {unit} and {other} include each other')

# Inside transfer-tool the windows sit on the rest: nothing below them
# includes the wizard or the automation server.
TOP_FOLDERS = ('wizard', 'automation')
for source in sorted((ROOT / 'transfer-tool').rglob('*')):
    if source.suffix not in ('.h', '.cpp'):
        continue
    inside = source.relative_to(ROOT / 'transfer-tool').parts
    for n, line in enumerate(source.read_text(encoding='utf-8').splitlines(), 1):
        m = re.match(r'\s*#\s*include\s+"(\w+)/', line)
        if m and m.group(1) in TOP_FOLDERS and inside[0] != m.group(1) and inside != ('main.cpp',):
            broken.append(f'{source.relative_to(ROOT)}:{n}: includes {m.group(1)}/ from below it')

# Driver names compared outside the driver rows.
DRIVER_NAMES = ('PARADOX|DBASE|FOXPRO|STANDARD|SQLITE|POSTGRES|ODBC|SQLSERVER|MSSQL|SYBASE|ORACLE|DB2|'
                'MSACCESS|INTRBASE')
NAME = rf'(?:QLatin1String|QStringLiteral|u)?\(?"(?:{DRIVER_NAMES})"'
COMPARED = re.compile(rf'(?:==|!=)\s*{NAME}|{NAME}\)?\s*(?:==|!=)|compare\(\s*{NAME}|\w+\([^()]*,\s*"(?:{DRIVER_NAMES})"\)')
for source in sorted((ROOT / 'transfer-tool').rglob('*')):
    if source.suffix not in ('.h', '.cpp') or source.name == 'Drivers.cpp':
        continue
    for n, line in enumerate(source.read_text(encoding='utf-8').splitlines(), 1):
        if COMPARED.search(line):
            broken.append(f'{source.relative_to(ROOT)}:{n}: compares a driver name')

print('The master data\'s GUI-free classes used (allowed):')
for line in earlier:
    print('  ' + line)
print('Includes and links that break the layering:')
for line in broken:
    print('  ' + line)
if not broken:
    print('  none')
sys.exit(1 if broken else 0)
