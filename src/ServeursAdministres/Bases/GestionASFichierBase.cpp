/*
 * Drives a server's base files from the console: open, close, save, copy, create, archive and
 * recover. An operation typically picks its paths in a chooser, calls the server's service, shows
 * the error if there is one, then rereads the state through ActualiserApresOperation. That state,
 * the loaded base and the last opened ones, is a local copy which also supplies the choosers'
 * starting names and folders. Operations that replace the loaded base settle the questions to the
 * user first and close the base afterwards, so that a cancelled dialog leaves it open.
 */
#include "ServeursAdministres/Bases/GestionASFichierBase.h"

#include "Application/ConstNetBase.h"
#include "Application/Fichiers/QzFile.h"
#include "Communication/FichiersADistance/ExceptionGestionFichierADistance.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/Format.h"
#include "ServeursAdministres/CommandesServeurAdministre.h"
#include "ServeursAdministres/Bases/ServiceInfosFichiersServeur.h"
#include "ServeursAdministres/ServicesServeurAdministre.h"
#include "Texte/Options/OptionsLibrairies.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Chooser options as bit masks, turned into a set by OptionsDepuisValeur: bit n stands for the
// option of rank n.
constexpr uint32_t OptionsOuvertureFichierBaseAS = 0x30C;  // HideReadOnly, NoChangeDir, PathMustExist, FileMustExist
constexpr uint32_t OptionsEnregistrementFichierBaseAS = 0x50E;  // OverwritePrompt, HideReadOnly, NoChangeDir, PathMustExist, CreatePrompt
constexpr uint32_t OptionsNomBaseRecupereeAS = 0x10C;            // HideReadOnly, NoChangeDir, PathMustExist
constexpr uint32_t OptionsArchiveAS = 0x80006;                    // OverwritePrompt, HideReadOnly, EnableSizing

// The extension of a name from its last point, the point included; empty without one.
QString ExtensionNomFichierAS(const QString& ANom) {
  const qsizetype point = ANom.lastIndexOf(QLatin1Char('.'));
  const qsizetype separateur = std::max(ANom.lastIndexOf(QLatin1Char('\\')), ANom.lastIndexOf(QLatin1Char('/')));
  // A point before the last separator belongs to a folder: in "C:\a.b\base" the point is at 4 and
  // the separator at 6, so the result is empty. With neither, both are -1 and the result is empty
  // too.
  return point > separateur ? ANom.mid(point) : QString();
}

}  // namespace

bool EstCheminUNC(const QString& AChemin) {
  // "\\srv\bases\a.orq" is a network path; the device forms "\\?\" and "\\.\" are not. The size
  // test comes first because at(2) needs a third character.
  return AChemin.size() > 2 && AChemin.startsWith(QStringLiteral("\\\\")) && AChemin.at(2) != QLatin1Char('\\') &&
         AChemin.at(2) != QLatin1Char('?') && AChemin.at(2) != QLatin1Char('.');
}

QString RepertoireCheminServeur(const QString& AChemin) {
  // Both separators are looked for, because the path belongs to the server's machine and not to
  // this one. The separator is kept: "D:\bases\a.orq" gives "D:\bases\", and a bare "a.orq" gives
  // an empty string.
  const qsizetype separateur = std::max(AChemin.lastIndexOf(QLatin1Char('\\')), AChemin.lastIndexOf(QLatin1Char('/')));
  return separateur < 0 ? QString() : AChemin.left(separateur + 1);
}

// The copy of a base is proposed under the base's name in the user's documents, not in the console's working folder;
// in the home folder for a user without documents, whose missing folder would send the dialog to the working one.
QString NomCopieProposee(const QString& ABaseServeur) {
  // Cutting off the folder part leaves the file name, whichever separator the server uses.
  const QString nom = ABaseServeur.mid(RepertoireCheminServeur(ABaseServeur).size());
  const QString documents = DossierDocumentsUtilisateur();
  if (documents.isEmpty()) return QString();
  // Without a base name the final slash matters: RepertoireCheminServeur then returns the whole
  // documents folder, where it would otherwise take the last folder for a file name and drop it.
  return nom.isEmpty() ? documents + QLatin1Char('/') : QDir(documents).filePath(nom);
}

