#pragma once
// The assistance window's action model and the actions shared by the maker's products.
//
// The active entity's banner gives a provider (IFournisseurActionsAssistance); the assistance window asks it for
// four lists of actions (questions of the moment, answers, personalised services, footer links), makes a button
// or a link of every visible one and owns what it was given. Each shared action keeps a copy of the services
// record (TypeDonneesActionAssistanceCP); the same record answers the assistance-information request, a post to
// the maker's web service that returns the important notices of the moment.
//
// The pages of the maker's site open through their redirect link (or IOuvertureSiteAssistance when one is
// registered) and the customer-area sign-in through IDemandeAccesEspaceClient, registered by the support layer.
// A web address is only ever handed to the desktop when it is http or https.

#include "Application/Attente.h"
#include "Application/InformationApplication.h"
#include "Dessin/Couleur.h"
#include "Objets/ProduitTalmeo.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Http/ISessionsClientsHttp.h"
#include "ServeursAdministres/Sessions/I_GestionSessionsUtilisateurs.h"
#include "ServeursAdministres/I_GestionTraitementDiffere.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TEntiteAdministrable;
class TQzPngImage;

ORQ_TEXTE(ActionsAssistanceCP_RS_TitreAccederForumDiscussion, "Forum de discussion")
ORQ_TEXTE(ActionsAssistanceCP_RS_ReponseAideEnLigne, "Base de connaissances")
ORQ_TEXTE(ActionsAssistanceCP_RS_TitreContacterAssistance, "Contacter le service d'assistance technique")
ORQ_TEXTE(ActionsAssistanceCP_RS_TitreTelOuMail,
          "Nous vous répondrons par mail ou par téléphone selon la nature de votre demande et la disponibilité de nos "
          "techniciens")
ORQ_TEXTE(ActionsAssistanceCP_RS_TitreAccesCompteEtablissement, "Compte établissement")
ORQ_TEXTE(ActionsAssistanceCP_RS_TelechargerMiseAJour, "Télécharger la mise à jour")
ORQ_TEXTE(ActionsAssistanceCP_RS_XmlIllisible, "XML illisible, chaine reçue :\r\n")

// Icon-font code of a glyph.
using TypeCodeCharAssistance = char16_t;

enum class TypeGenreVisibiliteActionAssistance : uint8_t { GVAA_Invisible, GVAA_VisibleDisabled, GVAA_Visible };

enum class TypeLookBouton : uint8_t {
  lbStdRoundRect,
  lbSrvRoundRectBlue,
  lbStdRoundRectAvecLabelDessous,
  lbStdRoundRectAccesPermanent,
  lbGray2LinesItalicRoundRect,
  lbNoFrameBottomUp,
  lbNoFrameBottomDown
};

// Outcome of the assistance-information request.
enum class TypeErreurAccesAssistance : uint8_t { eaaServiceIndisponible, eaaXmlIllisible, eaaOK };

// One important notice of the moment.
struct TypeInfoImportante {
  uint32_t IDTypeInfo = 0;
  QString VornFont;  // the name of an icon-font glyph
  QString Libelle;
  QString URL;
  TColor FontColor = 0;
  TColor VornFColor = 0;
};

// The icon font's glyph names as the assistance-information request reads them.
class ICatalogueGlyphes {
 public:
  virtual ~ICatalogueGlyphes() = default;
  // -1 when unknown.
  virtual int32_t IndexDeNom(const QString& ANom) const = 0;
  virtual int32_t IndexDeCode(TypeCodeCharAssistance ACode) const = 0;
  // Empty outside the catalogue.
  virtual QString NomA(int32_t AIndex) const = 0;
};

// The launch of the application (its command line as it was given).
struct IInfosLancementApplicatif : IInterface {
  ORQ_INTERFACE(IInfosLancementApplicatif, IInterface, "{17177633-CFD8-45A3-9022-975418A0CF84}")
  virtual QStringList GetArguments() = 0;
};

