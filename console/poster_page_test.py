"""The poster's page in Debian's headless Chromium, opened from a file.

"#bare" shows the picture alone, fitted to the window's width. In a window of
the picture's aspect whose width is the picture's halved k times, that is
pyramid level top - k pixel for pixel, so the screenshot is compared with the
plain --png render halved k times by the rule the guide states (2 x 2 means
in linear light). One screen pixel per tile pixel is the one scale where the
page's geometry can be checked strictly and without guessing at the
browser's resampling filter: a picture shifted by a pixel, scaled a little,
or drawn from a finer level through the canvas's own downscale falls far
below the bound, while the same pixels give an infinite PSNR.
"""
import io
import math
import os
import shutil
import subprocess
import tempfile
import unittest

import numpy
from PIL import Image

from headless_page import BROWSER, HeadlessPage
from tiles_test import halved

OMBRITH = os.environ["OMBRITH"]
CODE = "UIESNULXLARA"
VIEW = "/B-1.5,2.5,1,-2"
# Far below what the same pixels give, far above a picture off by a pixel.
LEAST_PSNR = 40.0


def psnr(shot, expected):
    error = numpy.mean((shot.astype(float) - expected.astype(float)) ** 2)
    return math.inf if error == 0 else 10 * math.log10(255.0 ** 2 / error)


@unittest.skipIf(BROWSER is None, "chromium is not installed")
class PosterPageTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="ombrith_page_")
        self.addCleanup(shutil.rmtree, self.folder)

    def ombrith(self, *args):
        done = subprocess.run([OMBRITH, "/F" + CODE, VIEW, "/S0", *args], cwd=self.folder,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=600)
        self.assertEqual(done.returncode, 0, done.stderr)

    def page(self, name, bare=True):
        return "file://" + os.path.join(self.folder, name, "index.html") + ("#bare" if bare else "")

    def test_bare_page_is_the_picture_halved_pixel_for_pixel(self):
        cases = [
            # picture, halvings, tile size, options: a level of many tiles
            # with their borders, the top level itself, smooth colouring.
            ((1600, 1200), 1, 254, []),
            ((640, 400), 0, 128, []),
            ((1200, 800), 2, 100, ["--aa", "2", "--colour", "smooth"]),
        ]
        for (width, height), halvings, tile_size, options in cases:
            with self.subTest(size=(width, height), halvings=halvings, options=options):
                size = "/X%d,%d" % (width, height)
                name = "poster%d" % width
                self.ombrith(size, "--png", "/O%s.png" % name, *options)
                self.ombrith(size, "--tiles", name, "--tile-size", str(tile_size), *options)
                with Image.open(os.path.join(self.folder, name + ".png")) as picture:
                    expected = numpy.asarray(picture.convert("RGB"))
                for _ in range(halvings):
                    expected = halved(expected)
                box_height, box_width, _ = expected.shape
                with HeadlessPage(box_width, box_height) as browser:
                    browser.open(self.page(name))
                    self.assertEqual(browser.wait_for("document.documentElement.dataset.loaded === 'yes'"), True,
                                     browser.evaluate("document.documentElement.outerHTML.slice(0, 300)"))
                    levels = browser.evaluate("document.documentElement.dataset.levels").split()
                    shot = numpy.asarray(Image.open(io.BytesIO(browser.screenshot())).convert("RGB"))
                self.assertEqual(shot.shape, expected.shape)
                top = math.ceil(math.log2(max(width, height)))
                self.assertIn(str(top - halvings), levels)
                self.assertGreaterEqual(len(levels), 2, levels)
                self.assertNotIn(str(top - halvings + 1), levels, "a finer level than the screen shows")
                self.assertGreater(psnr(shot, expected), LEAST_PSNR)

    def test_page_with_its_panel_shows_the_find(self):
        self.ombrith("/X800,600", "--tiles", "poster")
        with HeadlessPage(1200, 700) as browser:
            browser.open(self.page("poster", bare=False))
            self.assertEqual(browser.wait_for("document.documentElement.dataset.loaded === 'yes'"), True)
            about = browser.evaluate("document.getElementById('about').innerText")
            navigator = browser.evaluate("(() => { const r = document.querySelector('#navigator canvas')"
                                         ".getBoundingClientRect(); return [r.width, r.height]; })()")
            poster = browser.evaluate("(() => { const r = document.getElementById('poster')"
                                      ".getBoundingClientRect(); return [r.left, r.right]; })()")
            panel = browser.evaluate("document.getElementById('about').getBoundingClientRect().left")
        for text in (CODE, VIEW, "800 \u00d7 600 pixels", "/F" + CODE + " " + VIEW + " /X800,600"):
            self.assertIn(text, about)
        # The navigator lives in the panel, beside the picture rather than on it.
        self.assertGreater(navigator[0], 100)
        self.assertLessEqual(poster[1], panel)


if __name__ == "__main__":
    unittest.main()
