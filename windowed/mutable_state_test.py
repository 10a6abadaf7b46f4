"""drovik's libraries keep no mutable state of their own: what the program
changes belongs to the object that owns it (the application object's runs,
prompts, written maps and thumbnail cache, and the windows it makes). Qt's
own records are the exception: the meta-type record moc writes for each
class and type it registers, which Qt fills in at run time.

Run with the paths of the built libraries (lib*.a)."""

import subprocess
import sys
import unittest

LIBRARIES = []

# Writable sections; relocated read-only data (.data.rel.ro) is constant.
WRITABLE = (".data", ".bss", ".tdata", ".tbss")
# Qt's records for the classes and types moc registers.
QT_OWN = ("QtPrivate::", "staticMetaObject")


def writable_symbols(library):
    """Names of the objects the library places in writable sections."""
    listing = subprocess.run(["nm", "-C", "-f", "sysv", library], check=True,
                             capture_output=True, text=True).stdout
    names = set()
    for line in listing.splitlines():
        fields = [f.strip() for f in line.split("|")]
        if len(fields) < 7:
            continue
        name, section = fields[0], fields[6]
        if not section.startswith(WRITABLE) or section.startswith(".data.rel.ro"):
            continue
        # Compiler and runtime bookkeeping: exception personality references
        # and sanitizer instrumentation.
        if name.startswith(("DW.ref.", "_", ".")):
            continue
        if name.startswith(QT_OWN) or "::staticMetaObject" in name:
            continue
        names.add(name)
    return names


class WindowedState(unittest.TestCase):
    def test_no_library_has_a_variable_of_its_own(self):
        self.assertTrue(LIBRARIES, "no libraries given")
        for library in LIBRARIES:
            with self.subTest(library=library):
                self.assertEqual(sorted(writable_symbols(library)), [],
                                 "mutable variables in a library of drovik: give them an owner")


if __name__ == "__main__":
    LIBRARIES = sys.argv[1:]
    del sys.argv[1:]
    unittest.main()
