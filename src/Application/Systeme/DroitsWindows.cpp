/*
 * Turns an SDDL text into POSIX permission bits or into words, and sets the group and mode of
 * existing files and folders. LireSddl parses the text into a TDescripteur holding the DACL's
 * entries; ModeDescripteur folds them into the mode that TDroitsWindows keeps, while
 * TexteDroitsSddl renders the same entries line by line. Parsing failures all leave through
 * LeverSddlInvalide. The remaining functions do not depend on SDDL:
 * DonnerControleTotalUtilisateurs walks a path and applies ModeVoulu with the group from
 * GroupeService, which reads the process-wide GroupeDefini.
 */
#include "Application/Systeme/DroitsWindows.h"

#include "Application/Systeme/ExceptionSysteme.h"

#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QStringList>
#include <atomic>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// These are the values of one POSIX permission digit, so ModeEntree can shift them into the
// owner's or the group's place.
constexpr mode_t Lecture = 4;
constexpr mode_t Ecriture = 2;
constexpr mode_t Execution = 1;
constexpr mode_t Tous = Lecture | Ecriture | Execution;

enum class TClasseTitulaire { Proprietaire, Groupe, TousLesUtilisateurs };

// Droits stays in the low three bits until ModeEntree places it. ControleTotal serves only the
// wording in TexteDroits: the mask 0x23 sets all three bits without it and is listed as three
// separate rights.
struct TEntree {
  bool Autoriser = true;
  QString Titulaire;
  mode_t Droits = 0;  // rwx, 3 bits
  bool ControleTotal = false;
};

struct TDescripteur {
  // Starts true because a text without a "D:" section never reaches the assignment in LireSddl.
  bool SansControleAcces = true;  // null DACL
  QList<TEntree> Entrees;
};

[[noreturn]] void LeverSddlInvalide() {
  throw ExceptionErreurSystemeRes(I_DroitsWindows_RS_SddlInvalide_DS, EINVAL, QString());
}

// Checks the shape only: any two capitals pass, even an alias that NomTitulaire has no name for.
bool EstAlias(QStringView s) { return s.size() == 2 && s[0].isUpper() && s[1].isUpper(); }

// "S-1-…" or a two-letter alias, from position i; i moves past it.
QString LireSid(const QString& texte, qsizetype& i) {
  if (texte.mid(i, 2) == QLatin1String("S-")) {
    const qsizetype debut = i;
    i += 2;
    while (i < texte.size() && (texte[i].isDigit() || texte[i] == u'-')) ++i;
    const QString sid = texte.mid(debut, i - debut);
    // "S-1-5", five characters, is the shortest form accepted; "S-1-" fails both tests.
    if (sid.size() < 5 || sid.endsWith(u'-')) LeverSddlInvalide();
    return sid;
  }
  if (i + 2 > texte.size() || !EstAlias(QStringView(texte).mid(i, 2))) LeverSddlInvalide();
  i += 2;
  return texte.mid(i - 2, 2);
}

// The rwx bits of an access mask.
mode_t DroitsMasque(uint32_t masque) {
  // Full control needs the generic-all bit or every bit of 0x1F01FF, the mask of "FA". Other masks
  // are sorted bit by bit: 0x120089 contains 0x1 and gives read, 0x120116 contains 0x2 and 0x4 and
  // gives write, 0x1200A0 contains 0x20 and gives execute.
  if ((masque & 0x10000000u) || (masque & 0x1F01FFu) == 0x1F01FFu) return Tous;
  mode_t droits = 0;
  if (masque & (0x80000000u | 0x1u)) droits |= Lecture;
  if (masque & (0x40000000u | 0x2u | 0x4u)) droits |= Ecriture;
  if (masque & (0x20000000u | 0x20u)) droits |= Execution;
  return droits;
}

// Accepts a hexadecimal mask or a run of two-letter codes, whose bits add up: "GRGX" gives 4 | 1 =
// 5. An empty field is valid and grants nothing.
void LireDroits(const QString& texte, TEntree& entree) {
  if (texte.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    bool ok = false;
    const uint32_t masque = texte.mid(2).toUInt(&ok, 16);
    // The conversion fails on "0x" alone and on a value wider than 32 bits.
    if (!ok) LeverSddlInvalide();
    entree.Droits = DroitsMasque(masque);
    entree.ControleTotal = entree.Droits == Tous && ((masque & 0x10000000u) || (masque & 0x1F01FFu) == 0x1F01FFu);
    return;
  }
  if (texte.size() % 2 != 0) LeverSddlInvalide();
  static const QStringList complets{"GA", "FA", "KA"};
  static const QStringList lectures{"GR", "FR", "KR", "RC", "RP", "LC", "LO", "NR"};
  static const QStringList ecritures{"GW", "FW", "KW", "WP", "CC", "DC", "SD", "WD", "WO", "DT", "SW", "NW"};
  static const QStringList executions{"GX", "FX", "KX", "CR", "NX"};
  for (qsizetype i = 0; i < texte.size(); i += 2) {
    const QString code = texte.mid(i, 2);
    if (complets.contains(code)) {
      entree.Droits = Tous;
      entree.ControleTotal = true;
    } else if (lectures.contains(code)) {
      entree.Droits |= Lecture;
    } else if (ecritures.contains(code)) {
      entree.Droits |= Ecriture;
    } else if (executions.contains(code)) {
      entree.Droits |= Execution;
    } else {
      LeverSddlInvalide();
    }
  }
}

