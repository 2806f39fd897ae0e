/*
 * Builds the descriptions of services that the service control later installs or acts upon. A
 * description is fixed at construction: the base class stores the common values, and the derived
 * classes add the title. For a server instance, the instance name is checked first, then feeds
 * both the -Serveur parameter and, through its CRC, the service identifier. Titles are composed on
 * request from the stored label, version and suffix, and CreerParametresServiceServeurOrq prepares
 * the suffix and description for the product's own server.
 */
#include "Reseau/Systeme/ParametresServiceNT.h"

#include "Objets/MethodesMathematique.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Format.h"

namespace {

// A version with fewer numbers than asked reads as 0, so one that holds just 5 gives "50" in names
// and titles, as 5.0 does.
uint32_t NumeroVersion(const TypeVersion& version, int indice) {
  return indice < version.Numeros.size() ? version.Numeros[indice] : 0;
}

// Returns the name unchanged so that the check can stand inside a constructor's initialiser list,
// where a statement could not.
QString VerifierNomInstance(const QString& nom) {
  if (!TParametresServicesNTMultiServeur::EstNomInstanceValide(nom))
    throw Exception(ParametresServiceNT_RS_NomInstanceIncorrect_S, {nom});
  return nom;
}

}  // namespace

// The login and password are duplicated here and again by their getters, so a caller never shares
// the stored objects. The object is freed at its last release, so it is to be held through an
// interface pointer.
TParametresServiceNT::TParametresServiceNT(const IPtr<IDelegueParametresServicesNT>& ADelegue,
                                           const QString& AIdentifiant, const QString& ADescription,
                                           const QString& AExecutable, const QString& AParametresLigneDeCommande,
                                           const QStringList& ADependances, const TypeLoginOffusque& ALogin,
                                           const TypeMotDePasseOffusque& AMotDePasse)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FDelegue(ADelegue),
      FIdentifiant(AIdentifiant),
      FDescription(ADescription),
      FExecutable(AExecutable),
      FParametresLigneDeCommande(AParametresLigneDeCommande),
      FDependances(ADependances),
      FLogin(ALogin.Dupliquer()),
      FMotDePasse(AMotDePasse.Dupliquer()) {}

void TParametresServiceNT::NotifierDelegue(const IPtr<IInterface>& AArgument) {
  if (FDelegue) FDelegue->Notifier(AArgument);
}

TParametresServiceNTStd::TParametresServiceNTStd(const IPtr<IDelegueParametresServicesNT>& ADelegue,
                                                 const QString& AIdentifiant, const QString& ATitre,
                                                 const QString& ADescription, const QString& AExecutable,
                                                 const QString& AParametresLigneDeCommande,
                                                 const QStringList& ADependances, const TypeLoginOffusque& ALogin,
                                                 const TypeMotDePasseOffusque& AMotDePasse)
    : TParametresServiceNT(ADelegue, AIdentifiant, ADescription, AExecutable, AParametresLigneDeCommande,
                           ADependances, ALogin, AMotDePasse),
      FTitre(ATitre) {}

// Everything but the name is left empty, the login included, and there is no delegate, so
// NotifierDelegue does nothing.
TParametresServiceNTStd::TParametresServiceNTStd(const QString& AIdentifiant)
    : TParametresServiceNTStd(nullptr, AIdentifiant, QString(), QString(), QString(), QString(), QStringList(),
                              TypeLoginOffusque(), TypeMotDePasseOffusque()) {}

// The application information is read without a test, so it must not be null. The name check runs
// while the base class's arguments are evaluated: an incorrect name raises before anything is
// built.
TParametresServicesNTMultiServeur::TParametresServicesNTMultiServeur(
    const IPtr<IInformationApplication>& AInformationApplication, const IPtr<IDelegueParametresServicesNT>& ADelegue,
    const QString& ANomInstance, const QString& ARadical, const QString& ALibelleProduit, const QString& ADescription,
    const QString& AExecutable, const QStringList& ADependances, const TypeLoginOffusque& ALogin,
    const TypeMotDePasseOffusque& AMotDePasse)
    : TParametresServiceNT(ADelegue, QString(), ADescription, AExecutable,
                           Format(QStringLiteral(" -Serveur \"%s\""), {VerifierNomInstance(ANomInstance)}), ADependances, ALogin,
                           AMotDePasse),
      FVersionPrincipale(VersionPrincipale(AInformationApplication->GetVersion())),
      FNomInstance(ANomInstance),
      FLibelleProduit(ALibelleProduit) {
  // Set here and not through the base class because it needs FVersionPrincipale, which is
  // initialised after the base. Radical "ServeurORQ", version 5.2 and CRC 0x12345678 give
  // "ServeurORQ52Service12345678". Another instance name or main version changes the identifier,
  // and an installed service is found again by it.
  FIdentifiant = Format(QStringLiteral("%s%d%dService%x"), {ARadical, NumeroVersion(FVersionPrincipale, 0),
                                              NumeroVersion(FVersionPrincipale, 1),
                                              TMethodesMathematique::Crc32_Old(ANomInstance)});
}

