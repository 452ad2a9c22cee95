"""Drawings in place of generated pictures, without code.

A file assets/art/<picture>.svg replaces the generated picture of that name (the names are in
the art sheet, art-sheet.html beside the package) at the next build, in every movie that uses
it; a picture named <picture>_<NN> (the same drawing at NN %) is drawn from it too. The drawing
is fitted into the generated picture's place: the same size and origin, so every placement,
tap area and layout check stays as it was; its proportions must be the slot's.

What a drawing program leaves in its files is taken as it comes: its own metadata and
attributes (anything outside the SVG and XLink namespaces, which nothing draws) are dropped,
layers are plain groups, text turned into paths is shapes like any other. A character that
talks or blinks brings its face as layers of its own, which the talking then shows and hides:
`mund-halv` (the mouth half open), `mund-aaben` (wide open), each drawn over the closed mouth,
and `oejne-lukket` (the eyes closed). Each fault is one line naming the file and what to change.
"""

from __future__ import annotations

import copy
import hashlib
import math
import re
import subprocess
from dataclasses import dataclass, field, fields
import xml.etree.ElementTree as ET
from pathlib import Path

import credits
from content.svg import Art
from drop_in import entries, nearest, quote, safe, shown

FOLDER = Path(__file__).resolve().parent / "art"
MAX_BYTES = 8 << 20
SVG = "http://www.w3.org/2000/svg"
XLINK = "http://www.w3.org/1999/xlink"
KEPT_NAMESPACES = {SVG, XLINK, "http://www.w3.org/XML/1998/namespace"}
# Tolerance of the proportions against the slot's (a page drawn at 200 x 251 for 200 x 250).
ASPECT_TOLERANCE = 0.02
# The face layers, by the part of the talking each serves, and the names a layer may have (its
# label in the drawing program, or its id), compared without case, with æ, ø, å as ae, oe, aa
# and spaces or underscores as hyphens.
FACE_LAYERS = {
    "mouth_half": ("mund-halv", "mund-halvaaben", "mund-halvt-aaben", "mouth-half"),
    "mouth_open": ("mund-aaben", "mund-helt-aaben", "mouth-open"),
    "eyes_closed": ("oejne-lukket", "oejne-lukkede", "oejenlaag", "eyes-closed", "eyelids"),
}
FACE_NEEDS = {"mouth": ("mouth_half", "mouth_open"), "eyes": ("eyes_closed",)}
UNITS = {"": 1.0, "px": 1.0, "pt": 4 / 3, "pc": 16.0, "mm": 96 / 25.4, "cm": 96 / 2.54,
         "in": 96.0}
PRESENTATION = ("fill", "stroke", "style", "color", "opacity", "font-family", "font-size",
                "font-weight", "stroke-width", "class")

ET.register_namespace("", SVG)
ET.register_namespace("xlink", XLINK)


class ArtFault(Exception):
    """One line an author can act on."""


@dataclass(frozen=True, eq=False)
class Drawing(Art):
    """A dropped-in drawing fitted into its slot: the generated picture's record (its bounds,
    and what it tells of itself) with the drawing's SVG, and the face layers it brings (part
    name -> Drawing drawn in the same place as the picture itself)."""

    layers: dict = field(default_factory=dict, compare=False)


def _drawn(art: Art, svg: str, made_by: str, layers: dict) -> Drawing:
    kept = {f.name: getattr(art, f.name) for f in fields(Art)}
    kept.update(svg=svg, made_by=made_by)
    return Drawing(**kept, layers=layers)


def _layer_name(text: str) -> str:
    text = text.strip().lower()
    for a, b in (("æ", "ae"), ("ø", "oe"), ("å", "aa")):
        text = text.replace(a, b)
    return re.sub(r"[\s_]+", "-", text)


def _length(text: str | None) -> float | None:
    m = re.fullmatch(r"\s*([0-9.]+(?:e[-+]?\d+)?)\s*([a-z%]*)\s*", text or "", re.I)
    if not m or m.group(2).lower() not in UNITS:
        return None
    return float(m.group(1)) * UNITS[m.group(2).lower()]


