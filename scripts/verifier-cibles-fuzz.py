#!/usr/bin/env python3
"""Checks the table of tests/fuzz/README.md against the fuzz targets the build declares.

    verifier-cibles-fuzz.py README.md target...

Each row of the table names a target in its first cell (`name`) and its source in the second; every declared
target must have a row, every row a declared target, and every source must exist beside the README. Every declared
target must also have seeds: the seed generator beside the README (GenererCorpus.cpp and Graines*.cpp) writes a
target's seeds into the folder of its name, so one of their string literals names the target, alone or as a part
of a path ("serviteur", "%1/contrats/graine-%2"). Prints each difference and ends with 1 when there is one."""
import pathlib
import re
import sys


def lignes_table(texte):
    """The (target, source) of each row of the table whose head starts with "Target"."""
    lignes = []
    dans_table = False
    for ligne in texte.splitlines():
        if ligne.startswith("| Target"):
            dans_table = True
            continue
        if not dans_table:
            continue
        if not ligne.startswith("|"):
            break
        cellules = [c.strip() for c in ligne.strip().strip("|").split("|")]
        if set(cellules[0]) <= set("- "):
            continue
        cible = re.fullmatch(r"`([a-z0-9_]+)`", cellules[0])
        source = re.fullmatch(r"`([A-Za-z0-9_.]+)`", cellules[1]) if len(cellules) > 1 else None
        lignes.append((cible.group(1) if cible else cellules[0], source.group(1) if source else None))
    return lignes


def cibles_avec_graines(dossier):
    """The names that the seed generator's string literals give, alone or as a part of a path."""
    noms = set()
    sources = [dossier / "GenererCorpus.cpp"] + sorted(dossier.glob("Graines*.cpp"))
    for source in sources:
        if not source.is_file():
            continue
        for litteral in re.findall(r'"((?:[^"\\\n]|\\.)*)"', source.read_text(encoding="utf-8")):
            noms.update(partie for partie in litteral.split("/") if re.fullmatch(r"[a-z0-9_]+", partie))
    return noms


def main(arguments):
    if len(arguments) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    readme = pathlib.Path(arguments[0])
    declarees = arguments[1:]
    lignes = lignes_table(readme.read_text(encoding="utf-8"))
    erreurs = []
    listees = [cible for cible, _ in lignes]
    for cible in sorted(set(declarees) - set(listees)):
        erreurs.append(f"{readme}: la cible {cible} n'est pas dans la table")
    for cible in sorted(set(listees) - set(declarees)):
        erreurs.append(f"{readme}: la table nomme {cible}, qui n'est pas une cible déclarée")
    for cible in sorted({c for c in listees if listees.count(c) > 1}):
        erreurs.append(f"{readme}: la cible {cible} figure plusieurs fois dans la table")
    for cible, source in lignes:
        if source is None or not (readme.parent / source).is_file():
            erreurs.append(f"{readme}: la source de {cible} ({source}) n'existe pas")
    avec_graines = cibles_avec_graines(readme.parent)
    for cible in sorted(set(declarees) - avec_graines):
        erreurs.append(f"{readme.parent}: le générateur de graines n'en écrit aucune pour la cible {cible}")
    for erreur in erreurs:
        print(erreur)
    if not erreurs:
        print(f"{len(listees)} cibles, toutes déclarées et listées")
    return 1 if erreurs else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
