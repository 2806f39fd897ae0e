/*
 * Builds the description of the running application: its names, the version shown to users, its
 * deployment environment and its distribution country. The base constructor derives the names from
 * the product and kind, then reads the environment, so later calls can reuse stored fields.
 * Version labels all end in GetLibelleVersionProduit, which relies on NumeroVersionAfficheProduit
 * to turn some internal major numbers into years. The common variant must settle the country, from
 * a distribution file or a default, before its base is constructed.
 */
#include "Application/ImplInformationApplication.h"

#include "Application/LigneDeCommande.h"
#include "Application/Systeme/MagasinRegistre.h"
#include "Application/Fichiers/QzPath.h"
#include "Plateforme/Format.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

// ---- Shared functions

QString CodeGenreApplication(TypeGenreApplicationTalmeo AGenre) {
  // The kind's numeric value is the index, so the order must follow the enumeration, and a new
  // kind needs its code at the same position. A value past the end gives an empty text.
  static const char* const codes[] = {"MONOPOSTE",        "CLIENT",          "SERVEUR",         "RELAIS",
                                      "POINTNET",         "CONTROLEUR",      "SERVICEWEB",      "ADMINSERVEUR",
                                      "ADMINRELAIS",      "ADMINSERVEURHTTP", "ADMINCONTROLEUR", "ADMINSERVICEWEB",
                                      "VARNELLE",         "INDEFINI",        "SURVEILLANT",     "ADMINCLIENTECHANGEDATA",
                                      "CLIENTECHANGEDATA"};
  return AGenre < std::size(codes) ? QString::fromLatin1(codes[AGenre]) : QString();
}

// These keywords are also what the registry stores and what EnvironnementDepuisMotCle recognises:
// changing one makes values already stored unreadable.
QString MotCleEnvironnement(TypeEnvironnementDeploiement AEnvironnement) {
  switch (AEnvironnement) {
    case ED_Production: return QStringLiteral("production");
    case ED_PreProduction: return QStringLiteral("staging");
    case ED_Developpement: return QStringLiteral("development");
  }
  return QString();
}

// Text for display only; EnvironnementDepuisMotCle does not read it back.
QString LibelleEnvironnement(TypeEnvironnementDeploiement AEnvironnement) {
  switch (AEnvironnement) {
    case ED_Production: return I_InformationApplication_RS_EnvironnementProduction.Texte();
    case ED_PreProduction: return I_InformationApplication_RS_EnvironnementPreProduction.Texte();
    case ED_Developpement: return I_InformationApplication_RS_EnvironnementDeveloppement.Texte();
  }
  return QString();
}

bool EnvironnementDepuisMotCle(const QString& ATexte, TypeEnvironnementDeploiement& AEnvironnement) {
  // "Staging" matches ED_PreProduction whatever its case. When nothing matches, the output keeps
  // its previous value, which lets LireEnvironnement set its default beforehand.
  for (const auto e : {ED_Production, ED_PreProduction, ED_Developpement}) {
    if (ATexte.compare(MotCleEnvironnement(e), Qt::CaseInsensitive) == 0) {
      AEnvironnement = e;
      return true;
    }
  }
  return false;
}

bool ApplicationsCompatibles(const IPtr<IInformationApplication>& A, const IPtr<IInformationApplication>& B,
                             int32_t ANombreNumeros) {
  return A->GetCodeProduit() == B->GetCodeProduit() && A->GetProduit() == B->GetProduit() &&
         A->GetGenreApplication() == B->GetGenreApplication() &&
         TypeVersion(A->GetVersion(), ANombreNumeros, true) == TypeVersion(B->GetVersion(), ANombreNumeros, true) &&
         A->GetPaysDistribution() == B->GetPaysDistribution();
}

// ---- TInformationApplication

TInformationApplication::TInformationApplication(const QString& ACodeProduit, TypeProduitTalmeo AProduit,
                                                 TypeGenreApplicationTalmeo AGenre, const TypeVersion& AVersion,
                                                 TypePlateforme APlateforme, TypePaysDistribution APaysDistribution,
                                                 TypeSourceEnvironnementDeploiement ASource)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FCodeProduit(ACodeProduit),
      FProduit(AProduit),
      FGenre(AGenre),
      FVersion(AVersion),
      FPlateforme(APlateforme),
      FPaysDistribution(APaysDistribution),
      FSourceEnvironnement(ASource) {
  // An undefined kind has no product label to rely on: the product code serves as both names and
  // the kind's code stays empty.
  if (FGenre == GAT_Indefini) {
    FNomProduit = FCodeProduit;
    FNomApplication = FCodeProduit;
  } else {
    FNomProduit = LibelleProduitTalmeo(FProduit);
    FNomApplication = NomApplicationDe(FNomProduit, FGenre);
    FCodeGenre = CodeGenreApplication(FGenre);
  }
  FNomProduitEtVersion = FNomProduit;
  // An empty version leaves the version label empty and the combined name without a number.
  // Otherwise ZKV_ORQ with major number 25 adds "2014".
  if (!FVersion.EstVide()) {
    FLibelleNumeroVersion = QString::number(NumeroVersionAffiche(FVersion.VersionMajeure()));
    FNomProduitEtVersion = FNomProduit + QLatin1Char(' ') + FLibelleNumeroVersion;
  }
  LireEnvironnement();
}