// Whether the application works in exclusive mode.
struct IConsultationEtatModeExclusif : IInterface {
  ORQ_INTERFACE(IConsultationEtatModeExclusif, IInterface, "{47D13FD5-CFC6-4FEB-82D2-BFE4EECDA6A6}")
  virtual bool GetEnModeExclusif() = 0;
};

// The server the application is connected to.
struct IInfosServeurConnecte : IInterface {
  ORQ_INTERFACE(IInfosServeurConnecte, IInterface, "{A7FF3916-D821-4033-9A87-8DBDCE7BBB49}")
  virtual TypeProduitTalmeo GetProduitServeur() = 0;
};

// What a reader of the current session may also tell of its user: the name, first name and e-mail address that
// the customer-area request sends. A reader without it gives the acting user's display name alone.
struct IIdentiteNominativeSession : IInterface {
  ORQ_INTERFACE(IIdentiteNominativeSession, IInterface, "{AC530244-6A8D-457E-8676-868BD71698C7}")
  virtual QString GetNom() = 0;
  virtual QString GetPrenom() = 0;
  virtual QString GetEMail() = 0;
};

// The services every shared action takes a copy of.
struct TypeDonneesActionAssistanceCP {
  bool EnModeClient = false;
  IPtr<IInfosLancementApplicatif> InfosLancementApplicatif;
  IPtr<IAttente> Attente;
  IPtr<IConsultationEtatModeExclusif> ConsultationEtatModeExclusif;
  IPtr<IInformationApplication> InformationApplication;
  IPtr<ISessionsClientsHttp> SessionsHttp;
  IPtr<IGestionTraitementDiffere> GestionTraitementDiffere;
  IPtr<IAccesseurLectureSessionCourante> AccesseurSessionUtilisateur;
  IPtr<IInfosServeurConnecte> InfosServeurConnecte;  // none when no server is connected
  // The installation's customer number; none when the installation does not know it.
  std::function<QString()> NumeroClient;

  // The important notices of the moment for the product. AMessage comes back empty.
  TypeErreurAccesAssistance DemanderInfosAssistance(const ICatalogueGlyphes& ACatalogue,
                                                    QList<TypeInfoImportante>& AInfos, QString& AMessage) const;
  QString NumeroClientOuVide() const { return NumeroClient ? NumeroClient() : QString(); }
};

// ---- The action model ----

class TActionAssistance {
 public:
  TActionAssistance(const QString& ACaption, TypeCodeCharAssistance AImg, TypeLookBouton ALookBouton)
      : FCaption(ACaption), FImgAssistance(AImg), FLookBouton(ALookBouton) {}
  virtual ~TActionAssistance() = default;
  TActionAssistance(const TActionAssistance&) = delete;
  TActionAssistance& operator=(const TActionAssistance&) = delete;

  virtual TypeGenreVisibiliteActionAssistance Visibilite() const = 0;
  virtual void Execute() = 0;

  QString Caption() const { return FCaption; }
  QString CaptionBis() const { return FCaptionBis; }
  TypeCodeCharAssistance ImgAssistance() const { return FImgAssistance; }
  TypeLookBouton LookBouton() const { return FLookBouton; }
  // What a richer presentation may attach; the assistance window sets neither.
  QPointer<QWidget> Control;
  const TQzPngImage* Png = nullptr;

 protected:
  struct TDeuxCaptions {};
  // Look lbStdRoundRectAvecLabelDessous, with a second caption.
  TActionAssistance(TDeuxCaptions, const QString& ACaption, const QString& ACaptionBis, TypeCodeCharAssistance AImg)
      : TActionAssistance(ACaption, AImg, TypeLookBouton::lbStdRoundRectAvecLabelDessous) {
    FCaptionBis = ACaptionBis;
  }

 private:
  QString FCaption;
  QString FCaptionBis;
  TypeCodeCharAssistance FImgAssistance;
  TypeLookBouton FLookBouton;
};

