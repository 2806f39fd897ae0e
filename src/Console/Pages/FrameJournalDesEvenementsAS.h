#pragma once
// The page of a server's tab "JOURNALADMIN": the event-log viewer over the server's operations journal, read
// through the server's journal service, with the check box of the server's automatic error reports. And the
// small modal window that shows the viewer over any journal source.

#include "Application/InformationApplication.h"
#include "Console/Pages/FrameJournalDesEvenements.h"
#include "Dialogues/FicheModaleSkin.h"
#include "ServeursAdministres/MoteurAffichageAS.h"

#include <cstdint>
#include <functional>

class TGestionServeurAdministre;
class TQzCheckBox;

ORQ_TEXTE(FrameJournalDesEvenementsAS_RS_RapportsErreurs,
          "Envoyer automatiquement les rapports d'erreurs du service à Talmeo")
ORQ_TEXTE(FrameJournalDesEvenementsAS_RS_ConnexionInterrompue, "Connexion interrompue")
ORQ_TEXTE(FrameJournalDesEvenementsAS_RS_JournalIllisible, "Le journal reçu du serveur est illisible.")
ORQ_TEXTE(FrameJournalDesEvenementsAS_RS_JournalTropGrand_D,
          "Le journal reçu du serveur dépasse la taille permise (%d caractères).")
ORQ_TEXTE(FicheModaleJournalEvenements_RS_Titre, "Journal des événements")
ORQ_TEXTE(FicheModaleJournalEvenements_RS_Fermer, "Fermer")

// The server's setting of the automatic error reports, read and written through its administration service.
struct TypeAccesRapportErreur {
  std::function<bool(TGestionServeurAdministre*)> Lire;
  std::function<void(TGestionServeurAdministre*, bool)> Ecrire;
};

class TFrameJournalDesEvenementsAS : public TFrameJournalDesEvenements {
 public:
  // ACategories: the codes asked, empty for all.
  TFrameJournalDesEvenementsAS(QWidget* AOwner, TGestionServeurAdministre* AServeur,
                               const IPtr<IInterface>& ASessionsHttp, const IPtr<IAttente>& AAttente,
                               TypeGenreApplicationTalmeo AGenreApplication, const QStringList& ACategories);
  ~TFrameJournalDesEvenementsAS() override;

  // The source operations over the server's journal service: none without a connection or the service.
  std::unique_ptr<TDocumentXml> DocumentJournal(const QStringList& ACategories, int32_t APage);
  std::unique_ptr<TDocumentXml> DocumentExtraction(const QStringList& ADescripteur);
  // The same pages as bytes, which the viewer reads as a stream.
  std::optional<QByteArray> OctetsJournal(const QStringList& ACategories, int32_t APage);
  std::optional<QByteArray> OctetsExtraction(const QStringList& ADescripteur);
  void Actualiser() override;

  TQzCheckBox* CaseRapportsErreurs() const { return FCaseRapports; }
  void MettreAJourCaseRapports();
  void CaseRapportsClick();

  // A page's text in two steps, each refusal a French error: its bytes, refused past the size, then their document,
  // refused when they do not parse.
  static QByteArray OctetsDuTexte(const QString& ATexte);
  static std::unique_ptr<TDocumentXml> DocumentDesOctets(const QByteArray& AOctets);
  // A page of a server's journal as bytes, through its journal service: none without a connection or the service.
  static std::optional<QByteArray> OctetsJournalServeur(TGestionServeurAdministre* AServeur,
                                                        const QStringList& ACategories, int32_t APage);
  static std::optional<QByteArray> OctetsExtractionServeur(TGestionServeurAdministre* AServeur,
                                                           const QStringList& ADescripteur);

  // Registered by the console with the server's administration service; without it the check box stays hidden.
  static void SetAccesRapportErreur(TypeAccesRapportErreur AAcces);
  // The longest page text accepted from a server (characters); a longer one is refused.
  static void SetTailleMaximalePage(int32_t ATaille);
  static int32_t TailleMaximalePage();

 protected:
  void CreerControlesSupplementaires() override;

 private:
  class TSource;
  void SignalerErreurLecture(const QString& AMessage);

  TypeGenreApplicationTalmeo FGenreApplication;
  TQzCheckBox* FCaseRapports = nullptr;
  TGestionServeurAdministre* FServeur;
  IPtr<ISourceJournalEvenements> FSourceServeur;
  // The reading failure told last, until a reading succeeds.
  QString FErreurLecture;
};

class TInstanciateurJournalDesEvenements : public TInstanciateurFrameAS {
 public:
  TInstanciateurJournalDesEvenements(TGestionServeurAdministre* AServeur, const IPtr<IInterface>& ASessionsHttp,
                                     const IPtr<IAttente>& AAttente, TypeGenreApplicationTalmeo AGenreApplication);
  virtual QStringList Categories() const { return {QStringLiteral("HIST")}; }
  // Every category when exactly Shift and Ctrl are held.
  QWidget* CreerFrame(QWidget* AOwner) override;
  // The categories asked for these keyboard modifiers.
  QStringList CategoriesPourTouches(Qt::KeyboardModifiers AModificateurs) const;

 private:
  TGestionServeurAdministre* FServeur;
  IPtr<IInterface> FSessionsHttp;
  IPtr<IAttente> FAttente;
  TypeGenreApplicationTalmeo FGenreApplication;
};

// The page of the tab "JOURNALADMIN" of a server, for the console's page factory.
QWidget* CreerPageJournalDesEvenements(QWidget* AOwner, TGestionServeurAdministre* AServeur);
// A source over the journal of that server, read through its connection; the server outlives it.
IPtr<ISourceJournalEvenements> CreerSourceJournalServeur(TGestionServeurAdministre* AServeur);

// A skinned form, resizable, centred on the main form; "Fermer" closes it with mrOk.
class TFicheModaleJournalEvenements : public TFicheModaleSkin {
 public:
  explicit TFicheModaleJournalEvenements(QWidget* AOwner = nullptr);
  // Shows the viewer over the source until closed; the modal result.
  int Afficher(const IPtr<ISourceJournalEvenements>& ASource, const QStringList& ACategories,
               const QStringList& ADescripteur, const IPtr<IInformationApplication>& AInformation,
               const IPtr<IInterface>& ASessionsHttp, const IPtr<IAttente>& AAttente);
  TFrameJournalDesEvenements* Frame() const { return FFrame; }
  TQzButton* BtnFermer() const { return FBtnFermer; }

 private:
  TFrameJournalDesEvenements* FFrame = nullptr;
  TQzButton* FBtnFermer = nullptr;
};
