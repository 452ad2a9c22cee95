"""Recordings in place of synthetic voices, the recording script, and where faults point."""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent.parent))

import recording_script  # noqa: E402
import source_map  # noqa: E402
from content.reel import Movie  # noqa: E402
from content.speech import KIRO, NARRATOR, Sound  # noqa: E402
from recordings import Recordings  # noqa: E402

HAVE_TOOLS = all(shutil.which(t) for t in ("sox", "ffmpeg", "ffprobe", "opusenc"))


def take(path: Path, seconds: float, gain_db: float = -6, noise_db: float | None = None) -> None:
    """A tone of `seconds` with a breath of quiet either side, as a phone or studio saves it
    (the ending picks the format); `noise_db` lays a hiss under all of it."""
    wav = path.with_name("raw-" + path.stem + ".wav")
    tone = ["sox", "-n", "-r", "44100", "-c", "2", "-b", "16", str(wav), "synth", str(seconds),
            "sine", "440", "gain", str(gain_db), "pad", "0.3", "0.3"]
    subprocess.run(tone, check=True)
    if noise_db is not None:
        hissed = wav.with_name("hiss-" + wav.name)
        subprocess.run(["sox", str(wav), str(hissed), "synth", "whitenoise"], check=True)
        subprocess.run(["sox", "-V1", "-m", "-v", "1", str(wav), "-v", str(10 ** (noise_db / 20)),
                        str(hissed), str(wav.with_name("mixed.wav"))], check=True)
        os.replace(wav.with_name("mixed.wav"), wav)
        hissed.unlink()
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", str(wav), str(path)], check=True)
    wav.unlink()


def synthetic(frames: int) -> Sound:
    return Sound("Hej med dig.", KIRO, "d" * 24, Path("/nowhere.opus"), frames)