// A question of the moment: a page to read.
class TActionQuestion : public TActionAssistance {
 public:
  TActionQuestion(const QString& ACaption, const QString& AUrl, TypeCodeCharAssistance AImg)
      : TActionAssistance(ACaption, AImg, TypeLookBouton::lbStdRoundRect), FUrl(AUrl) {}
  QString Url() const { return FUrl; }
  TypeGenreVisibiliteActionAssistance Visibilite() const override {
    return TypeGenreVisibiliteActionAssistance::GVAA_Visible;
  }
  // Opens the page in the browser; raises when the address is not http or https or the launch fails.
  void Execute() override;

 private:
  QString FUrl;
};

class TActionReponse : public TActionAssistance {
 public:
  using TActionAssistance::TActionAssistance;
};

class TActionService : public TActionAssistance {
 public:
  using TActionAssistance::TActionAssistance;
};

class TActionFooter : public TActionAssistance {
 public:
  enum class TypeCtrlFooter : uint8_t { cfFlat, cfLien };
  TActionFooter(const QString& ACaption, TypeCodeCharAssistance AImg, TypeLookBouton ALookBouton,
                TypeCtrlFooter ACtrlFooter)
      : TActionAssistance(ACaption, AImg, ALookBouton), FCtrlFooter(ACtrlFooter) {}
  TypeCtrlFooter CtrlFooter() const { return FCtrlFooter; }

 private:
  TypeCtrlFooter FCtrlFooter;
};

template <class T>
using TListeActionsAssistance = std::vector<std::unique_ptr<T>>;

// The provider of one entity. Each call of the action lists and of ActionAccesEspaceClient makes new actions
// that the caller owns.
struct IFournisseurActionsAssistance : IInterface {
  ORQ_INTERFACE(IFournisseurActionsAssistance, IInterface, "{373B28FD-6C1C-40D1-9FED-C7E4196BC354}")
  // Resource name of the picture of the window's header.
  virtual QString NomImageEntete() = 0;
  virtual TListeActionsAssistance<TActionQuestion> ActionsQuestions() = 0;
  virtual TListeActionsAssistance<TActionReponse> ActionsReponses() = 0;
  virtual TListeActionsAssistance<TActionService> ActionsServices() = 0;
  virtual TListeActionsAssistance<TActionFooter> ActionsFooter() = 0;
  virtual TypeErreurAccesAssistance DemanderInfosAssistance(const ICatalogueGlyphes& ACatalogue,
                                                            QList<TypeInfoImportante>& AInfos, QString& AMessage) = 0;
  // None when the entity has no customer area.
  virtual std::unique_ptr<TActionService> ActionAccesEspaceClient() = 0;
  // Kept for other products; every provider of the console answers none.
  virtual std::unique_ptr<TActionAssistance> ActionComplementaire1() = 0;
  virtual std::unique_ptr<TActionAssistance> ActionComplementaire2() = 0;
};

// A banner frame whose entity offers assistance (found with dynamic_cast).
class IPorteurActionsAssistance {
 public:
  virtual ~IPorteurActionsAssistance() = default;
  // None: no assistance while the entity is active.
  virtual IPtr<IFournisseurActionsAssistance> FournisseurActionsAssistance() const = 0;
};

// The provider of an administered server's banner, registered by the support layer: AEntite is the server (not
// owned, may be none), ATitre the banner's text.
struct IFabriqueFournisseurAssistanceServeur : IInterface {
  ORQ_INTERFACE(IFabriqueFournisseurAssistanceServeur, IInterface, "{79FCF2DC-5313-4A00-9BA8-430529AA9D91}")
  virtual IPtr<IFournisseurActionsAssistance> CreerFournisseur(TEntiteAdministrable* AEntite, const QString& ATitre) = 0;
};

// The assistance window, registered by the support layer: shown modally over AOwner, freed when it closes.
struct IOuvertureFicheAssistance : IInterface {
  ORQ_INTERFACE(IOuvertureFicheAssistance, IInterface, "{DD1BD755-7EAD-4E33-9E82-F3C7C5195C84}")
  virtual void Ouvrir(QWidget* AOwner, const IPtr<IFournisseurActionsAssistance>& AFournisseur) = 0;
};

