#!/usr/bin/env python3
"""Builds the labelled grid corpus from installed game data (nothing is fetched).

Usage: read_labels.py OUTDIR GRID_CORPUS_TOOL

Labels come from the games' own data files, never from looking at the pictures:
- Freeciv tilesets (the text files under /usr/share/games/freeciv/*/ that name a picture with
  gfx = "..." and describe it in [grid_*] sections): a [grid_*] section gives the cell size
  (dx, dy), the offset (x_top_left, y_top_left) and the spacing (pixel_border); its tiles list
  gives the row and column of every used cell.
- Pingus sprites (/usr/share/games/pingus/data/images/**/*.sprite): (array C R), (size W H) and
  (position X Y) place each animation in its image; the animations of one image are combined.
- Bos Wars units (/usr/share/games/boswars/**/*.lua): Image = {"file", F, "size", {W, H}} (and
  Shadow likewise); the engine cuts the whole picture into W x H frames, row by row.
- Warmux sprites (the XML files under /usr/share/games/warmux): <image file="F"><grid pos="X,Y"
  size="W,H" array="C,R"/>; the grids of one image are combined when their cells agree.
- Battle Tanks animations (/usr/share/games/btanks/data/resources.xml): tile="F" with
  tile_width and tile_height, or size for square tiles (else the tile size of <resources>); the
  whole picture is cut into tiles.
- Cataclysm tilesets (/usr/share/games/cataclysm-dda/gfx/*/tile_config.json): each "tiles-new"
  entry names a sheet the engine cuts whole into sprite_width x sprite_height sprites (else the
  tileset's tile_info width and height), row by row, numbered on from the previous sheet's; the
  sprites its tiles name (fg, bg) and its ascii blocks (256 glyphs each) are the frames drawn,
  and a sheet that names none is left out. Sheets copied byte for byte into several tilesets
  count once.
- SuperTux tile sets (the .strf files under /usr/share/games/supertux2/images): a (tiles ...) block
  cuts its (image ...) into (width) x (height) tiles of 32 x 32, and its (ids ...) number them,
  0 for a tile not used; only blocks whose picture is exactly that size are read, and a picture
  cut differently by two blocks is left out.
A grid's columns and rows reach the last frame drawn, where the data says which are.
- Minetest textures (the Lua files of the games under /usr/share/games/minetest/games): a
  texture whose animation is {type = "vertical_frames", aspect_w = A, aspect_h = H} is a column
  of frames as wide as the picture and A : H in shape.
- LGeneral (/usr/share/games/lgeneral, BMP pictures): the terrain database (maps/*.tdb) gives
  hex_width and hex_height, and each picture a terrain type names, and the fog, danger, grid,
  frame and crosshair pictures, is cut into tiles of that size; the unit database
  (units/*.udb) gives the strength icons' picture and their strength_icon_width and height.
- LordsAWar (/usr/share/games/lordsawar, tar archives of a set file and its pictures): tilesets
  cut their selector, road, bridge, fog, flag and standing-stone pictures, and each terrain's
  row of one tile per tilestyle, into squares of d_tilesize; armysets cut each army picture
  (the picture and its mask) likewise; citysets cut cities, temples and ruins in squares of
  that many tiles (d_city_tile_width ...); shieldsets cut each shield picture into cells of
  d_small_width x d_small_height (medium, large). Pictures whose cells do not fill them exactly
  are left out, as are pictures copied into sets of different tile sizes.
- SolarWolf (/usr/lib/games/solarwolf/*.py): gfx.animstrip(picture, width) cuts a picture
  loaded with gfx.load into frames of that width (of its height without one) side by side;
  the loading code is read with Python's own parser.
- Enigma (/usr/share/games/enigma): models-2d.lua cuts pictures into sub-images with
  DefSubimages (w columns by h rows of imgw x imgh), NewAnim, the animated stones, SpriteImages
  and Sprite (columns of sprite-sized cells) and DefTiles (tiles row by row, one a model
  named); each of gfx16, gfx32, gfx40 and gfx48 is read with the sizes its models-N.lua sets.
- OpenClonk (/usr/share/games/openclonk, packed group files read with c4group.py): a definition's
  Graphics*.png (Graphics.N.png drawn at N times the definition's units) is cut by the actions
  of the local ActMap in its Script.c: Length phases of Wdt x Hgt side by side from X, Y, a row
  a direction (none for the directions drawn mirrored from FlipDir on); a particle's
  Graphics.png is cut whole into phases of the Face=0,0,W,H of its Particle.txt.
- Berusky (/usr/share/berusky/Graphics/*.spr beside each picture): "s X Y W H" places a sprite
  and "f DX DY 0 0 N" repeats the one before N times, DX, DY apart.
A sheet counts as a grid when one grid fills the whole image; single pictures are "not a grid".
Grids whose frames' opaque pixels together reach every edge of their cell are laid out anew by
the tool with margins, gaps and solid (also JPEG) backgrounds; a strip gets no margin above and
below it without one beside it, as its cells then span its height.
Writes OUTDIR/labels.tsv and the images under OUTDIR.
"""
import ast
import glob
import hashlib
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tarfile
from collections import defaultdict

FREECIV = "/usr/share/games/freeciv"
PINGUS = "/usr/share/games/pingus/data/images"
BOSWARS = "/usr/share/games/boswars"
WARMUX = "/usr/share/games/warmux"
BTANKS = "/usr/share/games/btanks/data"
TEEWORLDS = "/usr/share/games/teeworlds/data"
CATACLYSM = "/usr/share/games/cataclysm-dda/gfx"
SUPERTUX = "/usr/share/games/supertux2/images"
MINETEST = "/usr/share/games/minetest/games"
LGENERAL = "/usr/share/games/lgeneral"
LORDSAWAR = "/usr/share/games/lordsawar"
SOLARWOLF_DATA = "/usr/share/games/solarwolf/data"
SOLARWOLF_CODE = "/usr/lib/games/solarwolf"
ENIGMA = "/usr/share/games/enigma"
OPENCLONK = "/usr/share/games/openclonk"
BERUSKY = "/usr/share/berusky/Graphics"


def picture_size(path):
    """Width and height of a PNG or BMP file; None for anything else."""
    with open(path, "rb") as f:
        head = f.read(26)
    if head[:8] == b"\x89PNG\r\n\x1a\n":
        return struct.unpack(">II", head[16:24])
    if head[:2] == b"BM" and len(head) == 26:
        width, height = struct.unpack("<ii", head[18:26])
        return width, abs(height)  # a negative height stores the rows top down
    return None