QString NomBaseRecupereeProposee(const QString& AArchive, const QString& AExtensionBase) {
  QString suffixe;
  // The double extensions are tried before the simple one: "Base.arch.zip" must give
  // "Base_Archive.orq", while a cut at the last point would give "Base.arch_Archive.orq".
  // "Base.sauvs" falls through to the simple cut and gives "Base_Archive.orq" as well.
  // AExtensionBase brings its own point.
  for (const QString& doubleExtension : {QStringLiteral(".arch.zip"), QStringLiteral(".sauv.zip")})
    if (AArchive.endsWith(doubleExtension, Qt::CaseInsensitive)) {
      suffixe = doubleExtension;
      break;
    }
  if (suffixe.isEmpty()) suffixe = ExtensionNomFichierAS(AArchive);
  return AArchive.left(AArchive.size() - suffixe.size()) + QStringLiteral("_Archive") + AExtensionBase;
}

TGestionASFichierBase::TGestionASFichierBase(TGestionServeurAdministreSignale* AServeur,
                                             const IPtr<IFournisseurInfosFichier>& AFournisseur)
    : TObjetInterfacable(TLiberation::ParProprietaire), FServeur(AServeur), FFournisseur(AFournisseur) {}

void TGestionASFichierBase::AfterConstruction() {
  TObjetInterfacable::AfterConstruction();
  FServeur->EnregistrerAssistant(StaticClass(), this, true, true, true);
  // The server owns this object and drops its subscribers before it: no unsubscription is needed.
  FServeur->Abonner(IPtr<IAbonneGestionServeurAdministre>(this));
  FInvocateurBasesOuvertes = CreerInvocateurMultiple<TEvenementBasesOuvertes>(geiPoursuivre);
  // The server's file errors arrive as their own classes.
  DeclarerMetaInfoExceptionGestionFichierADistance();
}

void TGestionASFichierBase::Actualiser() {
  // A server that does not offer this service is an ordinary case here: the loaded base is
  // forgotten and nothing is thrown.
  const auto service = ServiceServeurSiRecense<IServiceASFichierBase>(FServeur);
  if (!service) {
    ViderInfosBaseChargee();
    return;
  }
  // Received in locals, so that a failing GetInfos leaves the previous state whole.
  TypeInfosBaseChargee infos;
  TypeInfosDernieresBasesOuvertesAS dernieres;
  service->GetInfos(infos, dernieres);
  FInfosBaseChargee = infos;
  FMaxBasesOuvertesMemorisees = dernieres.MaxBasesOuvertesMemorisees;
  FMaxBasesOuvertesVisibles = dernieres.MaxBasesOuvertesVisibles;
  FDernieresBasesOuvertes = dernieres.DernieresBasesOuvertes;
}

bool TGestionASFichierBase::ServiceNonPropose() {
  // The connection is tested first, so that a disconnected server is not reported as one lacking
  // the service.
  return FServeur->EstConnecte() && !ServiceServeurSiRecense<IServiceASFichierBase>(FServeur);
}

void TGestionASFichierBase::SurSignalement(TGestionServeurAdministre* AGestion) {
  // Once the server can't be reached, its last known base no longer holds. Signals about another
  // server are ignored.
  if (AGestion == FServeur && FServeur->EstInaccessible()) ViderInfosBaseChargee();
}

void TGestionASFichierBase::SurChangementEtat(TGestionServeurAdministre* AGestion) { SurSignalement(AGestion); }

void TGestionASFichierBase::SetMaxBasesVisibles(int32_t AMax) {
  const auto service = ServiceServeur<IServiceASFichierBase>(FServeur);
  try {
    service->SetMaxDernieresBasesOuvertesVisibles(AMax);
    // Reached only when the server accepted the new maximum; a refusal goes straight to the
    // message.
    FServeur->ForcerActualisation(true, 0, 0);
  } catch (const Exception& erreur) {
    MessageAlerte(erreur.Message());
  }
}

QString TGestionASFichierBase::GetNomBase(int32_t ARang) const {
  // A rank outside the list, negative ones included, gives an empty name, so callers need not
  // check the count first.
  return ARang >= 0 && ARang < FDernieresBasesOuvertes.size() ? FDernieresBasesOuvertes.at(ARang) : QString();
}

