#!/usr/bin/env python3
"""Labels the held-out sheets: games whose sheets are never part of the corpus nor used to tune
the grid guess, so their score shows how the guess does on sheets it has never seen.

Usage: read_held_out_labels.py OUTDIR

The packages are fetched with `apt-get download` into OUTDIR/debs and unpacked there with
`dpkg-deb -x`; nothing is installed. Labels come from each game's own data files:
- xpenguins themes (themes/*/config): `define NAME` blocks with pixmap, width, height, frames
  and directions over the theme's `define default`; frames run across, directions down. The
  XPM pictures are converted to PNG with ImageMagick. A one-frame, one-direction picture is
  "not a grid".
- tiled's example tilesets (*.tsx, and tilesets written inside *.tmx): tilewidth, tileheight,
  margin, spacing, columns and tilecount of an image-based tileset.
- manaplus-data's sprite image sets (<imageset src width height>): cells from the top left with
  no margin or gap.
- widelands-data's sprite sheets (`spritesheets = { NAME = { directory, basename, frames, rows,
  columns, directional } }` in the Lua files): the picture `BASENAME_1.png` (for a directional
  animation, the first direction found) cut into rows x columns equal cells; the player-colour
  masks are left out.
- naev-data's ships (`<GFX sx sy>NAME</GFX>`, 8 x 8 when left out; the picture
  gfx/ship/BASE/NAME.png, BASE being NAME up to its first underscore) and special effects
  (`<gfx sx sy>` in spfx.xml, gfx/spfx/NAME.png): sx columns by sy rows of equal cells.
- mrrescue's animations (`newAnimation(img.NAME, W, H, delay, FRAMES)` in the game's Lua files,
  read from the .love archive; img.NAME is data/NAME.png): W x H cells row by row from the top
  left, as many rows as FRAMES fill.
Writes OUTDIR/labels.tsv (the corpus tool's format) and the pictures under OUTDIR/sheets.
"""
import glob
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from read_labels import Label, picture_size  # noqa: E402

PACKAGES = ["xpenguins", "tiled", "manaplus-data", "widelands-data", "naev-data", "mrrescue"]


def unpack(out_dir):
    debs = os.path.join(out_dir, "debs")
    os.makedirs(debs, exist_ok=True)
    roots = {}
    for package in PACKAGES:
        found = glob.glob(os.path.join(debs, package + "_*.deb"))
        if not found:
            subprocess.run(["apt-get", "download", package], cwd=debs, check=True)
            found = glob.glob(os.path.join(debs, package + "_*.deb"))
        root = os.path.join(debs, package)
        if not os.path.isdir(root):
            subprocess.run(["dpkg-deb", "-x", found[0], root], check=True)
        roots[package] = root
    return roots


def xpenguins_labels(root, sheets):
    labels = []
    for config in sorted(glob.glob(root + "/usr/share/xpenguins/themes/*/config")):
        theme_dir = os.path.dirname(config)
        theme = os.path.basename(theme_dir)
        text = re.sub(r"#[^\n]*", "", open(config, encoding="utf-8", errors="replace").read())
        tokens = text.split()
        blocks, current = [], None
        for i, token in enumerate(tokens):
            if token == "define" and i + 1 < len(tokens):
                current = {"name": tokens[i + 1]}
                blocks.append(current)
            elif current is not None and i + 1 < len(tokens) and tokens[i - 1] != "define":
                current.setdefault(token, tokens[i + 1])
        default = next((b for b in blocks if b["name"] == "default"), {})
        seen = set()
        for block in blocks:
            pixmap = block.get("pixmap")
            if block["name"] == "default" or not pixmap or pixmap in seen:
                continue
            seen.add(pixmap)
            source = os.path.join(theme_dir, pixmap)
            if not os.path.exists(source):
                continue
            value = lambda key: int(block.get(key, default.get(key, "1")))  # noqa: E731
            w, h = value("width"), value("height")
            cols, rows = value("frames"), value("directions")
            name = f"xpenguins/{theme}/{os.path.splitext(pixmap)[0]}"
            png = os.path.join(sheets, name.replace("/", "_") + ".png")
            if subprocess.run(["convert", source, png]).returncode != 0:
                continue
            kind = "grid" if cols * rows > 1 else "none"
            labels.append(Label(name, png, kind, w, h, cols, rows, source=source))
    return labels