class Label:
    def __init__(self, name, path, kind, w=0, h=0, cols=0, rows=0, ox=0, oy=0, sx=0, sy=0,
                 source=""):
        self.name, self.path, self.kind, self.source = name, path, kind, source
        self.w, self.h, self.cols, self.rows = w, h, cols, rows
        self.ox, self.oy, self.sx, self.sy = ox, oy, sx, sy
        self.fit_cols = self.fit_rows = 0

    def settle(self, width, height):
        """Whole cells the image holds from the offset; False when the grid does not fill it."""
        if self.kind != "grid":
            return True
        self.fit_cols = (width - self.ox + self.sx) // (self.w + self.sx)
        self.fit_rows = (height - self.oy + self.sy) // (self.h + self.sy)
        if self.fit_cols < self.cols or self.fit_rows < self.rows:
            return False
        # What is left past the last whole cell may only be a trailing margin no wider than the
        # leading one plus a spacing (a closing grid line), or empty cells.
        right = width - (self.ox + self.fit_cols * (self.w + self.sx) - self.sx)
        bottom = height - (self.oy + self.fit_rows * (self.h + self.sy) - self.sy)
        return right <= max(self.ox, self.sx) and bottom <= max(self.oy, self.sy)

    def row(self):
        return "\t".join(str(v) for v in (
            self.name, self.path, self.kind, self.w, self.h, self.cols, self.rows, self.ox,
            self.oy, self.sx, self.sy, self.fit_cols, self.fit_rows, self.source))


def freeciv_labels():
    labels = []
    for tiles_file in sorted(glob.glob(FREECIV + "/*/*")):
        if not os.path.isfile(tiles_file) or tiles_file.endswith(".png"):
            continue
        text = re.sub(r";[^\n]*", "", open(tiles_file, encoding="utf-8", errors="replace").read())
        gfx = re.search(r'gfx\s*=\s*"([^"]+)"', text)
        if not gfx or "[grid_" not in text:
            continue
        image = os.path.join(FREECIV, gfx.group(1) + ".png")
        if not os.path.exists(image):
            continue
        grids = re.findall(r"\[(grid_\w+)\](.*?)(?=\n\[|\Z)", text, re.S)
        if len(grids) != 1:
            continue  # several grids of different cells in one image
        body = grids[0][1]
        keys = dict(re.findall(r"^\s*(\w+)\s*=\s*(-?\d+)\s*$", body, re.M))
        tiles = re.search(r"tiles\s*=\s*\{(.*?)\}", body, re.S)
        cols = rows = 0
        for line in tiles.group(1).splitlines() if tiles else []:
            cell = re.match(r"\s*(\d+)\s*,\s*(\d+)\s*,", line)
            if cell:
                rows = max(rows, int(cell.group(1)) + 1)
                cols = max(cols, int(cell.group(2)) + 1)
        name = "freeciv/" + os.path.splitext(os.path.relpath(tiles_file, FREECIV))[0]
        border = int(keys.get("pixel_border", 0))
        if cols * rows == 1:
            labels.append(Label(name, image, "none", source="freeciv-data " + tiles_file))
            continue
        labels.append(Label(name, image, "grid", int(keys["dx"]), int(keys["dy"]), cols, rows,
                            int(keys["x_top_left"]), int(keys["y_top_left"]), border, border,
                            "freeciv-data " + tiles_file))
    return labels


def pingus_sprites():
    by_image = defaultdict(list)
    for sprite in sorted(glob.glob(PINGUS + "/**/*.sprite", recursive=True)):
        text = open(sprite, encoding="utf-8", errors="replace").read()
        image = re.search(r'\(image\s+"([^"]+)"', text).group(1)
        if image.startswith("/"):
            path = os.path.normpath(PINGUS + "/.." + image)
        else:
            path = os.path.normpath(os.path.join(os.path.dirname(sprite), image))

        def pair(key):
            m = re.search(r"\(" + key + r"\s+(-?\d+)\s+(-?\d+)\)", text)
            return (int(m.group(1)), int(m.group(2))) if m else None

        by_image[path].append((sprite, pair("array"), pair("size"), pair("position") or (0, 0)))
    return by_image