TOpenOptions TGestionASFichierBase::OptionsDepuisValeur(uint32_t AValeur) {
  TOpenOptions options;
  // For 0x10C, bits 2, 3 and 8 are set, so the options of ranks 2, 3 and 8 are included. Bits
  // above ofForceShowHidden are ignored. The ranks must therefore keep their order for the masks
  // above to stay right.
  for (int bit = 0; bit <= static_cast<int>(ofForceShowHidden); ++bit)
    if (AValeur & (1u << bit)) options.Inclure(static_cast<TOpenOption>(bit));
  return options;
}

void TGestionASFichierBase::AfficherErreur(const Exception& AErreur) const {
  // File errors from the server carry their own title; other exceptions have only a message.
  if (const auto* fichier = dynamic_cast<const EExceptionGestionFichierADistance*>(&AErreur))
    MessageAlerteAvecTitre(fichier->Message(), fichier->Titre());
  else
    MessageAlerte(AErreur.Message());
}

void TGestionASFichierBase::ActualiserApresOperation() {
  // An error in the rereading is shown and not passed on, so that the server's forced refresh
  // below still takes place. Callers run this after a failure too, since the operation may have
  // been preceded by a close.
  try {
    Actualiser();
  } catch (const Exception& erreur) {
    AfficherErreur(erreur);
  }
  FServeur->ForcerActualisation(false, 0, 0);
}