TInformationApplication::TInformationApplication(const QString& ACodeProduit, TypeProduitTalmeo AProduit,
                                                 TypeGenreApplicationTalmeo AGenre,
                                                 TypePaysDistribution APaysDistribution,
                                                 TypeSourceEnvironnementDeploiement ASource)
    : TInformationApplication(ACodeProduit, AProduit, AGenre, VersionExecutable(), PlateformeExecutable(),
                              APaysDistribution, ASource) {}

void TInformationApplication::LireEnvironnement() {
  FEnvironnement = ED_Production;
  QString valeur;
  // The command line wins outright: once "env" is given, the configured source is not consulted,
  // even if the word is unknown, in which case production stays.
  if (TLigneDeCommande::ValeurParam(QStringLiteral("env"), valeur)) {
    EnvironnementDepuisMotCle(valeur, FEnvironnement);
    return;
  }
  switch (FSourceEnvironnement) {
    // The executable's path is part of the lookup, so programs in different places keep separate
    // settings. SetEnvironnementDeploiement must write with the same key and path for the value to
    // be found again.
    case sedRegistre:
      if (TMagasinRegistre::LireValeur(TypeRucheRegistre::Utilisateur,
                                       ImplInformationApplication_RS_CleEnvironnement.TexteOriginal(),
                                       CheminExecutable(), valeur))
        EnvironnementDepuisMotCle(valeur, FEnvironnement);
      break;
    case sedVariableEnvironnement:
      valeur = qEnvironmentVariable("QZ_ENVIRONNEMENT");
      if (!valeur.isEmpty()) EnvironnementDepuisMotCle(valeur, FEnvironnement);
      break;
    case sedAucune:
      break;
  }
}

void TInformationApplication::SetEnvironnementDeploiement(TypeEnvironnementDeploiement AEnvironnement) {
  FEnvironnement = AEnvironnement;
  // With the other sources the change lasts only as long as this object. Even a stored value gives
  // way to "env" on the command line at the next start.
  if (FSourceEnvironnement == sedRegistre)
    TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Utilisateur,
                                   ImplInformationApplication_RS_CleEnvironnement.TexteOriginal(),
                                   CheminExecutable(), MotCleEnvironnement(AEnvironnement));
}

QString TInformationApplication::NomApplicationDe(const QString& P, TypeGenreApplicationTalmeo AGenre) {
  const QString espace = QStringLiteral(" ");
  // The word order depends on the kind. GAT_ServeurHttp and GAT_ClientEchangeData append their
  // text with no space, so any separator has to be in the text itself.
  switch (AGenre) {
    case GAT_Monoposte: return P + espace + ImplInformationApplication_RS_VersionMonoposte.Texte();
    case GAT_Client: return ImplInformationApplication_RS_VersionClient.Texte() + espace + P;
    case GAT_ServeurDonnees: return ImplInformationApplication_RS_VersionServeur.Texte() + espace + P;
    case GAT_Relais: return ImplInformationApplication_RS_VersionRelais.Texte() + espace + P;
    case GAT_ServeurHttp: return P + ImplInformationApplication_RS_VersionNet.Texte();
    case GAT_Controleur: return ImplInformationApplication_RS_VersionControleur.Texte() + espace + P;
    case GAT_ServiceWeb: return ImplInformationApplication_RS_VersionServiceWeb.Texte() + espace + P;
    case GAT_AdminServeurDonnees: return ImplInformationApplication_RS_VersionAdminServeur.Texte() + espace + P;
    case GAT_AdminRelais: return ImplInformationApplication_RS_VersionAdminRelais.Texte() + espace + P;
    case GAT_AdminServeurHttp:
      return Format(ImplInformationApplication_RS_VersionAdminServeurHttp_SS,
                    {P, ImplInformationApplication_RS_VersionNet.Texte()});
    case GAT_AdminControleur: return ImplInformationApplication_RS_VersionAdminControleur.Texte() + espace + P;
    case GAT_AdminServiceWeb:
      return Format(ImplInformationApplication_RS_VersionAdminServiceWeb_SS,
                    {ImplInformationApplication_RS_VersionServiceWeb.Texte(), P});
    // The constructor names GAT_Indefini without coming here, but a label requested for a kind
    // other than this application's own can still reach this case.
    case GAT_Varnelle:
    case GAT_Indefini:
      return ImplInformationApplication_RS_VersionApplicationNonIdentifiee.Texte() + espace + P;
    case GAT_Surveillant: return ImplInformationApplication_RS_VersionSurveillant.Texte() + espace + P;
    case GAT_AdminClientEchangeData:
      return Format(ImplInformationApplication_RS_VersionAdminClientEchangeData_SS,
                    {P, ImplInformationApplication_RS_VersionClientEchangeData.Texte()});
    case GAT_ClientEchangeData: return P + ImplInformationApplication_RS_VersionClientEchangeData.Texte();
  }
  return P;
}

