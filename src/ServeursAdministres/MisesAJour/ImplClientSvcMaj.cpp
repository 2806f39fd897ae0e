/*
 * Carries an update from the choice of a version to the request for its installation, entirely
 * through the low-level client. The update methods settle a target, compare it with the running
 * version, check that the program may stop, download what is not yet available and then ask for
 * the installation. The graphical forms put questions and show errors between these steps, while
 * the non-graphical form decides from the update mode, the settings and whether the call is
 * automatic. The best version, the scheduled-update notices and the stop request are kept by the
 * low-level client, so these classes share them through it.
 */
#include "ServeursAdministres/MisesAJour/ImplClientSvcMaj.h"

#include "Dialogues/Internet/FrameAfficHtml.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Plateforme/Exceptions.h"
#include "Serialisation/Services/Resultat.h"
#include "ServeursAdministres/MisesAJour/ErreursSvcMaj.h"
#include "ServeursAdministres/GestionServeurAdministre.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

TClientSvcMaj::TClientSvcMaj(const IPtr<IClientBasNiveauSvcMaj>& AClientBasNiveau)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FClientBasNiveau(AClientBasNiveau) {}

std::unique_ptr<TDocumentXml> TClientSvcMaj::DocumentJournal(const QStringList& ACategories, int32_t AIndiceJournal) {
  // Read outside the try block: a failure to obtain the journal reaches the caller, and only a
  // text that does not parse becomes an empty document.
  const QString texte = FClientBasNiveau->GetJournal(ACategories, AIndiceJournal);
  try {
    return TDocumentXml::ChargerTexte(texte);
  } catch (const EErreurXml&) {
    // The document stays as the parser leaves it: empty.
    return std::make_unique<TDocumentXml>();
  }
}

std::unique_ptr<TDocumentXml> TClientSvcMaj::DocumentExtraction(const QStringList&) {
  throw Exception(ImplClientSvcMaj_RS_ExtractionNonImplementee.Texte());
}

bool TClientSvcMaj::RechercherMaj() {
  // Both calls pass false for AAutomatique because the search was asked for: the service is
  // queried afresh and problems are reported instead of being passed over.
  if (GetParam().OptionsMaj & osmDerniereVersion) return MettreAJourDerniereVersion(false);
  return MettreAJourVersion(GetMeilleureVersion(), true, false);
}

bool TClientSvcMaj::MajProgrammee(TypeProduitTalmeo& AProduit, TypeGenreApplicationTalmeo& AGenreApp,
                                  TypeVersion& AVersion, int32_t& ANbSecondesAvantMaj,
                                  TypeNatureDelaiAvantMaj& ANatureDelai) {
  // Cleared first, so that the caller never reads back its own earlier version if the low-level
  // client leaves the parameter alone.
  AVersion = TypeVersion();
  return FClientBasNiveau->MajProgrammee(AProduit, AGenreApp, AVersion, ANbSecondesAvantMaj, ANatureDelai);
}

TypeVersion TClientSvcMaj::CalculerVersionCible(const TypeVersion& AVersion, bool AAutomatique) {
  TypeVersion cible;
  if (AvecQuatriemeNumeroHaut(AVersion)) {
    cible = AVersion;
  } else {
    const TypeVersion ligne(AVersion, 3, true);
    TypeVersion derniere;
    FClientBasNiveau->ChercherDerniereVersion(derniere, !AAutomatique);
    cible = TypeVersion(derniere, 3, true) == ligne ? derniere : ligne;
  }
  SetMeilleureVersion(cible);
  return cible;
}

bool TClientSvcMaj::EtapeFermeture() {
  // Read after the installation step, since the service may ask for the stop in answer to that
  // request.
  const bool arret = FClientBasNiveau->GetArretPourMajDemande();
  if (!arret) FClientBasNiveau->SetNotifierMajProgrammee(true);
  return arret;
}

TypeVersion TClientSvcMaj::VersionCourante() {
  const IPtr<IInformationApplication> information = GetInformationApplication();
  return information ? information->GetVersion() : TypeVersion();
}