// Opens a page of the maker's site for the product the record describes (the redirect link).
struct IOuvertureSiteAssistance : IInterface {
  ORQ_INTERFACE(IOuvertureSiteAssistance, IInterface, "{0C6E2F5B-7D41-4A9C-B3E8-51F2A9D47C06}")
  virtual void OuvrirPage(const TypeDonneesActionAssistanceCP& ADonnees, const QString& APage) = 0;
};

// The identity a customer-area request sends.
struct TypeDemandeAccesEspaceClient {
  QString NumeroClient;
  QString CodePays;
  QString IdentifiantProduit;
  TypeVersion Version;
  QString PageCible;
  bool AvecInfosNominatives = false;
  QString Nom;
  QString Prenom;
  QString Email;
};

// Starts the customer-area sign-in; it completes later, on the main thread.
struct IDemandeAccesEspaceClient : IInterface {
  ORQ_INTERFACE(IDemandeAccesEspaceClient, IInterface, "{AD9DA5AA-F4FA-492A-B2D5-20178ABB7CA8}")
  virtual void DemanderAccesEspaceClient(const IPtr<ISessionsClientsHttp>& ASessions,
                                         const TypeDemandeAccesEspaceClient& ADemande) = 0;
};

// ---- Helpers of the shared layer ----

// True for an http or https address with a host: the only addresses an answer may have opened.
bool AdresseWebOuvrable(const QString& AUrl);
// Opens the address in the browser ("open"); raises when it is not http or https. A failure of the desktop to open
// it is told in an error box, at once or once its opener has ended.
void OuvrirAdresseWebAssistance(const QString& AUrl);
// The maker's assistance-information service: the built-in address, or the setting's. A setting that is not an
// http or https address is refused (false); an empty one brings the built-in address back. The internal option
// of the test interface, in a developer build, takes precedence.
QString UrlServiceInfosAssistance();
bool DefinirUrlServiceInfosAssistance(const QString& AUrl);
// The request's profile for a user kind: 0 "ADMIN", 1 "PROF", any other "PERS".
QString ProfilAssistance(uint8_t AGenreUtilisateur);
// A colour of the answer: "#RRGGBB", a colour name or a number, as a TColor cut to 24 bits; $05CBFF otherwise.
TColor CouleurInfoAssistance(const QString& ATexte);
// The notices of an answer (the "infoImportante" of its "infosImportantes"), those with a title and an address,
// their glyph named from the catalogue. False when the bytes are not XML.
bool LireInfosAssistance(const QByteArray& AReponse, const ICatalogueGlyphes& ACatalogue,
                         QList<TypeInfoImportante>& AInfos);
// The redirect link of a page of the maker's site for the record's product, its whole version, the current
// language and the flag "ServiceAssistance"; empty without the product's identity.
QString LienSiteAssistance(const TypeDonneesActionAssistanceCP& ADonnees, const QString& APage);
// The request's document: "ROOT" with the product's identity.
QByteArray DocumentDemandeInfosAssistance(const TypeDonneesActionAssistanceCP& ADonnees);

// The icon font's glyph names as the program knows them.
class TCatalogueGlyphesVornFont : public ICatalogueGlyphes {
 public:
  TCatalogueGlyphesVornFont();
  int32_t IndexDeNom(const QString& ANom) const override;
  int32_t IndexDeCode(TypeCodeCharAssistance ACode) const override;
  QString NomA(int32_t AIndex) const override;

 private:
  QStringList FNoms;
  QList<uint32_t> FCodes;
};

// ---- The shared actions ----

