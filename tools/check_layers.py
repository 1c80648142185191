#!/usr/bin/env python3
"""Checks that no include in src/ runs up a layer (docs/architecture.md has the picture).

Every folder under src/ may include itself and the folders listed for it here; anything else
is reported with its file and line, and the exit status is 1.
Run: python3 tools/check_layers.py [source folder]
"""
import os
import re
import sys

LOWER = {
    'base': [],
    'model': ['base'],
    'imaging': ['base', 'model'],
    'imaging/grid_guess': ['base', 'model', 'imaging'],
    'platform': ['base', 'model'],
    'platform/fakes': ['base', 'model', 'platform'],
    'ui/common': ['base', 'model', 'imaging', 'platform'],
    # The screens that open no other screen.
    'ui/about': ['base', 'model', 'imaging', 'platform', 'ui/common'],
    'ui/settings': ['base', 'model', 'imaging', 'platform', 'ui/common'],
    'ui/advanced_animation': ['base', 'model', 'imaging', 'platform', 'ui/common'],
    'ui/batch_conversion': ['base', 'model', 'imaging', 'platform', 'ui/common'],
    # The sequence screen opens the frame timing editor.
    'ui/frame_sequence': ['base', 'model', 'imaging', 'platform', 'ui/common',
                          'ui/advanced_animation'],
    # The sprite sheet tester opens every other screen.
    'ui/sprite_sheet_tester': ['base', 'model', 'imaging', 'platform', 'ui/common', 'ui/about',
                               'ui/settings', 'ui/advanced_animation', 'ui/batch_conversion',
                               'ui/frame_sequence'],
    'app': ['base', 'model', 'imaging', 'platform', 'ui/common', 'ui/about', 'ui/settings',
            'ui/advanced_animation', 'ui/batch_conversion', 'ui/frame_sequence',
            'ui/sprite_sheet_tester'],
    'cli': ['base', 'model', 'imaging'],
}

# The grid guess is a part of imaging, kept in a folder of its own: whoever may include imaging
# may include it, imaging among them.
for lower in LOWER.values():
    if 'imaging' in lower:
        lower.append('imaging/grid_guess')
LOWER['imaging'].append('imaging/grid_guess')

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'src')
    src = os.path.normpath(src)
    faults = []
    for root, _, names in os.walk(src):
        folder = os.path.relpath(root, src).replace(os.sep, '/')
        for name in sorted(names):
            if not name.endswith(('.h', '.cpp', '.h.in')):
                continue
            path = os.path.join(root, name)
            if folder not in LOWER:
                faults.append('%s: the folder %s has no place among the layers' % (path, folder))
                continue
            allowed = set(LOWER[folder]) | {folder}
            with open(path, encoding='utf-8') as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m or '/' not in m.group(1):
                        continue
                    target = os.path.dirname(m.group(1))
                    if target not in LOWER:
                        faults.append('%s:%d: includes %s, outside every layer' % (path, number, m.group(1)))
                    elif target not in allowed:
                        faults.append('%s:%d: %s includes %s, which is not below it' %
                                      (path, number, folder, m.group(1)))
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print('every include in %s stays in its layer or goes down' % src)
    return 0


if __name__ == '__main__':
    sys.exit(main())
