"""Drawings in place of generated pictures, and the art sheet."""

import os
import shutil
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent.parent))

import art_files  # noqa: E402
import art_sheet  # noqa: E402
from content import art_people, art_things, reel  # noqa: E402
from content.svg import art  # noqa: E402
from content.talker import add_face  # noqa: E402

EXAMPLE = Path(__file__).resolve().parents[2] / "docs" / "art-example" / "person_kiro.svg"


def page(w, h, body="", extra=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" {extra}>'
            f'{body}</svg>')


class ArtFilesTest(unittest.TestCase):
    def setUp(self):
        self.tmp = Path(tempfile.mkdtemp())
        self.folder = self.tmp / "art"
        self.folder.mkdir()

    def tearDown(self):
        reel.ART_HOOK = None
        shutil.rmtree(self.tmp)

    def arts(self, files: dict) -> art_files.ArtFiles:
        for name, text in files.items():
            (self.folder / name).write_text(text, encoding="utf-8")
        (self.folder / "credits.csv").write_text(
            "file,performer,licence\n" + "".join(f"{n},Tegner,CC BY 4.0\n" for n in files))
        return art_files.ArtFiles(self.folder)

    def test_an_editors_drawing_of_kiro_talks_and_blinks_in_kiros_place(self):
        arts = self.arts({"person_kiro.svg": EXAMPLE.read_text(encoding="utf-8")})
        reel.ART_HOOK = arts.replace
        m = reel.Movie("scene1", "Scene1", 30)
        figure = m.clip("figur", 30)
        kiro = art_things.thing("kiro")
        figure.place(kiro)
        add_face(figure, kiro, [(1, (9, 0) * 10)], 1, 30)
        self.assertEqual(arts.faults, [])
        drawn = m.pictures["person_kiro"][1]
        self.assertEqual(drawn.bounds, art_people.person("kiro").bounds)
        self.assertEqual(drawn.made_by.rsplit("/", 1)[-1], "person_kiro.svg")
        root = ET.fromstring(drawn.svg)
        self.assertEqual((root.get("width"), root.get("height"), root.get("viewBox")),
                         ("200", "250", "0 0 200 250"))
        for left_out in ("inkscape", "sodipodi", "metadata", "rdf:", "display:none",
                         "mund-halv", "-inkscape-"):
            self.assertNotIn(left_out, drawn.svg)
        # Its three face layers are pictures of their own, shown and hidden by the talking,
        # laid at the figure's origin; none of the generated mouths or lids is left.
        placed = [m.symbols[p["symbol"]]["asset"] for p in figure.placements]
        self.assertEqual(placed, ["pictures/person_kiro.svg",
                                  "pictures/person_kiro__eyes_closed.svg",
                                  "pictures/person_kiro__mouth_half.svg",
                                  "pictures/person_kiro__mouth_open.svg"])
        self.assertTrue(all(k["x"] == 0 and k["y"] == 0
                            for p in figure.placements[1:] for k in p["keys"]))
        mouth = ET.fromstring(m.pictures["person_kiro__mouth_open"][1].svg)
        self.assertEqual((mouth.get("data-is"), mouth.get("data-marks")), ("kiro", None))
        self.assertEqual(root.get("data-marks"), ET.fromstring(kiro.svg).get("data-marks"))
        self.assertEqual(m.talking, {"person_kiro": {"mouth", "eyes"}})
        self.assertEqual(arts.check_faces(m.talking), [])
        self.assertEqual(arts.unused(["person_kiro"]), [])

    def test_each_fault_is_one_line_saying_what_to_change(self):
        kiro = art_people.person("kiro")  # 200 x 250, no text
        cases = [
            ("person_kiro.svg", page(300, 200), "its page is 300 × 200, but picture "
             "person_kiro is 200 × 250 (upright); draw it on a page of 200 × 250"),
            ("person_kiro.svg", page(20, 25, "<text>Kiro</text>"), "has text; turn it into "
             "paths in the drawing program"),
            ("person_kiro.svg", page(20, 25, '<image href="kiro.png"/>'),
             "links to 'kiro.png', outside the drawing; embed it"),
            ("person_kiro.svg", "<svg><g></svg>",
             "person_kiro.svg:1:11: not well-formed SVG (mismatched tag)"),
            ("person_kiro.svg", '<?xml version="1.0"?><!DOCTYPE s [<!ENTITY a "b">]>'
             + page(20, 25), "declares XML entities"),
            ("person_kiro.svg", page("", ""), "gives no size"),
            ("person_kiro.png", "not a drawing", "person_kiro.png: not an SVG drawing; save it "
             "as plain SVG"),
            ("person_kirro.svg", page(20, 25), "person_kirro.svg: no picture of the package is "
             "called person_kirro; did you mean person_kiro? (every name is in the art sheet"),
        ]
        for name, text, expected in cases:
            with self.subTest(expected=expected):
                for p in self.folder.iterdir():
                    p.unlink()
                arts = self.arts({name: text})
                arts.replace("scene1", kiro)
                faults = arts.faults + arts.unused(["person_kiro", "person_fimme"])
                self.assertEqual(len(faults), 1, faults)
                self.assertIn(expected, faults[0])
        arts = self.arts({"person_kiro.svg": page(40, 50)})
        arts.replace("scene1", kiro)
        self.assertEqual(arts.check_faces({"person_kiro": {"mouth", "eyes"}}), [
            f"{self.folder}/person_kiro.svg: this character talks and blinks in picture "
            f"person_kiro: add the layers oejne-lukket, mund-halv, mund-aaben (see the art "
            f"sheet)"])

    @unittest.skipUnless(os.environ.get("REEL_TOOL"), "needs reel-tool (REEL_TOOL)")
    def test_a_profile_fault_names_the_authors_file_at_its_own_line(self):
        kiro = art_people.person("kiro")
        shadow = '\n<defs><filter id="f"><feDropShadow dx="2"/></filter></defs>'
        for p in self.folder.iterdir():
            p.unlink()
        self.arts({"person_kiro.svg": page(20, 25, shadow)})
        arts = art_files.ArtFiles(self.folder, reel_tool=Path(os.environ["REEL_TOOL"]))
        self.assertIs(arts.replace("scene1", kiro), kiro)  # the generated Kiro stays
        self.assertIs(arts.replace("scene2", kiro), kiro)
        self.assertEqual(len(arts.faults), 1, arts.faults)  # once, not once a movie
        self.assertIn("person_kiro.svg:2:22: <feDropShadow> is not drawn in pictures: make "
                      "the shadow of", arts.faults[0])
        self.assertEqual(arts.check_faces({"person_kiro": {"mouth"}}), [])
        arts = art_files.ArtFiles(self.folder, reel_tool=Path(os.environ["REEL_TOOL"]))
        (self.folder / "person_kiro.svg").write_text(page(20, 25, '<circle r="5"/>'))
        self.assertIsNot(arts.replace("scene1", kiro), kiro)
        self.assertEqual(arts.faults, [])

    def test_a_size_of_a_picture_is_drawn_from_its_drawing(self):
        arts = self.arts({"ball.svg": page(10, 10, '<circle cx="5" cy="5" r="5"/>')})
        small = art("ball_50", 40, 40, "")
        drawn = arts.replace("scene1", small)
        self.assertEqual(drawn.bounds, small.bounds)
        self.assertIn('transform="matrix(4,0,0,4,0,0)"', drawn.svg)


