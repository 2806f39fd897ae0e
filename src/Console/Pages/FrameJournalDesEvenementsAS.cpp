/*
 * Shows a server's event journal as a console page refreshed with the server, and any journal
 * source in a modal window. Source objects, with or without a page behind them, end in the same
 * static functions, which find the journal service, fetch the text, check its length and convert
 * it to bytes; parsing is a separate step. Without a service the result is empty, while a text too
 * long or unreadable raises an exception. The error-report accessors are shared by the pages and
 * must be registered before a page is built for its check box to show.
 */
#include "Console/Pages/FrameJournalDesEvenementsAS.h"

#include "Application/Journal/ServiceFournisseurJournalEvenements.h"
#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Communication/ExceptionDeconnexionClient.h"
#include "Communication/Interlocuteurs/I_Interlocuteur.h"
#include "Dessin/EchelleEcran.h"
#include "Dialogues/FicheModaleSkin.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Listes/QzSkinListe.h"
#include "Objets/DictionnaireExtensions.h"
#include "Reseau/Http/ISessionsClientsHttp.h"
#include "ServeursAdministres/MoteurAffichageAS.h"
#include "ServeursAdministres/Decouverte/GestionServeurAdministreSignale.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

TypeAccesRapportErreur& AccesRapportErreurJournal() {
  // Built on the first call, so a registration made during static initialisation finds it ready.
  // Both functions are empty until SetAccesRapportErreur fills them.
  static TypeAccesRapportErreur acces;
  return acces;
}

// A server's page of its journal is a few thousand events: far below this.
int32_t& TailleMaximalePageJournal() {
  // 67,108,864 UTF-16 units, which is 128 MiB as a QString in memory.
  static int32_t taille = 64 * 1024 * 1024;
  return taille;
}

// The console's server object holds one connection, the data server's: the kind the page keeps (the data server's)
// names that one.
IPtr<IServiceFournisseurJournalEvenements> ServiceJournalDuServeur(TGestionServeurAdministre* AServeur) {
  // The cast gives null for a null server as well as for another class of server, so the test
  // below covers both.
  auto* serveur = dynamic_cast<TGestionServeurAdministreSignale*>(AServeur);
  IPtr<IInterface> trouve;
  if (!serveur || !serveur->EstConnecte() ||
      !serveur->TryGetServiceDeGuid(IServiceFournisseurJournalEvenements::IID, trouve) || !trouve)
    return nullptr;
  // A static_cast checks nothing at run time: it is valid because the object was asked for by this
  // same interface's IID.
  return IPtr<IServiceFournisseurJournalEvenements>(static_cast<IServiceFournisseurJournalEvenements*>(trouve.get()));
}

}  // namespace

// The page as the viewer's source: it may go before the table that holds it.
class TFrameJournalDesEvenementsAS::TSource : public TObjetInterfacable, public ISourceJournalEvenements {
  ORQ_INTERFACES(TSource, TObjetInterfacable, ISourceJournalEvenements)

 public:
  explicit TSource(TFrameJournalDesEvenementsAS* AFrame)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FFrame(AFrame) {}
  std::unique_ptr<TDocumentXml> DocumentJournal(const QStringList& ACategories, int32_t APage) override {
    return FFrame ? FFrame->DocumentJournal(ACategories, APage) : nullptr;
  }
  std::unique_ptr<TDocumentXml> DocumentExtraction(const QStringList& ADescripteur) override {
    return FFrame ? FFrame->DocumentExtraction(ADescripteur) : nullptr;
  }
  // The document operations above are built on the same bytes, so either way of reading gives the
  // same content and the same errors.
  bool PagesEnOctets() override { return true; }
  std::optional<QByteArray> OctetsJournal(const QStringList& ACategories, int32_t APage) override {
    return FFrame ? FFrame->OctetsJournal(ACategories, APage) : std::nullopt;
  }
  std::optional<QByteArray> OctetsExtraction(const QStringList& ADescripteur) override {
    return FFrame ? FFrame->OctetsExtraction(ADescripteur) : std::nullopt;
  }
  // Parsing needs no page: bytes already received can still be turned into a document after the
  // page is gone.
  std::unique_ptr<TDocumentXml> DocumentDesOctets(const QByteArray& AOctets) override {
    return TFrameJournalDesEvenementsAS::DocumentDesOctets(AOctets);
  }

