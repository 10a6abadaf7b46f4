"""The engine library keeps no mutable state of its own: everything a run
changes belongs to the Engine value a front end owns. The one exception is
the record of the picture being written, which a signal handler needs so that
a killed program leaves no half-written file.

Run with the path of the built engine library (libengine.a)."""

import subprocess
import sys
import unittest

LIBRARY = None

# Writable sections; relocated read-only data (.data.rel.ro) is constant.
WRITABLE = (".data", ".bss", ".tdata", ".tbss")
# The signal-time record of the picture being written.
ALLOWED = {"(anonymous namespace)::unfinished", "(anonymous namespace)::unfinishedSet"}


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
        names.add(name)
    return names


class EngineState(unittest.TestCase):
    def test_only_the_signal_time_record_is_mutable(self):
        found = writable_symbols(LIBRARY)
        self.assertTrue(ALLOWED <= found, "the picture record should be found: is the library built?")
        self.assertEqual(sorted(found - ALLOWED), [],
                         "mutable variables in the engine library: give them an owner")


if __name__ == "__main__":
    LIBRARY = sys.argv.pop(1)
    unittest.main()
