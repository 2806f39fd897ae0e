#!/usr/bin/env python3
"""Refuses a function of the program that only its tests call.

A function that the program defines but that only the tests call is a behaviour the tests check and the running
console never has: a start-up duty nobody does, an event a screen never binds, a setter no screen uses. This check
lists, in the headers of src/ (classes nested in classes included):

- every function and method (handlers named On…/Sur…, setters of objects as well as of functions, interface
  operations) that no file of src/ names outside its own declarations and definitions, but a file of tests/ does;
- every std::function member (a hook, or a control's event) that no file of src/ sets, but a file of tests/ does;
- every std::function member that nothing sets at all, a control's event (a word On or Sur in its name) excepted:
  the program reads it in vain.

A name counts only where the class can be reached: a use or a setting in a file counts for a header's function or
member only when that file is the header itself or includes it, directly or not. A member OnClick set on a grid
does not set the OnClick of a button whose header the file never sees. Methods marked override are called through
their base and are not listed; nor are constructors, operators and friends.

Each name found must be in the allow-list (scripts/seuls-essais-autorises.txt), one line each:
`chemin Classe::Nom : raison`, the reason saying why the program has no need to call it (a test seam with a
working default, a control property no screen uses yet, …). A name found and not listed fails, so does one still
listed "à revoir" (what the lister writes for a name it cannot classify), and so does an entry the check no longer
finds.

Usage: verifier-seuls-essais.py RACINE [LISTE_AUTORISEE] [--lister | --jamais]
  --lister  prints the allow-list as it should read: the names found, with the reasons of LISTE_AUTORISEE, else
            those of scripts/crochets-autorises.txt for the same names, else "observateur" for a const accessor that
            only returns a value, "évènement" for a control's event, else "à revoir"; nothing fails. The lead regenerates the list after a merge with
            it, then reviews what it marks "à revoir".
  --jamais  prints, for a review, the functions that nothing calls, neither src/ nor tests/ (a handler no event
            reaches, a hook of a content the list never asks); the check does not hold them.
"""
import bisect
import collections
import pathlib
import re
import sys

from liste_autorisee import autorises

A_REVOIR = "à revoir : appelé seulement par les essais"
OBSERVATEUR_ESSAIS = "observateur : rend l'état que les essais vérifient"
JAMAIS_DEFINI = "à revoir : rien ne le définit"
EVENEMENT_ESSAIS = "évènement du contrôle qu'aucun écran n'écoute encore ; sans abonné, son comportement par défaut"
ENTETE_LISTE = """\
# The functions of src/ that only the tests call, and the hooks of src/ that only the tests set or that nothing sets,
# each allowed with its reason (scripts/verifier-seuls-essais.py). One line each: the header, Classe::Nom, ":" and
# why the program needs no call of it:
# - "observateur" : a const accessor that gives back the state the tests check;
# - a test seam whose default is the program's own behaviour, or an operation or event offered to screens that no
#   screen needs yet (the reasons of scripts/crochets-autorises.txt for the same names);
# - "à revoir" : the lister's mark for a new name; the check fails on it until the name is wired where the
#   program must call it, removed with its tests, or given its reason.
# Regenerated, reasons kept, with: scripts/verifier-seuls-essais.py . scripts/seuls-essais-autorises.txt --lister

"""

# Comments, string and character literals (raw strings included), blanked with their line breaks kept.
LITTERAUX = re.compile(r'R"([^(\s"\\]{0,16})\(.*?\)\1"|//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
                       re.S)
IDENT = re.compile(r"[A-Za-z_]\w*")
# What a declaration's name may follow: a type, qualifiers, attributes; never an expression.
AVANT_NOM = re.compile(r"^[\w\s:<>,*&\[\]]*$")
MOTS_EXPRESSION = {"return", "new", "delete", "throw", "else", "case", "co_return", "co_await", "goto", "typedef",
                   "using", "friend", "sizeof", "decltype", "static_assert", "operator"}


