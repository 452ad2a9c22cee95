"""The storyboard engine: one timing rule, actors put by their anchors, the objects a main clip
holds where the golden walks count them."""

import sys
import unittest
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent.parent))

from content import reel, staging, storyboard, timing  # noqa: E402
from content.storyboard import Actor as A  # noqa: E402
from content.svg import art, rect  # noqa: E402


class Timing(unittest.TestCase):
    def test_the_quiet_is_shared_evenly_as_far_as_the_least_pauses_allow(self):
        # Three beats of 24 frames from frame 1 to 12 before frame 180: 95 frames of quiet; the
        # second pause asks for 2 s (48) and keeps it, the first takes the rest (47).
        starts = timing.schedule("s", [24, 24, 24], [0.5, 2.0, 0.5], 180, True, 1, 12)
        self.assertEqual(starts, [1, 25 + 47, 72 + 24 + 48])
        # No pause asked for: both the same.
        starts = timing.schedule("s", [24, 24, 24], [0.5, 0.5, 0.5], 180, True, 1, 12)
        self.assertLessEqual(abs((starts[1] - 25) - (starts[2] - starts[1] - 24)), 1)

    def test_a_story_that_does_not_fit_says_how_much_to_cut_or_to_add(self):
        rows = [([400, 400], 830, "cut about 0.8 s of lines"),
                ([100, 100], 900, "add about 25.5 s of lines")]
        for lengths, end, says in rows:
            with self.assertRaises(ValueError) as e:
                timing.schedule("hjemme3", lengths, [0.5, 0.5], end, True, 8, 28)
            self.assertIn(says, str(e.exception))
            self.assertTrue(str(e.exception).startswith("hjemme3: the beats last "))
        # The first pass guesses lengths: it refuses nothing.
        timing.schedule("s", [400, 400], [0.5, 0.5], 830, False)


def figure(key, marks):
    return art(key, 100, 200, rect(0, 0, 100, 200), marks=marks, is_=key)


class Anchors(unittest.TestCase):
    def setUp(self):
        # A place whose floor line is at 560, a bed whose mattress is 40 above its origin, a
        # child with its feet 100 below its origin, a lying child, a cup to hold.
        self.floor = (0, 560, 1024, 190)
        self.pictures = {
            "seng": art("seng", 300, 120, "", marks={"feet": (150, 120), "bed": (0, 20, 300, 2)}),
            "kiro": figure("kiro", {"feet": (50, 200), "hand": (90, 120)}),
            "ligger": art("ligger", 200, 60, "", marks={"back": (100, 60)}),
            "kop": art("kop", 40, 40, "", marks={"grip": (20, 0)}),
        }
        self.actors = {"seng": A("seng", "seng", x=400), "kiro": A("kiro", "kiro", x=200),
                       "ligger": A("ligger", "ligger", on="seng"),
                       "kop": A("kop", "kop", held="kiro"),
                       "paa": A("paa", "kop", on="kiro.hand")}

    def place(self, name, placed):
        return staging.rest_position(self.actors[name], self.pictures[self.actors[name].kind],
                                     self.actors, self.pictures, self.floor, "s", placed)

    def test_each_kind_of_anchor(self):
        placed = {}
        for name in ("seng", "kiro"):
            placed[name] = self.place(name, placed)
        # Feet on the floor line, `depth` (20 by default) in front of it.
        self.assertEqual(placed["seng"], (400, 580 - 60))
        self.assertEqual(placed["kiro"], (200, 580 - 100))
        # Lying on the bed: its back on the mattress, in the bed's middle.
        self.assertEqual(self.place("ligger", placed), (400, 520 - 40 - 30))
        # Held: its grip at the hand (90 - 50, 120 - 100 from Kiro's origin).
        self.assertEqual(self.place("kop", placed), (240 - 0, 500 - (-20)))
        # At a mark: its own first contact mark (here none: its origin) there.
        self.assertEqual(self.place("paa", placed), (240, 500))

    def test_standing_on_a_table_or_in_the_air_is_refused(self):
        top = [("bord", (150, 470, 200, 2))]
        faults = staging.standing_faults("s", "kiro", self.pictures["kiro"], 200, 370, 1.0,
                                         self.floor, top)
        self.assertEqual(len(faults), 2)
        self.assertIn("stands on the top of bord", faults[0])
        self.assertIn("stands off the floor", faults[1])
        self.assertEqual(staging.standing_faults("s", "kiro", self.pictures["kiro"], 200, 480,
                                                 1.0, self.floor, top), [])


class Children(unittest.TestCase):
    def test_actors_are_gathered_to_the_count_the_walks_see_and_keep_their_order(self):
        m = reel.Movie("s", "Root", 10)
        film = m.clip("film", 100)
        backdrop = film.place(art("bg", 10, 10, ""), frames=(1, 100))
        actors = [film.place(art(f"a{i}", 10, 10, ""), frames=(1 + i * 10, 100))
                  for i in range(5)]
        words = film.place(art("w", 10, 10, ""), frames=(40, 60))
        told = storyboard.Told([], [], {}, {}, {}, None, self.floor(), [backdrop] + actors)
        storyboard._gather(m, film, told, 45, 3)
        self.assertEqual(storyboard._alive(film.placements, 45), 3)
        self.assertIs(film.placements[-1], words)  # the words stay above
        group = m.symbols[film.placements[0]["symbol"]]
        # Seven alive on frame 45 (the backdrop, five actors, the words): the first five gathered.
        self.assertEqual([p["symbol"] for p in group.placements],
                         [backdrop["symbol"]] + [a["symbol"] for a in actors[:4]])

    @staticmethod
    def floor():
        return (0, 560, 1024, 190)


if __name__ == "__main__":
    unittest.main()
