#!/usr/bin/env python3
"""Refuses a hook of the program that only its tests set.

A class that leaves part of its behaviour to a function given from outside (a std::function member, or a setter
that takes a function) does nothing of it until someone gives that function. When only the tests give it, the tests
pass while the running console lacks the behaviour. This check lists, in the headers of src/:

- every std::function member (its type written out or through an alias), at the scope of a class or of the file,
  that no file of src/ assigns (`X = …`, `x.X = …`, `x->X = …`, `Classe::X = …`, `.X = …` in an aggregate, an
  initialiser `: X(…)`, `std::exchange(X, …)`);
- every setter (`Set…` or `Definir…`) that takes a function (std::function, an alias of it, a function pointer)
  and that no file of src/ calls;

and fails unless each one is in the allow-list (scripts/crochets-autorises.txt), which names the test seams whose
default works without them and says why. An entry of the list that the check no longer finds fails too, so that the
list stays short. The events of the controls (a word `On` or `Sur` in the name, and their setters) are a control's
published events, which a screen assigns when it wants them and which have their default otherwise: they are not
listed. Names are matched, not declarations: a hook is taken as set when anything of its name is assigned in src/.

Usage: verifier-crochets.py RACINE [LISTE_AUTORISEE]
"""
import collections
import pathlib
import re
import sys

from liste_autorisee import autorises

# A word On or Sur in the name (OnClick, SurTrierColonnes, NodeOnMouseOver, FSurChangement): an event.
EVENEMENT = re.compile(r"^F?(?:[A-Z][a-z0-9]*)*?(?:On|Sur)[A-Z]")
SETTER_EVENEMENT = re.compile(r"^(?:Set|Definir)(?:On|Sur)[A-Z]")