void TClientSvcMaj::VerifierArretPossible() {
  QString raison;
  // Raised as an Exception and not as the silent EAbort, so that the graphical forms show the
  // reason to the user.
  if (!FClientBasNiveau->ArretPossiblePourMaj(raison)) throw Exception(raison);
}

void TClientSvcMaj::TerminerApplication() {
  if (FTerminaison)
    FTerminaison();
  else
    QCoreApplication::quit();
}

// Graphical forms.

bool TClientSvcMajGraphique::Confirmer(const QString& AMessage) {
  // Once the service has asked for the stop, no message box may hold the program back: the
  // question counts as refused without being shown.
  if (FClientBasNiveau->GetArretPourMajDemande()) return false;
  return MessageConfirmation(AMessage, QString()) == mrYes;
}

void TClientSvcMajGraphique::Alerter(const QString& AMessage) {
  if (!FClientBasNiveau->GetArretPourMajDemande()) MessageAlerte(AMessage);
}

void TClientSvcMajGraphique::AfficherErreurTypeMime(const QString& ATitre, const QString& AExplication,
                                                    const QString& AMessage, const QString& AContenu) {
  AfficherErreurHtml(ATitre, AExplication, AMessage, AContenu);
}

QString TClientSvcMajGraphique::Question(bool ADisponible) const {
  return ADisponible ? ImplClientSvcMajGraphique_RS_ConfirmationMiseAJour.Texte()
                     : ImplClientSvcMajGraphique_RS_ConfirmationTelechargement.Texte();
}

void TClientSvcMajGraphique::EtapeInstallation(const TypeVersion& ACible, bool ADisponible) {
  // The download comes before the question about the other copies, so a refusal there leaves the
  // version downloaded but not installed.
  if (!ADisponible) FClientBasNiveau->TelechargerVersion(ACible);
  const IPtr<IInformationApplication> information = GetInformationApplication();
  if (FClientBasNiveau->NombreAutresClientsDeMemeExecutable() != 0 &&
      !Confirmer(Format(ImplClientSvcMajGraphique_RS_ConfirmationArretAutresProcessus_S,
                        {information ? information->GetNomApplication() : QString()})))
    return;
  FClientBasNiveau->InstallerVersion(ACible);
  // Unless the service stops this program for the installation now, the user is told what was asked: a "Yes"
  // that ends with nothing on screen reads as a failure.
  if (!FClientBasNiveau->GetArretPourMajDemande())
    MessageInformation(
        Format(ImplClientSvcMajGraphique_RS_InstallationDemandee_S,
               {information ? information->GetLibelleVersionDe(ACible, 4, OptionsLibelleVersionOctet(1)).trimmed()
                            : ACible.EnChaine()}),
        QString());
}

// AErreur must hold an exception, as rethrowing a null pointer is undefined; the callers pass the
// current one from inside a catch block. Rethrowing lets the handlers sort it by type, and they
// are tried in order, so the one for Exception has to stay last.
void TClientSvcMajGraphique::AfficherErreur(const std::exception_ptr& AErreur) {
  try {
    std::rethrow_exception(AErreur);
  } catch (const EAbort&) {
  } catch (const EResultat& e) {
    // Only a result that carries the refused answer's content gets the HTML dialog; other service
    // errors are shown as a plain alert.
    if (const IPtr<IErreurTypeMimeNonValide> erreur = Supports<IErreurTypeMimeNonValide>(e.Resultat()))
      AfficherErreurTypeMime(ImplClientSvcMajGraphique_RS_AfficHtmlTitreFiche.Texte(),
                             ImplClientSvcMajGraphique_RS_AfficHtmlExplicationErreur.Texte(), e.Message(),
                             erreur->GetContenuReponse());
    else
      Alerter(e.Message());
  } catch (const Exception& e) {
    Alerter(e.Message());
  }
}

