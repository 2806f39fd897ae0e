/*
 * Sets up the program on the machine, or removes it: shared folder, firewall rule, language,
 * event-log source. Initialiser turns the arguments into fields, Executer picks Installer or
 * Desinstaller from them, and the outcome is told through the exit code. Both directions compute
 * the rule name and the registry key with the same functions, from the executable's path and the
 * version label, so a removal finds only what was created under the same path and label. Derived
 * classes add their own steps through the Apres... methods.
 */
#include "Application/ApplicationInstallation.h"

#include "Application/Langues/ChangementDeLangue.h"
#include "Application/Systeme/DroitsWindows.h"
#include "Application/LigneDeCommande.h"
#include "Application/Systeme/MagasinRegistre.h"
#include "Objets/MethodesMathematique.h"
#include "Application/Fichiers/QzPath.h"
#include "Plateforme/Chemins.h"
#include "Plateforme/ConversionsNombres.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Format.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <grp.h>

namespace {

// Only the last suffix is cut: "outil.v2.exe" gives "outil.v2".
QString NomSansExtension(const QString& chemin) { return QFileInfo(chemin).completeBaseName(); }

// Created on first use and never freed, so the name can be set or read whatever the order in which
// static objects are built and destroyed.
QString& NomGroupeDefini() {
  static auto* nom = new QString;
  return *nom;
}

// The service group, created when missing by an administrator; raises when it should exist and does not.
void PreparerGroupeService() {
  const QByteArray nom = TApplicationInstallation::NomGroupeService().toLocal8Bit();
  const group* groupe = getgrnam(nom.constData());
  // Without administrator rights a missing group is no error: nothing is created and no group is
  // set.
  if (!groupe && EstAdministrateurWindows()) {
    QProcess::execute(QStringLiteral("/usr/sbin/groupadd"), {QStringLiteral("--system"), QString::fromLocal8Bit(nom)});
    // The result of groupadd is not consulted; a second lookup decides. A group that another
    // process created in the meantime is thus accepted too.
    groupe = getgrnam(nom.constData());
    if (!groupe)
      throw Exception(Format(ApplicationInstallation_RS_GroupeServiceNonCree.Texte(), {QString::fromLocal8Bit(nom)}));
  }
  if (groupe) DefinirGroupeService(groupe->gr_gid);
}

}  // namespace

// "orq" applies as long as no name, or an empty one, has been given. Another name has to be set
// before Installer runs, as the group is looked up there.
QString TApplicationInstallation::NomGroupeService() {
  return NomGroupeDefini().isEmpty() ? QStringLiteral("orq") : NomGroupeDefini();
}

void TApplicationInstallation::DefinirNomGroupeService(const QString& ANom) { NomGroupeDefini() = ANom; }

TApplicationInstallation::TApplicationInstallation(const IPtr<IInformationApplication>& AInformationApplication)
    : TApplicationTalmeoConsole(AInformationApplication, nullptr, true), FCheminVersCetExe(CheminExecutable()) {}

// The whole word is compared, so "Install" is accepted and "-install" is not. ModeApplication
// relies on this to choose this class.
bool TApplicationInstallation::GereCePremierParametre(const QString& APremierParametre) {
  return APremierParametre.compare(QStringLiteral("install"), Qt::CaseInsensitive) == 0 ||
         APremierParametre.compare(QStringLiteral("uninstall"), Qt::CaseInsensitive) == 0;
}

// The number in hexadecimal is computed from the full path, so two copies called "orq" in
// different folders share the start of the name but normally get separate rules. Changing this
// format would leave rules already created out of reach of the removal.
QString TApplicationInstallation::NomRegleParefeu(const QString& ACheminExecutable) {
  return Format(QStringLiteral("%s (%x)"), {NomSansExtension(ACheminExecutable), TMethodesMathematique::Crc32_Old(ACheminExecutable)});
}

// For the path /opt/orq and the label "3.2" the key ends in "orq 3.2", so each version label has
// its own source.
QString TApplicationInstallation::CleSourceJournal(const QString& ACheminExecutable,
                                                   const QString& ALibelleNumeroVersion) {
  return QStringLiteral("\\SYSTEM\\CurrentControlSet\\Services\\Eventlog\\Application\\") +
         NomSansExtension(ACheminExecutable) + u' ' + ALibelleNumeroVersion;
}

