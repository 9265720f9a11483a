#!/usr/bin/env python3
"""Lists the #includes that break the folders' layering.

app -> masterdata, purchasing, sales, stock, finance -> documents -> shell
-> platform; transfer-tool stands on platform alone. Beside each other, the
subsystems use only the master data's GUI-free classes (party balances, the
lookup tables), never its windows; what two subsystems share moves down.
Tests and benchmarks may use anything. Exits 1 when an include breaks the
rule.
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

owner = {}
for folder in BELOW:
    for header in (ROOT / folder).rglob('*.h'):
        owner.setdefault(str(header.relative_to(ROOT / folder)), []).append(folder)


def is_window(folder, header):
    text = (ROOT / folder / header).read_text(encoding='utf-8')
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

print('The master data\'s GUI-free classes used (allowed):')
for line in earlier:
    print('  ' + line)
print('Includes that break the layering:')
for line in broken:
    print('  ' + line)
if not broken:
    print('  none')
sys.exit(1 if broken else 0)
