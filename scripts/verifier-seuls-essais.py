#!/usr/bin/env python3
"""Refuses a function of the program that only its tests call.

A function that the program defines but that only the tests call is a behaviour the tests check and the running
console never has: a start-up duty nobody does, an event a screen never binds, a setter no screen uses. This check
lists, in the headers of src/ (classes nested in classes included):

- every function and method (handlers named On…/Sur…, setters of objects as well as of functions, interface
  operations) that no file of src/ names outside its own declarations and definitions, but a file of tests/ does;
- every std::function member (a hook, or a control's event) that no file of src/ sets, but a file of tests/ does;
- every std::function member that nothing sets at all, a control's event (a word On or Sur in its name) excepted:
  the program reads it in vain;
- every other public data member that the program reads and that no file of src/ sets (assigns, changes, fills
  through an output argument, builds from a list of values, names in a record's description), but a file of
  tests/ does: the program always reads its default.

A name counts only where the class can be reached: a use or a setting in a file counts for a header's function or
member only when that file is the header itself or includes it, directly or not. A member OnClick set on a grid
does not set the OnClick of a button whose header the file never sees. And a use counts only for the class it is
meant for, as far as the headers the file sees show it: the type of the object it is called on (a variable, member
or parameter declared of that type or of a pointer to it, IPtr<T>, QPointer<T>, std::unique_ptr<T>…, `this`, a
qualifier `Classe::`), or the class of the method it is written in; a class derived from it counts too, and a use
whose object's type nothing shows (auto, a call's result) counts for every class. A screen that sets the OnChange
of a box does not set the OnChange of a list whose header it includes. Methods marked override are called through
their base and are not listed; nor are constructors, operators and friends.

Each name found must be in the allow-list (scripts/seuls-essais-autorises.txt), one line each:
`chemin Classe::Nom : raison`, the reason saying why the program has no need to call it and beginning with one of
the kinds that the head of the list defines (its lines `# - "genre" : …`); a reason of any other kind fails. A name
found and not listed fails, so does one still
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
import itertools
import pathlib
import re
import sys

from liste_autorisee import autorises

A_REVOIR = "à revoir : appelé seulement par les essais"
OBSERVATEUR_ESSAIS = "observateur : rend l'état que les essais vérifient"
JAMAIS_DEFINI = "à revoir : rien ne le définit"
EVENEMENT_ESSAIS = "évènement du contrôle qu'aucun écran n'écoute encore ; sans abonné, son comportement par défaut"
ENTETE_LISTE = """\
# The functions of src/ that only the tests call, the hooks of src/ that only the tests set or that nothing sets,
# and the public members that the program reads and only the tests set, each allowed with its reason
# (scripts/verifier-seuls-essais.py). One line each: the header, Classe::Nom, ":" and why the program needs no
# call of it, beginning with one of these kinds (the check refuses any other):
# - "observateur" : a const accessor or a question that gives back the state the tests check;
# - "par défaut" : a test seam (a setter, a hook, a timer the tests fire at once, a table they empty between two
#   tests) whose default is the program's own behaviour;
# - "opération" : an operation of an interface or a class, offered to the screens, that no screen needs yet;
# - "évènement" : a control's event that no screen listens to yet;
# - "propriété" : a property of a control that no screen sets yet;
# - "routine" : a routine of the shared layers (texts, paths, drawing, conversions) that no module needs yet;
# - "appelé par" : called by the program along a path the check does not follow (a finalisation list, a macro, a
#   model);
# - "à revoir" : the lister's mark for a new name; the check fails on it until the name is wired where the
#   program must call it, removed with its tests, or given its reason.
# Regenerated, reasons kept, with: scripts/verifier-seuls-essais.py . scripts/seuls-essais-autorises.txt --lister

