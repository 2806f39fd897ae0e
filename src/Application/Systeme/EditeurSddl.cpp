/*
 * Edits the accounts of an SDDL text's DACL without disturbing the rest of the text. ComptesSddl
 * validates the text and merges its plain entries into one TypeCompteSddl per trustee, the dialog
 * changes that list, and SddlAvecComptes writes it back between the untouched parts. Both
 * directions share DebutDaclSddl, EntreesDaclSddl and EntreeCompteSddl, so they agree on where the
 * DACL lies and which entries are editable. TEditeurSddl::Editer chains these steps and validates
 * the result before handing it over.
 */
#include "Application/Systeme/EditeurSddl.h"

#include "Application/Systeme/DroitsWindows.h"
#include "Objets/DictionnaireExtensions.h"

#include <QStringList>
#include <algorithm>

namespace {

struct TCodeDroitSddl {
  const char* Code;
  uint32_t Masque;
};

// The rights the SDDL names, as access masks.
constexpr TCodeDroitSddl CodesDroitsSddl[] = {
    {"GA", DroitSddlToutGenerique}, {"GR", DroitSddlLectureGenerique}, {"GW", DroitSddlEcritureGenerique},
    {"GX", DroitSddlExecutionGenerique}, {"RC", 0x20000}, {"SD", 0x10000}, {"WD", 0x40000}, {"WO", 0x80000},
    {"RP", 0x10}, {"WP", 0x20}, {"CC", 0x1}, {"DC", 0x2}, {"LC", 0x4}, {"SW", 0x8}, {"LO", 0x80}, {"DT", 0x40},
    {"CR", 0x100}, {"FA", 0x1F01FF}, {"FR", 0x120089}, {"FW", 0x120116}, {"FX", 0x1200A0}, {"KA", 0xF003F},
    {"KR", 0x20019}, {"KW", 0x20006}, {"KX", 0x20019}, {"NR", 0x1}, {"NW", 0x2}, {"NX", 0x4}};

// Inverse of TexteMasqueSddl, for rights that CreerDroitsWindows has already accepted: it reports
// no error, and an unknown pair adds nothing. "GXGW" gives 0x20000000 | 0x40000000 = 0x60000000.
uint32_t MasqueTexteSddl(const QString& ATexte) {
  if (ATexte.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) return ATexte.mid(2).toUInt(nullptr, 16);
  uint32_t masque = 0;
  for (qsizetype i = 0; i + 1 < ATexte.size(); i += 2)
    for (const TCodeDroitSddl& code : CodesDroitsSddl)
      if (ATexte.mid(i, 2) == QLatin1String(code.Code)) masque |= code.Masque;
  return masque;
}

// Where the DACL's text begins (after "D:") and ends, outside the entries' parentheses; -1 without a DACL.
qsizetype DebutDaclSddl(const QString& ASddl, qsizetype& AFin) {
  // An entry runs from "(" to the first ")", as the rights' reader takes it: no nesting.
  bool dansEntree = false;
  // A section starts at a character followed by ":" outside parentheses. In "O:BAD:(A;;GR;;;BU)S:"
  // the "D" at 4 sets debut to 6, and the "S" at 18 ends the DACL there.
  qsizetype debut = -1;
  for (qsizetype i = 0; i < ASddl.size(); ++i) {
    const QChar c = ASddl[i];
    if (c == u'(') dansEntree = true;
    if (c == u')') dansEntree = false;
    if (dansEntree || c == u')' || i + 1 >= ASddl.size() || ASddl[i + 1] != u':') continue;
    if (debut >= 0) {
      AFin = i;
      return debut;
    }
    if (c == u'D') debut = i + 2;
  }
  AFin = ASddl.size();
  return debut;
}

// The DACL's entries, each without its parentheses; AEnTete receives the DACL's flags.
QStringList EntreesDaclSddl(const QString& ADacl, QString& AEnTete) {
  const qsizetype premiere = ADacl.indexOf(u'(');
  // Without any "(" the whole text is flags, premiere is -1 and the loop below does not run.
  AEnTete = premiere < 0 ? ADacl : ADacl.left(premiere);
  QStringList entrees;
  qsizetype i = premiere;
  while (i >= 0 && i < ADacl.size()) {
    const qsizetype fin = ADacl.indexOf(u')', i);
    if (fin < 0) break;
    entrees << ADacl.mid(i + 1, fin - i - 1);
    i = ADacl.indexOf(u'(', fin);
  }
  return entrees;
}

// Selects the entries an account can represent: plain allow or deny, six fields, no object
// identifiers. ComptesSddl reads those and SddlAvecComptes keeps the others, so both must use this
// same test or an entry would be lost or written twice.
bool EntreeCompteSddl(const QStringList& AChamps) {
  return AChamps.size() == 6 && (AChamps[0] == QLatin1String("A") || AChamps[0] == QLatin1String("D")) &&
         AChamps[3].isEmpty() && AChamps[4].isEmpty();
}

QString EntreeSddl(const QString& AType, const TypeCompteSddl& ACompte, uint32_t AMasque) {
  return QStringLiteral("(%1;%2;%3;;;%4)")
      .arg(AType, ACompte.DrapeauxEntree, TEditeurSddl::TexteMasqueSddl(AMasque), ACompte.Titulaire);
}

}  // namespace