class ArtFiles:
    def __init__(self, folder: Path = FOLDER, reel_tool: Path | None = None):
        self.folder = folder
        self.reel_tool = reel_tool  # checks each drawing, as saved, against the picture profile
        self._profiled: dict = {}  # drawing file -> whether it keeps to the profile
        self.files: dict = {}  # picture key -> drawing file
        self.used: dict = {}  # picture key -> (drawing file, set of movies)
        self.slots: dict = {}  # picture key -> (generated Art, set of movies)
        self.credits, self.faults = credits.read_credits(folder)
        self._loaded: dict = {}  # drawing file -> (root element, size) or None after a fault
        self._fitted: dict = {}  # (drawing file, key, bounds) -> Drawing
        files, refused = entries(folder, keep={credits.CREDITS_CSV})
        self.faults += refused
        for p in files:
            if p.suffix.lower() != ".svg":
                what = "compressed SVG" if p.suffix.lower() == ".svgz" else "not an SVG drawing"
                self.faults.append(f"{shown(p)}: {what}; save it as plain SVG (.svg) from the "
                                   f"drawing program")
                continue
            if p.stem in self.files:
                self.faults.append(f"{shown(p)}: {shown(self.files[p.stem])} is a drawing of "
                                   f"the same picture; keep one")
                continue
            self.files[p.stem] = p
            if p.name not in self.credits:
                self.faults.append(
                    f"{shown(p)}: no licence declared; add a line "
                    f"{quote(p.name + ',ILLUSTRATOR,LICENCE,')} to "
                    f"{shown(folder / credits.CREDITS_CSV)}")

    def source(self, key: str) -> Path | None:
        """The drawing for picture `key`: its own, or that of the picture it is a size of."""
        if key in self.files:
            return self.files[key]
        m = re.fullmatch(r"(.+)_(\d{2,3})", key)
        return self.files.get(m.group(1)) if m else None

    def replace(self, movie: str, art: Art) -> Art:
        """The picture to pack for `art`: the drawing fitted into its place, or `art`."""
        if isinstance(art, Drawing):
            return art
        self.slots.setdefault(art.key, (art, set()))[1].add(movie)
        src = self.source(art.key)
        if src is None:
            return art
        self.used.setdefault(art.key, (src, set()))[1].add(movie)
        drawing = self._load(src)
        if drawing is None or not self._keeps_to_profile(src, art):
            return art
        memo = (src, art.key, art.bounds, hashlib.sha1(art.svg.encode("utf-8")).hexdigest())
        if memo not in self._fitted:
            try:
                self._fitted[memo] = _fit(src, drawing, art)
            except ArtFault as fault:
                self.faults.append(str(fault))
                self._loaded[src] = None
                return art
        return self._fitted[memo]

    def check_faces(self, talking: dict) -> list:
        """Faults for drawings of talking pictures without the face layers their talking
        shows. `talking`: picture key -> set of parts ("mouth", "eyes")."""
        faults = []
        for key, parts in sorted(talking.items()):
            src = self.source(key)
            if src is None or self._loaded.get(src) is None:
                continue
            root = self._loaded[src][0]
            have = set(_face_layers(root))
            wanted = [layer for part in sorted(parts) for layer in FACE_NEEDS[part]]
            missing = [FACE_LAYERS[layer][0] for layer in wanted if layer not in have]
            if missing:
                what = " and ".join(p for p in ("talks" if "mouth" in parts else "",
                                                "blinks" if "eyes" in parts else "") if p)
                faults.append(f"{shown(src)}: this character {what} in picture {key}: add the "
                              f"layer{'s' if len(missing) > 1 else ''} {', '.join(missing)} "
                              f"(see the art sheet)")
        return faults

    def unused(self, keys=()) -> list:
        """Faults for drawings named after no picture; `keys` are the package's pictures."""
        return [f"{shown(p)}: no picture of the package is called "
                f"{safe(name)}{nearest(name, keys)} (every name is in the art sheet, "
                f"art-sheet.html beside the package)"
                for name, p in sorted(self.files.items()) if name not in self.used]

    # -- reading a drawing -----------------------------------------------------------------

    def _keeps_to_profile(self, src: Path, art: Art) -> bool:
        """The drawing as its author saved it, against the picture profile: a fault then names
        the author's file at its own line and column (the packed picture is written anew)."""
        if self.reel_tool is None:
            return True
        if src not in self._profiled:
            _, _, w, h = art.bounds
            # At the window's scale of the stage (2048 x 1536 for 1024 x 768).
            size = [str(max(1, math.ceil(2 * v))) for v in (w, h)]
            try:
                run = subprocess.run([str(self.reel_tool), "picture", str(src), *size],
                                     capture_output=True, text=True, errors="replace",
                                     timeout=120)
                ok, said = run.returncode == 0, (run.stdout + run.stderr).strip()
            except (OSError, subprocess.TimeoutExpired) as e:
                ok, said = False, f"{src}: could not be checked ({e})"
            if not ok:
                first = said.splitlines()[0] if said else f"{src}: refused by the profile"
                self.faults.append(first.replace(str(src), shown(src)))
                self._loaded[src] = None
            self._profiled[src] = ok
        return self._profiled[src]

    def _load(self, src: Path):
        if src in self._loaded:
            return self._loaded[src]
        self._loaded[src] = None
        try:
            self._loaded[src] = _read(src)
        except ArtFault as fault:
            self.faults.append(str(fault))
        return self._loaded[src]