uint32_t TInformationApplication::NumeroVersionAfficheProduit(TypeProduitTalmeo AProduit, uint32_t n,
                                                              int32_t ADecalage) {
  // Major numbers that no rule below covers are returned unchanged, so the result may be a year or
  // a plain version number.
  uint32_t r = n;
  switch (AProduit) {
    case ZKV_BRAVIK:
      // 20 and 21 share 2011, 22 and 23 share 2012, then 24 to 28 become 2013 to 2017.
      if (n == 20 || n == 21) r = 2011;
      else if (n == 22 || n == 23) r = 2012;
      else if (n >= 24 && n <= 28) r = n + 1989;
      break;
    case ZKV_ORQ:
      // 11 to 16 become 2005 to 2010 and 24 to 28 become 2013 to 2017; 21 and 23 have no rule for
      // this product and stay as they are.
      if (n >= 11 && n <= 16) r = n + 1994;
      else if (n == 20) r = 2011;
      else if (n == 22) r = 2012;
      else if (n >= 24 && n <= 28) r = n + 1989;
      break;
    case ZKV_MERLUNE:
      // 0 to 12 become 1998 to 2010, while 13 to 20 stay unchanged.
      if (n < 13) r = n + 1998;
      else if (n == 21) r = 2011;
      else if (n == 23) r = 2012;
      else if (n >= 24 && n <= 28) r = n + 1989;
      break;
    case ZKV_HQ:
      // 4 becomes 2006 and 15 becomes 2017.
      if (n >= 4 && n <= 15) r = n + 2002;
      break;
    default:
      break;
  }
  // A negative offset works although the sum is unsigned, because the arithmetic wraps: 2014 with
  // -1 gives 2013.
  return r + static_cast<uint32_t>(ADecalage);
}

uint32_t TInformationApplication::NumeroVersionAffiche(uint32_t ANumeroMajeur) {
  return NumeroVersionAfficheProduit(FProduit, ANumeroMajeur, 0);
}

QString TInformationApplication::LibelleNumeroVersionAffiche(uint32_t ANumeroMajeur) {
  return QString::number(NumeroVersionAffiche(ANumeroMajeur));
}

QString TInformationApplication::GetLibelleVersion(int32_t ANombreNumeros, TypeOptionsLibelleVersion AOptions) {
  return GetLibelleVersionDe(FVersion, ANombreNumeros, AOptions);
}

QString TInformationApplication::GetLibelleVersionDe(const TypeVersion& AVersion, int32_t ANombreNumeros,
                                                     TypeOptionsLibelleVersion AOptions) {
  return GetLibelleVersionProduit(AVersion, ANombreNumeros, AOptions, FProduit, FGenre);
}

