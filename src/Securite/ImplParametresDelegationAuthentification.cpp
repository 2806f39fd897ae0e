/*
 * Keeps the common settings of a delegation in FChamps and converts them to and from XML and a
 * shorter binary form, then offers a process-wide factory indexed by protocol. Both readers gather
 * values in locals and commit them at the end, and XML decorations are handled after the common
 * fields. The factory's tables are created on first use, guarded by one mutex, and gone after
 * Finaliser, from when lookups give null and registrations do nothing.
 */
#include "Securite/ImplParametresDelegationAuthentification.h"

#include "Reseau/Chiffrement/Hachage.h"
#include "Texte/Balisage/XMLUtils.h"

#include <mutex>

namespace {

QString NomProtocole(TypeDelegationAuthentification AProtocole) {
  return TypeInfo<TypeDelegationAuthentification>()->NomValeur(AProtocole);
}

// The names of the set's members in increasing order, joined by one blank.
template <class E>
QString NomsMembres(const EnumSet<E>& AEnsemble) {
  QStringList noms;
  for (const E membre : AEnsemble) noms << TypeInfo<E>()->NomValeur(membre);
  // LireXml splits on this same blank, so a name must not contain one.
  return noms.join(u' ');
}

}  // namespace

TParametresDelegationAuthentification::TParametresDelegationAuthentification(
    const IPtr<IAccesseurEspacesModesDeLogin>& AAccesseurEspaces)
    : TObjetInterfacableExtensible(TLiberation::AuDernierRelease), FAccesseurEspaces(AAccesseurEspaces) {}

QString TParametresDelegationAuthentification::GetEntityIdForce() {
  return FChamps.EntityIdForceActif ? FChamps.EntityIdForce : QString();
}

bool TParametresDelegationAuthentification::SetEntityIdForce(const QString& AEntityId) {
  // Switching off keeps the text. Given "A", then "", then "B", the stored text stays "A"
  // throughout, while the flag and the result go true, false, true.
  if (FChamps.EntityIdForce.isEmpty()) FChamps.EntityIdForce = AEntityId;
  FChamps.EntityIdForceActif = !AEntityId.isEmpty();
  return FChamps.EntityIdForceActif;
}

void TParametresDelegationAuthentification::AjouterDecoration(const TGUID& AGuid, IInterface* ADecoration) {
  const IPtr<IAvecConteneur> avecConteneur = Supports<IAvecConteneur>(ADecoration);
  const IPtr<IDecorationParametresDelegationAuthentification> decoration =
      Supports<IDecorationParametresDelegationAuthentification>(ADecoration);
  // A decoration needs both interfaces: one to be hosted as an extension, the other to take part
  // in the XML.
  if (!avecConteneur || !decoration) return;
  if (!AjouterExtension(AGuid, avecConteneur.get())) return;
  // Listed only after the host accepted it, so the list never points to a decoration the host
  // refused.
  FDecorations.append({AGuid, decoration.get()});
}

void TParametresDelegationAuthentification::EcrireXml(TNoeudXml ANoeud, bool AComplet) {
  TXMLUtils::AffecterAttribut(ANoeud, u"Protocole", NomProtocole(FChamps.Protocole));
  TXMLUtils::AffecterAttribut(ANoeud, u"Id", FChamps.IdParametres.EnChaine());
  TXMLUtils::AffecterAttribut(ANoeud, u"Nom", FChamps.Nom);
  // The short form has attributes only; the child elements and the decorations belong to the full
  // form.
  if (AComplet) {
    TXMLUtils::AjouterNoeudTexte(ANoeud, u"IdSourceIdentifiant", FChamps.IdSourceIdentifiant.EnChaine());
    // Written even while the forcing is off, with Actif at "false", so that reading it back
    // restores both the text and its state.
    if (!FChamps.EntityIdForce.isEmpty()) {
      TNoeudXml entityId = TXMLUtils::AjouterNoeudTexte(ANoeud, u"EntityIdForce", FChamps.EntityIdForce);
      TXMLUtils::AffecterAttribut(entityId, u"Actif",
                                  FChamps.EntityIdForceActif ? QStringLiteral("true") : QStringLiteral("false"));
    }
  }
  // Left out when false, which LireXml takes as the default for versions above 2.
  if (FChamps.Actif) TXMLUtils::AffecterAttribut(ANoeud, u"Actif", QStringLiteral("true"));
  if (FAccesseurEspaces) {
    QStringList espaces;
    for (const TypeOrdinalEspace espace : FChamps.Espaces) espaces << FAccesseurEspaces->GetNomEspace(espace);
    TXMLUtils::AffecterAttribut(ANoeud, u"Espaces", espaces.join(u' '));
  }
  TXMLUtils::AffecterAttribut(ANoeud, u"Modes", NomsMembres(FChamps.ModesDeLogin));
  if (AComplet)
    for (const auto& [guid, decoration] : FDecorations) decoration->EcrireXml(ANoeud);
}