bool TClientSvcMajGraphique::MettreAJourDerniereVersion(bool AAutomatique) {
  const TypeVersion courante = VersionCourante();
  TypeVersion derniere;
  try {
    // A failed search ends the method before the closing step, so the scheduled-update notices
    // keep their present setting. An automatic search fails without a message.
    FClientBasNiveau->ChercherDerniereVersion(derniere, !AAutomatique);
    SetMeilleureVersion(derniere);
  } catch (const EAbort&) {
    return false;
  } catch (const Exception& e) {
    if (!AAutomatique) Alerter(e.Message());
    return false;
  }
  // An automatic call with MajDemarrage off asks nothing, yet the best version has been refreshed
  // above and the closing step still runs.
  if (!(AAutomatique && !GetParam().MajDemarrage)) {
    if (derniere > courante) {
      try {
        const bool disponible = FClientBasNiveau->VersionDisponible(derniere);
        VerifierArretPossible();
        if (Confirmer(Question(disponible))) EtapeInstallation(derniere, disponible);
      } catch (const Exception&) {
        AfficherErreur(std::current_exception());
      }
    } else if (!AAutomatique) {
      Alerter(ImplClientSvcMajGraphique_RS_PasDeMiseAJour.Texte());
    }
  }
  return EtapeFermeture();
}

bool TClientSvcMajGraphique::MettreAJourVersion(const TypeVersion& AVersion, bool AConnexionPossible,
                                                bool AAutomatique) {
  // Outside the try blocks below, so a failed search reaches the caller even in an automatic call.
  const TypeVersion cible = CalculerVersionCible(AVersion, AAutomatique);
  const TypeVersion courante = VersionCourante();
  // The target must be strictly newer, and the running and requested versions must both have a
  // high fourth number or both lack one. If only the requested version has one, nothing is
  // installed however new it is, and the scheduled-update notices are turned off.
  if (!(cible > courante) || AvecQuatriemeNumeroHaut(courante) != AvecQuatriemeNumeroHaut(AVersion)) {
    FClientBasNiveau->SetNotifierMajProgrammee(false);
    if (!AAutomatique) Alerter(ImplClientSvcMajGraphique_RS_PasDeMiseAJour.Texte());
    return false;
  }
  const bool refus = AAutomatique && !GetParam().MajDemarrage;
  bool disponible = false;
  try {
    disponible = FClientBasNiveau->VersionDisponible(cible);
    VerifierArretPossible();
  } catch (const EAbort&) {
    return false;
  } catch (const Exception& e) {
    if (!refus) Alerter(e.Message());
    return false;
  }
  bool accepte = false;
  try {
    // When the connection is impossible, the question is put even if automatic updates are off,
    // because the user cannot go on with this version. Otherwise an automatic call asks only about
    // a version already available, while a call from the user also offers the download.
    if (!AConnexionPossible)
      accepte = Confirmer(ImplClientSvcMajGraphique_RS_NonCompatible.Texte() + QStringLiteral("\r\n") +
                          Question(disponible));
    else if (!refus && (!AAutomatique || disponible))
      accepte = Confirmer(Question(disponible));
    // A refusal returns before the closing step and so does not turn the scheduled-update notices
    // on.
    if (!accepte) return false;
    EtapeInstallation(cible, disponible);
  } catch (const Exception&) {
    AfficherErreur(std::current_exception());
  }
  return EtapeFermeture();
}

bool TClientSvcMajGraphiqueSecondaire::InstallerVersionCompatible(const TypeVersion& AVersion) {
  QString chemin = FClientBasNiveau->LaVersionEstInstallee(AVersion);
  if (!chemin.isEmpty()) {
    Alerter(ImplClientSvcMajGraphique_RS_NonCompatible.Texte() + QStringLiteral("\r\n") +
            ImplClientSvcMajGraphique_RS_VersionCompatibleDetectee.Texte());
    // Must precede the termination: LancerProgramme raises when the start fails, and this program
    // then keeps running.
    LancerProgramme(chemin);
    TerminerApplication();
    return true;
  }
  const IPtr<IInformationApplication> information = GetInformationApplication();
  const QString nom = information ? information->GetLibelleVersionDe(AVersion, 4, OptionsLibelleVersionOctet(2))
                                  : AVersion.EnChaine();
  if (Confirmer(ImplClientSvcMajGraphique_RS_NonCompatible.Texte() + QStringLiteral("\r\n\r\n") +
                Format(ImplClientSvcMajGraphique_RS_PropositionInstallationVersionMajeure_S, {nom}))) {
    // An empty path means there is nothing to start; the method then returns false and the program
    // stays open.
    chemin = FClientBasNiveau->InstallerVersionMajeure(AVersion);
    if (!chemin.isEmpty()) {
      LancerProgramme(chemin);
      TerminerApplication();
      return true;
    }
  }
  return false;
}