QString TInformationApplication::GetLibelleVersionProduit(const TypeVersion& AVersion, int32_t ANombreNumeros,
                                                          TypeOptionsLibelleVersion AOptions,
                                                          TypeProduitTalmeo AProduit,
                                                          TypeGenreApplicationTalmeo AGenre) {
  TypeProduitTalmeo produit = AProduit;
  // Major numbers 22 and 23 decide the product by themselves, before the running application is
  // considered: 22 is labelled as ZKV_ORQ even inside a ZKV_MERLUNE application. For other numbers
  // ZKV_BRAVIK takes the running product when that is one of the three listed, and otherwise
  // remains.
  if (produit == ZKV_BRAVIK && AVersion.VersionMajeure() == 22)
    produit = ZKV_ORQ;
  else if (produit == ZKV_BRAVIK && AVersion.VersionMajeure() == 23)
    produit = ZKV_MERLUNE;
  else if (produit == ZKV_BRAVIK && (FProduit == ZKV_ORQ || FProduit == ZKV_MERLUNE || FProduit == ZKV_MERLUNEPRIM))
    produit = FProduit;

  QString r;
  // olvSansNom takes precedence over olvAvecGenre: the empty branch leaves the name out even when
  // both are set.
  if (AOptions.Contient(olvSansNom)) {
  } else if (AOptions.Contient(olvAvecGenre)) {
    // The stored names are reused when product and kind are this application's own, which keeps
    // the product code as the name for an undefined kind.
    if (produit != FProduit)
      r = NomApplicationDe(LibelleProduitTalmeo(produit), AGenre);
    else if (AGenre != FGenre)
      r = NomApplicationDe(FNomProduit, AGenre);
    else
      r = FNomApplication;
  } else {
    r = produit != FProduit ? LibelleProduitTalmeo(produit) : FNomProduit;
  }

  // Zero or a negative count leaves the version out altogether.
  if (ANombreNumeros > 0) {
    const uint32_t d = NumeroVersionAfficheProduit(produit, AVersion.VersionMajeure(), 0);
    // Above 2000 the mapped number is taken as a year and replaces the major number: version 25 of
    // ZKV_ORQ adds " 2014". Up to 2000 the version keeps its own numbers after a dash, so 9 adds "
    // - 9". The rule for ZKV_MERLUNE maps 2 to 2000, which still falls on the dash side.
    if (d <= 2000) {
      r += QStringLiteral(" - ") + TypeVersion(AVersion, ANombreNumeros, false).EnChaine();
    } else {
      r += QLatin1Char(' ') + QString::number(d);
      // A version of one number has nothing after the year: no lone "." is appended.
      if (ANombreNumeros > 1 && AVersion.Numeros.size() > 1) r += QLatin1Char('.') + AVersion.EnChaine(".", 1);
    }
  }
  // The platform is the one given to this object, even when the label describes another product or
  // version.
  if (AOptions.Contient(olvAvecPlateforme))
    r += QStringLiteral(" (") + (FPlateforme == TypePlateforme::win32 ? QStringLiteral("32bit") : QStringLiteral("64bit")) +
         QLatin1Char(')');
  return r;
}

// ---- TInformationApplicationCommuneTalmeo

TInformationApplicationCommuneTalmeo::TInformationApplicationCommuneTalmeo(TypeProduitTalmeo AProduit,
                                                                           TypeGenreApplicationTalmeo AGenre,
                                                                           bool AAvecFichierDistribution,
                                                                           TypePaysDistribution APaysParDefaut,
                                                                           TypeSourceEnvironnementDeploiement ASource)
    : TInformationApplicationCommuneTalmeo(AProduit, AGenre, PaysLu(AAvecFichierDistribution, APaysParDefaut),
                                           ASource) {}

// PaysLu runs while the delegating constructor's arguments are evaluated, so the country and its
// fallback flag arrive here together, in time for the base constructor.
TInformationApplicationCommuneTalmeo::TInformationApplicationCommuneTalmeo(TypeProduitTalmeo AProduit,
                                                                           TypeGenreApplicationTalmeo AGenre,
                                                                           TPaysLu APays,
                                                                           TypeSourceEnvironnementDeploiement ASource)
    : TInformationApplication(CodeProduitTalmeo(AProduit), AProduit, AGenre, APays.Pays, ASource) {
  FPaysParDefaut = APays.ParDefaut;
}

TInformationApplicationCommuneTalmeo::TPaysLu TInformationApplicationCommuneTalmeo::PaysLu(
    bool AAvecFichier, TypePaysDistribution AParDefaut) {
  // Using the default because no file was requested is not a fallback: the flag is true only when
  // the file was requested and could not be read.
  if (!AAvecFichier) return {AParDefaut, false};
  TypePaysDistribution pays;
  if (LirePaysDistribution(FichierDistribution(), pays)) return {pays, false};
  return {AParDefaut, true};
}

QString TInformationApplicationCommuneTalmeo::FichierDistribution() {
  const QFileInfo executable(CheminExecutable());
  QString nom = executable.fileName();
  const qsizetype point = nom.lastIndexOf(QLatin1Char('.'));
  // Only the last extension is cut: "Serveur.exe" leads to "Serveur.distrib" and "a.b.exe" to
  // "a.b.distrib". A dot in first position is not an extension, so such a name is kept whole.
  if (point > 0) nom.truncate(point);
  return DossierBin() + nom + QStringLiteral(".distrib");
}

bool TInformationApplicationCommuneTalmeo::LirePaysDistribution(const QString& AFichier, TypePaysDistribution& APays) {
  return LireFichierPaysDistribution(AFichier, APays);
}
