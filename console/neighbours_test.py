"""End-to-end tests of --neighbours: the maps one letter from a picture's,
written as PNG pictures named by their codes, and the combinations it
refuses before anything is written.
"""
import unittest

import keeping_test
from keeping_test import rgb, text_of

# A at a0 (only up) and Y at a1 (only down): 22 neighbours. F at a9 and G
# at a10, which the letter code of a specific run's name writes as E and F.
CENTRE = "AYWJRDKWSFGW"
VIEW = ["/X48,36", "/B-2.5,1.75,1.5,-1.25", "--palette", "ember"]


def one_step_codes(code):
    """The codes one letter from code, a0 first, down before up."""
    codes = []
    for i, letter in enumerate(code):
        for step in (-1, 1):
            moved = chr(ord(letter) + step)
            if "A" <= moved <= "Y":
                codes.append(code[:i] + moved + code[i + 1:])
    return codes


class Neighbours(keeping_test.KeepingAFind):
    def setUp(self):
        super().setUp()
        self.run_ok("/F" + CENTRE, "--png", "/S0", "/Osource.png", *VIEW)
        self.source = self.read("source.png")

    def test_each_neighbour_is_written_at_the_source_view_and_named_by_its_code(self):
        out = self.run_ok("--from", "source.png", "--neighbours")
        expected = [code + ".PNG" for code in one_step_codes(CENTRE)]
        self.assertEqual(len(expected), 22)
        self.assertEqual(out.splitlines(), expected)
        self.assertEqual(sorted(self.pngs()), sorted(expected))
        self.assertEqual(self.read("source.png"), self.source)
        source_text = text_of(self.path("source.png"))
        for name in expected:
            with self.subTest(name):
                text = text_of(self.path(name))
                self.assertEqual(text["Map"] + ".PNG", name)
                moved = [(a, b) for a, b in zip(source_text["Map"], text["Map"]) if a != b]
                self.assertEqual(len(moved), 1)
                self.assertEqual(abs(ord(moved[0][0]) - ord(moved[0][1])), 1)
                for key in ("View", "Size", "Palette"):
                    self.assertEqual(text[key], source_text[key], key)
        # Each as a specific run of its code at that view renders it.
        code = one_step_codes(CENTRE)[-1]
        self.run_ok("--from", "source.png", "/F" + code, "/Oalone.png")
        self.assertEqual(rgb(self.path("alone.png")), rgb(self.path(code + ".PNG")))

    def test_a_neighbour_never_replaces_a_file_of_its_name(self):
        # A poster of the first neighbour, larger than the neighbours are.
        code = one_step_codes(CENTRE)[0]
        self.run_ok("/F" + code, "--png", "/S0", "/O" + code + ".PNG", "/X96,72")
        poster = self.read(code + ".PNG")
        out = self.run_ok("--from", "source.png", "--neighbours")
        names = out.splitlines()
        self.assertEqual(names[0], code + ".48x36.PNG")
        self.assertEqual(names[1:], [c + ".PNG" for c in one_step_codes(CENTRE)[1:]])
        self.assertEqual(self.read(code + ".PNG"), poster)
        self.assertEqual(text_of(self.path(names[0]))["Map"], code)
        # Again: every name is taken now, the sized one of the first too.
        again = self.run_ok("--from", "source.png", "--neighbours").splitlines()
        self.assertEqual(again, [code + ".48x36.2.PNG"] + [c + ".48x36.PNG" for c in one_step_codes(CENTRE)[1:]])
        self.assertEqual(self.read(code + ".PNG"), poster)
        self.assertEqual(self.read(names[0]), self.read(again[0]))

    def test_refused_combinations_say_why_in_one_line_and_write_nothing(self):
        cases = [
            (["--neighbours"], "--neighbours needs --from FILE: the picture whose map they are near"),
            (["/F" + CENTRE, "--png", "--neighbours"],
             "--neighbours needs --from FILE: the picture whose map they are near"),
            (["--neighbours=yes"], "--neighbours takes no value"),
            (["/M+"], "--neighbours writes PNG pictures, and /M+ a text matrix"),
            (["/R+"], "--neighbours renders the maps near one, and /R+ asks for a random run"),
            (["/Oname"], "--neighbours names each picture by its code, and /O gives them one name"),
            (["--npy", "counts.npy"], "--npy names one file, and --neighbours writes many pictures"),
            (["--frame", "auto"], "--neighbours renders at the picture's view, and --frame auto frames each anew"),
            (["/FABC"], "--neighbours needs a map of twelve letters A to Y, not \"ABC\""),
            (["/FZZZZZZZZZZZZ"], "--neighbours needs a map of twelve letters A to Y, not \"ZZZZZZZZZZZZ\""),
        ]
        before = self.files()
        for args, reason in cases:
            # The options change the picture's settings whatever their order.
            commands = [args] if args[0] in ("--neighbours", "/F" + CENTRE) else [
                ["--from", "source.png", "--neighbours", *args], [*args, "--neighbours", "--from", "source.png"]]
            for command in commands:
                with self.subTest(command):
                    done = self.ombrith(*command)
                    self.assertEqual(done.returncode, 2)
                    self.assertEqual(done.stdout, b"")
                    self.assertEqual(done.stderr.decode(), "ombrith: %s\n" % reason)
                    self.assertEqual(self.files(), before)


if __name__ == "__main__":
    unittest.main()