bool TGestionASFichierBase::ToucheMajEnfoncee() const {
  // FEtatClavier, when set, takes the place of the real keyboard.
  if (FEtatClavier) return FEtatClavier->ToucheMajEnfoncee();
  // Qt's keyboard query needs a QGuiApplication; under a plain core application, or none, the key
  // counts as released.
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
         QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool TGestionASFichierBase::ChargerBase(const QString& AFichier, const QString& ANomEnregistrerSous,
                                        bool AContexteBaseExemple) {
  // Obtained before the try: a missing service goes to the caller, while errors of the load itself
  // are shown here.
  const auto service = ServiceServeur<IServiceASFichierBase>(FServeur);
  bool resultat = false;
  try {
    QString traces;
    service->ChargerBase(AFichier, ANomEnregistrerSous, ToucheMajEnfoncee(), AContexteBaseExemple, traces);
    // The server reports reading errors as text and not as an exception: empty traces mean
    // success. With traces the result is false, even when the option below keeps them from being
    // displayed.
    resultat = traces.isEmpty();
    if (!resultat && OptionsLibrairies()->netbase.affichageTrace) {
      // The object's own trace viewer goes first; the registered extension is the fallback, and
      // without either the traces are not shown.
      IPtr<IAfficheurTrace> afficheur = FAfficheurTrace;
      if (!afficheur) afficheur = TSingletonDictionnaireExtensions::Get<IAfficheurTrace>(true);
      if (afficheur)
        afficheur->AfficherTrace(GestionASFichierBase_RS_ErreursLectureBase.Texte(), traces, QString(), false, 1);
    }
  } catch (const EExceptionGFADDemandeEnregistrerSous& demande) {
    // The server wants the base under another name: the same load again with it; that load refreshes.
    QString nom;
    // ChoisirNomEnregistrerSous proposes the requested file's own name and folder. A cancel here
    // leaves at once, without the refresh at the end.
    if (!ChoisirNomEnregistrerSous(false, AFichier, demande.Titre(), nom)) return false;
    return ChargerBase(AFichier, nom, AContexteBaseExemple);
  } catch (const EExceptionGestionFichierADistance& erreur) {
    MessageAlerteAvecTitre(erreur.Message(), erreur.Titre().isEmpty()
                                                 ? GestionASFichierBase_RS_OuvertureImpossible.Texte()
                                                 : erreur.Titre());
  } catch (const Exception& erreur) {
    MessageAlerteAvecTitre(erreur.Message(), GestionASFichierBase_RS_OuvertureImpossible.Texte());
  }
  // Reached after a success, after traces and after a displayed error, so the local copy follows
  // the server in all three cases.
  ActualiserApresOperation();
  return resultat;
}

bool TGestionASFichierBase::OuvrirFichierBase(const QString& AFichier, bool AContexteBaseExemple) {
  const auto verrou = FServeur->Verrouillage();
  // Activity monitoring is suspended for the length of the load. The destructor of the local
  // structure turns it back on at every exit, including an exception from a missing service;
  // without a lock object neither step is done.
  if (verrou) verrou->ActiverSurveillanceActivite(false);
  struct TRetablirSurveillance {
    IPtr<IVerrouillageAdministrationAuthentification> Verrou;
    ~TRetablirSurveillance() {
      if (Verrou) Verrou->ActiverSurveillanceActivite(true);
    }
  } retablir{verrou};
  return ChargerBase(AFichier, QString(), AContexteBaseExemple);
}

bool TGestionASFichierBase::ChoisirFichierBase(QString& AFichier) {
  // The first argument false asks for a chooser on the server's disk, where the base must be
  // found.
  const auto choix = FServeur->Commandes().CreerChoixFichier(false, OptionsDepuisValeur(OptionsOuvertureFichierBaseAS));
  // A stopped server has no base: the chooser opens where the last one lies.
  const QString repere = AFichier.isEmpty() ? FDernieresBasesOuvertes.value(0) : AFichier;
  // The default extension is passed without its point: mid(1, 3) turns ".orq" into "orq". AFichier
  // is both the proposed name and the result.
  return choix->ChoisirFichier(AFichier, true, QString(), QString(), RepertoireCheminServeur(repere),
                               FFournisseur->GetExtensionBase().mid(1, 3), FFournisseur->GetFiltresBases(false),
                               false);
}

bool TGestionASFichierBase::ConfirmerFichierReseau(const QString& AFichier) const {
  // Only a network path needs the question; for others the answer is yes without a dialog. Any
  // reply but mrYes counts as a refusal.
  if (!EstCheminUNC(AFichier)) return true;
  return MessageConfirmation(GestionASFichierBase_RS_FichierReseau.Texte() + QStringLiteral("\r\n\r\n") +
                                 GestionASFichierBase_RS_ConfirmerFichierReseau.Texte(),
                             QString()) == mrYes;
}

void TGestionASFichierBase::OuvrirBase() {
  // A copy, not a reference: FermerBase rereads the state and may empty the member before the load
  // uses the name.
  QString fichier = FInfosBaseChargee.NomFichier;
  if (!ChoisirFichierBase(fichier) || !ConfirmerFichierReseau(fichier)) return;
  // Closed only after both the choice and the network confirmation, so a refusal leaves the
  // current base loaded.
  FermerBase();
  OuvrirFichierBase(fichier, false);
}

void TGestionASFichierBase::FermerBase() {
  const auto service = ServiceServeur<IServiceASFichierBase>(FServeur);
  try {
    service->FermerBase();
  } catch (const Exception& erreur) {
    AfficherErreur(erreur);
  }
  ActualiserApresOperation();
}

void TGestionASFichierBase::EnregistrerBase() {
  const auto service = ServiceServeur<IServiceASFichierBase>(FServeur);
  try {
    service->EnregistrerBase();
  } catch (const Exception& erreur) {
    AfficherErreur(erreur);
  }
  // Done after a failed save as well, so that the displayed state is the one the server reports.
  ActualiserApresOperation();
}

void TGestionASFichierBase::EnregistrerBaseSous() {
  // Obtained before the dialog: a missing service is raised before the user has chosen a name for
  // nothing.
  const auto service = ServiceServeur<IServiceASFichierBase>(FServeur);
  QString nom = FInfosBaseChargee.NomFichier;
  if (!ChoisirNomEnregistrement(false, nom, FFournisseur->GetExtensionBase(), QString(),
                                GestionASFichierBase_RS_EnregistrerSous.Texte(), {}))
    return;
  try {
    service->EnregistrerBaseSous(nom);
  } catch (const Exception& erreur) {
    AfficherErreur(erreur);
  }
  ActualiserApresOperation();
}

bool TGestionASFichierBase::ChoisirNomEnregistrement(bool AForcerLocal, QString& ANom, const QString& AExtension,
                                                     const QString& ARepertoireInitial, const QString& ATitre,
                                                     TOpenOptions AOptions) {
  // No options given: those of a save dialog.
  const auto choix = FServeur->Commandes().CreerChoixFichier(
      AForcerLocal, AOptions.EstVide() ? OptionsDepuisValeur(OptionsEnregistrementFichierBaseAS) : AOptions);
  // A single filter is offered, built from the requested extension; this also serves the ".zip"
  // output of DechiffrerSeulement.
  TypeDefinitionsFiltre filtres({TypeDefinitionFiltre(GestionASFichierBase_RS_Bases.Texte(), AExtension)}, false);
  // The chooser works on a copy, so ANom changes only when the user accepts.
  QString nom = ANom;
  if (!choix->ChoisirFichierPourSauvegarde(
          nom, true, ATitre.isEmpty() ? GestionASFichierBase_RS_EnregistrerSous.Texte() : ATitre, QString(),
          ARepertoireInitial, AExtension, filtres))
    return false;
  ANom = nom;
  return true;
}

bool TGestionASFichierBase::ChoisirNomEnregistrerSous(bool AForcerLocal, const QString& ANomInitial,
                                                      const QString& ATitre, QString& ANom) {
  // ANom receives the initial name even if the user then cancels: callers must test the result and
  // not the name.
  ANom = ANomInitial;
  return ChoisirNomEnregistrement(AForcerLocal, ANom, FFournisseur->GetExtensionBase(),
                                  RepertoireCheminServeur(ANomInitial), ATitre, {});
}

void TGestionASFichierBase::CreerBase() {
  const auto service = ServiceServeur<IServiceASFichierBaseBravik>(FServeur);
  const auto information = FServeur->InformationApplication();
  // Defaults come from the server's country and product; without application information the
  // dialog starts from a default-constructed set.
  TypeParametresGrilleNouvelleBase parametres =
      information ? ParametresGrilleNouvelleBase(information->GetPaysDistribution(), information->GetProduit())
                  : TypeParametresGrilleNouvelleBase{};
  const auto dialogues = TSingletonDictionnaireExtensions::Get<IDialoguesFichierBaseAS>(true);
  if (!dialogues || !dialogues->EditerParametresNouvelleBase(parametres)) return;
  QString nom;
  if (!ChoisirNomEnregistrement(false, nom, FFournisseur->GetExtensionBase(),
                                RepertoireCheminServeur(FInfosBaseChargee.NomFichier),
                                GestionASFichierBase_RS_CreerUneBase.Texte(), {}) ||
      !ConfirmerFichierReseau(nom))
    return;
  // The parameters, the name and the network question are all settled by now; a refusal of one of
  // them has already returned with the loaded base untouched.
  FermerBase();
  try {
    service->CreerBaseVide(parametres, nom);
  } catch (const Exception& erreur) {
    AfficherErreur(erreur);
  }
  ActualiserApresOperation();
}

void TGestionASFichierBase::CreerCopieDeLaBase() {
  const auto service = ServiceServeur<IServiceASFichierBase>(FServeur);
  try {
    const QByteArray contenu = service->CreerCopieDeLaBase();
    // The copy arrives whole in memory. Its size is checked before a name is asked for, so the
    // user does not choose a file for a copy that will be refused.
    if (contenu.size() > TReglagesCopieBase::TailleMax())
      throw Exception(Format(GestionASFichierBase_RS_CopieTropGrande_D, {static_cast<qlonglong>(contenu.size())}));
    // An empty answer is no copy: no file of 0 bytes is left for a base.
    if (contenu.isEmpty()) throw Exception(GestionASFichierBase_RS_CopieVide.Texte());
    QString nom;
    // The true asks for a local chooser, since the bytes are written on this machine and not by
    // the server.
    if (!ChoisirNomEnregistrerSous(true, NomCopieProposee(FInfosBaseChargee.NomFichier), QString(), nom)) return;
    // Written aside and renamed: a failed copy leaves no partial file and the previous one intact.
    QSaveFile fichier(nom);
    // The tests run in this order and stop at the first failure: a short write, as on a full disk,
    // is not committed, and QSaveFile then discards its temporary file.
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(contenu) != contenu.size() || !fichier.commit())
      throw Exception(Format(GestionASFichierBase_RS_EcritureCopieImpossible_S, {fichier.errorString()}));
    MessageInformation(Format(GestionASFichierBase_RS_CopieEnregistree_S, {QFileInfo(nom).absoluteFilePath()}),
                       QString());
  } catch (const Exception& erreur) {
    MessageAlerte(erreur.Message());
  }
}