PREPROCESSEUR = re.compile(r"^[ \t]*#(?:[^\n]*\\\n)*[^\n]*", re.M)


def blanc(m):
    # Only the line breaks matter: positions are read as line numbers.
    return "\n" * m.group(0).count("\n") or " "


def sans_commentaires(texte):
    """The text with its comments and literals blanked, line numbers kept."""
    return LITTERAUX.sub(blanc, texte)


def lire(racine):
    textes = {}
    for base in ("src", "tests"):
        dossier = racine / base
        if not dossier.is_dir():
            continue
        for fichier in sorted(dossier.rglob("*")):
            # The examples of the checks are not the program's tests.
            if base == "tests" and fichier.relative_to(dossier).parts[0] == "fixtures":
                continue
            if fichier.suffix in (".h", ".cpp") and fichier.is_file():
                brut = fichier.read_text(errors="replace")
                textes[fichier.relative_to(racine).as_posix()] = (brut, sans_commentaires(brut))
    return textes


# ---- Includes and what a file sees

def inclusions(textes):
    """File -> the files of the tree it includes with quotes."""
    par_suffixe = collections.defaultdict(list)
    for chemin in textes:
        parties = chemin.split("/")
        for i in range(1, len(parties)):
            par_suffixe["/".join(parties[i:])].append(chemin)
    directe = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
    graphe = {}
    for chemin, (brut, _) in textes.items():
        dossier = chemin.rsplit("/", 1)[0]
        cibles = []
        for nom in directe.findall(brut):
            for essai in (f"{dossier}/{nom}", f"src/{nom}"):
                if essai in textes:
                    cibles.append(essai)
                    break
            else:
                # A test folder on the include path (tests/support, a subsystem's helpers): the path's suffix.
                candidats = par_suffixe.get(nom, [])
                if candidats:
                    cibles.append(min(candidats, key=lambda c: (not c.startswith("tests/"), len(c))))
        graphe[chemin] = cibles
    return graphe


def visibilites(textes, graphe):
    """File -> bit mask of the files it sees (itself and all it includes, directly or not)."""
    indices = {chemin: i for i, chemin in enumerate(textes)}
    masques = {}
    for depart in textes:
        if depart in masques:
            continue
        # Iterative depth-first walk; a cycle (guarded headers including each other) sees what was met so far.
        pile = [(depart, iter(graphe[depart]))]
        en_cours = {depart}
        masques_partiels = {depart: 1 << indices[depart]}
        while pile:
            chemin, suite = pile[-1]
            suivant = next(suite, None)
            if suivant is None:
                pile.pop()
                en_cours.discard(chemin)
                masques[chemin] = masques_partiels.pop(chemin)
                if pile:
                    masques_partiels[pile[-1][0]] |= masques[chemin]
                continue
            if suivant in masques:
                masques_partiels[chemin] |= masques[suivant]
            elif suivant not in en_cours:
                en_cours.add(suivant)
                masques_partiels[suivant] = 1 << indices[suivant]
                pile.append((suivant, iter(graphe[suivant])))
    return indices, masques


# ---- Declarations and uses

def alias_de_fonctions(textes):
    alias = set()
    for chemin, (_, texte) in textes.items():
        if chemin.startswith("src/"):
            alias.update(re.findall(r"\busing\s+(\w+)\s*=\s*std::function\s*<", texte))
    return alias


def nom_declare(instruction):
    """(position, name) of the function an instruction at class or namespace scope declares or defines; None."""
    profondeur = 0
    for m in re.finditer(r"[()<>]", instruction):
        c = m.group(0)
        if c == "<":
            profondeur += 1
        elif c == ">":
            profondeur = max(0, profondeur - 1)
        elif c == "(":
            if profondeur:
                continue
            avant = instruction[:m.start()].rstrip()
            nom = re.search(r"(~?)([A-Za-z_]\w*)$", avant)
            if not nom or nom.group(1):
                return None
            prefixe = avant[:nom.start()]
            prefixe = re.sub(r"\[\[[^\]]*\]\]", " ", prefixe)
            qualifie = re.search(r"((?:\w+\s*::\s*)*)$", prefixe)
            type_ = prefixe[:qualifie.start()] if qualifie else prefixe
            mots = IDENT.findall(type_)
            if not mots or not AVANT_NOM.match(type_) or MOTS_EXPRESSION & set(mots):
                return None
            return nom.start(2), nom.group(2)
        else:
            return None
    return None