 private:
  // A QPointer becomes null by itself when the page is destroyed, so a viewer still holding this
  // source then gets empty results.
  QPointer<TFrameJournalDesEvenementsAS> FFrame;
};

TFrameJournalDesEvenementsAS::TFrameJournalDesEvenementsAS(QWidget* AOwner, TGestionServeurAdministre* AServeur,
                                                           const IPtr<IInterface>& ASessionsHttp,
                                                           const IPtr<IAttente>& AAttente,
                                                           TypeGenreApplicationTalmeo AGenreApplication,
                                                           const QStringList& ACategories)
    : TFrameJournalDesEvenements(AOwner), FGenreApplication(AGenreApplication), FServeur(AServeur) {
  // The base's creation ran before this class existed: its extra controls are made now.
  CreerControlesSupplementaires();
  FSourceServeur = IPtr<ISourceJournalEvenements>(CreerInterface<TSource>(this));
  try {
    Initialiser(FSourceServeur, ACategories, {}, AServeur ? AServeur->InformationApplication() : nullptr,
                ASessionsHttp, AAttente);
  } catch (const Exception& erreur) {
    // The page still shows, empty; the next refresh tries again.
    SignalerErreurLecture(erreur.Message());
  }
  // Registered once the controls and the source exist, because a refresh uses both. The destructor
  // must withdraw the page with the same arguments.
  if (FServeur) FServeur->AjouterActualisable(CommeActualisable(), false);
  MettreAJourCaseRapports();
}

// The page withdraws from the server first, so no refresh can reach it while it is being
// destroyed. FServeur is a plain pointer: the server must still exist here. Clearing
// FSourceServeur drops only the page's own reference.
TFrameJournalDesEvenementsAS::~TFrameJournalDesEvenementsAS() {
  if (FServeur) FServeur->EnleverActualisable(CommeActualisable(), false);
  FSourceServeur = nullptr;
}

// Replaces both functions for pages already open too, since they look them up at each use. The
// visibility of their check box does not follow: it is decided when the box is created.
void TFrameJournalDesEvenementsAS::SetAccesRapportErreur(TypeAccesRapportErreur AAcces) {
  AccesRapportErreurJournal() = std::move(AAcces);
}

// The limit is looked up for each text, so a change counts from the next reading. With 0, only an
// empty text passes.
void TFrameJournalDesEvenementsAS::SetTailleMaximalePage(int32_t ATaille) { TailleMaximalePageJournal() = ATaille; }

int32_t TFrameJournalDesEvenementsAS::TailleMaximalePage() { return TailleMaximalePageJournal(); }

void TFrameJournalDesEvenementsAS::CreerControlesSupplementaires() {
  // A second call must not add a second box to the layout.
  if (FCaseRapports) return;
  FCaseRapports = new TQzCheckBox(this);
  FCaseRapports->SetCaption(FrameJournalDesEvenementsAS_RS_RapportsErreurs.Texte());
  FCaseRapports->setContentsMargins(ScaleDPI(4), ScaleDPI(4), ScaleDPI(4), ScaleDPI(8));
  // Index 0 places the box ahead of the items the viewer has already put in its layout.
  Disposition()->insertWidget(0, FCaseRapports);
  FCaseRapports->OnClick = [this](QObject*) { CaseRapportsClick(); };
  FCaseRapports->setVisible(static_cast<bool>(AccesRapportErreurJournal().Lire));
}

// The length is tested before the conversion, so a refused text costs no second copy. The limit
// itself is accepted: with a limit of 10, a text of 10 passes and one of 11 throws. The count is
// in UTF-16 units, not in bytes of the result.
QByteArray TFrameJournalDesEvenementsAS::OctetsDuTexte(const QString& ATexte) {
  if (ATexte.size() > TailleMaximalePageJournal())
    throw Exception(Format(FrameJournalDesEvenementsAS_RS_JournalTropGrand_D.Texte(), {TailleMaximalePageJournal()}));
  return TDocumentXml::OctetsDuTexte(ATexte);
}

// Only a parsing error is replaced by the user's message; other exceptions go through unchanged.
std::unique_ptr<TDocumentXml> TFrameJournalDesEvenementsAS::DocumentDesOctets(const QByteArray& AOctets) {
  try {
    return TDocumentXml::Charger(AOctets);
  } catch (const EErreurXml&) {
    throw Exception(FrameJournalDesEvenementsAS_RS_JournalIllisible.Texte());
  }
}