@unittest.skipUnless(HAVE_TOOLS, "needs sox, ffmpeg and opusenc")
class RecordingsTest(unittest.TestCase):
    def setUp(self):
        self.tmp = Path(tempfile.mkdtemp())
        self.folder = self.tmp / "recordings"
        self.folder.mkdir()

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def recordings(self, files: dict, declared=None) -> Recordings:
        """`files`: name -> seconds of a take, or bytes to write as they are."""
        for name, what in files.items():
            if isinstance(what, bytes):
                (self.folder / name).write_bytes(what)
            else:
                take(self.folder / name, what)
        declared = list(files) if declared is None else declared
        (self.folder / "credits.csv").write_text(
            "file,performer,licence,note\n" + "".join(f"{n},Studio,CC BY 4.0,\n"
                                                      for n in declared))
        return Recordings(self.tmp / "work", folder=self.folder)

    def test_studio_and_phone_formats_replace_their_sound_with_the_measured_length(self):
        takes = {"a_lyd.wav": 1.0, "b_lyd.flac": 0.5, "c_lyd.ogg": 1.5, "d_lyd.opus": 0.5,
                 "e_lyd.m4a": 1.0, "f_lyd.mp3": 1.0, "g_lyd.aac": 1.0, "h_lyd.webm": 1.0}
        rec = self.recordings(takes)
        for name, seconds in takes.items():
            out = rec.replace("scene1", name.split(".")[0], synthetic(100))
            self.assertEqual(out.path.read_bytes()[:4], b"OggS", name)
            # Trimmed to the tone and a breath either side (the encoders add a little).
            self.assertAlmostEqual(out.frames / 24, seconds + 0.05, delta=0.1, msg=name)
        self.assertEqual(rec.faults, [])
        self.assertEqual(rec.unused(["a_lyd"]), [])

    def test_each_fault_is_one_line_naming_the_file_and_what_to_do(self):
        liar = (b"RIFF" + struct.pack("<I", 36 + 4000) + b"WAVEfmt " +
                struct.pack("<IHHIIHH", 16, 1, 1, 1, 2, 2, 16) + b"data" +
                struct.pack("<I", 33 * 60 * 2) + b"\x10\x00" * 2000)
        cases = [
            # files, declared, what the one line says
            ({"a_lyd.wav": b"RIFF garbage, not a sound at all"}, None,
             "a_lyd.wav: cannot be read as a sound ("),
            ({"a_lyd.m4a": b""}, None, "a_lyd.m4a: is empty; copy the recording here again"),
            ({"a_lyd.wav": 0.5}, [], "a_lyd.wav: no licence declared; add a line "
             "'a_lyd.wav,PERFORMER,LICENCE,'"),
            ({"a_lyd.m4a": 0.5}, ["a_lyd.mp4"], "a_lyd.m4a: no licence declared (credits.csv "
             "names a_lyd.mp4)"),
            ({"a_lyd.wma": b"whatever"}, None, "a_lyd.wma: not a sound file the build reads"),
            ({"a_lyd.wav": liar}, None, "a_lyd.wav: says it is sampled at 1 Hz"),
            ({"kiro_lyd.wav": 0.5}, None, "kiro_lyd.wav: no sound of the package is called "
             "kiro_lyd; did you mean kiro1_lyd? (every name is in the recording script"),
        ]
        for files, declared, expected in cases:
            with self.subTest(expected=expected):
                for p in self.folder.iterdir():
                    p.unlink()
                rec = self.recordings(files, declared)
                rec.replace("scene1", "a_lyd", synthetic(24))
                faults = rec.faults + rec.unused(["a_lyd", "kiro1_lyd"])
                self.assertEqual(len(faults), 1, faults)
                self.assertIn(expected, faults[0])
                self.assertNotIn("\n", faults[0])

    def test_a_take_that_is_mostly_noise_is_refused(self):
        cases = [(-84, None, "is almost silent"),  # a near-silent hiss, no voice at all
                 (-12, -14, "the voice is not clearly above the background noise"),
                 (-12, -45, None)]  # a voice well above a quiet room: fine
        for gain, noise, expected in cases:
            with self.subTest(gain=gain, noise=noise):
                path = self.folder / "a_lyd.wav"
                take(path, 1.0, gain_db=gain, noise_db=noise)
                (self.folder / "credits.csv").write_text("file,licence\na_lyd.wav,CC0\n")
                rec = Recordings(self.tmp / "work", folder=self.folder)
                rec.replace("scene1", "a_lyd", synthetic(100))
                if expected is None:
                    self.assertEqual(rec.faults, [])
                else:
                    self.assertEqual(len(rec.faults), 1, rec.faults)
                    self.assertIn(expected, rec.faults[0])

    def test_links_special_files_and_odd_names_are_refused_in_one_line(self):
        os.symlink("/dev/zero", self.folder / "a_lyd.wav")
        os.mkfifo(self.folder / "b_lyd.wav")
        take(self.folder / "c\nlyd.wav", 0.5)
        (self.folder / "credits.csv").write_text("file,licence\n")
        rec = Recordings(self.tmp / "work", folder=self.folder)
        faults = rec.faults + rec.unused([])
        self.assertTrue(any("a_lyd.wav: is a link; copy the file itself here" in f
                            for f in faults), faults)
        self.assertTrue(any("b_lyd.wav: is not a regular file" in f for f in faults), faults)
        self.assertTrue(any("'" + str(self.folder) + "/c\\nlyd.wav'" in f for f in faults),
                        faults)
        self.assertTrue(all("\n" not in f for f in faults))

    def test_a_take_outside_its_slot_says_which_way_to_change_it(self):
        rec = self.recordings({"a_lyd.wav": 2.0, "b_lyd.wav": 0.5, "c_lyd.wav": 1.0})
        for cls in ("a_lyd", "b_lyd", "c_lyd"):
            rec.replace("scene1", cls, synthetic(36))
        faults = rec.check_lengths({c: (25, 36) for c in ("a_lyd", "b_lyd", "c_lyd")})
        self.assertEqual(len(faults), 2, faults)
        self.assertIn("a_lyd.wav: lasts 2.08 s, but its slot in scene scene1 (sound a_lyd) "
                      "holds 1.04–1.50 s; say it a little faster", faults[0])
        self.assertIn("b_lyd.wav: lasts 0.58 s, but its slot in scene scene1 (sound b_lyd) "
                      "needs 1.04–1.50 s, or the scene falls silent too long; say it more "
                      "slowly", faults[1])