def sans_commentaires(texte):
    """The text with its comments and string literals blanked, line numbers kept."""
    def blanc(m):
        return re.sub(r"[^\n]", " ", m.group(0))
    return re.sub(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"', blanc, texte, flags=re.S)


def lire(racine, base):
    textes = {}
    dossier = racine / base
    if not dossier.is_dir():
        return textes
    for fichier in sorted(dossier.rglob("*")):
        if fichier.suffix in (".h", ".cpp") and fichier.is_file():
            textes[fichier.relative_to(racine).as_posix()] = sans_commentaires(fichier.read_text(errors="replace"))
    return textes


def ligne_de(texte, position):
    return texte.count("\n", 0, position) + 1


def fin_chevrons(texte, debut):
    """The position after the '>' that closes the '<' at debut."""
    profondeur = 0
    for i in range(debut, len(texte)):
        if texte[i] == "<":
            profondeur += 1
        elif texte[i] == ">":
            profondeur -= 1
            if profondeur == 0:
                return i + 1
    return len(texte)


def alias_de_fonctions(sources):
    fonctions, pointeurs = set(), set()
    for texte in sources.values():
        fonctions.update(re.findall(r"\busing\s+(\w+)\s*=\s*std::function\s*<", texte))
        pointeurs.update(re.findall(r"\busing\s+(\w+)\s*=\s*[\w:<>\s*&]+\(\s*\*\s*\)\s*\(", texte))
    return fonctions, pointeurs


def membres(sources, alias):
    """(name, header, line) of the std::function members declared at class or file scope."""
    types = "std::function\\s*<" + "".join("|" + re.escape(a) + r"\b" for a in sorted(alias))
    declaration = re.compile(r"^ {0,2}(?:(?:static|inline|mutable)\s+)*(%s)" % types, re.M)
    for chemin, texte in sources.items():
        if not chemin.endswith(".h"):
            continue
        for m in declaration.finditer(texte):
            fin = fin_chevrons(texte, m.end() - 1) if m.group(1).startswith("std::function") else m.end()
            noms = re.match(r"\s*([A-Za-z_]\w*(?:\s*,\s*[A-Za-z_]\w*)*)\s*(?:=[^;]*|\{[^;]*\})?;", texte[fin:fin + 400])
            if noms:
                for nom in re.split(r"\s*,\s*", noms.group(1)):
                    yield nom, chemin, ligne_de(texte, m.start())


def setters(sources, alias):
    """(name, header, line) of the setters that take a function."""
    types = re.compile(r"std::function\s*<|\(\s*\*\s*\w*\s*\)\s*\(" +
                       "".join(r"|\b" + re.escape(a) + r"\b" for a in sorted(alias)))
    declaration = re.compile(r"^\s*(?:(?:static|virtual|inline)\s+)*[\w:<>]+[\s*&]+((?:Set|Definir)\w+)\s*\(", re.M)
    for chemin, texte in sources.items():
        if not chemin.endswith(".h"):
            continue
        for m in declaration.finditer(texte):
            fin = texte.find(")", m.end())
            # The parameters up to the body or the end of the declaration.
            parametres = texte[m.end():min(x for x in (texte.find(";", m.end()), texte.find("{", m.end()),
                                                        len(texte)) if x >= 0)]
            if fin >= 0 and types.search(parametres):
                yield m.group(1), chemin, ligne_de(texte, m.start())


def assignations(textes):
    """Name -> places where something named so is assigned."""
    motifs = [re.compile(r"(?<![\w:.>])(?:[\w\]\)]+\s*(?:\.|->)\s*)*(\w+)\s*(?:=(?!=)|\.swap\s*\()"),
              re.compile(r"(?<![\w:])(?:[\w\]\)]+\s*(?:\.|->)\s*)+(\w+)\s*=(?!=)"),
              re.compile(r"(?<![\w\])])\.\s*(\w+)\s*=(?!=)"),  # a designated initialiser
              re.compile(r"\b(?:\w+::)+(\w+)\s*=(?!=)"),  # a class-level hook
              re.compile(r"std::(?:exchange|swap)\s*\(\s*(?:[\w\]\)]+\s*(?:\.|->)\s*)*(\w+)\b"),
              re.compile(r"(?:^\s*[:,]|\)\s*:|,)\s*(\w+)\s*[({]\s*[^\s)}]", re.M)]
    lieux = collections.defaultdict(set)
    for chemin, texte in textes.items():
        for motif in motifs:
            for m in motif.finditer(texte):
                lieux[m.group(1)].add((chemin, ligne_de(texte, m.start(1))))
    return lieux


def appels(textes):
    """Name -> places where a function named so is called (its declarations and definitions left out)."""
    lieux = collections.defaultdict(set)
    appel = re.compile(r"(?<![\w~])((?:Set|Definir)\w+)\s*\(")
    for chemin, texte in textes.items():
        for m in appel.finditer(texte):
            avant = texte[max(0, m.start() - 120):m.start()]
            if re.search(r"(?:^|[\s;{}(])[\w:<>*&]+[\s*&]+(?:[\w:<>]+::)?$", avant) and \
                    not re.search(r"(?:return|else|throw|co_return|new|case)\s+(?:[\w:<>]+::)?$", avant):
                continue
            lieux[m.group(1)].add((chemin, ligne_de(texte, m.start())))
    return lieux


def crochets(racine):
    """(header, line, name, kind, set by the tests) of every hook that nothing in src/ sets."""
    sources, essais = lire(racine, "src"), lire(racine, "tests")
    fonctions, pointeurs = alias_de_fonctions(sources)
    trouves = []
    assignes, assignes_essais = assignations(sources), assignations(essais)
    for nom, chemin, ligne in membres(sources, fonctions):
        if EVENEMENT.match(nom):
            continue
        if any(lieu != (chemin, ligne) for lieu in assignes.get(nom, ())):
            continue
        trouves.append((chemin, ligne, nom, "membre std::function", bool(assignes_essais.get(nom))))
    appeles, appeles_essais = appels(sources), appels(essais)
    for nom, chemin, ligne in setters(sources, fonctions | pointeurs):
        if SETTER_EVENEMENT.match(nom) or appeles.get(nom):
            continue
        trouves.append((chemin, ligne, nom, "setter d'une fonction", bool(appeles_essais.get(nom))))
    return sorted(set(trouves))


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    racine = pathlib.Path(sys.argv[1])
    liste = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else None
    permis = autorises(liste)
    fautes = 0
    vus = set()
    for chemin, ligne, nom, genre, par_essais in crochets(racine):
        vus.add((chemin, nom))
        if (chemin, nom) in permis:
            continue
        fautes += 1
        qui = "seuls les tests le définissent" if par_essais else "rien ne le définit"
        print(f"{chemin}:{ligne}: {nom} ({genre}) : rien dans src/ ne le définit, {qui} ; "
              f"à câbler dans le programme, ou à inscrire dans la liste autorisée avec sa raison")
    for (chemin, nom) in sorted(set(permis) - vus):
        fautes += 1
        print(f"{liste}: {chemin} {nom} : inscrit dans la liste autorisée mais plus trouvé ; retirez l'entrée")
    if fautes:
        print(f"{fautes} crochet(s) à revoir")
        return 1
    print(f"{len(vus)} crochet(s) que rien dans src/ ne définit, chacun autorisé avec sa raison")
    return 0


if __name__ == "__main__":
    sys.exit(main())