// An entry of the DACL (access) or of the SACL (audit and labels).
TEntree LireEntree(const QString& texte, bool acces) {
  const QStringList champs = texte.split(u';');
  // The fields are type, flags, rights, two object identifiers, trustee and an optional seventh;
  // only 0, 1, 2 and 5 are used here.
  if (champs.size() != 6 && champs.size() != 7) LeverSddlInvalide();
  TEntree entree;
  static const QStringList autorisations{"A", "OA", "XA", "ZA"};
  static const QStringList refus{"D", "OD", "XD"};
  static const QStringList audits{"AU", "AL", "OU", "OL", "ML", "SP", "RA", "TL", "FL", "SI"};
  // A type that belongs to the other list is refused: "A" in a SACL or "AU" in a DACL raises.
  if (acces && autorisations.contains(champs[0]))
    entree.Autoriser = true;
  else if (acces && refus.contains(champs[0]))
    entree.Autoriser = false;
  else if (acces || !audits.contains(champs[0]))
    LeverSddlInvalide();
  const QString& drapeaux = champs[1];
  if (drapeaux.size() % 2 != 0) LeverSddlInvalide();
  static const QStringList drapeauxConnus{"CI", "OI", "NP", "IO", "ID", "SA", "FA"};
  for (qsizetype i = 0; i < drapeaux.size(); i += 2)
    if (!drapeauxConnus.contains(drapeaux.mid(i, 2))) LeverSddlInvalide();
  LireDroits(champs[2], entree);
  qsizetype position = 0;
  entree.Titulaire = LireSid(champs[5], position);
  // LireSid stops after the SID or alias it recognises, so a remainder, as in "BUX", shows only by
  // comparing the position with the length.
  if (position != champs[5].size()) LeverSddlInvalide();
  return entree;
}

// Reads "(…)(…)" from position i up to the next section.
void LireEntrees(const QString& texte, qsizetype& i, QList<TEntree>* entrees) {
  // A null entrees marks the SACL, whose entries are checked against the audit types and then
  // dropped. On return i is on the first character that is not "(", where LireSddl expects a new
  // section or the end.
  while (i < texte.size() && texte[i] == u'(') {
    const qsizetype fin = texte.indexOf(u')', i);
    if (fin < 0) LeverSddlInvalide();
    const TEntree entree = LireEntree(texte.mid(i + 1, fin - i - 1), entrees != nullptr);
    if (entrees) entrees->append(entree);
    i = fin + 1;
  }
}

// Walks the sections with one index that each reader moves on. For "O:BAD:(A;;GR;;;BU)", "O" is at
// 0, its alias ends at 4, "D" is read there, and the entry runs from 6 to the end at 18.
TDescripteur LireSddl(const QString& sddl) {
  const QString texte = sddl.trimmed();
  if (texte.isEmpty()) LeverSddlInvalide();
  TDescripteur descripteur;
  QString sectionsVues;
  qsizetype i = 0;
  while (i < texte.size()) {
    if (i + 1 >= texte.size() || texte[i + 1] != u':') LeverSddlInvalide();
    const QChar section = texte[i];
    if (sectionsVues.contains(section)) LeverSddlInvalide();
    sectionsVues.append(section);
    i += 2;
    if (section == u'O' || section == u'G') {
      // The owner and the group are read for their syntax and to advance i; the value is not kept.
      LireSid(texte, i);
    } else if (section == u'D' || section == u'S') {
      // The flags stop at "(" or at a letter followed by ":", which opens the next section: in
      // "D:PS:" they are just "P".
      const qsizetype debut = i;
      while (i < texte.size() && texte[i] != u'(' && !(i + 1 < texte.size() && texte[i + 1] == u':')) ++i;
      const QString drapeaux = texte.mid(debut, i - debut);
      const bool nul = drapeaux == QLatin1String("NO_ACCESS_CONTROL");
      if (!nul) {
        QString reste = drapeaux;
        // Taking out the known flags must leave nothing. They have no counterpart in a mode, so
        // they are not stored.
        for (const char* d : {"PAI", "PAR", "AI", "AR", "P"}) reste.remove(QLatin1String(d));
        if (!reste.isEmpty()) LeverSddlInvalide();
      }
      if (section == u'D') {
        descripteur.SansControleAcces = nul;
        LireEntrees(texte, i, &descripteur.Entrees);
        if (nul && !descripteur.Entrees.isEmpty()) LeverSddlInvalide();
      } else {
        LireEntrees(texte, i, nullptr);
      }
    } else {
      LeverSddlInvalide();
    }
  }
  return descripteur;
}

