"""The question page's cards: a blank card shared by all four, with each question laid over it."""

import re
import shutil
import subprocess
import sys
import unittest
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent.parent))

from content import art_choices  # noqa: E402
from content.story import topic4  # noqa: E402
from content.svg import document  # noqa: E402

W, H = topic4.CARD_W, topic4.CARD_H


def ink_box(body: str, defs: str = "") -> tuple:
    """(x0, y0, x1, y1) in card units of what `body` draws on a card-sized page, drawn at 2x."""
    png = subprocess.run(["rsvg-convert", "-z", "2"], input=document(W, H, body, defs).encode(),
                         capture_output=True, check=True).stdout
    box = subprocess.run(["identify", "-format", "%@", "png:-"], input=png,
                         capture_output=True, check=True).stdout.decode().strip()
    w, h, x, y = map(int, re.fullmatch(r"(\d+)x(\d+)\+(\d+)\+(\d+)", box).groups())
    return x / 2, y / 2, (x + w) / 2, (y + h) / 2


@unittest.skipUnless(shutil.which("rsvg-convert") and shutil.which("identify"),
                     "needs rsvg-convert and ImageMagick's identify")
class QuestionCardTest(unittest.TestCase):
    def test_each_question_lies_within_its_box_and_clear_of_the_nurse(self):
        # Laid over the blank card, a question is drawn only within QUESTION_BOX, and after the
        # nurse and her bubble instead of before them: what sticks out would be cut off, what
        # meets them would change which lies on top.
        bx, by, bw, bh = art_choices.QUESTION_BOX
        below = ink_box(*art_choices._card_answerer(None, W, H))
        for (name, *_, question, _answer), picture in zip(topic4.QUESTIONS,
                                                         art_choices.question_pictures()):
            with self.subTest(name):
                x0, y0, x1, y1 = ink_box(*art_choices._card_question(question, picture, W))
                self.assertTrue(bx <= x0 and by <= y0 and x1 <= bx + bw and y1 <= by + bh,
                                f"{question!r} draws in {(x0, y0, x1, y1)}")
                self.assertTrue(x1 <= below[0] or y1 <= below[1] or x0 >= below[2],
                                f"{question!r} meets the nurse's part {below}")


if __name__ == "__main__":
    unittest.main()
