#!/usr/bin/env python3
"""Checks the layering of the libraries: a file of a library (src/<Folder>/) or of its tests (tests/<Folder>/)
includes only headers of its own library, of the libraries built before it and of Plateforme. The building
order is the order of the add_subdirectory lines of src/CMakeLists.txt; the folders of the user-interface
toolkit form one library. Prints each faulty include and exits with 1 when there is one."""

import pathlib
import re
import sys

racine = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
# The folders of one library that use one another in both directions.
BOITE_A_OUTILS = {"CommunProduits/Affichage", "Dessin", "Listes/Grille", "Listes", "Dialogues"}
# The program block sits above every library.
AU_DESSUS = {"AdminServeurOrq"}
# The test server serves the remote services of every library, and the console walk drives the whole program (its
# print dialogs, its mail peer): test equipment above them all.
AU_DESSUS_TESTS = ("ServeursAdministres/ServeurEssai/", "Console/parcours/")

ordre = []
for ligne in (racine / "src" / "CMakeLists.txt").read_text().splitlines():
    m = re.match(r"\s*add_subdirectory\(\s*([^\s)]+)", ligne)
    if m and m.group(1) not in AU_DESSUS:
        ordre.append(m.group(1))
    # The toolkit is declared in place, as one library over its folders.
    elif re.match(r"\s*orq_bibliotheque\(\s*OrqInterface\b", ligne):
        ordre.extend(sorted(BOITE_A_OUTILS))

rangs = {}
for dossier in ordre:
    if dossier in BOITE_A_OUTILS:
        premier = min((d for d in ordre if d in BOITE_A_OUTILS), key=ordre.index)
        rangs[dossier] = ordre.index(premier)
    else:
        rangs[dossier] = ordre.index(dossier)


def bibliotheque(chemin):
    """The library folder that holds a path relative to src/ (the longest one), or None."""
    meilleur = None
    for dossier in rangs:
        if chemin == dossier or chemin.startswith(dossier + "/"):
            if meilleur is None or len(dossier) > len(meilleur):
                meilleur = dossier
    return meilleur


inclusion = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
fautes = []
for base in ("src", "tests", "bench"):
    for fichier in sorted((racine / base).rglob("*")):
        if fichier.suffix not in (".h", ".cpp") or not fichier.is_file():
            continue
        relatif = fichier.relative_to(racine / base).as_posix()
        if base == "bench" or (base == "tests" and relatif.startswith(AU_DESSUS_TESTS)):
            continue
        proprietaire = bibliotheque(relatif)
        if proprietaire is None:
            continue
        for m in inclusion.finditer(fichier.read_text(errors="replace")):
            inclus = bibliotheque(m.group(1))
            if inclus is None or inclus == "Plateforme":
                continue
            if rangs[inclus] > rangs[proprietaire]:
                ligne = fichier.read_text(errors="replace").count("\n", 0, m.start()) + 1
                fautes.append(f"{base}/{relatif}:{ligne}: {proprietaire} inclut {m.group(1)}, "
                              f"d'une bibliothèque construite après elle ({inclus})")

for faute in fautes:
    print(faute)
sys.exit(1 if fautes else 0)
