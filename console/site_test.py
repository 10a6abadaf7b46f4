"""End-to-end tests of --site: a gallery of the finds in two folders, with a
tiled poster and a video beside some, read back with Python's HTML parser
and with Chromium headless; every link resolves to a file; a second run
updates the site; the errors and their exit statuses.
"""
import html.parser
import os
import shlex
import shutil
import subprocess
import tempfile
import unittest
import urllib.parse

from PIL import Image

import keeping_test

OMBRITH = keeping_test.OMBRITH
SIZE = "/X80,60"
# Each folder's seed and colours: a palette named, which a picture's /F
# command line does not name, must be rendered again all the same.
FOLDERS = {"a": ("11", []), "b": ("12", ["--palette", "ocean"])}
CHROMIUM = shutil.which("chromium")
BROWSER_SECONDS = 120


class Gallery(html.parser.HTMLParser):
    """The finds of a gallery page in order: each one's code, score text and
    links (href and src), and every link of the page."""

    def __init__(self, text):
        super().__init__()
        self.finds, self.links, self.field = [], [], None
        self.feed(text)

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        classes = (attrs.get("class") or "").split()
        if tag == "li" and "find" in classes:
            self.finds.append({"code": "", "score": "", "links": [], "file": "", "command": ""})
        for name in ("href", "src"):
            if name in attrs:
                self.links.append(attrs[name])
                if self.finds:
                    self.finds[-1]["links"].append((tag, classes, attrs[name]))
        self.field = next((c for c in ("code", "score", "file", "command") if c in classes), None)

    def handle_endtag(self, tag):
        self.field = None

    def handle_data(self, data):
        if self.field and self.finds:
            self.finds[-1][self.field] += data


