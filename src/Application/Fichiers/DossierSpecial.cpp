/*
 * Builds the folder paths of the application's data, documents and temporary files, and creates
 * them on request. The roots come from overrides kept in the registry store, else from the system;
 * the constructor writes the overrides it is given, then reads them all back. GetDossierNomme
 * assembles a path from a root, a level, the options and the command line's instance, and the
 * other folder methods of the class go through it. The data folder is kept once known, whether it
 * came from the execution context, the first request or SetDossierDonnees.
 */
#include "Application/Fichiers/DossierSpecial.h"

#include "Application/LigneDeCommande.h"
#include "Application/Systeme/MagasinRegistre.h"
#include "Application/Fichiers/QzPath.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Format.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// ---- Overrides

bool TSurchargeRepertoireWindows::AjouterSurcharge(const QString& ANom, const QString& AValeur) {
  // The first value given for a name stays; a duplicate is refused with False and changes nothing.
  if (FSurcharges.contains(ANom)) return false;
  FSurcharges.insert(ANom, AValeur);
  return true;
}

QString TSurchargeRepertoireWindows::GetValeurSurcharge(const QString& ANom) {
  const auto it = FSurcharges.constFind(ANom);
  // An unknown name raises instead of answering an empty text, which the readers of overrides take
  // as "no override".
  if (it == FSurcharges.constEnd()) throw EListError(Format(DossierSpecial_RS_SurchargeAbsente_S, {ANom}));
  return *it;
}

QString CleSurchargesRepertoires() { return QStringLiteral("SOFTWARE\\Talmeo\\SurchargeRepertoiresWindows"); }

void EcrireSurchargesRepertoires(const IPtr<ISurchargeRepertoiresWindows>& ASurcharges) {
  // The key is created even when there are no overrides to write. The first write refused ends the
  // loop silently, and the values already written stay.
  if (!TMagasinRegistre::CreerCle(TypeRucheRegistre::Machine, CleSurchargesRepertoires())) return;
  if (!ASurcharges) return;
  for (const QString& nom : ASurcharges->GetNomsSurcharges())
    if (!TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Machine, CleSurchargesRepertoires(), nom,
                                        ASurcharges->GetValeurSurcharge(nom)))
      return;
}

namespace {
// The folder of the executable, without its final "/" (kept for the root itself).
QString DossierExecutable() {
  const QString dossier = QFileInfo(CheminExecutable()).absolutePath();
  return dossier;
}

QString ValeurSurcharge(const QString& ANom) {
  QString valeur;
  // A missing value and an empty one mean the same to the callers: no override. A relative path
  // raises, since its meaning would change with the current directory.
  if (!TMagasinRegistre::LireValeur(TypeRucheRegistre::Machine, CleSurchargesRepertoires(), ANom, valeur))
    return QString();
  if (!valeur.isEmpty() && !QDir::isAbsolutePath(valeur))
    throw Exception(Format(DossierSpecial_RS_SurchargeInvalide_SS, {ANom, valeur}));
  return valeur;
}

QString Joindre(const QString& ABase, const QString& APartie) { return CombinerChemin(ABase, APartie, true); }
}  // namespace

void LireSurchargesRepertoires(QString& ADonneesCommunes, QString& ADocuments) {
  // A value named after the executable's own folder wins, so one installation can have a root
  // apart from the others on the machine. The general name is looked up when that one is missing
  // or empty.
  ADonneesCommunes = ValeurSurcharge(DossierExecutable());
  if (ADonneesCommunes.isEmpty()) ADonneesCommunes = ValeurSurcharge(QStringLiteral("CSIDL_COMMON_APPDATA"));
  ADocuments = ValeurSurcharge(QStringLiteral("CSIDL_MYDOCUMENTS"));
}