bool TParametresDelegationAuthentification::LireXml(TNoeudXml ANoeud, int32_t AVersion) {
  // Everything is read before anything changes: an identifier that is not a GUID leaves the settings whole.
  TypeChampsParametresDelegation lus = FChamps;
  const int64_t protocole =
      TypeInfo<TypeDelegationAuthentification>()->ValeurNom(TXMLUtils::ValeurAttribut(ANoeud, u"Protocole"));
  // A negative value means an unknown protocol name. Only the protocol is then reset; the other
  // fields keep their values and the decorations are not read.
  if (protocole < 0) {
    FChamps.Protocole = daAucune;
    return false;
  }
  lus.Protocole = static_cast<TypeDelegationAuthentification>(protocole);
  const TGUID id = TGUID::DepuisChaine(TXMLUtils::ValeurAttribut(ANoeud, u"Id"));
  // In version 2 the Id attribute holds the source identifier. With Id X and Nom "N", version 2
  // gives source X and a settings identifier computed from "N"; version 3 gives settings
  // identifier X and takes the source from its own element.
  if (AVersion == 2)
    lus.IdSourceIdentifiant = id;
  else
    lus.IdParametres = id;
  lus.Nom = TXMLUtils::ValeurAttribut(ANoeud, u"Nom");
  // Must follow the reading of Nom, from which the identifier is computed.
  if (AVersion == 2) lus.IdParametres = IdParametresDepuisNom(lus.Nom);
  const TNoeudXml entityId = ANoeud.PremierElementFils(u"EntityIdForce");
  lus.EntityIdForce = TXMLUtils::ValeurTexte(entityId, {}, QString());
  // Without an Actif attribute, the forcing is on exactly when a text was found: "E" alone reads
  // as on, no text as off.
  lus.EntityIdForceActif = TXMLUtils::ValeurAttributBool(entityId, u"Actif", !lus.EntityIdForce.isEmpty());
  // For version 2 and below, the active flag keeps its current value. Above 2, a missing flag
  // means false, while a missing source leaves the identifier already held.
  if (AVersion > 2) {
    const QString source = TXMLUtils::ValeurTexte(ANoeud, u"IdSourceIdentifiant", QString());
    if (!source.isEmpty()) lus.IdSourceIdentifiant = TGUID::DepuisChaine(source);
    lus.Actif = TXMLUtils::ValeurAttributBool(ANoeud, u"Actif", false);
  }
  if (FAccesseurEspaces) {
    // A missing or empty attribute yields no name, so the set stays as copied from FChamps.
    for (const QString& nom : TXMLUtils::ValeurAttribut(ANoeud, u"Espaces").split(u' ', Qt::SkipEmptyParts)) {
      try {
        lus.Espaces.Inclure(FAccesseurEspaces->GetOrdinalEspace(nom));
      } catch (const Exception&) {
        // A space the server does not know is left out.
      }
    }
  }
  for (const QString& nom : TXMLUtils::ValeurAttribut(ANoeud, u"Modes").split(u' ', Qt::SkipEmptyParts)) {
    const int64_t mode = TypeInfo<TypeModeDeLogin>()->ValeurNom(nom);
    // An unknown mode name gives a negative value and is skipped, without stopping the reading.
    if (mode >= 0) lus.ModesDeLogin.Inclure(static_cast<TypeModeDeLogin>(mode));
  }
  // The common fields are committed before the decorations read their own part of the node.
  FChamps = lus;
  for (const auto& [guid, decoration] : FDecorations) decoration->LireXml(ANoeud);
  return false;
}