class Site(keeping_test.KeepingAFind):
    def setUp(self):
        super().setUp()
        for folder, (seed, colours) in FOLDERS.items():
            os.mkdir(self.path(folder))
            self.run_ok("--png", "--seed", seed, "/N3", SIZE, *colours, "/S0", folder=self.path(folder))
        # Not ours: named on standard error and passed over.
        Image.new("RGB", (3, 2)).save(self.path("a/foreign.png"))
        with open(self.path("b/notes.png"), "w") as f:
            f.write("not a picture")

    def finds(self, folder):
        """{name as --site is given it: (code, score)} of a folder's finds."""
        found = {}
        for name in os.listdir(self.path(folder)):
            if name.endswith(".PNG"):
                text = keeping_test.text_of(self.path(os.path.join(folder, name)))
                found[os.path.join(folder, name)] = (text["Map"], text["Score"])
        return found

    def site(self, *folders, site="site"):
        done = self.ombrith("--site", site, *folders)
        with open(self.path(os.path.join(site, "index.html")), encoding="utf-8") as page:
            return done, Gallery(page.read())

    def assert_links_resolve(self, links, site="site"):
        self.assertTrue(links)
        for link in links:
            self.assertFalse(urllib.parse.urlsplit(link).scheme, link)
            target = os.path.join(self.path(site), urllib.parse.unquote(link))
            self.assertTrue(os.path.isfile(target), link)

    def poster_and_video(self):
        """A tiled poster beside the best find of a (in a folder inside it) and
        a video of a find of b beside it; their codes."""
        best = max(self.finds("a").values(), key=lambda find: float(find[1]))[0]
        posters = self.path("a/posters")
        os.makedirs(os.path.join(posters, best + ".1024x768_files", "0"))
        for name in (best + ".1024x768.dzi", "index.html"):
            with open(os.path.join(posters, name), "w") as f:
                f.write("<Image/>\n")
        name, (code, _) = sorted(self.finds("b").items())[0]
        self.run_ok("--from", name, "--video", "b/%s.zoom.mp4" % code, "--zoom-to", "-1,1,1,-1",
                    "--seconds", "0.2", "--fps", "5", "/S0")
        return best, code

    def test_the_finds_in_rank_order_with_thumbnails_posters_and_videos(self):
        poster, video = self.poster_and_video()
        done, page = self.site("a", "b")
        self.assertEqual(done.returncode, 0, done.stderr)
        err = done.stderr.decode()
        self.assertIn("foreign.png", err)
        self.assertIn("notes.png", err)
        self.assertEqual(err.count("\n"), 2, err)
        finds = dict(self.finds("a"), **self.finds("b"))
        expected = sorted(finds, key=lambda name: (-float(finds[name][1]), name))
        self.assertEqual([find["file"] for find in page.finds], expected)
        self.assertEqual([(find["code"], find["score"]) for find in page.finds], [finds[n] for n in expected])
        self.assert_links_resolve(page.links)
        for find in page.finds:
            classes = {c for _, cs, _ in find["links"] for c in cs}
            self.assertEqual("poster" in classes, find["code"] == poster, find)
            self.assertEqual("video" in classes, find["code"] == video, find)
            picture = [link for tag, _, link in find["links"] if tag == "a"][0]
            self.assertEqual(urllib.parse.unquote(picture), os.path.join("..", find["file"]))
            thumbnail = [link for tag, _, link in find["links"] if tag == "img"][0]
            with Image.open(os.path.join(self.path("site"), thumbnail)) as image:
                self.assertEqual(image.size, (80, 60))  # within 256 a side: a step of 1
            with Image.open(self.path(find["file"])) as image:
                original = image.convert("RGB").tobytes()
            with Image.open(os.path.join(self.path("site"), thumbnail)) as image:
                self.assertEqual(image.convert("RGB").tobytes(), original)
        # Each command renders its find again, colours and all.
        for find in page.finds:
            before = set(os.listdir(self.folder))
            command = shlex.split(find["command"])
            self.assertEqual(command[0], "ombrith")
            self.run_ok(*command[1:], "/S0")
            made = [name for name in set(os.listdir(self.folder)) - before if name.endswith(".PNG")]
            self.assertEqual(len(made), 1, made)
            self.assertEqual(keeping_test.rgb(self.path(made[0])), keeping_test.rgb(self.path(find["file"])))
            os.remove(self.path(made[0]))

    def test_a_second_run_updates_the_page_and_removes_what_it_no_longer_needs(self):
        done, first = self.site("a", "b")
        self.assertEqual(done.returncode, 0, done.stderr)
        thumbnails = self.path("site/thumbnails")
        made = sorted(os.listdir(thumbnails))
        self.assertEqual(len(made), 6)
        # Someone else's file in the folder stays, and so does whatever a
        # manifest edited by hand names outside the thumbnails.
        with open(os.path.join(thumbnails, "mine.png"), "w") as f:
            f.write("kept")
        outside = ["thumbnails/../../plain.png", "thumbnails/../../" + first.finds[1]["file"], "../plain.png",
                   "thumbnails/.hidden.png", "/etc/hostname"]
        for name in ("plain.png", "site/thumbnails/.hidden.png"):
            with open(self.path(name), "w") as f:
                f.write("kept")
        with open(self.path("site/.ombrith-site"), "a") as f:
            f.write("".join(line + "\n" for line in outside))
        times = {name: os.stat(os.path.join(thumbnails, name)).st_mtime_ns for name in made}
        gone = first.finds[0]["file"]
        gone_thumbnail = [os.path.basename(l) for t, _, l in first.finds[0]["links"] if t == "img"][0]
        os.remove(self.path(gone))
        done, second = self.site("a", "b")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual([f["file"] for f in second.finds], [f["file"] for f in first.finds[1:]])
        self.assertEqual(sorted(os.listdir(thumbnails)),
                         sorted(set(made) - {gone_thumbnail} | {"mine.png", ".hidden.png"}))
        self.assertTrue(os.path.isfile(self.path("plain.png")))
        self.assertTrue(os.path.isfile(self.path(first.finds[1]["file"])))
        for name in set(made) - {gone_thumbnail}:
            self.assertEqual(os.stat(os.path.join(thumbnails, name)).st_mtime_ns, times[name], name)
        self.assert_links_resolve(second.links)
        # A picture written again is newer than its thumbnail: made again.
        again = second.finds[0]["file"]
        os.utime(self.path(again))
        done = self.ombrith("--site", "site", "a", "b")
        self.assertIn(b", 1 thumbnail made", done.stdout)

    def test_errors_exit_2_for_the_command_line_and_1_for_the_site(self):
        with open(self.path("plain"), "w") as f:
            f.write("x")
        for args, status in ((["--site"], 2), (["--site", "site"], 2), (["--site", "plain", "a"], 1),
                             (["--site", "plain/site", "a"], 1), (["--site", "site", "missing"], 1)):
            done = self.ombrith(*args)
            self.assertEqual(done.returncode, status, (args, done.stderr))
            self.assertEqual(done.stderr.count(b"\n"), 1, (args, done.stderr))
            if status == 2:
                self.assertFalse(os.path.exists(self.path("site")), args)
        # The page cannot be written: a folder has its name.
        os.makedirs(self.path("blocked/index.html"))
        done = self.ombrith("--site", "blocked", "a")
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertIn(b"index.html", done.stderr)

    @unittest.skipUnless(CHROMIUM, "chromium is not installed: the page is not tried in a browser")
    def test_a_browser_shows_the_finds_in_order_and_every_link_resolves(self):
        self.poster_and_video()
        done, page = self.site("a", "b")
        self.assertEqual(done.returncode, 0, done.stderr)
        url = "file://" + urllib.parse.quote(self.path("site/index.html"))
        with tempfile.TemporaryDirectory() as profile:
            browser = [CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu", "--user-data-dir=" + profile]
            shown = subprocess.run(browser + ["--dump-dom", url], capture_output=True, timeout=BROWSER_SECONDS)
            self.assertEqual(shown.returncode, 0, shown.stderr)
            dom = Gallery(shown.stdout.decode("utf-8"))
            self.assertEqual([(f["code"], f["score"], f["file"]) for f in dom.finds],
                             [(f["code"], f["score"], f["file"]) for f in page.finds])
            self.assert_links_resolve(dom.links)
            screenshot = os.path.join(profile, "page.png")
            subprocess.run(browser + ["--window-size=1200,900", "--screenshot=" + screenshot, url],
                           capture_output=True, timeout=BROWSER_SECONDS)
            with Image.open(screenshot) as image:
                self.assertEqual(image.size, (1200, 900))
                # The thumbnails were drawn: more than the page's few colours.
                self.assertGreater(len(image.convert("RGB").getcolors(1 << 20) or []), 50)


if __name__ == "__main__":
    unittest.main()