"""
# The kinds of reasons a list defines: the lines `# - "genre" : …` of its head.
GENRE_DEFINI = re.compile(r'^#\s*-\s*"([^"]+)"', re.M)


def genres_de(liste):
    """The kinds of reason that the head of the list defines."""
    if liste is None or not liste.is_file():
        return []
    tete = "".join(itertools.takewhile(lambda l: l.startswith("#") or not l.strip(),
                                       liste.read_text().splitlines(keepends=True)))
    return GENRE_DEFINI.findall(tete)


def d_un_genre(raison, genres):
    return any(raison == g or raison.startswith(g + " ") for g in genres)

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
    # Every character but the line breaks becomes a space: positions stay those of the file, and its line numbers.
    return re.sub(r"[^\n]", " ", m.group(0))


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


ACCES = re.compile(r"\b(public|protected|private)\s*:(?!:)")
# A plain data member: a type (qualified, with template arguments, pointers) and a name, maybe an initialiser.
MEMBRE_SIMPLE = re.compile(r"^\s*(?:mutable\s+)?[\w:]+\s*(?:<.*>)?(?:\s*\*)*\s+([A-Z]\w*)\s*(?:\[[^\]]*\])?\s*"
                           r"(?:=.*)?$", re.S)
PAS_MEMBRE_SIMPLE = re.compile(r"\b(?:static|constexpr|const|using|typedef|friend|enum|class|struct|union|namespace|"
                               r"operator|return|template|virtual)\b|&|\(")


def bases_de(instruction):
    """The simple names of the bases an instruction `class X : public A, B<T>` names."""
    m = re.search(r"(?<!:):(?!:)(.*)$", instruction, re.S)
    if not m:
        return []
    profondeur, morceau, morceaux = 0, "", []
    for car in m.group(1):
        profondeur += car == "<"
        profondeur -= car == ">"
        if car == "," and not profondeur:
            morceaux.append(morceau)
            morceau = ""
        else:
            morceau += car
    morceaux.append(morceau)
    bases = []
    for morceau in morceaux:
        nom = re.match(r"\s*(?:(?:public|protected|private|virtual)\s+)*(?:\w+\s*::\s*)*(\w+)", morceau)
        if nom:
            bases.append(nom.group(1))
        # A template's argument may be its base (`TBoite<TQzInformation>` derives from what it is given).
        arguments = re.search(r"<(.*)>", morceau, re.S)
        if arguments:
            bases += [a for a in IDENT.findall(arguments.group(1)) if a[0].isupper()]
    return bases


def analyser(texte, types_fonction):
    """Walks one file's scopes: (declared, declarations, hooks, members, classes, bodies). declared holds the
    positions of the names that the file declares or defines at class or namespace scope (those occurrences are not
    uses); declarations are (name, line, class, observer) of the functions, hooks (name, line, class) of the
    std::function members declared in a class, members (name, line, class) of its other public data members;
    classes maps each class defined to its bases, bodies are (start, end, class) of the functions defined, the
    class being the one whose method it is (none for a free function)."""
    declares = set()
    declarations, crochets, membres = [], [], []
    classes = collections.defaultdict(set)
    corps = []
    debuts_lignes = [0] + [m.end() for m in re.finditer("\n", texte)]

    def ligne_de(position):
        return bisect.bisect_right(debuts_lignes, position)
    pile = []  # scopes: ["ns", None, None], ["classe", name, access]
    debut = 0
    while True:
        m = DELIMITEUR.search(texte, debut)
        if not m:
            break
        c = m.group(0)
        instruction = texte[debut:m.start()]
        depart = debut
        debut = m.end()
        if c == "}":
            if pile:
                pile.pop()
            continue
        interieur = pile[-1][1] if pile and pile[-1][0] == "classe" else None
        classe = "::".join(n for genre, n, _ in pile if genre == "classe") or None
        if interieur is not None:
            acces = list(ACCES.finditer(instruction))
            if acces:
                pile[-1][2] = acces[-1].group(1)
                depart += acces[-1].end()
                instruction = instruction[acces[-1].end():]
        declare = nom_declare(instruction)
        if declare:
            position, nom = declare
            declares.add(depart + position)
            if nom != interieur and nom[0].isupper() and not HORS_DECLARATION.search(instruction):
                ligne = ligne_de(depart + position)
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
        elif (interieur is not None and pile[-1][2] == "public" and c in ";{"
              and not PAS_MEMBRE_SIMPLE.search(instruction) and not re.search(r"\bQ_\w+|\bORQ_\w+", instruction)):
            membre = MEMBRE_SIMPLE.match(instruction)
            if membre:
                # Its declaration, initialiser included, neither reads nor sets it.
                declares.add(depart + membre.start(1))
                membres.append((membre.group(1), ligne_de(depart + membre.start(1)), classe))
        if c == "{":
            if re.search(r"\bnamespace\b[^;]*$|\bextern\s*$", instruction):
                pile.append(["ns", None, None])
                continue
            t = TYPE_CLASSE.search(instruction)
            if t and not declare and not re.search(r"\benum\b|[=(]", instruction[:t.start()]):
                classes[t.group(1)].update(bases_de(instruction[t.start():]))
                mot = re.search(r"\b(class|struct|union)\b", instruction[t.start():]).group(1)
                pile.append(["classe", t.group(1), "private" if mot == "class" else "public"])
                continue
            # A function body, an initialiser or an enumeration: skipped to its closing brace.
            profondeur = 1
            while profondeur:
                accolade = ACCOLADE.search(texte, debut)
                if not accolade:
                    debut = len(texte)
                    break
                profondeur += 1 if accolade.group(0) == "{" else -1
                debut = accolade.end()
            if declare:
                # Whose method: the qualifier of a definition out of its class, else the class around it.
                qualifie = re.search(r"(\w+)\s*::\s*~?\s*$", instruction[:declare[0]])
                corps.append((depart, debut, qualifie.group(1) if qualifie else interieur))
    return declares, declarations, crochets, membres, classes, corps


# Something of that name is set: `X =`, `x.X =`, `x->X =`, `Classe::X =`, `.X =` in an aggregate, `X.swap(`,
# `std::exchange(X, …)`, an initialiser `: X(…)`.
ASSIGNATION = re.compile(r"\b(\w++)\s*+(?:=(?!=)|\.swap\s*\()")
ECHANGE = re.compile(r"std::(?:exchange|swap)\s*\(\s*(?:[\w\]\)]+\s*(?:\.|->)\s*)*(\w+)\b")
INITIALISEUR = re.compile(r"(?:^\s*+[:,]|\)\s*+:|,)\s*+(\w++)\s*+[({]\s*+[^\s)}]", re.M)
# A field that a record's or a class's description names is set by the reader of that description.
DESCRIPTION = re.compile(r"\bORQ_(?:CHAMP|ATTRIBUT|COLONNE_RESTAURATION)(?:_TYPE)?\s*\(\s*(\w+)")


def assignes(texte):
    """(name, position) of everything set."""
    return [(m.group(1), m.start(1)) for motif in (ASSIGNATION, ECHANGE, INITIALISEUR, DESCRIPTION) for m in motif.finditer(texte)]


# What else changes a plain member: a compound assignment, an increment, its address taken, an element set, a call
# of one of its own methods (a list filled, a text cleared).
MODIFICATION = re.compile(r"\b(\w++)\s*+(?:(?:[-+*/%|&^]|<<|>>)=|\+\+|--|\[[^\]]*\]\s*=(?!=)|\.\s*\w+\s*\()|"
                          r"(?:\+\+|--|&)\s*(?:\w+\s*(?:\.|->)\s*)*(\w+)\b")


# A member given as an argument may be an output of the call (a reference it fills).
ARGUMENT = re.compile(r"[(,]\s*+(?:\w+\s*(?:\.|->)\s*)*(\w+)\s*(?=[,)])")
# An object of a class built from a list of values: `TypeX{a, b}`, `TypeX x{a, b}`, `TypeX x = {a, b}`.
AGREGAT = re.compile(r"\b([A-Z]\w*)\s*(?:[A-Za-z_]\w*\s*)?(?:=\s*)?\{\s*[^\s}]")


# A function that takes a reference it may fill: a parameter `T& x` that is not const.
SIGNATURE = re.compile(r"\b(\w+)\s*\(([^()]*)\)")


def fonctions_a_sortie(textes):
    noms = set()
    for chemin, (_, texte) in textes.items():
        if chemin.startswith("src/"):
            for m in SIGNATURE.finditer(texte):
                if any(re.search(r"[\w>]\s*&\s*\w*\s*(?:=.*)?$", p) and not re.match(r"\s*const\b", p)
                       for p in m.group(2).split(",")):
                    noms.add(m.group(1))
    return noms


def appel_de(texte, position):
    """The name of the function whose argument list holds position."""
    profondeur = 0
    for i in range(position - 1, max(0, position - 400), -1):
        c = texte[i]
        if c == ")":
            profondeur += 1
        elif c == "(":
            if not profondeur:
                nom = re.search(r"(\w+)\s*$", texte[max(0, i - 80):i])
                return nom.group(1) if nom else None
            profondeur -= 1
        elif c in ";{}":
            return None
    return None


def modifies(texte, sorties):
    trouves = [(m.group(1) or m.group(2), m.start(1) if m.group(1) else m.start(2)) for m in MODIFICATION.finditer(texte)]
    return trouves + [(m.group(1), m.start(1)) for m in ARGUMENT.finditer(texte)
                      if appel_de(texte, m.start(1)) in sorties]


# ---- Whose member a name is

# A variable, member or parameter declared with a type: `T x`, `T* x`, `const T& x`, `T<…> x`, and the pointers
# that hold a T (IPtr<T>, QPointer<T>, std::unique_ptr<T>, …). A type the tree does not define means nothing
# known; `auto` neither.
POINTEURS = r"(?:IPtr|QPointer|QSharedPointer|QScopedPointer|(?:std::)?(?:unique_ptr|shared_ptr|weak_ptr))"
APRES_NOM = r"\s*(?=[;,=)({\[]|:(?!:))"
VARIABLE_POINTEE = re.compile(r"\b%s\s*<\s*(?:const\s+)?(?:\w+\s*::\s*)*(\w+)\s*>\s*(?:const\b\s*)?[*&]*\s*"
                              r"(?:const\b\s*)?([A-Za-z_]\w*)%s" % (POINTEURS, APRES_NOM))
VARIABLE = re.compile(r"(?<![\w:.>])(?:\w+\s*::\s*)*([A-Z]\w*|auto)\s*(?:<[^<>;(){}]*>)?\s*(?:const\b\s*)?[*&]{0,2}"
                      r"\s*(?:const\b\s*)?([A-Za-z_]\w*)%s" % APRES_NOM)
POINTEUR_SEUL = re.compile(r"^%s$" % POINTEURS)
# A class or interface of the tree by its name (TNom, INom), which Qt's and the standard library's are not.
INCONNUE = re.compile(r"^[TI][A-Z]")
TOUS = "*"  # a use whose class is not known: it counts for every class of that name's members


def variables(texte):
    """(name, type) of the variables, members and parameters the file declares."""
    trouvees = [(m.group(2), m.group(1)) for m in VARIABLE_POINTEE.finditer(texte)]
    trouvees += [(m.group(2), m.group(1)) for m in VARIABLE.finditer(texte) if not POINTEUR_SEUL.match(m.group(1))]
    return trouvees


class Proprietaires:
    """Says, for an occurrence of a name, the classes whose member it is: the type of the object it is called on
    (`x.N`, `x->N`, `this->N`, `Classe::N`) or the class of the method it is in (`N` alone), as far as the headers
    the file sees show it; TOUS when nothing says."""

    def __init__(self, textes, indices, masques, bases, noms_de_classe):
        self.indices, self.masques, self.bases, self.noms_de_classe = indices, masques, bases, noms_de_classe
        self.types = collections.defaultdict(list)  # variable -> [(file index, type)]
        for chemin, (_, texte) in textes.items():
            for nom, type_ in variables(texte):
                self.types[nom].append((indices[chemin], type_))
        self.cache = {}
        self.lignee = {}

    def ancetres(self, classe):
        """The class and all its bases that the tree defines, directly or not."""
        if classe not in self.lignee:
            vus, pile = set(), [classe]
            while pile:
                c = pile.pop()
                if c not in vus:
                    vus.add(c)
                    pile.extend(self.bases.get(c, ()))
            self.lignee[classe] = frozenset(vus)
        return self.lignee[classe]

    def type_de(self, chemin, variable):
        cle = (chemin, variable)
        if cle not in self.cache:
            masque = self.masques[chemin]
            types = {t for i, t in self.types.get(variable, ()) if masque >> i & 1}
            # A variable of a type the tree does not define (auto, an alias, a template's parameter) tells nothing.
            self.cache[cle] = types if types and all(t in self.bases for t in types) else None
        return self.cache[cle]

    def de(self, chemin, texte, position, nom, corps):
        """The classes whose member the occurrence of nom at position is, or TOUS."""
        avant = texte[max(0, position - 200):position]
        acces = re.search(r"(\W?)\s*(?:\.|->)\s*$", avant)
        if acces:
            objet = re.search(r"(?<![\w.>:])(?<!->)(\w+)\s*(?:\.|->)\s*$", avant)
            if not objet or objet.group(1)[0].isdigit():
                return TOUS
            if objet.group(1) == "this":
                classe = self.classe_autour(position, corps)
                return {classe} if classe else TOUS
            return self.type_de(chemin, objet.group(1)) or TOUS
        qualifie = re.search(r"(\w+)\s*::\s*$", avant)
        if qualifie:
            return {qualifie.group(1)} if qualifie.group(1) in self.bases else TOUS
        classe = self.classe_autour(position, corps)
        if classe and any(nom in self.noms_de_classe.get(c, ()) for c in self.ancetres(classe)):
            return {classe}
        return TOUS

    @staticmethod
    def classe_autour(position, corps):
        i = bisect.bisect_right(corps, (position, float("inf"))) - 1
        if i >= 0 and corps[i][0] <= position < corps[i][1]:
            return corps[i][2]
        return None

    def compte_pour(self, classes, classe):
        """Whether uses of those classes count for a member of classe (an object of a derived class has it too)."""
        if classe is None or TOUS in classes:
            return True
        simple = classe.rsplit("::", 1)[-1]
        # A lineage that goes through a class of the tree the walk of scopes did not read is not known to its end.
        return any(simple in self.ancetres(c) or any(INCONNUE.match(a) and a not in self.bases
                                                    for a in self.ancetres(c)) for c in classes)


def trouver(racine, jamais=False):
    """(header, line, qualified name, kind) of every function or hook of src/ that only tests/ call or set, and of
    every public member that the program reads and only tests/ set; with jamais, of every function that nothing
    calls instead."""
    textes = lire(racine)
    graphe = inclusions(textes)
    indices, masques = visibilites(textes, graphe)
    alias = alias_de_fonctions(textes)
    types_fonction = re.compile(r"^\s*(?:(?:static|inline|mutable)\s+)*(?:std::function\s*<|(?:%s)\b)" %
                                ("|".join(map(re.escape, sorted(alias))) or "\\0"))
    analyses = {}
    bases = collections.defaultdict(set)
    declarations, crochets, membres = [], [], []
    for chemin, (_, texte) in textes.items():
        # The scopes are read without the preprocessor's lines; a macro's body still uses what it names.
        declares, decls, crochs, membs, classes, corps = analyser(PREPROCESSEUR.sub(blanc, texte), types_fonction)
        analyses[chemin] = (declares, sorted(corps))
        for classe, parents in classes.items():
            bases[classe] |= parents
        if chemin.startswith("src/") and chemin.endswith(".h"):
            declarations += [(chemin, ligne, nom, classe, observateur) for nom, ligne, classe, observateur in decls]
            crochets += [(chemin, ligne, nom, classe) for nom, ligne, classe in crochs]
            membres += [(chemin, ligne, nom, classe) for nom, ligne, classe in membs]
    noms_de_classe = collections.defaultdict(set)
    for liste in (declarations, crochets, membres):
        for _, _, nom, classe, *_ in liste:
            if classe:
                noms_de_classe[classe.rsplit("::", 1)[-1]].add(nom)
    interessants = {d[2] for liste in (declarations, crochets, membres) for d in liste}
    proprietaires = Proprietaires(textes, indices, masques, bases, noms_de_classe)
    # Per name and file, the classes its uses, its settings and its other changes are meant for.
    usages = collections.defaultdict(lambda: collections.defaultdict(set))
    reglages = collections.defaultdict(lambda: collections.defaultdict(set))
    changements = collections.defaultdict(lambda: collections.defaultdict(set))

    def noter(table, chemin, texte, nom, position, corps):
        cibles = proprietaires.de(chemin, texte, position, nom, corps)
        table[nom][chemin] |= {TOUS} if cibles is TOUS else cibles

    sorties = fonctions_a_sortie(textes)
    # Per base, the classes whose objects it builds from a list of values: that sets every member.
    agreges = collections.defaultdict(set)
    for chemin, (_, texte) in textes.items():
        for m in AGREGAT.finditer(texte):
            # Not the head of a class (`class TX {`, `class TX : public TBase {`).
            debut = max(texte.rfind(";", 0, m.start()), texte.rfind("}", 0, m.start()), texte.rfind("{", 0, m.start()))
            if not re.search(r"\b(?:class|struct|union|enum)\b", texte[debut + 1:m.start()]):
                agreges[chemin.split("/", 1)[0] + "/"].add(m.group(1))
    for chemin, (_, texte) in textes.items():
        declares, corps = analyses[chemin]
        for m in IDENT.finditer(texte):
            if m.group(0) in interessants and m.start() not in declares:
                noter(usages, chemin, texte, m.group(0), m.start(), corps)
        for nom, position in assignes(texte):
            if nom in interessants and position not in declares:
                noter(reglages, chemin, texte, nom, position, corps)
        for nom, position in modifies(texte, sorties):
            if nom in interessants and position not in declares:
                noter(changements, chemin, texte, nom, position, corps)

    def voient(tables, entete, base, classe, nom):
        """Whether a file of base that sees the header uses (sets) that class's member of that name."""
        bit = 1 << indices[entete]
        return any(f.startswith(base) and masques[f] & bit and proprietaires.compte_pour(classes, classe)
                   for table in tables for f, classes in table.get(nom, {}).items())

    def nomme(nom, classe):
        return f"{classe}::{nom}" if classe else nom

    trouves = set()
    for chemin, ligne, nom, classe, observateur in declarations:
        if voient([usages], chemin, "src/", classe, nom):
            continue
        if jamais:
            if not voient([usages], chemin, "tests/", classe, nom):
                trouves.add((chemin, ligne, nomme(nom, classe), "jamais appelé"))
        elif voient([usages], chemin, "tests/", classe, nom):
            trouves.add((chemin, ligne, nomme(nom, classe), "observateur" if observateur else "fonction"))
    if jamais:
        crochets = membres = []
    for chemin, ligne, nom, classe in crochets:
        if voient([reglages], chemin, "src/", classe, nom):
            continue
        # A hook that nothing sets is read in vain; a control's event (On…, Sur…) waits for a screen that wants it.
        if voient([reglages], chemin, "tests/", classe, nom):
            trouves.add((chemin, ligne, nomme(nom, classe), "membre std::function"))
        elif not EVENEMENT.match(nom):
            trouves.add((chemin, ligne, nomme(nom, classe), "membre std::function jamais défini"))
    # A public member that the program reads but only the tests set: the program always reads its default.
    for chemin, ligne, nom, classe in membres:
        simple = classe.rsplit("::", 1)[-1]
        if simple in agreges["src/"] or voient([reglages, changements], chemin, "src/", classe, nom):
            continue
        if voient([usages], chemin, "src/", classe, nom) and (
                simple in agreges["tests/"] or voient([reglages, changements], chemin, "tests/", classe, nom)):
            trouves.add((chemin, ligne, nomme(nom, classe), "membre public"))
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
            if raison and not d_un_genre(raison, GENRE_DEFINI.findall(ENTETE_LISTE)):
                raison = f"à revoir : {raison}"
            if not raison and genre == "membre std::function" and EVENEMENT.match(nom.rsplit("::", 1)[-1]):
                raison = EVENEMENT_ESSAIS
            if not raison:
                raison = {"observateur": OBSERVATEUR_ESSAIS, "membre std::function jamais défini": JAMAIS_DEFINI}.get(
                    genre, A_REVOIR)
            print(f"{chemin} {nom} : {raison}")
        return 0
    fautes = 0
    vus = set()
    genres = genres_de(liste)
    for chemin, ligne, nom, genre in trouves:
        vus.add((chemin, nom))
        if (chemin, nom) in permis and not d_un_genre(permis[(chemin, nom)], genres):
            fautes += 1
            print(f"{chemin}:{ligne}: {nom} ({genre}) : raison « {permis[(chemin, nom)]} » d'aucun des genres que "
                  f"la tête de la liste définit ({', '.join(genres)})")
            continue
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