TYPE_CLASSE = re.compile(r"\b(?:class|struct|union)\s+(?:\[\[[^\]]*\]\]\s*)?(?:\w+\s+)*?([A-Za-z_]\w*)\s*"
                         r"(?:final\s*)?(?::[^;]*)?$")
DELIMITEUR = re.compile(r"[{};]")
# A word On or Sur in the name (OnClick, SurTrierColonnes, NodeOnMouseOver, FSurChangement): a control's event.
EVENEMENT = re.compile(r"^F?(?:[A-Z][a-z0-9]*)*?(?:On|Sur)[A-Z]")
OBSERVATEUR = re.compile(r"\(\s*\)\s*const\s*(?:noexcept\s*)?$")
RETOUR = re.compile(r"\s*return\s[^;{}()]*;\s*}")
ACCOLADE = re.compile(r"[{}]")
HORS_DECLARATION = re.compile(r"\b(?:override|final|friend)\b|=\s*(?:delete|default)\s*$")


def analyser(texte, types_fonction):
    """Walks one file's scopes: (declared, declarations, hooks). declared counts the names that the file declares or
    defines at class or namespace scope (those occurrences are not uses); declarations are (name, line, class) of
    the functions (with whether it is an observer), hooks (name, line, class) of the std::function members declared
    in a class."""
    declares = collections.Counter()
    declarations, crochets = [], []
    debuts_lignes = [0] + [m.end() for m in re.finditer("\n", texte)]

    def ligne_de(position):
        return bisect.bisect_right(debuts_lignes, position)
    pile = []  # scopes: ("ns", None), ("classe", name)
    debut = 0
    while True:
        m = DELIMITEUR.search(texte, debut)
        if not m:
            break
        c = m.group(0)
        instruction = texte[debut:m.start()]
        debut = m.end()
        if c == "}":
            if pile:
                pile.pop()
            continue
        interieur = pile[-1][1] if pile and pile[-1][0] == "classe" else None
        classe = "::".join(n for genre, n in pile if genre == "classe") or None
        declare = nom_declare(instruction)
        if declare:
            position, nom = declare
            declares[nom] += 1
            if nom != interieur and nom[0].isupper() and not HORS_DECLARATION.search(instruction):
                ligne = ligne_de(m.start() - len(instruction) + position)
                # A const accessor without parameters that only returns what the object holds: an observer.
                observateur = c == "{" and OBSERVATEUR.search(instruction) and RETOUR.match(texte, debut)
                declarations.append((nom, ligne, classe, bool(observateur)))
        elif interieur is not None and c == ";" and types_fonction.match(instruction):
            reste = instruction
            if re.match(r"^\s*(?:(?:static|inline|mutable)\s+)*std::function\s*<", instruction):
                profondeur, fin = 0, 0
                for i, car in enumerate(instruction):
                    if car == "<":
                        profondeur += 1
                    elif car == ">":
                        profondeur -= 1
                        if profondeur == 0:
                            fin = i + 1
                            break
                reste = instruction[fin:]
            else:
                reste = types_fonction.sub("", instruction, count=1)
            noms = re.match(r"\s*([A-Za-z_]\w*(?:\s*,\s*[A-Za-z_]\w*)*)\s*(?:=.*)?$", reste, re.S)
            if noms:
                ligne = ligne_de(m.start() - len(instruction.lstrip()))
                for nom in re.split(r"\s*,\s*", noms.group(1)):
                    crochets.append((nom, ligne, classe))
        if c == "{":
            if re.search(r"\bnamespace\b[^;]*$|\bextern\s*$", instruction):
                pile.append(("ns", None))
                continue
            t = TYPE_CLASSE.search(instruction)
            if t and not declare and not re.search(r"\benum\b|[=(]", instruction[:t.start()]):
                pile.append(("classe", t.group(1)))
                continue
            # A function body, an initialiser or an enumeration: skipped to its closing brace.
            profondeur = 1
            while profondeur:
                accolade = ACCOLADE.search(texte, debut)
                if not accolade:
                    return declares, declarations, crochets
                profondeur += 1 if accolade.group(0) == "{" else -1
                debut = accolade.end()
    return declares, declarations, crochets