// What the archive commands did: the archive's place, on this machine or on the server's.
ORQ_TEXTE(GestionASFichierBase_RS_ArchiveFabriquee_S, "L'archive de la base a été fabriquée : %s")
ORQ_TEXTE(GestionASFichierBase_RS_ArchiveFabriqueeSurServeur_S,
          "L'archive de la base a été fabriquée sur la machine du serveur : %s")

void TGestionASFichierBase::FabriquerArchiveLocale(bool ACompactee) {
  // The service is fetched inside the try here, so an Exception from that lookup is shown like an
  // error of the archiving.
  try {
    const auto dialogues = TSingletonDictionnaireExtensions::Get<IDialoguesFichierBaseAS>(true);
    const auto information = FServeur->InformationApplication();
    QString nom;
    TypeFichiersAnnexesArchives annexes;
    // Where the server writes it, chosen on the server's disk.
    const auto choix = FServeur->Commandes().CreerChoixFichier(false, OptionsDepuisValeur(OptionsArchiveAS));
    if (!dialogues || !dialogues->ChoisirArchiveLocale(ACompactee, FInfosBaseChargee.NomFichier,
                                                       information ? information->GetProduit() : ZKV_ORQ, choix, nom,
                                                       annexes))
      return;
    // The mandatory annex files are added after the dialog, so they go into the archive whatever
    // the user ticked.
    annexes += FFournisseur->GetFichiersAnnexesObligatoires();
    ServiceServeur<IServiceASFichierBaseBravik>(FServeur)->FabriquerArchiveBaseLocale(nom, annexes);
    // The server writes the archive where it runs: a remote one on its own machine, which the user is told.
    MessageInformation(Format(FServeur->EstLocal() ? GestionASFichierBase_RS_ArchiveFabriquee_S
                                                   : GestionASFichierBase_RS_ArchiveFabriqueeSurServeur_S,
                              {nom}),
                       QString());
  } catch (const Exception& erreur) {
    AfficherErreur(erreur);
  }
}