QString DossierApplicationsInternes(const QString& ACheminExecutable) {
  QString racine, documents;
  // The overrides are read again at each call, as there is no TDossierSpecial here whose roots
  // could be used.
  LireSurchargesRepertoires(racine, documents);
  if (racine.isEmpty()) racine = TDossierSpecial::RacineDonneesCommunesSysteme();
  const QFileInfo executable(ACheminExecutable.isEmpty() ? CheminExecutable() : ACheminExecutable);
  // Flattens the executable's full path into one folder name, so that programs of the same name in
  // different folders stay apart: "/opt/a/console.bin" gives "/opt/a/console", then
  // "opt#a#console". completeBaseName removes just the last suffix.
  QString feuille = executable.absolutePath() + QLatin1Char('/') + executable.completeBaseName();
  feuille.remove(QLatin1Char(':'));
  while (feuille.startsWith(QLatin1Char('/'))) feuille.remove(0, 1);
  feuille.replace(QLatin1Char('/'), QLatin1Char('#'));
  return AvecSeparateurFinal(Joindre(Joindre(Joindre(Joindre(racine, QStringLiteral("Talmeo")),
                                                     QStringLiteral("_Interne")),
                                             QStringLiteral("Applications")),
                                     feuille));
}

// ---- TDossierSpecial

QString TDossierSpecial::RacineDonneesCommunesSysteme() { return TMagasinRegistre::RacineMachine(); }