def _read(src: Path) -> tuple:
    """(the drawing's root element, cleaned, and its size (viewBox x, y, width, height))."""
    with src.open("rb") as f:
        data = f.read(MAX_BYTES + 1)
    if len(data) > MAX_BYTES:
        raise ArtFault(f"{shown(src)}: over {MAX_BYTES >> 20} MB; simplify the drawing or make "
                       f"its embedded images smaller")
    if data[:2] == b"\x1f\x8b":
        raise ArtFault(f"{shown(src)}: is compressed (.svgz); save it as plain SVG")
    if b"<!ENTITY" in data:
        raise ArtFault(f"{shown(src)}: declares XML entities, which pictures may not; save it "
                       f"again as plain SVG")
    try:
        root = ET.fromstring(data)
    except ET.ParseError as e:
        line, column = e.position
        raise ArtFault(f"{shown(src)}:{line}:{column + 1}: not well-formed SVG "
                       f"({str(e).split(':')[0]}); save it again from the drawing program") \
            from None
    if root.tag != f"{{{SVG}}}svg":
        raise ArtFault(f"{shown(src)}: is not an SVG drawing (its outermost element is "
                       f"{root.tag.split('}')[-1]!r}); save it as SVG")
    size = _size(src, root)
    for el in root.iter():
        for attr in (f"{{{XLINK}}}href", "href"):
            ref = el.get(attr, "")
            if ref and not ref.startswith(("#", "data:")):
                raise ArtFault(f"{shown(src)}: links to {ref[:60]!r}, outside the drawing; "
                               f"embed it in the drawing instead")
    return _clean(root), size


def _size(src: Path, root) -> tuple:
    box = root.get("viewBox")
    if box:
        try:
            x, y, w, h = (float(v) for v in box.replace(",", " ").split())
        except ValueError:
            x = y = w = h = 0.0
        if w > 0 and h > 0:
            return x, y, w, h
    w, h = _length(root.get("width")), _length(root.get("height"))
    if not w or not h:
        raise ArtFault(f"{shown(src)}: gives no size (no viewBox, nor a width and a height); "
                       f"set the page size in the drawing program")
    return 0.0, 0.0, w, h


def _clean(root):
    """The drawing without what only a drawing program reads: elements and attributes of other
    namespaces (the program's own), and its metadata. Layer names are kept as data-layer."""
    root = copy.deepcopy(root)
    for el in list(root.iter()):
        label = next((v for k, v in el.attrib.items() if k.endswith("}label")), None)
        if el.tag == f"{{{SVG}}}g" and (label or el.get("id")):
            el.set("data-layer", _layer_name(label or el.get("id")))
        for k in list(el.attrib):
            if k.startswith("{") and k[1:].split("}")[0] not in KEPT_NAMESPACES:
                del el.attrib[k]
        if "style" in el.attrib:  # a program's own properties (-prefixed) draw nothing
            kept = [d for d in el.attrib["style"].split(";")
                    if d.strip() and not d.strip().startswith("-")]
            el.attrib["style"] = ";".join(kept)
    for parent in list(root.iter()):
        for child in list(parent):
            ns = child.tag[1:].split("}")[0] if child.tag.startswith("{") else ""
            if not isinstance(child.tag, str) or ns not in KEPT_NAMESPACES \
                    or child.tag == f"{{{SVG}}}metadata":
                parent.remove(child)
    return root