# Something of that name is set: `X =`, `x.X =`, `x->X =`, `Classe::X =`, `.X =` in an aggregate, `X.swap(`,
# `std::exchange(X, …)`, an initialiser `: X(…)`.
ASSIGNATION = re.compile(r"\b(\w++)\s*+(?:=(?!=)|\.swap\s*\()")
ECHANGE = re.compile(r"std::(?:exchange|swap)\s*\(\s*(?:[\w\]\)]+\s*(?:\.|->)\s*)*(\w+)\b")
INITIALISEUR = re.compile(r"(?:^\s*+[:,]|\)\s*+:|,)\s*+(\w++)\s*+[({]\s*+[^\s)}]", re.M)


def assignes(texte):
    return set(ASSIGNATION.findall(texte)) | set(ECHANGE.findall(texte)) | set(INITIALISEUR.findall(texte))


def trouver(racine, jamais=False):
    """(header, line, qualified name, kind) of every function or hook of src/ that only tests/ call or set; with
    jamais, of every function that nothing calls instead."""
    textes = lire(racine)
    graphe = inclusions(textes)
    indices, masques = visibilites(textes, graphe)
    alias = alias_de_fonctions(textes)
    types_fonction = re.compile(r"^\s*(?:(?:static|inline|mutable)\s+)*(?:std::function\s*<|(?:%s)\b)" %
                                "|".join(map(re.escape, sorted(alias)) or ["\\0"]))
    # Per name, the files that use it (their number of uses) and the files that set something of that name.
    usages = collections.defaultdict(dict)
    reglages = collections.defaultdict(set)
    declarations, crochets = [], []
    for chemin, (_, texte) in textes.items():
        # The scopes are read without the preprocessor's lines; a macro's body still uses what it names.
        declares, decls, crochs = analyser(PREPROCESSEUR.sub(blanc, texte), types_fonction)
        compte = collections.Counter(IDENT.findall(texte))
        compte.subtract(declares)
        for nom, n in compte.items():
            if n > 0:
                usages[nom][chemin] = n
        for nom in assignes(texte):
            reglages[nom].add(chemin)
        if chemin.startswith("src/") and chemin.endswith(".h"):
            declarations += [(chemin, ligne, nom, classe, observateur) for nom, ligne, classe, observateur in decls]
            crochets += [(chemin, ligne, nom, classe) for nom, ligne, classe in crochs]

    def voient(fichiers, entete, base):
        bit = 1 << indices[entete]
        return any(f.startswith(base) and masques[f] & bit for f in fichiers)

    trouves = set()
    for chemin, ligne, nom, classe, observateur in declarations:
        fichiers = usages.get(nom, {})
        if voient(fichiers, chemin, "src/"):
            continue
        if jamais:
            if not voient(fichiers, chemin, "tests/"):
                trouves.add((chemin, ligne, f"{classe}::{nom}" if classe else nom, "jamais appelé"))
        elif voient(fichiers, chemin, "tests/"):
            trouves.add((chemin, ligne, f"{classe}::{nom}" if classe else nom,
                         "observateur" if observateur else "fonction"))
    if jamais:
        crochets = []
    for chemin, ligne, nom, classe in crochets:
        fichiers = reglages.get(nom, set())
        if voient(fichiers, chemin, "src/"):
            continue
        # A hook that nothing sets is read in vain; a control's event (On…, Sur…) waits for a screen that wants it.
        if voient(fichiers, chemin, "tests/"):
            trouves.add((chemin, ligne, f"{classe}::{nom}" if classe else nom, "membre std::function"))
        elif not EVENEMENT.match(nom):
            trouves.add((chemin, ligne, f"{classe}::{nom}" if classe else nom, "membre std::function jamais défini"))
    # One entry per name of a header: overloads and declarations repeated in the same class count once.
    uniques = {}
    for chemin, ligne, nom, genre in sorted(trouves):
        uniques.setdefault((chemin, nom), (chemin, ligne, nom, genre))
    return sorted(uniques.values())


