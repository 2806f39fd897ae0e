"""The allow-lists that the checks of scripts/ read: one entry a line, `chemin [Classe::]Nom : raison`, '#' starting a
comment line."""
import re


def autorises(fichier):
    """(header, name) -> reason; a missing file allows nothing."""
    entrees = {}
    if fichier is None or not fichier.is_file():
        return entrees
    for numero, ligne in enumerate(fichier.read_text().splitlines(), 1):
        ligne = ligne.strip()
        if not ligne or ligne.startswith("#"):
            continue
        m = re.match(r"(\S+)\s+([\w:]+)\s*:\s*(\S.*)$", ligne)
        if not m:
            raise SystemExit(f"{fichier}:{numero}: entrée illisible (attendu : chemin [Classe::]Nom : raison)")
        entrees[(m.group(1), m.group(2))] = m.group(3)
    return entrees