// The order of these writes is the format: Deserialiser must read the same types in the same
// order. The active flag, spaces, login modes and deleted mark are not carried, so the reading
// object keeps its own.
void TParametresDelegationAuthentification::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  AFormateur->GetMethodesParametrees()->EcrireValeurTypee(FChamps.Protocole);
  AFormateur->EcrireGUID(FChamps.IdParametres);
  AFormateur->EcrireChaine(FChamps.Nom);
  AFormateur->EcrireGUID(FChamps.IdSourceIdentifiant);
  // Goes through the getter, so a text whose forcing is off is sent as empty and the receiver does
  // not learn it.
  AFormateur->EcrireChaine(GetEntityIdForce());
}

void TParametresDelegationAuthentification::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  // All five values are read before any is assigned, so a read that raises leaves the object
  // unchanged.
  const auto protocole =
      AFormateur->GetMethodesParametrees()->LireValeurTypee<TypeDelegationAuthentification>();
  const TGUID id = AFormateur->LireGUID();
  const QString nom = AFormateur->LireChaine();
  const TGUID source = AFormateur->LireGUID();
  const QString entityId = AFormateur->LireChaine();
  FChamps.Protocole = protocole;
  FChamps.IdParametres = id;
  FChamps.Nom = nom;
  FChamps.IdSourceIdentifiant = source;
  // Applies the keep-the-first rule: an object that already has a forced identifier keeps its text
  // and takes only the on or off state.
  SetEntityIdForce(entityId);
}

bool TParametresDelegationAuthentification::EstIdentique(IParametresDelegationAuthentification* AAutre) {
  // At this level only the protocols are compared, and the answer is true or an exception, never
  // false. The message names this object's protocol first, then the other's.
  if (AAutre->GetProtocole() == FChamps.Protocole) return true;
  throw Exception(Format(ImplParametresDelegationAuthentification_RS_ProtocoleIncorrect_SS,
                         {NomProtocole(FChamps.Protocole), NomProtocole(AAutre->GetProtocole())}));
}

bool TParametresDelegationAuthentification::EstMemeSource(IParametresDelegationAuthentification* AAutre) {
  // The same comparison as EstIdentique, but a different protocol gives false instead of raising.
  return AAutre->GetProtocole() == FChamps.Protocole;
}

// Copies nothing but the forced identifier, under the same rule as SetEntityIdForce: holding "A"
// and copying from "B" keeps "A" switched on, and copying from settings whose forcing is off keeps
// "A" switched off.
void TParametresDelegationAuthentification::CopierDepuis(IParametresDelegationAuthentification* AAutre) {
  const QString entityId = AAutre->GetEntityIdForce();
  if (FChamps.EntityIdForce.isEmpty()) FChamps.EntityIdForce = entityId;
  FChamps.EntityIdForceActif = !entityId.isEmpty();
}

// Leaves the protocol and all other fields untouched, so the protocol has to be set separately.
void TParametresDelegationAuthentification::Initialiser(const TGUID& AIdParametres, const QString& ANom,
                                                        const TGUID& AIdSourceIdentifiant) {
  FChamps.IdParametres = AIdParametres;
  FChamps.Nom = ANom;
  FChamps.IdSourceIdentifiant = AIdSourceIdentifiant;
}

TGUID TParametresDelegationAuthentification::IdParametresDepuisNom(const QString& ANom) {
  // An MD5 digest has 16 bytes, exactly the size of a GUID. The same name gives the same
  // identifier at each reading, and renaming the delegation in a version-2 document changes it.
  const QByteArray empreinte = HacherMd5Chaine(ANom);
  return TGUID::DepuisOctets(empreinte.constData());
}

// ---- Factory ----