void TClientSvcMajGraphiqueSecondaire::LancerProgramme(const QString& AChemin) {
  // The path comes from the update service: only an executable file is started, directly, never through a shell
  // or a file association.
  const QFileInfo fichier(AChemin);
  // The start is the last operand, so it is attempted only after the three checks pass; a relative
  // path raises without starting anything. The detached process outlives this program, which ends
  // just afterwards.
  if (!fichier.isAbsolute() || !fichier.isFile() || !fichier.isExecutable() ||
      !QProcess::startDetached(fichier.absoluteFilePath(), {}, fichier.absolutePath()))
    throw Exception(Format(ImplClientSvcMaj_RS_ProgrammeNonExecutable_S, {AChemin}));
}

// Non-graphical forms.

void TClientSvcMajNonGraphique::Installer(const TypeVersion& ACible, bool ADisponible) {
  VerifierArretPossible();
  if (!ADisponible) FClientBasNiveau->TelechargerVersion(ACible);
  FClientBasNiveau->InstallerVersion(ACible);
}

bool TClientSvcMajNonGraphique::MettreAJourDerniereVersion(bool AAutomatique) {
  try {
    const TypeVersion courante = VersionCourante();
    TypeVersion derniere;
    FClientBasNiveau->ChercherDerniereVersion(derniere, !AAutomatique);
    SetMeilleureVersion(derniere);
    // The update mode or a call from the user is enough to install a newer version. An automatic
    // call also needs MajDemarrage and no failed installation of that version reported for the
    // interval 5, which keeps it from repeating a failing installation at each run.
    if (derniere > courante &&
        (FClientBasNiveau->GetModeMaj() || !AAutomatique ||
         (GetParam().MajDemarrage && !FClientBasNiveau->InstallerVersionAEchoue(derniere, 5)))) {
      VerifierArretPossible();
      if (!FClientBasNiveau->VersionDisponible(derniere)) FClientBasNiveau->TelechargerVersion(derniere);
      FClientBasNiveau->InstallerVersion(derniere);
    }
  } catch (...) {
    // An automatic call drops the error and still reaches the closing step; otherwise the caller
    // receives it and that step is skipped.
    if (!AAutomatique) throw;
  }
  return EtapeFermeture();
}

bool TClientSvcMajNonGraphique::MettreAJourVersion(const TypeVersion& AVersion, bool AConnexionPossible,
                                                   bool AAutomatique) {
  const TypeVersion cible = CalculerVersionCible(AVersion, AAutomatique);
  const TypeVersion courante = VersionCourante();
  if (!(cible > courante) || AvecQuatriemeNumeroHaut(courante) != AvecQuatriemeNumeroHaut(AVersion)) {
    FClientBasNiveau->SetNotifierMajProgrammee(false);
    return false;
  }
  try {
    const bool disponible = FClientBasNiveau->VersionDisponible(cible);
    VerifierArretPossible();
    // An automatic call outside the update mode does not download while the connection is
    // possible: with disponible false and AConnexionPossible true, nothing happens. If the
    // connection is impossible, the same version is downloaded and installed, provided
    // MajDemarrage is on and no recent failure is reported.
    if (FClientBasNiveau->GetModeMaj() || !AAutomatique ||
        (GetParam().MajDemarrage && (disponible || !AConnexionPossible) &&
         !FClientBasNiveau->InstallerVersionAEchoue(cible, 5))) {
      if (!disponible) FClientBasNiveau->TelechargerVersion(cible);
      FClientBasNiveau->InstallerVersion(cible);
    }
  } catch (...) {
    if (!AAutomatique) throw;
  }
  return EtapeFermeture();
}
