#!/usr/bin/env python3
"""Lists the variables a static library keeps in writable memory, and fails
when any is not allowed.

    tools/mutable_state.py [--allow NAME]... [--allow-prefix PREFIX]... LIBRARY...

The project's libraries keep no mutable state of their own: what a run or a
window changes belongs to the object that owns it. A ctest test per library
group runs this with the few exceptions it allows (a signal handler's record,
Qt's meta-type records). Every allowed NAME must be found, so that a library
the tool cannot read does not pass unseen."""

import argparse
import subprocess
import sys

# Writable sections; relocated read-only data (.data.rel.ro) is constant.
WRITABLE = (".data", ".bss", ".tdata", ".tbss")
# Compiler and runtime bookkeeping: exception personality references and
# sanitizer instrumentation.
BOOKKEEPING = ("DW.ref.", "_", ".")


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
        if section.startswith(WRITABLE) and not section.startswith(".data.rel.ro") \
                and not name.startswith(BOOKKEEPING):
            names.add(name)
    return names


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--allow", action="append", default=[], metavar="NAME")
    parser.add_argument("--allow-prefix", action="append", default=[], metavar="PREFIX")
    parser.add_argument("libraries", nargs="+")
    args = parser.parse_args()
    found = set()
    for library in args.libraries:
        found |= writable_symbols(library)
    missing = sorted(set(args.allow) - found)
    offenders = sorted(name for name in found - set(args.allow)
                       if not name.startswith(tuple(args.allow_prefix)) and "::staticMetaObject" not in name)
    for name in missing:
        print(f"allowed but not found (is the library built?): {name}")
    for name in offenders:
        print(f"mutable variable without an owner: {name}")
    return 1 if missing or offenders else 0


if __name__ == "__main__":
    sys.exit(main())