namespace {

// Verrou guards both arrays, which are indexed directly by the protocol's value.
struct TTablesFabriqueDelegation {
  std::mutex Verrou;
  std::array<IPtr<IInstanciateurParametresDelegationAuthentification>, 6> Parametres;
  std::array<IPtr<IAccesseurEspacesModesDeLogin>, 6> Accesseurs;
};

// Returns a reference to the pointer so that Tables can fill it and Finaliser can clear the very
// same variable.
TTablesFabriqueDelegation*& TablesFabrique() {
  static TTablesFabriqueDelegation* tables = nullptr;
  return tables;
}

// None once the tables were released at the end of the program.
TTablesFabriqueDelegation* Tables() {
  static std::once_flag enregistre;
  // Runs once even if several threads arrive together. The flag stays set after Finaliser, so the
  // tables are not created a second time.
  std::call_once(enregistre, [] {
    TablesFabrique() = new TTablesFabriqueDelegation;
    TClasseFinalisable::Enregistrer(TFabriqueDelegationAuthentification::Classe(), cfFinalisationTardive);
  });
  return TablesFabrique();
}

// The bounds check for both arrays: a protocol added after daOidc needs this limit moved and, if
// its value reaches 6, larger arrays.
bool ProtocoleConnu(TypeDelegationAuthentification ADelegation) { return ADelegation <= daOidc; }

}  // namespace

IPtr<IParametresDelegationAuthentification> TFabriqueDelegationAuthentification::InstancierParametres(
    TypeDelegationAuthentification ADelegation, const TGUID& AIdParametres, const QString& ANom,
    const TGUID& AIdSourceIdentifiant) {
  if (!ProtocoleConnu(ADelegation)) return nullptr;
  IPtr<IInstanciateurParametresDelegationAuthentification> instanciateur;
  {
    TTablesFabriqueDelegation* tables = Tables();
    if (!tables) return nullptr;
    const std::lock_guard verrou(tables->Verrou);
    // Only the pointer is copied under the lock. Instancier runs after the release, so an
    // instanciator can call the factory back without blocking on this non-recursive mutex.
    instanciateur = tables->Parametres[ADelegation];
  }
  return instanciateur ? instanciateur->Instancier(AIdParametres, ANom, AIdSourceIdentifiant) : nullptr;
}

void TFabriqueDelegationAuthentification::EnregistrerInstanciateurParametres(
    TypeDelegationAuthentification ADelegation,
    const IPtr<IInstanciateurParametresDelegationAuthentification>& AInstanciateur) {
  // An unknown protocol is ignored silently, as is a registration made after the tables were
  // released.
  if (!ProtocoleConnu(ADelegation)) return;
  TTablesFabriqueDelegation* tables = Tables();
  if (!tables) return;
  const std::lock_guard verrou(tables->Verrou);
  tables->Parametres[ADelegation] = AInstanciateur;
}

void TFabriqueDelegationAuthentification::EnregistrerAccesseurEspaces(
    TypeDelegationAuthentification ADelegation, const IPtr<IAccesseurEspacesModesDeLogin>& AAccesseur) {
  if (!ProtocoleConnu(ADelegation)) return;
  TTablesFabriqueDelegation* tables = Tables();
  if (!tables) return;
  const std::lock_guard verrou(tables->Verrou);
  // Replaces the protocol's previous accessor, if it had one, and leaves its instanciator alone.
  tables->Accesseurs[ADelegation] = AAccesseur;
}

IPtr<IAccesseurEspacesModesDeLogin> TFabriqueDelegationAuthentification::GetAccesseurEspaces(
    TypeDelegationAuthentification ADelegation) {
  if (!ProtocoleConnu(ADelegation)) return nullptr;
  TTablesFabriqueDelegation* tables = Tables();
  if (!tables) return nullptr;
  const std::lock_guard verrou(tables->Verrou);
  // The returned copy is built before the lock is released, so a concurrent registration cannot
  // change the entry during the copy.
  return tables->Accesseurs[ADelegation];
}

// The pointer is cleared before the deletion, so a second call deletes null, which does nothing.
// The mutex is part of the deleted object, so no other thread may be using the factory at that
// moment.
void TFabriqueDelegationAuthentification::Finaliser() { delete std::exchange(TablesFabrique(), nullptr); }
