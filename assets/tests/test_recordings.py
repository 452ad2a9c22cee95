"""Recordings in place of synthetic voices, and the recording script."""

import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent.parent))

import recording_script  # noqa: E402
from content.reel import Movie  # noqa: E402
from content.speech import KIRO, NARRATOR, Sound  # noqa: E402
from recordings import Recordings  # noqa: E402

HAVE_TOOLS = all(shutil.which(t) for t in ("sox", "opusenc"))


def tone(path: Path, seconds: float) -> None:
    wav = path.with_suffix(".tmp.wav")
    subprocess.run(["sox", "-n", "-r", "44100", "-b", "16", str(wav), "synth", str(seconds),
                    "sine", "440"],
                   check=True)
    if path.suffix == ".opus":
        subprocess.run(["opusenc", "--quiet", str(wav), str(path)], check=True)
    else:
        subprocess.run(["sox", str(wav), str(path)], check=True)
    wav.unlink()


def synthetic(frames: int) -> Sound:
    return Sound("Hej med dig.", KIRO, "d" * 24, Path("/nowhere.opus"), frames)


@unittest.skipUnless(HAVE_TOOLS, "needs sox and opusenc")
class RecordingsTest(unittest.TestCase):
    def setUp(self):
        self.tmp = Path(tempfile.mkdtemp())
        self.folder = self.tmp / "recordings"
        self.folder.mkdir()

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def recordings(self, files: dict, declared=None) -> Recordings:
        for name, seconds in files.items():
            if seconds is None:
                (self.folder / name).write_bytes(b"RIFF garbage, not a sound at all")
            else:
                tone(self.folder / name, seconds)
        declared = files if declared is None else declared
        (self.folder / "credits.csv").write_text(
            "file,performer,licence,note\n" +
            "".join(f"{n},Studio,CC BY 4.0,\n" for n in declared))
        return Recordings(self.tmp / "work", folder=self.folder)

    def test_every_format_replaces_its_sound_with_its_measured_length(self):
        rec = self.recordings({"a_lyd.wav": 1.0, "b_lyd.flac": 0.5, "c_lyd.ogg": 1.5,
                               "d_lyd.opus": 0.25})
        for name, frames in (("a_lyd", 24), ("b_lyd", 12), ("c_lyd", 36), ("d_lyd", 6)):
            out = rec.replace("scene1", name, synthetic(100))
            self.assertTrue(out.path.exists(), name)
            self.assertEqual(out.path.read_bytes()[:4], b"OggS", name)
            self.assertIn(out.frames, (frames, frames + 1), name)
        self.assertEqual(rec.faults, [])
        self.assertEqual(rec.unused(), [])

    def test_each_fault_is_one_line_naming_the_authors_file(self):
        cases = [
            ({"a_lyd.wav": 2.0}, None, "a_lyd",
             "assets/recordings/a_lyd.wav: scene scene1, sound a_lyd: the recording lasts "
             "2.00 s (48 frames), its slot 1.00 s (24 frames)"),
            ({"a_lyd.wav": None}, None, "a_lyd",
             "assets/recordings/a_lyd.wav: cannot be read as a sound"),
            ({"a_lyd.wav": 0.5}, [], "a_lyd",
             "assets/recordings/a_lyd.wav: no licence declared"),
            ({"zz_lyd.wav": 0.5}, None, "a_lyd",
             "assets/recordings/zz_lyd.wav: no sound of the package is called zz_lyd"),
        ]
        for files, declared, sound_class, expected in cases:
            with self.subTest(expected=expected):
                for p in self.folder.iterdir():
                    p.unlink()
                rec = self.recordings(files, declared)
                rec.replace("scene1", sound_class, synthetic(24))
                faults = rec.faults + rec.unused()
                self.assertEqual(len(faults), 1, faults)
                self.assertTrue(faults[0].endswith(faults[0].split(": ")[-1]))
                self.assertIn(expected.replace("assets/recordings/", ""), faults[0])
                self.assertNotIn("\n", faults[0])


class RecordingScriptTest(unittest.TestCase):
    def test_lists_every_sound_in_playing_order_with_what_the_studio_needs(self):
        m = Movie("scene1", "Scene1", 10)
        m.sound("intro_lyd", Sound("Velkommen.", NARRATOR, "a" * 24, Path("x"), 48))
        m.sound("kiro_lyd", Sound("Hej & <farvel>.", KIRO, "b" * 24, Path("y"), 30))
        with tempfile.TemporaryDirectory() as tmp:
            rows = recording_script.write(Path(tmp), [("scene1", m)])
            page = (Path(tmp) / "recording-script.html").read_text()
            csv_text = (Path(tmp) / "recording-script.csv").read_text()
        self.assertEqual([(r["sound"], r["speaker"], r["longest_seconds"], r["file"])
                          for r in rows],
                         [("intro_lyd", "Mascot", "2.00", "intro_lyd.wav"),
                          ("kiro_lyd", "Kiro", "1.25", "kiro_lyd.wav")])
        self.assertIn("Hej &amp; &lt;farvel&gt;.", page)
        self.assertTrue(csv_text.startswith("scene,sound,speaker,text,longest_seconds,file"))



class SourceMapTest(unittest.TestCase):
    def test_a_fault_names_the_file_the_author_edits(self):
        import source_map
        entries = {"movie.json": "assets/content/story/topic2.py",
                   "sounds/a_lyd.opus": "assets/recordings/a_lyd.wav"}
        self.assertTrue(source_map.explain(
            "x.reel: sound a_lyd: asset 'sounds/a_lyd.opus' cannot be played: not an Opus stream",
            entries).endswith("[edit: assets/recordings/a_lyd.wav]"))
        self.assertTrue(source_map.explain("x.reel: symbol 'root': frames 1..9", entries)
                        .endswith("[edit: assets/content/story/topic2.py]"))
        # The scene's own description, not the catalogue that only lists it.
        described = source_map.describing_file("hdialyse4")
        self.assertTrue(described.startswith("assets/content/") and described.endswith(".py"))
        self.assertNotIn("catalogue", described)


if __name__ == "__main__":
    unittest.main()