void TApplicationInstallation::Initialiser() {
  TApplicationTalmeoConsole::Initialiser();
  FDesinstallation = TLigneDeCommande::ParamStr(1).compare(QStringLiteral("uninstall"), Qt::CaseInsensitive) == 0;
  // When both switches are given, -serveur wins. With neither, FTypeInstallation keeps its initial
  // value.
  if (TLigneDeCommande::ParametrePresent(QStringLiteral("-serveur")))
    FTypeInstallation = GI_Serveur;
  else if (TLigneDeCommande::ParametrePresent(QStringLiteral("-admin")))
    FTypeInstallation = GI_Admin;
  QString langue;
  if (TLigneDeCommande::ParametrePresent(QStringLiteral("-lang"))) {
    TLigneDeCommande::ValeurParam(QStringLiteral("-lang"), langue);
    const int32_t valeur = StrToInt(langue);
    // The value must fit the 16 bits of FLanguage. Without this test 65536 would become 0, which
    // Installer takes as no language to set.
    if (valeur < 0 || valeur > 0xFFFF) throw EConvertError(QString::fromUtf16(RtlTextes::EntierIncorrect), {langue});
    FLanguage = static_cast<uint16_t>(valeur);
  }
  FInstallService = TLigneDeCommande::ParametrePresent(QStringLiteral("-service"));
}

void TApplicationInstallation::Executer() {
  const IPtr<IAttente> attente = GetAttente(false);
  const IPtr<IDossierSpecial> dossierSpecial = GetDossierSpecial(false);
  const IPtr<IInformationApplication> information = GetInformationApplication(false);
  if (FDesinstallation)
    Desinstaller(dossierSpecial, information);
  else
    Installer(dossierSpecial, information, attente);
}

// The order of the steps counts: the folder is the one step whose failure is caught and ends the
// method, skipping all that follows. The firewall's failures are swallowed, and those of the later
// steps leave the method as exceptions.
void TApplicationInstallation::Installer(const IPtr<IDossierSpecial>& ADossierSpecial,
                                         const IPtr<IInformationApplication>& AInformation,
                                         const IPtr<IAttente>& AAttente) {
  // 1. The shared data folder, open to the users, with its marker file.
  if (FTypeInstallation != GI_Serveur) {
    try {
      const QString dossier = ADossierSpecial->GetDossier(rdsDonneesCommunes, NDS_Societe, {}, QString());
      // Comes before the folder, so that a group that cannot be created leaves no new folder
      // behind.
      PreparerGroupeService();
      if (!ForcerDossier(dossier)) throw Exception(dossier);
      // Any result other than zero is an error code.
      if (const int code = DonnerControleTotalUtilisateurs(dossier, false))
        throw Exception(QStringLiteral("%s : %d"), {dossier, code});
      QFile marque(CombinerChemin(dossier, QStringLiteral("install.txt")));
      // Nothing is written to the marker: its presence is enough, and installing again empties an
      // existing one.
      if (!marque.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw Exception(marque.fileName());
      // These flags make mode 644. Setting them explicitly keeps the result independent of the
      // process's umask.
      marque.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                            QFileDevice::ReadOther);
    } catch (const Exception&) {
      SetCodeSortie(CodeSortieInstallationEchec);
      return;
    }
  }
  // 2. The firewall; a failure changes nothing.
  if (FTypeInstallation != GI_Admin) {
    try {
      // The extension may be missing, in which case the step is passed over.
      if (const IPtr<IParefeuSysteme> parefeu = GetExtension<IParefeuSysteme>(true)) {
        const QString nom = NomRegleParefeu(FCheminVersCetExe);
        // Looking first lets the installation be repeated without adding the rule twice.
        if (!parefeu->RegleExiste(nom)) parefeu->AjouterRegle(nom, FCheminVersCetExe);
      }
    } catch (const Exception&) {
    }
  }
  // 3. The installation's language, in place of the user's.
  if (FLanguage != 0) {
    EcrireLangueRegistre(true, FCheminVersCetExe, FLanguage);
    SupprimerLangueRegistre(false, FCheminVersCetExe);
  }
  // 4. The event-log source; a failure changes nothing.
  const QString cle = CleSourceJournal(FCheminVersCetExe, AInformation->GetLibelleNumeroVersion());
  // The values are written only once the key is there; a refused creation passes to the next step.
  if (TMagasinRegistre::CreerCle(TypeRucheRegistre::Machine, cle)) {
    TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Machine, cle, QStringLiteral("EventMessageFile"), FCheminVersCetExe);
    TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Machine, cle, QStringLiteral("TypesSupported"), QStringLiteral("7"));
  }
  // 5. The product's own steps; 6. no file association.
  ApresInstallation(ADossierSpecial, AInformation, FTypeInstallation);
  GetAssociationsExtensions();
  // 7. The service, which this system refuses.
  if (FInstallService) InstallerService(AAttente, AInformation);
}