def _face_layers(root) -> dict:
    """Face part -> the layer element drawing it."""
    found = {}
    for el in root.iter(f"{{{SVG}}}g"):
        name = el.get("data-layer")
        for part, names in FACE_LAYERS.items():
            if name in names and part not in found:
                found[part] = el
    return found


def _fit(src: Path, drawing: tuple, art: Art) -> Drawing:
    root, (vx, vy, vw, vh) = drawing
    _, _, sw, sh = art.bounds
    if abs((vw / vh) / (sw / sh) - 1) > ASPECT_TOLERANCE:
        raise ArtFault(f"{shown(src)}: its page is {vw:g} × {vh:g}, but picture {art.key} is "
                       f"{sw:g} × {sh:g} ({_shape(sw, sh)}); draw it on a page of {sw:g} × "
                       f"{sh:g}, or of the same proportions")
    if "<text" not in art.svg and root.find(f".//{{{SVG}}}text") is not None:
        raise ArtFault(f"{shown(src)}: has text; turn it into paths in the drawing program "
                       f"(Inkscape: Path > Object to Path), or leave the words to the scene")
    scale = min(sw / vw, sh / vh)
    tx = (sw - vw * scale) / 2 - vx * scale
    ty = (sh - vh * scale) / 2 - vy * scale
    transform = f"matrix({scale:.6g},0,0,{scale:.6g},{tx:.6g},{ty:.6g})"
    generated = ET.fromstring(art.svg)
    layers = _face_layers(root)
    body = copy.deepcopy(root)
    for part_el in _face_layers(body).values():
        _remove(body, part_el)

    def document(children, told):
        out = ET.Element(f"{{{SVG}}}svg", {"width": f"{sw:g}", "height": f"{sh:g}",
                                            "viewBox": f"0 0 {sw:g} {sh:g}"})
        # What the content check reads of the picture (whose it is, its marks): a face layer
        # tells only whose face it is.
        for k, v in generated.attrib.items():
            if (k in told) if told else k.startswith("data-"):
                out.set(k, v)
        g = ET.SubElement(out, f"{{{SVG}}}g", {"transform": transform})
        for k in PRESENTATION:
            if root.get(k) is not None:
                g.set(k, root.get(k))
        g.extend(copy.deepcopy(c) for c in children)
        for el in g.iter():
            el.attrib.pop("data-layer", None)
        return '<?xml version="1.0" encoding="UTF-8"?>\n' + ET.tostring(out, "unicode") + "\n"

    svg = document(list(body), None)
    faces = {}
    defs = [el for el in root if el.tag in (f"{{{SVG}}}defs", f"{{{SVG}}}style")]
    for part, el in layers.items():
        shown_layer = copy.deepcopy(el)
        _show(shown_layer)
        key = f"{art.key}__{part}"
        faces[part] = Drawing(key, document(defs + [shown_layer], ("data-is",)), art.bounds,
                              shown(src), is_=art.is_)
    return _drawn(art, svg, shown(src), faces)


def _remove(root, target) -> None:
    for parent in root.iter():
        if target in list(parent):
            parent.remove(target)
            return


def _show(el) -> None:
    """A layer hidden in the drawing program is shown in its own picture."""
    if el.get("display") == "none":
        del el.attrib["display"]
    style = el.get("style")
    if style:
        kept = [p for p in style.split(";") if p.split(":")[0].strip() not in ("display",
                                                                                "visibility")]
        el.set("style", ";".join(kept))


def _shape(w: float, h: float) -> str:
    return "upright" if h > w * 1.02 else "lying" if w > h * 1.02 else "square"