bool TGestionASFichierBase::FichierExisteSurServeur(const QString& AFichier) {
  // A local server shares this machine's disk, so the file can be tested directly.
  if (FServeur->EstLocal()) return QFileInfo(AFichier).isFile();
  // The server's path means nothing on this machine: the server tells.
  const auto service = ServiceServeurSiRecense<IServiceInfosFichiersServeurCP>(FServeur);
  // Not knowing counts as not existing, here and after an error below: RecupererArchiveChoisie
  // then opens its chooser.
  if (!service) return false;
  try {
    TypesExisteCptr compteRendu;
    service->ExisteRepertoireOuFichier({eTAV_NomFichierComplet, eTAV_ExisteFichier}, AFichier, compteRendu);
    // The file exists when the report contains none of these four signs. A report holding
    // eTEC_FichierNotExiste, for instance, leaves a non-empty intersection and gives false.
    return (compteRendu * TypesExisteCptr{eTEC_NomRepertoireVide, eTEC_RepertoireNotExiste, eTEC_FichierNotExiste,
                                          eTEC_ErreurLorsDuTraitement})
        .EstVide();
  } catch (const Exception&) {
    return false;
  }
}

bool TGestionASFichierBase::RecupererArchiveChoisie(const QString& AFichier, bool ACompactee) {
  const QString extension = FFournisseur->GetExtensionBase();
  QString archive;
  // A given archive is used without a question if the server can see it; an empty or missing one
  // leads to the chooser.
  if (!AFichier.isEmpty() && FichierExisteSurServeur(AFichier)) {
    archive = AFichier;
  } else {
    const auto choix =
        FServeur->Commandes().CreerChoixFichier(false, OptionsDepuisValeur(OptionsOuvertureFichierBaseAS));
    const TypeDefinitionsFiltre filtres =
        ACompactee
            ? TypeDefinitionsFiltre(
                  {TypeDefinitionFiltre(GestionASFichierBase_RS_FichiersArchives.Texte(), QStringLiteral(".zip"))},
                  false)
            : TypeDefinitionsFiltre(
                  {TypeDefinitionFiltre(GestionASFichierBase_RS_Archives.Texte(), QStringLiteral(".archs")),
                   TypeDefinitionFiltre(GestionASFichierBase_RS_Sauvegardes.Texte(), QStringLiteral(".sauvs"))},
                  true);
    if (!choix->ChoisirFichier(archive, true, GestionASFichierBase_RS_ChoixArchiveARecuperer.Texte(), QString(),
                               QString(), ACompactee ? QStringLiteral(".zip") : QStringLiteral(".archs"), filtres,
                               false))
      return false;
  }
  // For "D:\s\Base.sauvs" the proposal is "D:\s\Base_Archive.orq", and the dialog opens in
  // "D:\s\", next to the archive.
  QString nom = NomBaseRecupereeProposee(archive, extension);
  if (!ChoisirNomEnregistrement(false, nom, extension, RepertoireCheminServeur(nom), QString(),
                                OptionsDepuisValeur(OptionsNomBaseRecupereeAS)))
    return false;
  return DecompacterEtOuvrirArchive(archive, nom, false);
}