class RecordingScriptTest(unittest.TestCase):
    def test_slots_leave_no_quiet_longer_than_the_check_allows(self):
        m = Movie("scene1", "Scene1", 400)
        m.sound("a_lyd", Sound("Velkommen.", NARRATOR, "a" * 24, Path("x"), 48))
        m.sound("b_lyd", Sound("Hej & <farvel>.", KIRO, "b" * 24, Path("y"), 60))
        m.sound("c_lyd", Sound("Tryk.", KIRO, "c" * 24, Path("z"), 30))
        m.root.sound(1, "a_lyd").sound(99, "b_lyd").sound(160, "c_lyd").stop(200)
        slots = recording_script.slot_lengths(m)
        # a: 50 frames of quiet after it, 72 allowed less 6 to spare: 16 frames shorter at most.
        # b: 1 frame of quiet after it: half its slot. c: 11 before the stop, 48 less 6 allowed.
        self.assertEqual(slots, {"a_lyd": (32, 48), "b_lyd": (30, 60), "c_lyd": (15, 30)})
        with tempfile.TemporaryDirectory() as tmp:
            rows = recording_script.write(Path(tmp), [("scene1", m)], {"scene1": slots})
            page = (Path(tmp) / "recording-script.html").read_text()
            csv_text = (Path(tmp) / "recording-script.csv").read_text(encoding="utf-8-sig")
        self.assertEqual([(r["lyd"], r["taler"], r["korteste_sekunder"], r["laengste_sekunder"])
                          for r in rows],
                         [("a_lyd", "Pello (fortæller)", "1,33", "2,00"),
                          ("b_lyd", "Kiro", "1,25", "2,50"),
                          ("c_lyd", "Kiro", "0,62", "1,25")])
        self.assertIn("Hej &amp; &lt;farvel&gt;.", page)
        self.assertIn("<th>Korteste</th><th>Længste</th>", page)
        self.assertTrue(csv_text.startswith(
            "scene;lyd;taler;tekst;korteste_sekunder;laengste_sekunder;fil"))


class SourceMapTest(unittest.TestCase):
    def test_a_fault_names_the_file_the_author_edits(self):
        entries = {"movie.json": "assets/content/story/topic2.py",
                   "sounds/a_lyd.opus": "assets/recordings/a_lyd.wav"}
        self.assertTrue(source_map.explain(
            "x.reel: sound a_lyd: asset 'sounds/a_lyd.opus' cannot be played: not an Opus stream",
            entries).endswith("[edit: assets/recordings/a_lyd.wav]"))
        self.assertTrue(source_map.explain("x.reel: symbol 'root': frames 1..9", entries)
                        .endswith("[edit: assets/content/story/topic2.py]"))
        # A picture's fault carries its line and column: still the art function that drew it.
        entries["pictures/person_kiro.svg"] = "assets/content/art_people.py:400"
        self.assertTrue(source_map.explain(
            "x.reel: picture 'pic_person_kiro' (pictures/person_kiro.svg:2:17): <animate> is "
            "not drawn in pictures", entries).endswith("[edit: assets/content/art_people.py:400]"))
        # The scene's own description, not the catalogue that only lists it.
        described = source_map.describing_file("hdialyse4")
        self.assertTrue(described.startswith("assets/content/") and described.endswith(".py"))
        self.assertNotIn("catalogue", described)

    def test_a_picture_and_a_fault_raised_in_art_code_name_the_art_file(self):
        from content import art_people
        m = Movie("scene1", "Scene1", 10)
        m.root.place(art_people.person("kiro"))
        entry = source_map.build("scene1", m, {})["pictures/person_kiro.svg"]
        self.assertRegex(entry, r"^assets/content/art_people\.py:\d+$")
        try:
            art_people.person("kirro")
        except KeyError as e:
            place = source_map.fault_place(e, "scene1")
        self.assertRegex(place, r"^assets/content/art_people\.py:\d+")

    def test_a_story_too_long_names_the_story_not_the_timing_rule(self):
        from content import timing
        try:
            timing.schedule("nyrerne1", [400, 400], [0.5, 0.5], 500, strict=True)
        except ValueError as e:
            self.assertIn("cut about", str(e))
            place = source_map.fault_place(e, "nyrerne1")
        self.assertEqual(place, "assets/content/story/topic1.py")


if __name__ == "__main__":
    unittest.main()