QString TDossierSpecial::RacineDocumentsSysteme() {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

TDossierSpecial::TDossierSpecial(const IPtr<IInformationApplication>& AInformationApplication,
                                 const IPtr<IContexteExecution>& AContexteExecution,
                                 const IPtr<ISurchargeRepertoiresWindows>& ASurchargeRepertoiresWindows)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FInformationApplication(AInformationApplication) {
  // Must come before the reading below, so that the overrides given here count for this object's
  // own roots. The roots are then fixed for its lifetime.
  if (ASurchargeRepertoiresWindows) EcrireSurchargesRepertoires(ASurchargeRepertoiresWindows);
  LireSurchargesRepertoires(FRacineDonneesCommunes, FRacineDocuments);
  if (FRacineDonneesCommunes.isEmpty()) FRacineDonneesCommunes = RacineDonneesCommunesSysteme();
  if (FRacineDocuments.isEmpty()) FRacineDocuments = RacineDocumentsSysteme();
  // Comes last because GetDossierContexte builds and creates a folder under the roots set above.
  if (AContexteExecution) FDossierDonnees = GetDossierContexte(AContexteExecution);
}

QString TDossierSpecial::GetDossier(TypeRacineDossierSpecial ARacine, TypeNiveauDossierSpecial ANiveau,
                                    TypeOptionsDossierSpecial AOptions, const QString& ASousDossier) {
  return GetDossierNomme(FInformationApplication->GetCodeGenreApplication(), ARacine, ANiveau, AOptions,
                         ASousDossier);
}

QString TDossierSpecial::GetDossierNomme(const QString& ANom, TypeRacineDossierSpecial ARacine,
                                         TypeNiveauDossierSpecial ANiveau, TypeOptionsDossierSpecial AOptions,
                                         const QString& ASousDossier) {
  QString base;
  switch (ARacine) {
    case rdsDonneesCommunes: base = FRacineDonneesCommunes; break;
    case rdsDocuments: base = FRacineDocuments; break;
    case rdsTemporaire: {
      // canonicalFilePath resolves symbolic links and answers an empty text when the folder does
      // not exist, hence the fallback.
      const QString temporaire = QFileInfo(QDir::tempPath()).canonicalFilePath();
      base = temporaire.isEmpty() ? QStringLiteral("/tmp") : temporaire;
      break;
    }
  }
  QString r;
  if (!base.isEmpty()) {
    r = Joindre(base, QStringLiteral("Talmeo"));
    // The >= tests rely on the order of the levels in the enumeration: a deeper level includes the
    // parts of the shallower ones.
    if (ANiveau >= NDS_Produit) r = Joindre(r, FInformationApplication->GetCodeProduit());
    if (ANiveau >= NDS_Application) r = Joindre(r, ANom);
    if (ANiveau == NDS_ApplicationCommun) r = Joindre(r, QStringLiteral("TOUTES VERSIONS"));
    if (ANiveau == NDS_AppliVersionnee) {
      // The version label is added when it says more than the major number. With v "12-3" and
      // major version 12, a label "2024" gives "VERSION 12-3 (2024)", while an empty label or "12"
      // gives "VERSION 12-3".
      const QString v = VersionPrincipale(FInformationApplication->GetVersion()).EnChaine(QStringLiteral("-"));
      const QString t = FInformationApplication->GetLibelleNumeroVersion();
      const QString premier = QString::number(FInformationApplication->GetVersion().VersionMajeure());
      r = Joindre(r, !t.isEmpty() && t != premier ? Format(u"VERSION %s (%s)", {v, t}) : Format(u"VERSION %s", {v}));
    }
  } else {
    // Without a root, the level and the name are ignored; the country, the subfolder and the
    // instance are still added below.
    r = DossierBin();
  }
  if (AOptions.Contient(odsParPays)) r = Joindre(r, CodePaysDistribution(FInformationApplication->GetPaysDistribution()));
  if (!ASousDossier.isEmpty()) r = Joindre(r, ASousDossier);
  QString instance;
  // The instance is the last part of the path, after the country and the subfolder, so instances
  // started with different names get separate folders. A name that is not simple raises before any
  // folder is created.
  if (TLigneDeCommande::ValeurParam(QStringLiteral("instance"), instance) && !instance.isEmpty()) {
    if (!EstNomSimple(instance)) throw Exception(Format(DossierSpecial_RS_NomInvalide_SS, {u"instance", instance}));
    r = Joindre(r, instance);
  }
  // GetDossierContexte appends a name straight to this result and so needs the final separator.
  // The folder is created once the path is complete, and not at all without odsCreer.
  r = AvecSeparateurFinal(r);
  // The shared data's folders are the machine's, read by every user whatever the umask of the process that made them.
  if (AOptions.Contient(odsCreer) && ARacine == rdsDonneesCommunes && !base.isEmpty())
    TMagasinRegistre::CreerDossierMachine(r);
  else if (AOptions.Contient(odsCreer))
    ForcerDossier(r);
  return r;
}

QString TDossierSpecial::GetDossierContexte(const IPtr<IContexteExecution>& AContexte) {
  const uint8_t genre = AContexte->GetGenre();
  // Kinds beyond the last one in sousDossiers get the plain version folder, without country or
  // identifier. This test also keeps the index used below inside the table, whose order must
  // follow the kinds.
  if (genre > GenreContexteInstallations)
    return GetDossier(rdsDonneesCommunes, NDS_AppliVersionnee, TypeOptionsDossierSpecial{odsCreer}, QString());
  const QString b =
      GetDossier(rdsDonneesCommunes, NDS_AppliVersionnee, TypeOptionsDossierSpecial{odsCreer, odsParPays}, QString());
  static const char16_t* const sousDossiers[] = {u"Serveurs", u"Plannings", u"Installations"};
  const QString identifiant = AContexte->GetIdentifiant();
  // Kind 1 with the identifier "A7" gives b + "Plannings/A7/". Only b has been created at this
  // point; the context's own subfolder is not created here.
  QString r = b + QString::fromUtf16(sousDossiers[genre]);
  if (!identifiant.isEmpty()) {
    if (!EstNomSimple(identifiant))
      throw Exception(Format(DossierSpecial_RS_NomInvalide_SS, {u"le contexte d'exécution", identifiant}));
    r += QLatin1Char('/') + identifiant;
  }
  return AvecSeparateurFinal(r);
}

QString TDossierSpecial::GetDossierDonnees() {
  // Worked out at the first request, then kept. A folder set by the constructor's context or by
  // SetDossierDonnees is answered as it is.
  if (FDossierDonnees.isEmpty()) {
    // This product's data folder has neither version nor country, so its versions share it.
    if (FInformationApplication->GetProduit() == ZKV_OUTIL)
      FDossierDonnees = GetDossier(rdsDonneesCommunes, NDS_Application, TypeOptionsDossierSpecial{odsCreer}, QString());
    else
      FDossierDonnees = GetDossier(rdsDonneesCommunes, NDS_AppliVersionnee,
                                   TypeOptionsDossierSpecial{odsCreer, odsParPays}, QString());
  }
  return FDossierDonnees;
}

bool TDossierSpecial::SetDossierDonnees(const QString& ADossier) {
  // An empty folder is refused because GetDossierDonnees reads it as "not yet known" and would
  // replace it with the default.
  if (ADossier.isEmpty()) throw Exception(DossierSpecial_RS_DossierVide.Texte());
  // Kept exactly as given, with no final separator added, and before the creation: it stays in
  // force whatever ForcerDossier answers.
  FDossierDonnees = ADossier;
  return ForcerDossier(ADossier);
}