TEditeurSddl::TEditeurSddl(const IPtr<IDialogueEditeurSddl>& ADialogue)
    : TObjetInterfacable(TLiberation::ParProprietaire), FDialogue(ADialogue) {}

QString TEditeurSddl::TexteMasqueSddl(uint32_t AMasque) {
  constexpr uint32_t generiques = DroitSddlToutGenerique | DroitSddlExecutionGenerique | DroitSddlEcritureGenerique |
                                  DroitSddlLectureGenerique;
  // Letters are used only when nothing but generic bits is set. Zero and mixed masks go out in
  // hexadecimal, which loses no bit: 0x120089 is written "0x120089".
  if (AMasque == 0 || (AMasque & ~generiques) != 0)
    return QStringLiteral("0x%1").arg(AMasque, 0, 16);
  QString texte;
  // This order writes listen-and-delegate "GXGW", as the reservations' rights are read back.
  for (const char* code : {"GA", "GR", "GX", "GW"})
    if (AMasque & MasqueTexteSddl(QLatin1String(code))) texte += QLatin1String(code);
  return texte;
}

QList<TypeCompteSddl> TEditeurSddl::ComptesSddl(const QString& ASddl) {
  // Called for its exception alone: the parsing below does not check the syntax itself.
  CreerDroitsWindows(ASddl, false);
  const QString texte = ASddl.trimmed();
  qsizetype fin = 0;
  const qsizetype debut = DebutDaclSddl(texte, fin);
  QList<TypeCompteSddl> comptes;
  if (debut < 0) return comptes;
  QString enTete;
  for (const QString& entree : EntreesDaclSddl(texte.mid(debut, fin - debut), enTete)) {
    const QStringList champs = entree.split(u';');
    if (!EntreeCompteSddl(champs)) continue;
    // Entries of one trustee are merged: "(A;;GR;;;BU)(D;;GW;;;BU)(A;;GX;;;BU)" gives a single
    // account with Autorise 0xA0000000 and Refuse 0x40000000.
    auto compte = std::find_if(comptes.begin(), comptes.end(),
                               [&](const TypeCompteSddl& c) { return c.Titulaire == champs[5]; });
    if (compte == comptes.end()) {
      comptes.append(TypeCompteSddl{champs[5], 0, 0, champs[1]});
      // The append may move the list's storage, so the iterator is taken again.
      compte = comptes.end() - 1;
    }
    (champs[0] == QLatin1String("A") ? compte->Autorise : compte->Refuse) |= MasqueTexteSddl(champs[2]);
  }
  return comptes;
}

// Cuts the text into what precedes the DACL's content, its flags, its entries and what follows,
// then joins them with new account entries. An account whose two masks are zero produces no entry
// and so disappears. Entries that are not accounts come after the accounts' own, word for word.
QString TEditeurSddl::SddlAvecComptes(const QString& ASddlDonne, const QList<TypeCompteSddl>& AComptes) {
  // The rights' reader ignores blanks around the text, not inside it.
  const QString sddl = ASddlDonne.trimmed();
  qsizetype fin = 0;
  qsizetype debut = DebutDaclSddl(sddl, fin);
  QString avant = sddl, apres;
  QString enTete;
  QStringList autres;
  if (debut >= 0) {
    avant = sddl.left(debut);
    apres = sddl.mid(fin);
    for (const QString& entree : EntreesDaclSddl(sddl.mid(debut, fin - debut), enTete))
      if (!EntreeCompteSddl(entree.split(u';'))) autres << u'(' + entree + u')';
  } else {
    avant += QStringLiteral("D:");
  }
  // LireSddl refuses entries beside this keyword, so it has to go before accounts can be written.
  if (enTete == QLatin1String("NO_ACCESS_CONTROL")) enTete.clear();
  QString entrees;
  for (const TypeCompteSddl& compte : AComptes)
    if (compte.Refuse) entrees += EntreeSddl(QStringLiteral("D"), compte, compte.Refuse);
  for (const TypeCompteSddl& compte : AComptes)
    if (compte.Autorise) entrees += EntreeSddl(QStringLiteral("A"), compte, compte.Autorise);
  return avant + enTete + entrees + autres.join(QString()) + apres;
}

bool TEditeurSddl::Editer(QWidget* AOwner, const QString& ANomObjet, QString& ASddl,
                          const QList<TypeDroitAccesSddl>& ADroits) {
  // Raises on an invalid text before any dialog is shown.
  QList<TypeCompteSddl> comptes = ComptesSddl(ASddl);
  // The registered dialog is looked up at each call, so it need not exist yet when the editor is
  // constructed.
  const IPtr<IDialogueEditeurSddl> dialogue =
      FDialogue ? FDialogue : TSingletonDictionnaireExtensions::Get<IDialogueEditeurSddl>(false);
  if (!dialogue->Editer(AOwner, ANomObjet, comptes, ADroits)) return false;
  const QString nouveau = SddlAvecComptes(ASddl, comptes);
  // Checked before ASddl is assigned, so an exception leaves the caller's text as it was.
  CreerDroitsWindows(nouveau, false);
  // The texts are compared, not the rights: "FR" written back as "0x120089" counts as a change.
  if (nouveau == ASddl) return false;
  ASddl = nouveau;
  return true;
}