// A null document means that no service could be reached. An empty text from the server is a
// different case: it has a value and goes to the parser.
std::unique_ptr<TDocumentXml> TFrameJournalDesEvenementsAS::DocumentJournal(const QStringList& ACategories,
                                                                           int32_t APage) {
  const std::optional<QByteArray> octets = OctetsJournal(ACategories, APage);
  return octets ? DocumentDesOctets(*octets) : nullptr;
}

std::unique_ptr<TDocumentXml> TFrameJournalDesEvenementsAS::DocumentExtraction(const QStringList& ADescripteur) {
  const std::optional<QByteArray> octets = OctetsExtraction(ADescripteur);
  return octets ? DocumentDesOctets(*octets) : nullptr;
}

std::optional<QByteArray> TFrameJournalDesEvenementsAS::OctetsJournal(const QStringList& ACategories, int32_t APage) {
  return OctetsJournalServeur(FServeur, ACategories, APage);
}

std::optional<QByteArray> TFrameJournalDesEvenementsAS::OctetsExtraction(const QStringList& ADescripteur) {
  return OctetsExtractionServeur(FServeur, ADescripteur);
}

std::optional<QByteArray> TFrameJournalDesEvenementsAS::OctetsJournalServeur(TGestionServeurAdministre* AServeur,
                                                                             const QStringList& ACategories,
                                                                             int32_t APage) {
  // The service is looked up again for each page instead of being kept, so a connection closed
  // between two pages gives an empty result and not a call on an old service.
  const IPtr<IServiceFournisseurJournalEvenements> service = ServiceJournalDuServeur(AServeur);
  if (!service) return std::nullopt;
  return OctetsDuTexte(service->GetJournal(ACategories, APage));
}

std::optional<QByteArray> TFrameJournalDesEvenementsAS::OctetsExtractionServeur(TGestionServeurAdministre* AServeur,
                                                                                const QStringList& ADescripteur) {
  const IPtr<IServiceFournisseurJournalEvenements> service = ServiceJournalDuServeur(AServeur);
  if (!service) return std::nullopt;
  // Same limit as for a journal page: an extraction that is too long throws from OctetsDuTexte,
  // and so does not pass for a missing service.
  return OctetsDuTexte(service->GetExtractionJournal(ADescripteur));
}

namespace {

// The server's journal read without its page, for the viewers other windows open on it.
class TSourceJournalServeurAS : public TObjetInterfacable, public ISourceJournalEvenements {
  ORQ_INTERFACES(TSourceJournalServeurAS, TObjetInterfacable, ISourceJournalEvenements)

 public:
  explicit TSourceJournalServeurAS(TGestionServeurAdministre* AServeur)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FServeur(AServeur) {}
  std::unique_ptr<TDocumentXml> DocumentJournal(const QStringList& ACategories, int32_t APage) override {
    const auto octets = OctetsJournal(ACategories, APage);
    return octets ? DocumentDesOctets(*octets) : nullptr;
  }
  std::unique_ptr<TDocumentXml> DocumentExtraction(const QStringList& ADescripteur) override {
    const auto octets = OctetsExtraction(ADescripteur);
    return octets ? DocumentDesOctets(*octets) : nullptr;
  }
  bool PagesEnOctets() override { return true; }
  std::optional<QByteArray> OctetsJournal(const QStringList& ACategories, int32_t APage) override {
    return TFrameJournalDesEvenementsAS::OctetsJournalServeur(FServeur, ACategories, APage);
  }
  std::optional<QByteArray> OctetsExtraction(const QStringList& ADescripteur) override {
    return TFrameJournalDesEvenementsAS::OctetsExtractionServeur(FServeur, ADescripteur);
  }
  std::unique_ptr<TDocumentXml> DocumentDesOctets(const QByteArray& AOctets) override {
    return TFrameJournalDesEvenementsAS::DocumentDesOctets(AOctets);
  }

 private:
  // A null or disconnected server is handled at each reading by ServiceJournalDuServeur, but
  // nothing resets this pointer when the server is destroyed.
  TGestionServeurAdministre* FServeur;
};

}  // namespace