// The name ends up between double quotes after -Serveur: a quote would close the argument early,
// and a line break would start a new line in the unit file. Spaces are accepted, since the quotes
// hold them together. An empty name passes too and gives -Serveur "".
bool TParametresServicesNTMultiServeur::EstNomInstanceValide(const QString& ANomInstance) {
  for (const QChar c : ANomInstance)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == u'"' || c == u'/' || c == u'\\' ||
        c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
      return false;
  return true;
}

// The suffix comes from a virtual method, so the title is composed at each call and not in the
// constructor, where the derived part does not exist yet.
QString TParametresServicesNTMultiServeur::GetTitre() {
  return Format(QStringLiteral("%s %d%d %s (%x)"), {FLibelleProduit, NumeroVersion(FVersionPrincipale, 0),
                                     NumeroVersion(FVersionPrincipale, 1), GetSuffixeTitre(),
                                     TMethodesMathematique::Crc32_Old(FNomInstance)});
}

TParametresServicesNTMultiServeurInfosXFCG::TParametresServicesNTMultiServeurInfosXFCG(
    const IPtr<IInformationApplication>& AInformationApplication, const IPtr<IDelegueParametresServicesNT>& ADelegue,
    const QString& ANomInstance, const QString& ARadical, const QString& ALibelleProduit, const QString& ADescription,
    const QString& AExecutable, const QStringList& ADependances, const TypeLoginOffusque& ALogin,
    const TypeMotDePasseOffusque& AMotDePasse, const QString& ASuffixeTitre)
    : TParametresServicesNTMultiServeur(AInformationApplication, ADelegue, ANomInstance, ARadical, ALibelleProduit,
                                        ADescription, AExecutable, ADependances, ALogin, AMotDePasse),
      FSuffixeTitre(ASuffixeTitre) {}

// Leaves out the CRC that the inherited title appends, because the stored suffix is expected to
// carry it already.
QString TParametresServicesNTMultiServeurInfosXFCG::GetTitre() {
  return Format(QStringLiteral("%s %d%d %s"), {FLibelleProduit, NumeroVersion(FVersionPrincipale, 0),
                                NumeroVersion(FVersionPrincipale, 1), GetSuffixeTitre()});
}

IPtr<IParametresServicesNT> CreerParametresServiceServeurOrq(const IPtr<IInformationApplication>& AInformationApplication,
                                                              const IPtr<IDelegueParametresServicesNT>& ADelegue,
                                                              const QString& AQualificatif, const QString& ANomInstance,
                                                              const QString& AExecutable, const TypeLoginOffusque& ALogin,
                                                              const TypeMotDePasseOffusque& AMotDePasse) {
  // The same CRC goes into the identifier built by the constructor, so the hexadecimal number in
  // the title lets one match a title to its service name.
  const uint32_t crc = TMethodesMathematique::Crc32_Old(ANomInstance);
  const QString descriptionServeur = InstanciateursCommunsApplicationsServeurOrq_RS_DescriptionServiceNTServeur;
  // The suffix brings its own leading space and GetTitre puts another before it. For version 5.2
  // and CRC 0x12345678 the title is "ORQ Serveur 52", two spaces, then "(12345678)"; the qualifier
  // "Test" would stand between those two spaces and the parenthesis, followed by one space.
  const QString suffixe = AQualificatif.isEmpty() ? Format(QStringLiteral(" (%x)"), {crc}) : Format(QStringLiteral(" %s (%x)"), {AQualificatif, crc});
  const QString description =
      AQualificatif.isEmpty() ? descriptionServeur : Format(QStringLiteral("%s (%s)"), {descriptionServeur, AQualificatif});
  return IPtr<IParametresServicesNT>(CreerInterface<TParametresServicesNTMultiServeurInfosXFCG>(
      AInformationApplication, ADelegue, ANomInstance, QStringLiteral("ServeurORQ"), QStringLiteral("ORQ Serveur"),
      description, AExecutable, QStringList(), ALogin, AMotDePasse, suffixe));
}
