#!/usr/bin/env python3
"""Checks the table of tests/fuzz/README.md against the fuzz targets the build declares, or the seeds written.

    verifier-cibles-fuzz.py README.md target...
    verifier-cibles-fuzz.py --graines FOLDER target...

Each row of the table names a target in its first cell (`name`) and its source in the second; every declared
target must have a row, every row a declared target, and every source must exist beside the README. With
--graines, FOLDER is what the seed generator wrote (scripts/fuzz.sh construire): every declared target must have
a folder of its name there holding at least one seed file. Prints each difference and ends with 1 when there is
one."""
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


def erreurs_graines(dossier, declarees):
    """The targets whose folder of seeds is missing or holds no file."""
    erreurs = []
    for cible in sorted(set(declarees)):
        graines = dossier / cible
        if not graines.is_dir() or not any(f.is_file() and f.stat().st_size > 0 for f in graines.rglob("*")):
            erreurs.append(f"{dossier}: le générateur de graines n'en a écrit aucune pour la cible {cible}")
    return erreurs


def verifier_graines(dossier, declarees):
    erreurs = erreurs_graines(pathlib.Path(dossier), declarees)
    for erreur in erreurs:
        print(erreur)
    if not erreurs:
        print(f"{len(set(declarees))} cibles, chacune avec ses graines")
    return 1 if erreurs else 0


def main(arguments):
    if len(arguments) < 2 or (arguments[0] == "--graines" and len(arguments) < 3):
        print(__doc__, file=sys.stderr)
        return 2
    if arguments[0] == "--graines":
        return verifier_graines(arguments[1], arguments[2:])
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
    for erreur in erreurs:
        print(erreur)
    if not erreurs:
        print(f"{len(listees)} cibles, toutes déclarées et listées")
    return 1 if erreurs else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