// Undoes the firewall rule, the languages and the event-log source. The shared folder, its marker
// and the service group are left in place by this method.
void TApplicationInstallation::Desinstaller(const IPtr<IDossierSpecial>& ADossierSpecial,
                                            const IPtr<IInformationApplication>& AInformation) {
  try {
    // Asked for whatever the kind of installation, even GI_Admin, for which Installer adds no
    // rule. An exception here does not prevent the cleaning that follows.
    if (const IPtr<IParefeuSysteme> parefeu = GetExtension<IParefeuSysteme>(true))
      parefeu->SupprimerRegle(NomRegleParefeu(FCheminVersCetExe));
  } catch (const Exception&) {
  }
  // Both the machine's entry and the user's are removed, since Installer writes the first but the
  // second may exist as well. The wider purge is left out for GI_Serveur.
  for (const bool machine : {true, false}) {
    SupprimerLangueRegistre(machine, FCheminVersCetExe);
    if (FTypeInstallation != GI_Serveur) PurgerLanguesRegistre(machine);
  }
  TMagasinRegistre::SupprimerCle(TypeRucheRegistre::Machine,
                                 CleSourceJournal(FCheminVersCetExe, AInformation->GetLibelleNumeroVersion()));
  ApresDesinstallation(ADossierSpecial, AInformation, FTypeInstallation);
}

// A failure while reading the parameters has an exit code of its own, so that the caller can tell
// a bad command line from an installation that failed. The class and message are not used.
void TApplicationInstallation::ErreurInitialisation(const QString& /*classe*/, const QString& /*message*/) {
  SetCodeSortie(CodeSortieInstallationParametres);
}

void TApplicationInstallation::ErreurExecution(const QString& /*classe*/, const QString& /*message*/) {
  SetCodeSortie(CodeSortieInstallationEchec);
}

void TApplicationInstallation::ErreurTerminaison(const QString& /*classe*/, const QString& /*message*/) {
  SetCodeSortie(CodeSortieInstallationEchec);
}

// Called once the folder, firewall, language and event-log steps are over, and before the service.
// An exception thrown by an override is not caught in Installer, so the service step would not
// run.
void TApplicationInstallation::ApresInstallation(const IPtr<IDossierSpecial>& /*ADossierSpecial*/,
                                                 const IPtr<IInformationApplication>& /*AInformationApplication*/,
                                                 TypeGenreInstallation /*ATypeInstallation*/) {}

// Called last, when the rule, the languages and the event-log source have already been dealt with.
void TApplicationInstallation::ApresDesinstallation(const IPtr<IDossierSpecial>& /*ADossierSpecial*/,
                                                    const IPtr<IInformationApplication>& /*AInformationApplication*/,
                                                    TypeGenreInstallation /*ATypeInstallation*/) {}

// Throws unless overridden. As the service is the last step, everything before it has already been
// done and is not undone.
void TApplicationInstallation::InstallerService(const IPtr<IAttente>& /*AAttente*/,
                                                const IPtr<IInformationApplication>& /*AInformationApplication*/) {
  throw Exception(ApplicationInstallation_RS_OptionServiceNonSupportee.Texte());
}

QStringList TApplicationInstallation::GetAssociationsExtensions() { return {}; }