// A null server still gives a usable source, whose readings are all empty.
IPtr<ISourceJournalEvenements> CreerSourceJournalServeur(TGestionServeurAdministre* AServeur) {
  return IPtr<ISourceJournalEvenements>(CreerInterface<TSourceJournalServeurAS>(AServeur).get());
}

void TFrameJournalDesEvenementsAS::Actualiser() {
  try {
    TFrameJournalDesEvenements::Actualiser();
    // Reached only when the reading did not throw. A failure that returns after a success is
    // therefore told again: failure, same failure, success, same failure opens a box at the first
    // and the fourth refresh.
    FErreurLecture.clear();
  } catch (const Exception& erreur) {
    SignalerErreurLecture(erreur.Message());
  }
  // Outside the try, so the check box follows the server even when the journal could not be read.
  MettreAJourCaseRapports();
}

void TFrameJournalDesEvenementsAS::SignalerErreurLecture(const QString& AMessage) {
  // The refresh comes back every few seconds: the same failure is told once, in an error box as a failure is.
  if (AMessage == FErreurLecture) return;
  // Stored before the box opens: if a refresh arrives while it is shown, the same message stops at
  // the test above. Only the last message is compared, so A, B, A gives three boxes.
  FErreurLecture = AMessage;
  MessageAlerte(AMessage);
}

void TFrameJournalDesEvenementsAS::MettreAJourCaseRapports() {
  const TypeAccesRapportErreur& acces = AccesRapportErreurJournal();
  // Calling an empty std::function throws std::bad_function_call, hence the test of Lire along
  // with the pointers.
  if (!FCaseRapports || !FServeur || !acces.Lire) return;
  try {
    // The value comes from the server, so it is set without the event: a click handler run here
    // would write it straight back.
    FCaseRapports->SetCheckedSansEvenement(acces.Lire(FServeur));
  } catch (const Exception&) {
    // A server out of reach keeps the box as it was until the next refresh.
  }
}

// Sends the box's present state to the server. Success needs nothing more; after a failure the
// server's value is read again through MettreAJourCaseRapports.
void TFrameJournalDesEvenementsAS::CaseRapportsClick() {
  const TypeAccesRapportErreur& acces = AccesRapportErreurJournal();
  if (!FCaseRapports || !FServeur || !acces.Ecrire) return;
  try {
    acces.Ecrire(FServeur, FCaseRapports->Checked());
  } catch (const Exception& erreur) {
    // A failure, so an error box rather than an information. "Connexion interrompue" only for a connection that
    // was lost: a server's refusal says its own reason, which that text would hide.
    const bool connexionPerdue = dynamic_cast<const EInterruptionAttenteReponse*>(&erreur) ||
                                 dynamic_cast<const EExceptionDeconnexionClient*>(&erreur);
    MessageAlerte(connexionPerdue ? FrameJournalDesEvenementsAS_RS_ConnexionInterrompue.Texte() : erreur.Message());
    // The box shows what the server holds, not what was refused: keeping the refused state until the next refresh
    // would show a setting the server does not have.
    MettreAJourCaseRapports();
  }
}

// ---- Page instanciator

TInstanciateurJournalDesEvenements::TInstanciateurJournalDesEvenements(TGestionServeurAdministre* AServeur,
                                                                       const IPtr<IInterface>& ASessionsHttp,
                                                                       const IPtr<IAttente>& AAttente,
                                                                       TypeGenreApplicationTalmeo AGenreApplication)
    : TInstanciateurFrameAS(AServeur),
      FServeur(AServeur),
      FSessionsHttp(ASessionsHttp),
      FAttente(AAttente),
      FGenreApplication(AGenreApplication) {}

QStringList TInstanciateurJournalDesEvenements::CategoriesPourTouches(Qt::KeyboardModifiers AModificateurs) const {
  // Keeps the four modifiers that count and drops the others, such as the keypad bit, which would
  // make the equality below fail.
  const Qt::KeyboardModifiers touches = AModificateurs & (Qt::ShiftModifier | Qt::ControlModifier |
                                                          Qt::AltModifier | Qt::MetaModifier);
  // The match is exact: Shift+Ctrl gives the empty list, which asks for every category, while Ctrl
  // alone or Shift+Ctrl+Alt gives Categories(). A derived class can change the latter through the
  // virtual method.
  return touches == (Qt::ShiftModifier | Qt::ControlModifier) ? QStringList() : Categories();
}