def main():
    arguments = [a for a in sys.argv[1:] if not a.startswith("--")]
    if not arguments:
        print(__doc__)
        return 2
    racine = pathlib.Path(arguments[0])
    liste = pathlib.Path(arguments[1]) if len(arguments) > 1 else None
    permis = autorises(liste)
    if "--jamais" in sys.argv:
        for chemin, ligne, nom, _ in trouver(racine, jamais=True):
            print(f"{chemin}:{ligne}: {nom}")
        return 0
    trouves = trouver(racine)
    if "--lister" in sys.argv:
        # Reasons already given: this list's own, those of the hooks' list for the same name of the same header,
        # and an observer's.
        crochets = autorises(racine / "scripts" / "crochets-autorises.txt")
        print(ENTETE_LISTE, end="")
        for chemin, _, nom, genre in trouves:
            # A reason the lister wrote itself is written again: a name's kind may have changed.
            raison = permis.get((chemin, nom))
            if raison in (A_REVOIR, JAMAIS_DEFINI, OBSERVATEUR_ESSAIS, EVENEMENT_ESSAIS):
                raison = None
            raison = raison or crochets.get((chemin, nom.rsplit("::", 1)[-1]))
            if not raison and genre == "membre std::function" and EVENEMENT.match(nom.rsplit("::", 1)[-1]):
                raison = EVENEMENT_ESSAIS
            if not raison:
                raison = {"observateur": OBSERVATEUR_ESSAIS, "membre std::function jamais défini": JAMAIS_DEFINI}.get(
                    genre, A_REVOIR)
            print(f"{chemin} {nom} : {raison}")
        return 0
    fautes = 0
    vus = set()
    for chemin, ligne, nom, genre in trouves:
        vus.add((chemin, nom))
        if (chemin, nom) in permis and not permis[(chemin, nom)].startswith("à revoir"):
            continue
        if (chemin, nom) in permis:
            # The review is done: a name the lister marked stays undecided only until someone decides it.
            fautes += 1
            print(f"{chemin}:{ligne}: {nom} ({genre}) : encore « à revoir » dans la liste autorisée ; à câbler dans le "
                  f"programme, à retirer avec ses tests, ou à garder avec sa raison")
            continue
        fautes += 1
        qui = ("rien ne le définit" if genre.endswith("jamais défini")
               else "seuls les tests l'appellent ou le définissent")
        print(f"{chemin}:{ligne}: {nom} ({genre}) : {qui} ; à câbler dans le programme, à retirer avec ses tests, "
              f"ou à inscrire dans la liste autorisée avec sa raison")
    for (chemin, nom) in sorted(set(permis) - vus):
        fautes += 1
        print(f"{liste}: {chemin} {nom} : inscrit dans la liste autorisée mais plus trouvé ; retirez l'entrée")
    if fautes:
        print(f"{fautes} nom(s) à revoir")
        return 1
    print(f"{len(vus)} nom(s) que seuls les essais appellent, chacun autorisé avec sa raison")
    return 0


if __name__ == "__main__":
    sys.exit(main())
