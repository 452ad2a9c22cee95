"""credits.csv as spreadsheets save it, and CREDITS.txt."""

import sys
import tempfile
import unittest
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent.parent))

import credits  # noqa: E402

ROW = {"file": "kiro_lyd.m4a", "performer": "Søren Ærø", "licence": "CC BY 4.0",
       "note": "take 2"}


class CreditsTest(unittest.TestCase):
    def read(self, data: bytes) -> tuple:
        with tempfile.TemporaryDirectory() as tmp:
            (Path(tmp) / "credits.csv").write_bytes(data)
            return credits.read_credits(Path(tmp))

    def test_every_way_a_spreadsheet_saves_it_reads_the_same(self):
        text = "file,performer,licence,note\r\nkiro_lyd.m4a,Søren Ærø,CC BY 4.0,take 2\r\n"
        cases = {
            "UTF-8": text.encode("utf-8"),
            "UTF-8 with a byte-order mark": b"\xef\xbb\xbf" + text.encode("utf-8"),
            "Windows-1252": text.encode("cp1252"),
            "UTF-16 with tabs": text.replace(",", "\t").encode("utf-16"),
            "semicolons, Danish names, CR only": "fil;indtaler;licens;bemærkning\r"
                                                 "kiro_lyd.m4a;Søren Ærø;CC BY 4.0;take 2\r"
                                                 .encode("cp1252"),
            "quoted, with a comma inside": b'file,performer,licence,note\n'
                                           b'kiro_lyd.m4a,"S\xc3\xb8ren \xc3\x86r\xc3\xb8",'
                                           b'CC BY 4.0,"take 2"\n\n',
        }
        for what, data in cases.items():
            with self.subTest(what):
                self.assertEqual(self.read(data), ({"kiro_lyd.m4a": ROW}, []))

    def test_one_line_per_real_fault_with_its_line_number(self):
        data = ("fil;indtaler;licens;note\n"
                "a.wav;Ida;CC BY 4.0;\n"
                ";Ida;CC BY 4.0;\n"
                "b.wav;Ida;;\n"
                "a.wav;Bo;CC0;\n").encode("cp1252")
        rows, faults = self.read(data)
        self.assertEqual(list(rows), ["a.wav", "b.wav"])  # b named, without its licence
        self.assertEqual([f.split("credits.csv")[1] for f in faults], [
            ":3: the file name is missing; write it in the column 'fil'",
            ":4: b.wav has no licence; write it in the column 'licens' (e.g. CC BY 4.0)",
            ":5: a.wav is declared again (first on line 2); keep one line"])
        rows, faults = self.read(b"name;who\nx.wav;Ida\n")
        self.assertEqual(len(faults), 1)
        self.assertIn(":1: the first line must name the columns file,performer,licence,note "
                      "(it names name, who)", faults[0])

    def test_credits_name_every_recording_and_drawing_that_went_in(self):
        with tempfile.TemporaryDirectory() as tmp:
            credits.write_credits(Path(tmp), [Path("kiro_lyd.m4a")], {"kiro_lyd.m4a": ROW},
                                  [Path("person_kiro.svg")],
                                  {"person_kiro.svg": dict(ROW, file="person_kiro.svg",
                                                           performer="Tegner", note="")})
            text = (Path(tmp) / "CREDITS.txt").read_text(encoding="utf-8")
        self.assertIn("Recorded voices in this package\n\n  kiro_lyd.m4a: Søren Ærø, CC BY 4.0 "
                      "(take 2)\n", text)
        self.assertIn("Drawings in this package\n\n  person_kiro.svg: Tegner, CC BY 4.0\n", text)


if __name__ == "__main__":
    unittest.main()