// The match is on the text as written, so "BU" belongs to everybody while a SID spelled out, such
// as "S-1-5-32-545", falls to the group.
TClasseTitulaire ClasseTitulaire(const QString& titulaire) {
  static const QStringList proprietaires{"OW", "CO", "SY", "BA", "LA"};
  static const QStringList tous{"WD", "AU", "BU", "IU", "AN", "BG", "DU", "NU"};
  if (proprietaires.contains(titulaire)) return TClasseTitulaire::Proprietaire;
  if (tous.contains(titulaire)) return TClasseTitulaire::TousLesUtilisateurs;
  return TClasseTitulaire::Groupe;
}

// Full rights give 0700 to "BA", 0070 to "SU" and 0777 to "WD".
mode_t ModeEntree(const TEntree& entree) {
  switch (ClasseTitulaire(entree.Titulaire)) {
    case TClasseTitulaire::Proprietaire:
      return entree.Droits << 6;
    case TClasseTitulaire::Groupe:
      return entree.Droits << 3;
    case TClasseTitulaire::TousLesUtilisateurs:
      return (entree.Droits << 6) | (entree.Droits << 3) | entree.Droits;
  }
  return 0;
}

// Collects both sides before subtracting, so the order of the entries does not matter.
// "D:(A;;GA;;;BA)(A;;GR;;;WD)(D;;GW;;;BU)" allows 0700 | 0444 = 0744 and denies 0222, leaving
// 0544: the denial to users takes the owner's write bit too.
mode_t ModeDescripteur(const TDescripteur& descripteur) {
  if (descripteur.SansControleAcces) return 0777;
  mode_t autorises = 0;
  mode_t refuses = 0;
  for (const TEntree& entree : descripteur.Entrees) (entree.Autoriser ? autorises : refuses) |= ModeEntree(entree);
  return autorises & ~refuses;
}

QString NomTitulaire(const QString& titulaire) {
  static const struct {
    const char* alias;
    const TTexteUtilisateur& nom;
  } noms[] = {
      {"WD", DroitsWindows_RS_ToutLeMonde},   {"AU", DroitsWindows_RS_UtilisateursAuthentifies},
      {"BU", DroitsWindows_RS_Utilisateurs},  {"BA", DroitsWindows_RS_Administrateurs},
      {"SY", DroitsWindows_RS_Systeme},       {"LS", DroitsWindows_RS_ServiceLocal},
      {"NS", DroitsWindows_RS_ServiceReseau}, {"SU", DroitsWindows_RS_Service},
      {"IU", DroitsWindows_RS_Interactif},    {"AN", DroitsWindows_RS_Anonyme},
      {"BG", DroitsWindows_RS_Invites},       {"OW", DroitsWindows_RS_Proprietaire},
      {"CO", DroitsWindows_RS_CreateurProprietaire},
  };
  // The table holds references to the texts, and Texte() is called at each lookup rather than when
  // the table is built.
  for (const auto& n : noms)
    if (titulaire == QLatin1String(n.alias)) return n.nom.Texte();
  return titulaire;
}

QString TexteDroits(const TEntree& entree) {
  if (entree.ControleTotal) return DroitsWindows_RS_ControleTotal.Texte();
  QStringList mots;
  if (entree.Droits & Lecture) mots.append(DroitsWindows_RS_Lecture.Texte());
  if (entree.Droits & Ecriture) mots.append(DroitsWindows_RS_Ecriture.Texte());
  if (entree.Droits & Execution) mots.append(DroitsWindows_RS_Execution.Texte());
  return mots.isEmpty() ? DroitsWindows_RS_AucunDroit.Texte() : mots.join(QStringLiteral(", "));
}

// Holds the result of a parse, computed once in the constructor; the entries themselves are not
// kept.
class TDroitsWindows : public TObjetInterfacable, public IDroitsWindows {
  ORQ_INTERFACES(TDroitsWindows, TObjetInterfacable, IDroitsWindows)

 public:
  TDroitsWindows(const QString& sddl, const TDescripteur& descripteur, bool heritable)
      : TObjetInterfacable(TLiberation::AuDernierRelease),
        FSddl(sddl),
        FSansControleAcces(descripteur.SansControleAcces) {
    FAttributs.Mode = ModeDescripteur(descripteur);
    FAttributs.Heritable = heritable;
  }