bool TGestionASFichierBase::RecupererBaseCompactee(const QString& AFichier) { return RecupererArchiveChoisie(AFichier, true); }

// No file is given, so the chooser opens each time, with the filters for ".archs" and ".sauvs".
bool TGestionASFichierBase::RecupererBaseChiffree() { return RecupererArchiveChoisie(QString(), false); }

bool TGestionASFichierBase::DecompacterEtOuvrirArchive(const QString& AArchive, const QString& ANomBase,
                                                       bool AContexteBaseExemple) {
  const QString extension = FFournisseur->GetExtensionBase();
  const auto service = ServiceServeur<IServiceASFichierBaseBravik>(FServeur);
  try {
    // The loaded base is closed before the unpacking, which may have to write over its file.
    FermerBase();
    // A plain false from the server ends the recovery without a message from here.
    if (!service->DecompacterArchiveBase(AArchive, ANomBase, extension)) return false;
  } catch (const EProxyNonRecense_GraveNePasIgnorer&) {
    // This handler must stay before the general one: a missing proxy goes up to the caller and is
    // not shown as an ordinary file error.
    throw;
  } catch (const Exception& erreur) {
    AfficherErreur(erreur);
    return false;
  }
  OuvrirFichierBase(ANomBase, AContexteBaseExemple);
  // True means that the archive was unpacked; the load reports its own errors and its result does
  // not count here.
  return true;
}

void TGestionASFichierBase::DechiffrerSeulement() {
  const auto service = ServiceServeur<IServiceASFichierBase>(FServeur);
  const auto choix = FServeur->Commandes().CreerChoixFichier(false, OptionsDepuisValeur(OptionsOuvertureFichierBaseAS));
  const TypeDefinitionsFiltre filtres(
      {TypeDefinitionFiltre(GestionASFichierBase_RS_Sauvegardes.Texte(), QStringLiteral(".sauvs")),
       TypeDefinitionFiltre(GestionASFichierBase_RS_Archives.Texte(), QStringLiteral(".archs"))},
      true);
  QString fichier;
  if (!choix->ChoisirFichier(fichier, false, GestionASFichierBase_RS_DechiffrerSauvegarde.Texte(), QString(),
                             QString(), QStringLiteral("orq"), filtres, false))
    return;
  // The filters don't bind what the user types, so the chosen extension is checked before an
  // output name is asked for.
  if (GenreFormatArchive(ExtensionNomFichierAS(fichier)) != gfaChiffre) {
    MessageAlerte(GestionASFichierBase_RS_PasUneArchiveSecurisee.Texte());
    return;
  }
  QString nom;
  if (!ChoisirNomEnregistrement(false, nom, QStringLiteral(".zip"), QString(), QString(),
                                OptionsDepuisValeur(OptionsNomBaseRecupereeAS)))
    return;
  try {
    // The loaded base takes no part in this: it is not closed, and no refresh follows.
    service->DechiffrerArchiveBase(fichier, nom);
  } catch (const Exception& erreur) {
    AfficherErreur(erreur);
  }
}

void TGestionASFichierBase::OuvrirBaseExemple(const TypeBaseExemple& ABase) {
  QString nom;
  // The user names the copy first, so the example is opened under that name; a cancel stops before
  // the server is asked for anything.
  if (!ChoisirNomEnregistrerSous(false, QString(), GestionASFichierBase_RS_CopieBaseExemple.Texte(), nom)) return;
  // An archive is unpacked under the chosen name and then opened. A plain base is loaded directly,
  // with that name passed as the one to save under. Both mark the load as an example.
  if (ABase.EstUneArchive)
    DecompacterEtOuvrirArchive(ABase.NomFichier, nom, true);
  else
    ChargerBase(ABase.NomFichier, nom, true);
}