class ArtSheetTest(unittest.TestCase):
    def test_lists_what_an_illustrator_may_draw_with_what_each_slot_needs(self):
        arts = art_files.ArtFiles(Path("/nonexistent"))
        kiro = art_people.person("kiro")
        for movie, a in (("scene2", kiro), ("scene1", kiro), ("scene1", art("ball", 40, 40, "")),
                         ("scene1", art("ball_50", 20, 20, "")),
                         ("scene1", art("caption_0123456789", 300, 40, "<text>Hej</text>")),
                         ("scene1", art("hit_88x88", 88, 88, ""))):
            arts.replace(movie, a)
        with tempfile.TemporaryDirectory() as tmp:
            rows = art_sheet.write(Path(tmp), arts, {"person_kiro": {"mouth", "eyes"}},
                                   ["scene1", "scene2"])
            page_text = (Path(tmp) / "art-sheet.html").read_text(encoding="utf-8")
        self.assertEqual([(r["key"], r["movies"], r["sizes"], r["layers"]) for r in rows], [
            ("ball", ["scene1"], ["ball_50"], []),
            ("person_kiro", ["scene1", "scene2"], [],
             ["eyes_closed", "mouth_half", "mouth_open"])])
        self.assertIn("<code>mund-aaben</code>: munden helt åben", page_text)
        self.assertIn("<td class=n>200 × 250</td>", page_text)
        self.assertIn('src="data:image/svg+xml;base64,', page_text)


if __name__ == "__main__":
    unittest.main()