  const TAttributsSecurite* GetAttributsSecurite() override { return &FAttributs; }
  QString GetDescripteur() override { return FSddl; }
  bool GetSansControleAcces() override { return FSansControleAcces; }

 private:
  QString FSddl;
  bool FSansControleAcces;
  TAttributsSecurite FAttributs;
};

// The value -1 means that no group was set. Being atomic, it can be set while other threads read
// it.
std::atomic<gid_t> GroupeDefini{static_cast<gid_t>(-1)};

bool EstDossier(const struct stat& etat) { return S_ISDIR(etat.st_mode); }

// The mode wanted for an object: the owner and the group read and write (and pass through folders), nobody else
// writes; folders pass their group on.
mode_t ModeVoulu(const struct stat& etat) {
  // Adds the wanted bits to the present ones and removes only the write bit of others: a file at
  // 0646 becomes 0664, a folder at 0755 becomes 02775.
  const mode_t voulu = EstDossier(etat) ? (S_IRWXU | S_IRWXG | S_ISGID) : (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP);
  return ((etat.st_mode & 07777) | voulu) & ~static_cast<mode_t>(S_IWOTH);
}

// Works because ModeVoulu gives back the same mode when applied to its own result.
bool DejaConforme(const struct stat& etat) {
  return etat.st_gid == GroupeService() && (etat.st_mode & 07777) == ModeVoulu(etat);
}

int Appliquer(const QByteArray& chemin, const struct stat& etat) {
  // The uid -1 leaves the owner unchanged. The call is skipped when the group is already right, so
  // a mode can still be corrected without the right to change groups.
  if (etat.st_gid != GroupeService() && lchown(chemin.constData(), static_cast<uid_t>(-1), GroupeService()) != 0)
    return errno;
  // Changing the group may clear the set-group bit: the mode is set afterwards.
  if (chmod(chemin.constData(), ModeVoulu(etat)) != 0) return errno;
  return 0;
}

}  // namespace

QString NomTitulaireSddl(const QString& titulaire) { return NomTitulaire(titulaire); }

// The text is parsed before the object is built, so an invalid one raises and creates nothing.
IPtr<IDroitsWindows> CreerDroitsWindows(const QString& sddl, bool heritable) {
  return CreerInterface<TDroitsWindows>(sddl, LireSddl(sddl), heritable);
}

QString TexteDroitsSddl(const QString& sddl) {
  const TDescripteur descripteur = LireSddl(sddl);
  // Tested before the empty list, since a null DACL has no entries either but means the opposite.
  if (descripteur.SansControleAcces) return DroitsWindows_RS_DroitsIllimites.Texte();
  if (descripteur.Entrees.isEmpty()) return DroitsWindows_RS_AucunAcces.Texte();
  QStringList lignes;
  for (const TEntree& entree : descripteur.Entrees)
    lignes.append(Format(entree.Autoriser ? DroitsWindows_RS_Autoriser_SS : DroitsWindows_RS_Refuser_SS,
                         {NomTitulaire(entree.Titulaire), TexteDroits(entree)}));
  return lignes.join(u'\n');
}

// While no group is set, the effective group is asked for at each call, so a later change of it is
// followed.
gid_t GroupeService() {
  const gid_t groupe = GroupeDefini.load();
  return groupe == static_cast<gid_t>(-1) ? getegid() : groupe;
}

void DefinirGroupeService(gid_t groupe) { GroupeDefini.store(groupe); }

// Stops at the first error and returns its code; what was treated before keeps its new rights.
int DonnerControleTotalUtilisateurs(const QString& chemin, bool force) {
  const QByteArray racine = QFile::encodeName(chemin);
  struct stat etat {};
  if (stat(racine.constData(), &etat) != 0) return errno;
  // Only the root decides here: when it already conforms, its contents are not looked at.
  if (!force && DejaConforme(etat)) return 0;
  // The root comes before its contents, since a folder must have its read and pass-through bits
  // before it can be listed.
  if (const int erreur = Appliquer(racine, etat)) return erreur;
  if (!EstDossier(etat)) return 0;
  QDirIterator contenu(chemin, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
  while (contenu.hasNext()) {
    const QByteArray element = QFile::encodeName(contenu.next());
    struct stat etatElement {};
    if (lstat(element.constData(), &etatElement) != 0) return errno;
    // chmod follows links, so treating one would change a target that may lie outside the folder.
    if (S_ISLNK(etatElement.st_mode)) continue;
    if (const int erreur = Appliquer(element, etatElement)) return erreur;
  }
  return 0;
}

bool EstAdministrateurWindows() { return geteuid() == 0; }