def tileset_label(element, base_dir, name, source):
    image = element.find("image")
    if image is None or not element.get("tilewidth"):
        return None
    path = os.path.join(base_dir, image.get("source", ""))
    if not path.endswith(".png") or not os.path.exists(path):
        return None
    w, h = int(element.get("tilewidth")), int(element.get("tileheight"))
    margin, spacing = int(element.get("margin", 0)), int(element.get("spacing", 0))
    size = picture_size(path)
    if not size:
        return None
    # Older files leave the counts out; the editor then takes as many tiles as the image holds.
    fit_cols = (size[0] - 2 * margin + spacing) // (w + spacing)
    fit_rows = (size[1] - 2 * margin + spacing) // (h + spacing)
    cols = int(element.get("columns") or fit_cols)
    count = int(element.get("tilecount") or cols * fit_rows)
    rows = -(-count // cols)
    kind = "grid" if cols * rows > 1 else "none"
    return Label(name, path, kind, w, h, cols, rows, margin, margin, spacing, spacing,
                 source=source)


def tiled_labels(root):
    labels, seen = [], set()
    examples = root + "/usr/share/doc/tiled/examples"
    for path in sorted(glob.glob(examples + "/**/*.tsx", recursive=True)
                       + glob.glob(examples + "/**/*.tmx", recursive=True)):
        try:
            tree = ET.parse(path).getroot()
        except ET.ParseError:
            continue
        elements = [tree] if tree.tag == "tileset" else tree.findall("tileset")
        for element in elements:
            label = tileset_label(element, os.path.dirname(path),
                                  "tiled/" + element.get("name", "tileset"), path)
            if label and label.path not in seen:
                seen.add(label.path)
                labels.append(label)
    return labels


def manaplus_labels(root):
    labels, seen = [], set()
    data = root + "/usr/share/manaplus/data"
    for path in sorted(glob.glob(data + "/**/*.xml", recursive=True)):
        text = open(path, encoding="utf-8", errors="replace").read()
        for match in re.finditer(r"<imageset\b[^>]*>", text):
            attrs = dict(re.findall(r'(\w+)="([^"]*)"', match.group(0)))
            image = os.path.join(data, attrs.get("src", ""))
            if image in seen or not os.path.exists(image) or "width" not in attrs:
                continue
            seen.add(image)
            size = picture_size(image)
            if not size:
                continue
            w, h = int(attrs["width"]), int(attrs["height"])
            cols, rows = size[0] // w, size[1] // h
            kind = "grid" if cols * rows > 1 else "none"
            name = "manaplus/" + os.path.splitext(os.path.relpath(image, data))[0]
            labels.append(Label(name, image, kind, w, h, cols, rows, source=path))
    return labels


def lua_table(text, start):
    """The balanced {...} of Lua text that opens at start."""
    depth = 0
    for i in range(start, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return text[start:i + 1]
    return text[start:]


def lua_entries(table):
    """The NAME = {...} entries at the top level of a Lua table."""
    entries, i, depth = [], 1, 1
    opening = re.compile(r"(\w+)\s*=\s*\{")
    while i < len(table):
        if table[i] == "{":
            depth += 1
        elif table[i] == "}":
            depth -= 1
        elif depth == 1:
            match = opening.match(table, i)
            if match:
                body = lua_table(table, match.end() - 1)
                entries.append((match.group(1), body))
                i = match.end() - 1 + len(body)
                continue
        i += 1
    return entries


def grid_of_cells(name, path, cols, rows, source):
    """A picture cut into cols x rows equal cells from its top left, or None."""
    size = picture_size(path) if os.path.exists(path) else None
    if not size or cols < 1 or rows < 1 or size[0] % cols or size[1] % rows:
        return None
    kind = "grid" if cols * rows > 1 else "none"
    return Label(name, path, kind, size[0] // cols, size[1] // rows, cols, rows, source=source)


def widelands_labels(root):
    labels, seen = [], set()
    data = root + "/usr/share/games/widelands/data"
    for path in sorted(glob.glob(data + "/**/*.lua", recursive=True)):
        text = re.sub(r"--[^\n]*", "", open(path, encoding="utf-8", errors="replace").read())
        for match in re.finditer(r"spritesheets\s*=\s*\{", text):
            for animation, body in lua_entries(lua_table(text, match.end() - 1)):
                fields = dict(re.findall(r"(\w+)\s*=\s*([^,\n}]+)", body))
                if not all(key in fields for key in ("frames", "rows", "columns")):
                    continue
                folder = os.path.dirname(path) + "/"
                sub = re.match(r'dirname\s*\.\.\s*"([^"]*)"', fields.get("directory", ""))
                if sub:
                    folder = os.path.join(folder, sub.group(1))
                base = fields.get("basename", animation).strip().strip('"')
                if "directional" in fields:
                    names = [f"{base}_{d}_1.png" for d in ("e", "ne", "se", "sw", "w", "nw")]
                else:
                    names = [base + "_1.png"]
                image = next((os.path.join(folder, n) for n in names
                              if os.path.exists(os.path.join(folder, n))), None)
                if not image or image in seen:
                    continue
                seen.add(image)
                name = "widelands/" + os.path.splitext(os.path.relpath(image, data))[0]
                label = grid_of_cells(name, image, int(fields["columns"]), int(fields["rows"]),
                                      path)
                if label:
                    labels.append(label)
    return labels


def naev_labels(root):
    labels, seen = [], set()
    dat = root + "/usr/share/naev/dat"
    found = []
    for path in sorted(glob.glob(dat + "/ships/*.xml")):
        text = open(path, encoding="utf-8", errors="replace").read()
        for attrs, name in re.findall(r"<GFX\b([^>]*)>\s*([^<\s]+)\s*<", text):
            found.append((attrs, f"{dat}/gfx/ship/{name.split('_')[0]}/{name}.png", path))
    spfx = dat + "/spfx.xml"
    if os.path.exists(spfx):
        text = open(spfx, encoding="utf-8", errors="replace").read()
        for attrs, name in re.findall(r"<gfx\b([^>]*)>\s*([^<\s]+)\s*<", text):
            found.append((attrs, f"{dat}/gfx/spfx/{name}.png", spfx))
    for attrs, image, source in found:
        if image in seen:
            continue
        seen.add(image)
        values = dict(re.findall(r'(\w+)="(\d+)"', attrs))
        name = "naev/" + os.path.splitext(os.path.relpath(image, dat + "/gfx"))[0]
        label = grid_of_cells(name, image, int(values.get("sx", 8)), int(values.get("sy", 8)),
                              source)
        if label:
            labels.append(label)
    return labels


def mrrescue_labels(root, sheets):
    labels, seen = [], set()
    archive = root + "/usr/share/games/mrrescue/mrrescue.love"
    with zipfile.ZipFile(archive) as love:
        sources = [n for n in love.namelist() if n.endswith(".lua")]
        calls = []
        for source in sorted(sources):
            text = love.read(source).decode("utf-8", "replace")
            pattern = (r"newAnimation\(\s*img\.(\w+)\s*,\s*(\d+)\s*,\s*(\d+)\s*,"
                       r"\s*[\d.]+\s*,\s*(\d+)")
            calls += [(m, source) for m in re.findall(pattern, text)]
        for (image, w, h, frames), source in calls:
            member = f"data/{image}.png"
            if image in seen or member not in love.namelist():
                continue
            seen.add(image)
            png = os.path.join(sheets, "mrrescue_" + image + ".png")
            with open(png, "wb") as f:
                f.write(love.read(member))
            size = picture_size(png)
            w, h, frames = int(w), int(h), int(frames)
            if not size or size[0] < w or size[1] < h:
                continue
            if frames == 1 and size != (w, h):
                continue  # one frame taken from a larger picture: not a picture of its own
            cols = size[0] // w
            rows = -(-frames // cols)
            kind = "grid" if frames > 1 else "none"
            labels.append(Label("mrrescue/" + image, png, kind, w, h, min(cols, frames), rows,
                                source=f"{archive}:{source}"))
    return labels


def main():
    out_dir = sys.argv[1]
    sheets = os.path.join(out_dir, "sheets")
    os.makedirs(sheets, exist_ok=True)
    roots = unpack(out_dir)
    rows = []
    for label in (xpenguins_labels(roots["xpenguins"], sheets) + tiled_labels(roots["tiled"])
                  + manaplus_labels(roots["manaplus-data"])
                  + widelands_labels(roots["widelands-data"]) + naev_labels(roots["naev-data"])
                  + mrrescue_labels(roots["mrrescue"], sheets)):
        size = picture_size(label.path)
        if not size or not label.settle(*size):
            print(f"left out, the grid does not fill the picture: {label.name}")
            continue
        if not label.path.startswith(sheets):
            copy = os.path.join(sheets, label.name.replace("/", "_") + ".png")
            shutil.copyfile(label.path, copy)
            label.path = copy
        rows.append(label)
    with open(os.path.join(out_dir, "labels.tsv"), "w", encoding="utf-8") as f:
        f.write("# name\tfile\tkind\tw\th\tcols\trows\tox\toy\tsx\tsy\tfit_cols\tfit_rows\t"
                "source\n")
        for label in rows:
            f.write(label.row() + "\n")
    print(f"{len(rows):4d}  held-out sheets in {out_dir}/labels.tsv")


if __name__ == "__main__":
    main()