def pingus_labels():
    labels = []
    for path, sprites in sorted(pingus_sprites().items()):
        if not path.endswith(".png") or not os.path.exists(path):
            continue
        name = "pingus/" + os.path.relpath(path, PINGUS)[: -len(".png")]
        source = "pingus-data " + sprites[0][0]
        arrays = [s for s in sprites if s[1]]
        if not arrays:
            size = picture_size(path)
            # Textures are made to repeat, so a period found in them is real: left out.
            if size and min(size) >= 48 and "/textures/" not in path:
                labels.append(Label(name, path, "none", source=source))
            continue
        if len(arrays) != len(sprites):
            continue
        image_size = picture_size(path)
        # Without a size the array divides the whole image.
        arrays = [(s[0], s[1], s[2] or (image_size[0] // s[1][0], image_size[1] // s[1][1]), s[3])
                  for s in arrays]
        sizes = {(s[2], s[1][0]) for s in arrays}
        if len(sizes) != 1 or any(s[1][1] != 1 or s[3][0] != 0 for s in arrays):
            continue  # animations of different cells, or beside each other
        (w, h), cols = next(iter(sizes))
        lines = {s[3][1] for s in arrays}
        if any(y % h for y in lines):
            continue
        rows = max(lines) // h + 1
        labels.append(Label(name, path, "grid", w, h, cols, rows, source=source))
    return labels


def whole_picture_label(name, path, w, h, source):
    """A picture the game cuts whole into w x h frames: a grid, or a single picture."""
    size = picture_size(path)
    if not size or w <= 0 or h <= 0:
        return None
    cols, rows = size[0] // w, size[1] // h
    if cols * rows == 1:
        return Label(name, path, "none", source=source)
    return Label(name, path, "grid", w, h, cols, rows, source=source)


def boswars_labels():
    found = {}
    pattern = re.compile(r'"file"\s*,\s*(GetCurrentLuaPath\(\)\s*\.\.\s*)?"([^"]+)"\s*,'
                         r'\s*"size"\s*,\s*\{\s*(\d+)\s*,\s*(\d+)\s*\}')
    for lua in sorted(glob.glob(BOSWARS + "/**/*.lua", recursive=True)):
        text = open(lua, encoding="utf-8", errors="replace").read()
        for here, file, w, h in pattern.findall(text):
            path = os.path.dirname(lua) + file if here else os.path.join(BOSWARS, file)
            path = os.path.normpath(path)
            if path.endswith(".png") and os.path.exists(path):
                found.setdefault(path, set()).add(((int(w), int(h)), lua))
    labels = []
    for path, uses in sorted(found.items()):
        if len({size for size, _ in uses}) != 1:
            continue  # cut into frames of different sizes
        (w, h), lua = sorted(uses)[0]
        name = "boswars/" + os.path.relpath(path, BOSWARS)[: -len(".png")]
        label = whole_picture_label(name, path, w, h, "boswars-data " + lua)
        if label:
            labels.append(label)
    return labels


def warmux_labels():
    by_image = defaultdict(list)
    for xml in sorted(glob.glob(WARMUX + "/**/*.xml", recursive=True)):
        text = open(xml, encoding="utf-8", errors="replace").read()
        entities = dict(re.findall(r'<!ENTITY\s+(\w+)\s+"([^"<]*)"\s*>', text))
        for file, grids in re.findall(r'<image\s+file="([^"]+)"\s*>(.*?)</image>', text, re.S):
            file = re.sub(r"&(\w+);", lambda m: entities.get(m.group(1), m.group(0)), file)
            path = None
            for base in (os.path.dirname(xml), WARMUX):
                candidate = os.path.normpath(os.path.join(base, file))
                if os.path.exists(candidate):
                    path = candidate
                    break
            if not path or not path.endswith(".png"):
                continue
            for grid in re.findall(r"<grid\b([^>]*)/?>", grids):
                keys = dict(re.findall(r'(\w+)\s*=\s*"(-?\d+)\s*,\s*(-?\d+)"', grid)
                            and [(k, (int(a), int(b))) for k, a, b in
                                 re.findall(r'(\w+)\s*=\s*"(-?\d+)\s*,\s*(-?\d+)"', grid)])
                if "size" in keys and "array" in keys:
                    by_image[path].append((xml, keys.get("pos", (0, 0)), keys["size"],
                                           keys["array"]))
    labels = []
    for path, grids in sorted(by_image.items()):
        if len({(g[1], g[2]) for g in grids}) != 1:
            continue  # grids of different cells or places in one image
        xml, (x, y), (w, h), _ = grids[0]
        cols = max(g[3][0] for g in grids)
        rows = max(g[3][1] for g in grids)
        name = "warmux/" + os.path.relpath(path, WARMUX)[: -len(".png")]
        source = "warmux-data " + xml
        if cols * rows == 1:
            labels.append(Label(name, path, "none", source=source))
        else:
            labels.append(Label(name, path, "grid", w, h, cols, rows, x, y, source=source))
    return labels


def btanks_labels():
    resources = os.path.join(BTANKS, "resources.xml")
    text = open(resources, encoding="utf-8", errors="replace").read()
    default = re.search(r'<resources\b[^>]*tile_width="(\d+)"[^>]*tile_height="(\d+)"', text)
    found = {}
    for attrs in re.findall(r"<animation\s([^>]*)>", text):
        keys = dict(re.findall(r'(\w+)="([^"]*)"', attrs))
        if "tile" not in keys:
            continue
        # size="N" gives square tiles.
        w = int(keys.get("tile_width", keys.get("size", default.group(1))))
        h = int(keys.get("tile_height", keys.get("size", default.group(2))))
        path = os.path.normpath(os.path.join(BTANKS, "tiles", keys["tile"]))
        if path.endswith(".png") and os.path.exists(path):
            found.setdefault(path, set()).add((w, h))
    labels = []
    for path, sizes in sorted(found.items()):
        if len(sizes) != 1:
            continue
        w, h = next(iter(sizes))
        name = "btanks/" + os.path.relpath(path, BTANKS)[: -len(".png")]
        label = whole_picture_label(name, path, w, h, "btanks-data " + resources)
        if label:
            labels.append(label)
    return labels


def teeworlds_labels():
    """The tilesets the map editor's automap rules fill tile layers from: the engine cuts a tile
    layer's picture into 16 x 16 tiles, which the rules number 0 to 255."""
    labels = []
    for rules in sorted(glob.glob(TEEWORLDS + "/editor/automap/*.json")):
        stem = os.path.basename(rules)[: -len(".json")]
        path = os.path.join(TEEWORLDS, "mapres", stem + ".png")
        size = picture_size(path) if os.path.exists(path) else None
        if not size or size[0] % 16 or size[1] % 16:
            continue
        label = whole_picture_label("teeworlds/" + stem, path, size[0] // 16, size[1] // 16,
                                    "teeworlds-data editor/automap/" + stem + ".json")
        if label:
            labels.append(label)
    return labels


def used_frames_label(name, path, w, h, used, source):
    """A picture cut whole into w x h frames of which the frames numbered in used (row by row)
    are drawn: its columns and rows reach the last of them; None when it draws none, or one
    frame on a larger picture (neither a grid nor a single picture)."""
    size = picture_size(path)
    if not size or w <= 0 or h <= 0 or not used:
        return None
    cols = size[0] // w
    last = max(used)
    if cols * (size[1] // h) == 1:
        return Label(name, path, "none", source=source)
    if len(used) == 1:
        return None
    if last < cols:
        return Label(name, path, "grid", w, h, last + 1, 1, source=source)
    return Label(name, path, "grid", w, h, cols, last // cols + 1, source=source)


def cataclysm_sprites(node):
    """The sprite numbers a tiles entry names as its foreground or background."""
    found = []
    if isinstance(node, dict):
        for key, value in node.items():
            if key in ("fg", "bg", "sprite"):
                found += [v for v in (value if isinstance(value, list) else [value])
                          if isinstance(v, int)]
            found += cataclysm_sprites(value)
    elif isinstance(node, list):
        for value in node:
            found += cataclysm_sprites(value)
    return found


def cataclysm_labels():
    labels = []
    seen = set()
    for config in sorted(glob.glob(CATACLYSM + "/*/tile_config.json")):
        with open(config, encoding="utf-8", errors="replace") as f:
            data = json.load(f)
        info = (data.get("tile_info") or [{}])[0]
        first = 0  # the sheets' sprites are numbered on from one sheet to the next
        for sheet in data.get("tiles-new", []):
            path = os.path.join(os.path.dirname(config), sheet.get("file", ""))
            w = int(sheet.get("sprite_width", info.get("width", 0)))
            h = int(sheet.get("sprite_height", info.get("height", 0)))
            size = picture_size(path) if path.endswith(".png") and os.path.exists(path) else None
            if not size or w <= 0 or h <= 0:
                break  # the numbering past an unread sheet is unknown
            count = (size[0] // w) * (size[1] // h)
            used = {n - first for n in cataclysm_sprites(sheet.get("tiles", []))
                    if first <= n < first + count}
            for block in sheet.get("ascii", []):
                used |= set(range(int(block["offset"]), int(block["offset"]) + 256))
            first += count
            with open(path, "rb") as f:
                digest = hashlib.sha256(f.read()).hexdigest()
            if digest in seen:
                continue
            seen.add(digest)
            name = "cataclysm/" + os.path.relpath(path, CATACLYSM)[: -len(".png")]
            label = used_frames_label(name, path, w, h, {n for n in used if n < count},
                                      "cataclysm-dda-data " + os.path.relpath(config, CATACLYSM))
            if label:
                labels.append(label)
    return labels


def sexpr(text):
    """The lists of an S-expression file as nested Python lists of atoms and strings."""
    tokens = re.findall(r'\(|\)|"(?:[^"\\]|\\.)*"|;[^\n]*|[^\s()";]+', text)
    stack = [[]]
    for token in tokens:
        if token.startswith(";"):
            continue
        if token == "(":
            stack.append([])
        elif token == ")":
            if len(stack) > 1:
                done = stack.pop()
                stack[-1].append(done)
        else:
            stack[-1].append(token)
    return stack[0]


def sexpr_lists(tree, head):
    for item in tree:
        if isinstance(item, list):
            if item and item[0] == head:
                yield item
            yield from sexpr_lists(item, head)


def supertux_labels():
    cuts = defaultdict(set)
    for strf in sorted(glob.glob(SUPERTUX + "/*.strf")):
        with open(strf, encoding="utf-8", errors="replace") as f:
            tree = sexpr(f.read())
        for block in sexpr_lists(tree, "tiles"):
            keys = {item[0]: item[1:] for item in block[1:] if isinstance(item, list) and item}
            if not all(k in keys for k in ("width", "height", "image")):
                continue
            image = keys["image"]
            if len(image) != 1 or not image[0].startswith('"'):
                continue
            path = os.path.normpath(os.path.join(SUPERTUX, image[0].strip('"')))
            ids = [item for item in keys.get("ids", []) if not isinstance(item, list)]
            used = frozenset(n for n, tile in enumerate(ids) if tile != "0")
            cuts[path].add((int(keys["width"][0]), int(keys["height"][0]), used,
                            os.path.basename(strf)))
    labels = []
    for path, blocks in sorted(cuts.items()):
        size = picture_size(path) if path.endswith(".png") and os.path.exists(path) else None
        if not size or len({(w, h) for w, h, _, _ in blocks}) != 1:
            continue
        cols, rows, _, strf = min(blocks, key=lambda b: b[3])
        if size != (32 * cols, 32 * rows):
            continue
        used = set().union(*(b[2] for b in blocks))
        name = "supertux/" + os.path.relpath(path, SUPERTUX)[: -len(".png")]
        label = used_frames_label(name, path, 32, 32, used, "supertux-data images/" + strf)
        if label:
            labels.append(label)
    return labels


def enclosing_table(text, start):
    """The span of the innermost {...} around position start."""
    depth, left = 0, start
    while left > 0:
        left -= 1
        if text[left] == "}":
            depth += 1
        elif text[left] == "{":
            if depth == 0:
                break
            depth -= 1
    depth, right = 0, start
    while right < len(text):
        if text[right] == "{":
            depth += 1
        elif text[right] == "}":
            if depth == 0:
                break
            depth -= 1
        right += 1
    return left, right


def minetest_labels():
    textures = {}
    for png in glob.glob(MINETEST + "/*/mods/*/textures/*.png"):
        textures.setdefault(os.path.basename(png), png)
    found = defaultdict(set)
    animation = re.compile(r"\{[^{}]*vertical_frames[^{}]*\}")
    for lua in sorted(glob.glob(MINETEST + "/*/mods/**/*.lua", recursive=True)):
        with open(lua, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for m in animation.finditer(text):
            body = m.group(0)
            aspect_w = re.search(r"aspect_w\s*=\s*(\d+)", body)
            aspect_h = re.search(r"aspect_h\s*=\s*(\d+)", body)
            if not aspect_w or not aspect_h:
                continue
            left, right = enclosing_table(text, m.start())
            table = text[left:m.start()] + text[m.end():right]
            names = set(re.findall(r'"([\w.-]+\.png)"', re.sub(r"\{[^{}]*\}", "", table)))
            if len(names) != 1:
                continue
            path = textures.get(names.pop())
            if path:
                found[path].add((int(aspect_w.group(1)), int(aspect_h.group(1)), lua))
    labels = []
    for path, uses in sorted(found.items()):
        size = picture_size(path)
        if not size or len({(a, b) for a, b, _ in uses}) != 1:
            continue
        aspect_w, aspect_h, lua = sorted(uses)[0]
        if (size[0] * aspect_h) % aspect_w:
            continue
        w, h = size[0], size[0] * aspect_h // aspect_w
        name = "minetest/" + os.path.basename(path)[: -len(".png")]
        label = whole_picture_label(name, path, w, h,
                                    "minetest-data " + os.path.relpath(lua, MINETEST))
        if label:
            labels.append(label)
    return labels


def lgeneral_entries(path):
    """The key/value lines of an LGeneral database file, in order (keys and values are parted
    by the byte 0xBB; lines that open or close a section have none)."""
    with open(path, "rb") as f:
        text = f.read().decode("latin-1")
    return [tuple(line.split("\xbb", 1)) for line in text.splitlines() if "\xbb" in line]


def lgeneral_labels():
    """Terrain pictures (maps/*.tdb): every picture a terrain type's <image> section names is a
    row of hex_width x hex_height tiles, as are the fog, danger, grid, frame and crosshair
    pictures; unit strength icons (units/*.udb): strength_icon_width x strength_icon_height."""
    found = defaultdict(set)
    for tdb in sorted(glob.glob(LGENERAL + "/maps/*.tdb")):
        entries = lgeneral_entries(tdb)
        keys = dict(entries)
        if "hex_width" not in keys or "hex_height" not in keys:
            continue
        size = (int(keys["hex_width"]), int(keys["hex_height"]))
        files = [keys[k] for k in ("fog", "danger", "grid", "frame", "crosshair") if k in keys]
        files += [v for _, v in entries if v.endswith(".bmp") and "/" in v
                  and v not in {keys.get(k) for k in ("explosion", "damage_bar")}]
        for file in files:
            found[os.path.join(LGENERAL, "gfx/terrain", file)].add((size, tdb))
    for udb in sorted(glob.glob(LGENERAL + "/units/*.udb")):
        keys = dict(lgeneral_entries(udb))
        if all(k in keys for k in ("strength_icons", "strength_icon_width",
                                   "strength_icon_height")):
            size = (int(keys["strength_icon_width"]), int(keys["strength_icon_height"]))
            found[os.path.join(LGENERAL, "gfx/units", keys["strength_icons"])].add((size, udb))
    labels = []
    for path, uses in sorted(found.items()):
        if len({size for size, _ in uses}) != 1 or not os.path.exists(path):
            continue
        (w, h), source = sorted(uses)[0]
        name = "lgeneral/" + os.path.relpath(path, LGENERAL + "/gfx")[: -len(".bmp")]
        label = whole_picture_label(name, path, w, h,
                                    "lgeneral-data " + os.path.relpath(source, LGENERAL))
        if label:
            labels.append(label)
    return labels


def exact_cells_label(name, path, w, h, source):
    """A picture the game cuts whole into w x h cells, read only where the cells fill it."""
    size = picture_size(path)
    if not size or w <= 0 or h <= 0 or size[0] % w or size[1] % h:
        return None
    return whole_picture_label(name, path, w, h, source)


def lordsawar_keys(text):
    """The first value of every <d_KEY>VALUE</d_KEY> of a LordsAWar set file."""
    keys = {}
    for key, value in re.findall(r"<d_(\w+)>([^<]*)</d_\1>", text):
        keys.setdefault(key, value.strip())
    return keys


def lordsawar_cuts(kind, text):
    """(picture, cell width, cell height) of each picture a set file names, as the game cuts it:
    tilesets, armysets and citysets in squares of their tile size (a city, temple or ruin is
    that many tiles wide; a terrain picture is a row of as many tiles as its tilestyles), and
    shieldsets in cells of their small, medium and large shield size (the picture and its mask
    side by side)."""
    keys = lordsawar_keys(text)
    cuts = []
    if kind == "lws":
        for size in ("small", "medium", "large"):
            w, h = int(keys.get(size + "_width", 0)), int(keys.get(size + "_height", 0))
            for image in re.findall(r"<shieldstyle>\s*<d_type>ShieldStyle::" + size.upper()
                                    + r"</d_type>\s*<d_image>([^<]+)</d_image>", text):
                cuts.append((image, w, h))
        return cuts
    tile = int(keys.get("tilesize", 0))
    if kind == "lwt":
        for key in ("large_selector", "small_selector", "explosion", "roads", "standing_stones",
                    "bridges", "fog", "flags"):
            if key in keys:
                cuts.append((keys[key], tile, tile))
        for body in re.findall(r"<tilestyleset>(.*?)</tilestyleset>", text, re.S):
            image = re.search(r"<d_name>([^<]+)</d_name>", body)
            if image:
                cuts.append((image.group(1), tile, tile, body.count("<tilestyle>")))
    elif kind == "lwc":
        for key, width in (("cities", "city"), ("razed_cities", "city"), ("temples", "temple"),
                           ("ruins", "ruin"), ("towers", None), ("port", None),
                           ("signpost", None)):
            if key in keys:
                side = tile * int(keys.get(width + "_tile_width", 1) if width else 1)
                cuts.append((keys[key], side, side))
    elif kind == "lwa":
        images = set(re.findall(r"<d_image_\w+>([^<]+)</d_image_\w+>", text))
        images |= {keys[k] for k in ("stackship", "plantedstandard") if k in keys}
        cuts += [(image, tile, tile) for image in sorted(images)]
    return cuts


def lordsawar_labels(unpack_dir):
    """The tile, army, city and shield sets (tar archives of an XML file and its pictures) are
    unpacked under unpack_dir. A picture copied byte for byte into several sets counts once, and
    not at all where the sets cut it differently (the large sets scale some of the small sets'
    pictures up, so their tile size does not cut those)."""
    by_digest = defaultdict(list)
    archives = []
    for folder in ("tilesets", "army", "citysets", "shield"):
        archives += sorted(glob.glob(os.path.join(LORDSAWAR, folder, "*.lw?")))
    for archive in archives:
        kind = archive[-3:]
        stem = os.path.basename(archive)
        target = os.path.join(unpack_dir, "lordsawar", stem)
        with tarfile.open(archive) as tar:
            members = [m for m in tar.getmembers() if m.isfile() and "/" not in m.name
                       and not m.name.startswith(".")]
            tar.extractall(target, members=members)
        xml = os.path.join(target, stem)
        if not os.path.exists(xml):
            continue
        with open(xml, encoding="utf-8", errors="replace") as f:
            cuts = lordsawar_cuts(kind, f.read())
        by_picture = defaultdict(set)
        for cut in cuts:
            by_picture[cut[0]].add(cut[1:])
        for image, sizes in sorted(by_picture.items()):
            path = os.path.join(target, image + ".png")
            if len(sizes) != 1 or not os.path.exists(path):
                continue
            w, h, *count = next(iter(sizes))
            size = picture_size(path)
            if count and size and (size[0] != w * count[0] or size[1] != h):
                continue  # not a row of one tile per tilestyle
            with open(path, "rb") as f:
                digest = hashlib.sha256(f.read()).hexdigest()
            name = "lordsawar/" + stem.replace(".", "_") + "/" + image
            by_digest[digest].append((name, path, w, h, os.path.relpath(archive, LORDSAWAR)))
    labels = []
    for copies in by_digest.values():
        if len({(w, h) for _, _, w, h, _ in copies}) != 1:
            continue
        name, path, w, h, archive = copies[0]
        label = exact_cells_label(name, path, w, h, "lordsawar-data " + archive)
        if label:
            labels.append(label)
    return sorted(labels, key=lambda label: label.name)


def solarwolf_value(node, env):
    """The value of a constant expression of SolarWolf's loading code: strings, numbers,
    tuples, ranges, a picture loaded with gfx.load or gfx.load_raw (("picture", file)) and its
    get_width() and get_height(); None for anything else."""
    if isinstance(node, ast.Constant):
        return node.value
    if isinstance(node, ast.Name):
        return env.get(node.id)
    if isinstance(node, (ast.Tuple, ast.List)):
        items = [solarwolf_value(item, env) for item in node.elts]
        return None if None in items else tuple(items)
    if isinstance(node, ast.BinOp):
        left, right = solarwolf_value(node.left, env), solarwolf_value(node.right, env)
        if left is None or right is None:
            return None
        try:
            if isinstance(node.op, ast.Add):
                return left + right
            if isinstance(node.op, ast.Mod):
                return left % right
            if isinstance(node.op, ast.FloorDiv):
                return left // right
            if isinstance(node.op, ast.Mult):
                return left * right
        except TypeError:
            return None
        return None
    if isinstance(node, ast.Call):
        func = node.func
        args = [solarwolf_value(arg, env) for arg in node.args]
        if isinstance(func, ast.Name) and func.id == "range" and None not in args:
            return tuple(range(*args))
        if isinstance(func, ast.Attribute):
            if (func.attr in ("load", "load_raw") and isinstance(func.value, ast.Name)
                    and func.value.id == "gfx" and len(args) == 1 and isinstance(args[0], str)):
                return ("picture", args[0])
            owner = solarwolf_value(func.value, env)
            if isinstance(owner, tuple) and owner[:1] == ("picture",):
                if func.attr in ("convert", "convert_alpha"):
                    return owner
                size = picture_size(os.path.join(SOLARWOLF_DATA, owner[1]))
                if size and func.attr in ("get_width", "get_height"):
                    return size[0] if func.attr == "get_width" else size[1]
    return None


def solarwolf_walk(statements, env, uses, source):
    """Follows assignments and for loops over constants, noting every gfx.animstrip(picture,
    width) call: the game cuts the picture into frames of that width (its height without one)
    side by side."""
    for statement in statements:
        if isinstance(statement, ast.For):
            values = solarwolf_value(statement.iter, env)
            scan = [statement.iter]
            if isinstance(statement.target, ast.Name) and isinstance(values, tuple):
                for value in values:
                    solarwolf_walk(statement.body, dict(env, **{statement.target.id: value}),
                                   uses, source)
            else:
                solarwolf_walk(statement.body, env, uses, source)
        else:
            scan = [statement]
        for node in (n for root in scan for n in ast.walk(root)):
            if (isinstance(node, ast.Call) and isinstance(node.func, ast.Attribute)
                    and node.func.attr == "animstrip" and node.args):
                picture = solarwolf_value(node.args[0], env)
                width = solarwolf_value(node.args[1], env) if len(node.args) > 1 else 0
                if isinstance(picture, tuple) and picture[:1] == ("picture",) and \
                        isinstance(width, int):
                    uses[picture[1]].add((width, source))
        if isinstance(statement, ast.Assign) and len(statement.targets) == 1 and \
                isinstance(statement.targets[0], ast.Name):
            value = solarwolf_value(statement.value, env)
            if value is None:
                env.pop(statement.targets[0].id, None)
            else:
                env[statement.targets[0].id] = value
        elif not isinstance(statement, ast.For):
            for field in ("body", "orelse", "finalbody"):
                if isinstance(getattr(statement, field, None), list) and \
                        not isinstance(statement, (ast.FunctionDef, ast.ClassDef)):
                    solarwolf_walk(getattr(statement, field), env, uses, source)


def solarwolf_labels():
    uses = defaultdict(set)
    for py in sorted(glob.glob(SOLARWOLF_CODE + "/*.py")):
        with open(py, encoding="utf-8", errors="replace") as f:
            tree = ast.parse(f.read())
        for func in ast.walk(tree):
            if isinstance(func, ast.FunctionDef):
                solarwolf_walk(func.body, {}, uses, os.path.basename(py))
    labels = []
    for file, found in sorted(uses.items()):
        path = os.path.join(SOLARWOLF_DATA, file)
        size = picture_size(path) if os.path.exists(path) else None
        if not size or len({w for w, _ in found}) != 1:
            continue
        width, source = sorted(found)[0]
        label = whole_picture_label("solarwolf/" + os.path.splitext(file)[0], path,
                                    width or size[1], size[1], "solarwolf " + source)
        if label:
            labels.append(label)
    return labels


def enigma_options(body, sizes):
    """key = value pairs of a Lua table, numbers and the tile, sprite and shadow sizes read."""
    found = {}
    for key, value in re.findall(r"(\w+)\s*=\s*(\"[^\"]*\"|[\w.]+)", body):
        if value.startswith('"'):
            found[key] = value.strip('"')
        elif value.isdigit():
            found[key] = int(value)
        elif value in sizes:
            found[key] = sizes[value]
    return found


def enigma_cuts(text, sizes):
    """(picture, cell width, cell height, columns, rows, frames used) of each picture the model
    files cut into sub-images by name: DefSubimages (w columns by h rows of imgw x imgh, the
    tile size unless given), NewAnim, the stones with an animation (a column of tiles),
    SpriteImages and Sprite (a column of sprite-sized cells) and DefTiles (tiles row by row
    across the picture, one a model named)."""
    tile, sprite = sizes["TileSize"], sizes["SpriteSize"]
    cuts = []
    for name, body in re.findall(r'DefSubimages\s*\(\s*"([^"]+)"\s*,\s*\{([^}]*)\}', text):
        o = enigma_options(body, sizes)
        cuts.append((name, o.get("imgw", tile), o.get("imgh", tile), o.get("w", 1),
                     o.get("h", 1), None))
    for name, body in re.findall(r'NewAnim\s*\(\s*"([^"]+)"\s*,\s*\{([^}]*)\}', text):
        o = enigma_options(body, sizes)
        cuts.append((o.get("img", name), tile, tile, o.get("w", 1), o.get("h", 1), None))
    for name, count in re.findall(r'Def(?:Solid|Round)StoneWithAnim\s*\(\s*"([^"]+)"\s*,\s*(\d+)',
                                  text):
        cuts.append((name, tile, tile, 1, int(count), None))
    for name, count in re.findall(r'SpriteImages\s*\(\s*"([^"]+)"\s*,\s*(\d+)', text):
        cuts.append((name, sprite, sprite, 1, int(count), None))
    for body in re.findall(r"Sprite\s*\(\s*\{([^}]*)\}", text):
        o = enigma_options(body, sizes)
        if "nimages" in o and ("imgfile" in o or "name" in o):
            cuts.append((o.get("imgfile", o.get("name")), sprite, sprite, 1, o["nimages"], None))
    for name, body in re.findall(r'DefTiles\s*\(\s*"([^"]+)"\s*,\s*\{([^}]*)\}', text):
        cuts.append((name, tile, tile, 0, 0, len(re.findall(r'"[^"]*"', body))))
    return cuts


def enigma_labels():
    """Enigma's models (models-2d.lua, read at each tile size models-N.lua sets) cut the
    pictures of gfxN into sub-images; a picture cut two ways is left out."""
    labels = []
    with open(os.path.join(ENIGMA, "models-2d.lua"), encoding="utf-8", errors="replace") as f:
        text = re.sub(r"--[^\n]*", "", f.read())
    for sizes_file in sorted(glob.glob(ENIGMA + "/models-*.lua")):
        with open(sizes_file, encoding="utf-8", errors="replace") as f:
            sizes = {k: int(v) for k, v in re.findall(r"^(\w+Size)\s*=\s*(\d+)", f.read(), re.M)}
        if not all(k in sizes for k in ("TileSize", "SpriteSize")):
            continue
        folder = os.path.join(ENIGMA, "gfx%d" % sizes["TileSize"])
        by_picture = defaultdict(set)
        for name, *cut in enigma_cuts(text, sizes):
            by_picture[name].add(tuple(cut))
        for name, cuts in sorted(by_picture.items()):
            path = os.path.join(folder, name + ".png")
            if len(cuts) != 1 or not os.path.exists(path):
                continue
            w, h, cols, rows, used = next(iter(cuts))
            label_name = "enigma/" + os.path.basename(folder) + "/" + name
            source = "enigma-data " + os.path.relpath(sizes_file, ENIGMA)
            if used is not None:
                label = used_frames_label(label_name, path, w, h, set(range(used)), source)
            elif cols * rows > 1:
                label = Label(label_name, path, "grid", w, h, cols, rows, source=source)
            else:
                label = exact_cells_label(label_name, path, w, h, source)
            if label:
                labels.append(label)
    return labels


def cells_used_label(name, path, w, h, cells, source):
    """A picture the game cuts into w x h cells at (0, 0) of which the (column, row) cells are
    drawn: read only where whole cells fill the picture; its columns and rows reach the last
    cells drawn, and one cell as large as the picture is a single picture."""
    size = picture_size(path)
    if not size or not cells or w <= 0 or h <= 0 or size[0] % w or size[1] % h:
        return None
    if size == (w, h):
        return Label(name, path, "none", source=source)
    cols = max(c for c, _ in cells) + 1
    rows = max(r for _, r in cells) + 1
    if cols * rows == 1:
        return None  # one frame on a larger picture: neither a grid nor a single picture
    return Label(name, path, "grid", w, h, cols, rows, source=source)


def openclonk_table(text, start):
    """The text of the {...} table that opens at or after position start."""
    left = text.index("{", start)
    depth = 0
    for right in range(left, len(text)):
        depth += {"{": 1, "}": -1}.get(text[right], 0)
        if depth == 0:
            return text[left + 1:right]
    return text[left + 1:]


def openclonk_action_cells(script):
    """(cell width, cell height, cells drawn) of a definition's 2-D actions, in the definition's
    own units: each action of local ActMap = {...} with X, Y, Wdt and Hgt (and no mesh
    Animation) draws Length phases side by side from X, Y, one row a direction (the directions
    from FlipDir on are drawn mirrored from the ones before); None where there are none, or
    actions of different sizes or off their cells' lattice."""
    text = re.sub(r"/\*.*?\*/", "", re.sub(r"//[^\n]*", "", script), flags=re.S)
    found = re.search(r"\blocal\s+ActMap\s*=", text)
    if not found:
        return None
    sizes, cells = set(), set()
    for body in re.findall(r"\w+\s*=\s*\{([^{}]*)\}", openclonk_table(text, found.end())):
        keys = dict(re.findall(r"(\w+)\s*=\s*(-?\w+)", body))
        if "Animation" in keys or not all(k in keys for k in ("X", "Y", "Wdt", "Hgt")):
            continue
        try:
            x, y, w, h = (int(keys[k]) for k in ("X", "Y", "Wdt", "Hgt"))
            length = int(keys.get("Length", 1))
            directions = int(keys.get("Directions", 1))
            flip = int(keys.get("FlipDir", 0))
        except ValueError:
            return None  # a size named by a constant
        if w <= 0 or h <= 0 or x % w or y % h or length < 1:
            return None
        sizes.add((w, h))
        rows = min(directions, flip) if flip > 0 else directions
        cells |= {(x // w + c, y // h + r) for c in range(length) for r in range(rows)}
    if len(sizes) != 1:
        return None
    return next(iter(sizes)) + (cells,)


def openclonk_labels(unpack_dir):
    """OpenClonk's definitions (inside the packed .ocd/.ocg/.ocf groups, read with c4group.py):
    a definition's Graphics*.png picture (Graphics.N.png is drawn at N times the definition's
    units) is cut by the actions of its script's ActMap; a particle's Graphics.png is cut whole
    into phases of its Particle.txt Face=x,y,w,h. A picture copied byte for byte counts once."""
    import c4group

    files = {}
    for group in sorted(glob.glob(OPENCLONK + "/*.oc?")):
        if not os.path.isfile(group):
            continue
        try:
            inside = c4group.read_group(group)
        except (OSError, c4group.GroupError) as e:
            print("openclonk: %s left out: %s" % (group, e), file=sys.stderr)
            continue
        for inner, data in inside.items():
            files[os.path.basename(group) + "/" + inner] = data
    folders = defaultdict(dict)
    for inner, data in files.items():
        folder, _, leaf = inner.rpartition("/")
        folders[folder][leaf] = data
    labels, seen = [], set()
    for folder, leaves in sorted(folders.items()):
        actions = None
        if "Script.c" in leaves:
            actions = openclonk_action_cells(leaves["Script.c"].decode("latin-1"))
        face = None
        if "Particle.txt" in leaves:
            face = re.search(r"^Face\s*=\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)",
                             leaves["Particle.txt"].decode("latin-1"), re.M)
        for leaf in sorted(leaves):
            scaled = re.fullmatch(r"(Graphics\w*?)(?:\.(\d+))?\.png", leaf)
            if not scaled or not (actions or face):
                continue
            digest = hashlib.sha256(leaves[leaf]).hexdigest()
            if digest in seen:
                continue
            seen.add(digest)
            stem = "/".join(re.sub(r"\.oc\w$", "", part) for part in folder.split("/"))
            name = "openclonk/" + stem + "/" + scaled.group(1) + (
                "." + scaled.group(2) if scaled.group(2) else "")
            path = os.path.join(unpack_dir, "openclonk", folder, leaf)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(leaves[leaf])
            scale = int(scaled.group(2) or 1)
            label = None
            if actions:
                w, h, cells = actions
                label = cells_used_label(name, path, w * scale, h * scale, cells,
                                         "openclonk-data " + folder + "/Script.c")
            elif face and scale == 1 and face.group(1) == face.group(2) == "0":
                # A scaled particle's face is not known in pixels.
                w, h = int(face.group(3)), int(face.group(4))
                label = exact_cells_label(name, path, w, h,
                                          "openclonk-data " + folder + "/Particle.txt")
            if label:
                labels.append(label)
    return labels


def berusky_labels():
    """Berusky's sprite files (Graphics/*.spr beside each picture): "s X Y W H" places a sprite,
    and "f DX DY 0 0 N" repeats the sprite before it N times, each DX, DY on from the last."""
    labels = []
    for spr in sorted(glob.glob(BERUSKY + "/*.spr")):
        path = spr[: -len(".spr")] + ".png"
        if not os.path.exists(path):
            continue
        sprites = []
        with open(spr, encoding="latin-1") as f:
            for line in f:
                words = line.split()
                numbers = [int(v) for v in words[1:] if re.fullmatch(r"-?\d+", v)]
                if words[:1] == ["s"] and len(numbers) >= 4:
                    sprites.append(tuple(numbers[:4]))
                elif words[:1] == ["f"] and len(numbers) == 5 and sprites and \
                        numbers[2:4] == [0, 0]:
                    x, y, w, h = sprites[-1]
                    for n in range(1, numbers[4] + 1):
                        sprites.append((x + n * numbers[0], y + n * numbers[1], w, h))
                elif words:
                    sprites = []
                    break
        sizes = {(w, h) for _, _, w, h in sprites}
        if len(sizes) != 1:
            continue
        w, h = next(iter(sizes))
        if any(x % w or y % h for x, y, _, _ in sprites):
            continue
        name = "berusky/" + os.path.basename(spr)[: -len(".spr")]
        label = cells_used_label(name, path, w, h, {(x // w, y // h) for x, y, _, _ in sprites},
                                 "berusky-data Graphics/" + os.path.basename(spr))
        if label:
            labels.append(label)
    return labels


# Layouts for the variants: leading margin, gaps, background, JPEG quality (0 for PNG).
VARIANTS = [
    ("margin-gaps", (5, 3, 4, 2), "transparent", 0),
    ("solid", (7, 7, 3, 5), "#ff00ff", 0),
    ("jpeg", (6, 4, 2, 6), "#ffffff", 85),
    ("dark-tight", (0, 0, 0, 0), "#283040", 0),
    ("gap-one-axis", (0, 9, 6, 0), "transparent", 0),
]


def main():
    out_dir, tool = sys.argv[1], sys.argv[2]
    os.makedirs(os.path.join(out_dir, "real"), exist_ok=True)
    os.makedirs(os.path.join(out_dir, "variants"), exist_ok=True)
    rows = []
    grids = []
    for label in (freeciv_labels() + pingus_labels() + boswars_labels() + warmux_labels()
                  + btanks_labels() + teeworlds_labels() + cataclysm_labels()
                  + supertux_labels() + minetest_labels() + lgeneral_labels()
                  + lordsawar_labels(os.path.join(out_dir, "unpacked")) + solarwolf_labels()
                  + enigma_labels() + openclonk_labels(os.path.join(out_dir, "unpacked"))
                  + berusky_labels()):
        size = picture_size(label.path)
        if not size or not label.settle(*size):
            continue
        ext = os.path.splitext(label.path)[1]
        copy = os.path.join(out_dir, "real", label.name.replace("/", "_") + ext)
        shutil.copyfile(label.path, copy)
        label.path = copy
        rows.append(label)
        if label.kind == "grid":
            grids.append(label)
    made = 0
    for label in grids:
        suffix, (ox, oy, sx, sy), background, quality = VARIANTS[made % len(VARIANTS)]
        if suffix == "gap-one-axis" and label.rows == 1:
            # A margin above and below a single row is taken for part of its cells.
            suffix, (ox, oy, sx, sy), background, quality = VARIANTS[0]
        ext = ".jpg" if quality else ".png"
        out = os.path.join(out_dir, "variants", label.name.replace("/", "_") + "-" + suffix + ext)
        args = [tool, "relay", label.path, out] + [str(v) for v in (
            label.w, label.h, label.cols, label.rows, label.ox, label.oy, label.sx, label.sy,
            ox, oy, sx, sy)] + [background] + ([str(quality)] if quality else [])
        if subprocess.run(args).returncode == 3:
            continue  # the frames leave the cell's edges unseen
        made += 1
        variant = Label(label.name + "-" + suffix, out, "grid", label.w, label.h, label.cols,
                        label.rows, ox, oy, sx, sy, "variant of " + label.name)
        variant.fit_cols, variant.fit_rows = label.cols, label.rows
        rows.append(variant)
    with open(os.path.join(out_dir, "labels.tsv"), "w", encoding="utf-8") as f:
        f.write("# name\tfile\tkind\tw\th\tcols\trows\tox\toy\tsx\tsy\tfit_cols\tfit_rows\t"
                "source\n")
        for label in rows:
            f.write(label.row() + "\n")
    kinds = defaultdict(int)
    for label in rows:
        kinds[label.name.split("/")[0] + " " + label.kind
              + (" variant" if label.source.startswith("variant") else "")] += 1
    for kind, count in sorted(kinds.items()):
        print(f"{count:4d}  {kind}")
    print(f"{len(rows):4d}  sheets in {out_dir}/labels.tsv")


if __name__ == "__main__":
    main()