class TAAS_AccederForumDiscussionCP : public TActionReponse {
 public:
  explicit TAAS_AccederForumDiscussionCP(const TypeDonneesActionAssistanceCP& ADonneesCP)
      : TActionReponse(ActionsAssistanceCP_RS_TitreAccederForumDiscussion, u'\xF086', TypeLookBouton::lbNoFrameBottomDown),
        FDonneesCP(ADonneesCP) {}
  // Visible while the internal option DemandeAccesForum.actif is set.
  TypeGenreVisibiliteActionAssistance Visibilite() const override;
  const TypeDonneesActionAssistanceCP& DonneesCP() const { return FDonneesCP; }

 protected:
  TypeDonneesActionAssistanceCP FDonneesCP;
};

// An answer that opens a page of the maker's site.
class TAAS_AccederSiteTalmeoCP : public TActionReponse {
 public:
  TAAS_AccederSiteTalmeoCP(const TypeDonneesActionAssistanceCP& ADonneesCP, const QString& ACaption,
                           TypeCodeCharAssistance AImg, TypeLookBouton ALookBouton)
      : TActionReponse(ACaption, AImg, ALookBouton), FDonneesCP(ADonneesCP) {}
  QString Page() const { return FPage; }
  const TypeDonneesActionAssistanceCP& DonneesCP() const { return FDonneesCP; }
  TypeGenreVisibiliteActionAssistance Visibilite() const override {
    return TypeGenreVisibiliteActionAssistance::GVAA_Visible;
  }
  void Execute() override;

 protected:
  TypeDonneesActionAssistanceCP FDonneesCP;
  QString FPage;
};

// The online knowledge base.
class TAAS_AccederAideEnLigne : public TAAS_AccederSiteTalmeoCP {
 public:
  explicit TAAS_AccederAideEnLigne(const TypeDonneesActionAssistanceCP& ADonneesCP)
      : TAAS_AccederSiteTalmeoCP(ADonneesCP, ActionsAssistanceCP_RS_ReponseAideEnLigne, u'\xF128',
                                 TypeLookBouton::lbStdRoundRect) {
    FPage = QStringLiteral("AssistanceAideEnLigne");
  }
};

class TAAS_ContacterParMailCP : public TActionService {
 public:
  explicit TAAS_ContacterParMailCP(const TypeDonneesActionAssistanceCP& ADonneesCP)
      : TActionService(TDeuxCaptions{}, ActionsAssistanceCP_RS_TitreContacterAssistance,
                       ActionsAssistanceCP_RS_TitreTelOuMail, u'\xF003'),
        FDonneesCP(ADonneesCP),
        FPage(QStringLiteral("assistance-email")) {}
  QString Page() const { return FPage; }

 protected:
  TypeDonneesActionAssistanceCP FDonneesCP;
  QString FPage;
};

// The school's customer area, signed in through the maker's web service.
class TAAS_AccesEspaceClientCP : public TActionService {
 public:
  // With AAvecInfosNominatives, the connected user's name, first name and address are read once, now.
  TAAS_AccesEspaceClientCP(const TypeDonneesActionAssistanceCP& ADonneesCP, bool AAvecInfosNominatives);
  // Visible for a French, Italian or Swiss installation that knows its customer number.
  TypeGenreVisibiliteActionAssistance Visibilite() const override;
  void Execute() override;
  QString Nom() const { return FNom; }

 private:
  TypeDonneesActionAssistanceCP FDonneesCP;
  bool FAvecInfosNominatives;
  QString FNom;
  QString FPrenom;
  QString FEmail;
};

class TAAS_AccesTelechargementMiseAJour : public TActionService {
 public:
  explicit TAAS_AccesTelechargementMiseAJour(const TypeDonneesActionAssistanceCP& ADonneesCP)
      : TActionService(ActionsAssistanceCP_RS_TelechargerMiseAJour, u'\xF019', TypeLookBouton::lbNoFrameBottomUp),
        FDonneesCP(ADonneesCP) {}
  // Never shown in the assistance window.
  TypeGenreVisibiliteActionAssistance Visibilite() const override {
    return TypeGenreVisibiliteActionAssistance::GVAA_Invisible;
  }
  void Execute() override;

 private:
  TypeDonneesActionAssistanceCP FDonneesCP;
};