QWidget* TInstanciateurJournalDesEvenements::CreerFrame(QWidget* AOwner) {
  // queryKeyboardModifiers reads the keyboard's state at this moment, not the one of the last
  // event handled, so the keys must be held while the page is being created.
  auto* page = new TFrameJournalDesEvenementsAS(AOwner, FServeur, FSessionsHttp, FAttente, FGenreApplication,
                                                CategoriesPourTouches(QApplication::queryKeyboardModifiers()));
  // The list is the page: a screen reader names it by the page's tab.
  page->ListeEvenements()->Grille()->setAccessibleName(MoteurAffichageAS_RS_JournalOperations.Texte());
  return page;
}

QWidget* CreerPageJournalDesEvenements(QWidget* AOwner, TGestionServeurAdministre* AServeur) {
  // The console's server object reads the data server's journal; the page's support request goes through the
  // console's HTTP sessions and wait service.
  const auto instanciateur = CreerInterface<TInstanciateurJournalDesEvenements>(
      AServeur, IPtr<IInterface>(TSingletonDictionnaireExtensions::Get<ISessionsClientsHttp>(true).get()),
      TSingletonDictionnaireExtensions::Get<IAttente>(true), GAT_ServeurDonnees);
  // The instanciator serves for this call only: the page receives the server and the services
  // themselves, not the instanciator.
  return instanciateur->CreerFrame(AOwner);
}

// ---- Modal window

TFicheModaleJournalEvenements::TFicheModaleJournalEvenements(QWidget* AOwner)
    : TFicheModaleSkin(AOwner ? AOwner : FicheActive(nullptr), 1) {
  setObjectName(QStringLiteral("FicheModaleJournalEvenements"));
  SetPosition(TPosition::poMainFormCenter);
  SetResizeable(true);
  setWindowTitle(FicheModaleJournalEvenements_RS_Titre.Texte());
  setMinimumSize(ScaleDPI(600), ScaleDPI(230));
  auto* disposition = new QVBoxLayout(this);
  // The lists of this window keep their export buttons.
  const bool masquer = TQzCustomSkinListe::GMasquerBoutonsExport;
  TQzCustomSkinListe::GMasquerBoutonsExport = false;
  FFrame = new TFrameJournalDesEvenements(this);
  // The flag is shared by the lists of the whole program, so it is changed only while the viewer
  // is built and then given back its former value, whichever it was.
  TQzCustomSkinListe::GMasquerBoutonsExport = masquer;
  // The list is the window's content: a screen reader names it by the window's title.
  FFrame->ListeEvenements()->Grille()->setAccessibleName(windowTitle());
  // Stretch 1 gives the extra height to the viewer when the window grows; the button row keeps its
  // own.
  disposition->addWidget(FFrame, 1);
  auto* panel1 = new QWidget(this);
  auto* bas = new QHBoxLayout(panel1);
  bas->setContentsMargins(0, 0, 0, 0);
  FBtnFermer = new TQzButton(panel1);
  FBtnFermer->SetCaption(FicheModaleJournalEvenements_RS_Fermer.Texte());
  bas->addStretch(1);
  bas->addWidget(FBtnFermer);
  disposition->addWidget(panel1);
  connect(FBtnFermer, &QAbstractButton::clicked, this, [this] { Fermer(mrOk); });
}

int TFicheModaleJournalEvenements::Afficher(const IPtr<ISourceJournalEvenements>& ASource,
                                            const QStringList& ACategories, const QStringList& ADescripteur,
                                            const IPtr<IInformationApplication>& AInformation,
                                            const IPtr<IInterface>& ASessionsHttp, const IPtr<IAttente>& AAttente) {
  // Must come before the width is computed, as the columns are measured on the initialised viewer.
  // Unlike the page's constructor, nothing is caught here: a failed reading reaches the caller and
  // the window does not open.
  FFrame->Initialiser(ASource, ACategories, ADescripteur, AInformation, ASessionsHttp, AAttente);
  const QMargins marges = layout()->contentsMargins();
  // Wide enough for the columns, never under the minimum. With a minimum of 600 and margins of 9
  // on each side, columns of 780 give 798, and columns of 400 give 600. The height is left alone.
  resize(std::max(minimumWidth(), FFrame->LargeurColonnes() + marges.left() + marges.right()), height());
  return ShowModal();
}
