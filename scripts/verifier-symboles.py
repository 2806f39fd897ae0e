#!/usr/bin/env python3
"""Refuses a symbol defined by two objects of the project's libraries.

A static library hands the linker whichever definition it meets first, so a function written twice under one name
(in two libraries, or two files of one) silently changes behaviour with the link order. Only strong definitions
count: inline functions, templates and vtables are weak and may legitimately appear in many objects.

Usage: verifier-symboles.py NM ARCHIVE...
"""
import collections
import subprocess
import sys

FORTS = set("TDBR")  # text, initialised data, zero data, read-only data


def definitions(nm, archive):
    sortie = subprocess.run([nm, "--defined-only", "--extern-only", "-A", archive],
                            check=True, capture_output=True, text=True).stdout
    for ligne in sortie.splitlines():
        # "archive.a:objet.o:0000000000000000 T symbole"
        tete, _, symbole = ligne.partition(" ")
        genre, _, symbole = symbole.partition(" ")
        emplacement = tete.rsplit(":", 1)[0]
        if genre in FORTS and symbole:
            yield symbole, emplacement


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    nm, archives = sys.argv[1], sys.argv[2:]
    lieux = collections.defaultdict(list)
    for archive in archives:
        for symbole, emplacement in definitions(nm, archive):
            lieux[symbole].append(emplacement)
    doubles = {s: l for s, l in lieux.items() if len(l) > 1}
    for symbole, emplacements in sorted(doubles.items()):
        print(f"{symbole} défini {len(emplacements)} fois : " + ", ".join(emplacements))
    if doubles:
        print(f"{len(doubles)} symbole(s) défini(s) plusieurs fois")
        return 1
    print(f"{len(lieux)} symboles, chacun défini une seule fois")
    return 0


if __name__ == "__main__":
    sys.exit(main())
