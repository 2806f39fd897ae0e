#pragma once
// What the support window shows for the active entity: its title, its actions by kind (questions, answers,
// services, footer), the important notices of the moment and the customer-area action. The active entity's
// banner gives the provider; the support window asks it and owns the actions it is given.
//
// The knowledge-base action opens the maker's knowledge base through IOuvertureSiteAssistance, which the support
// layer registers (it builds the link from the product's identity and the page); without it nothing opens.

#include "Application/Attente.h"
#include "Application/InformationApplication.h"
#include "Dessin/Couleur.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Http/ISessionsClientsHttp.h"

#include <QList>
#include <QString>
#include <memory>
#include <vector>

class QWidget;

ORQ_TEXTE(ActionsAssistanceCP_RS_ReponseAideEnLigne, "Base de connaissances")

// The services every support action takes a copy of.
struct TypeDonneesActionAssistanceCP {
  IPtr<IInformationApplication> InformationApplication;
  IPtr<IAttente> Attente;
  IPtr<ISessionsClientsHttp> SessionsHttp;
};

// One important notice of the moment.
struct TypeInfoImportante {
  uint32_t IDTypeInfo = 0;
  QString VornFont;  // the name of an icon-font glyph
  QString Libelle;
  QString URL;
  TColor FontColor = 0;
  TColor VornFColor = 0;
};

class TActionAssistance {
 public:
  explicit TActionAssistance(const QString& ALibelle) : FLibelle(ALibelle) {}
  virtual ~TActionAssistance() = default;
  TActionAssistance(const TActionAssistance&) = delete;
  TActionAssistance& operator=(const TActionAssistance&) = delete;

  QString Libelle() const { return FLibelle; }
  virtual bool Visible() const { return true; }
  virtual void Execute() = 0;

 private:
  QString FLibelle;
};

using TListeActionsAssistance = std::vector<std::unique_ptr<TActionAssistance>>;

// Opens a page of the maker's site for the product the record describes.
struct IOuvertureSiteAssistance : IInterface {
  ORQ_INTERFACE(IOuvertureSiteAssistance, IInterface, "{0C6E2F5B-7D41-4A9C-B3E8-51F2A9D47C06}")
  virtual void OuvrirPage(const TypeDonneesActionAssistanceCP& ADonnees, const QString& APage) = 0;
};

// An answer that opens a page of the maker's site.
class TAAS_AccederSiteTalmeoCP : public TActionAssistance {
 public:
  TAAS_AccederSiteTalmeoCP(const TypeDonneesActionAssistanceCP& ADonneesCP, const QString& ALibelle,
                           const QString& APage)
      : TActionAssistance(ALibelle), FDonneesCP(ADonneesCP), FPage(APage) {}
  QString Page() const { return FPage; }
  const TypeDonneesActionAssistanceCP& DonneesCP() const { return FDonneesCP; }
  void Execute() override;

 private:
  TypeDonneesActionAssistanceCP FDonneesCP;
  QString FPage;
};

// The online knowledge base.
class TAAS_AccederAideEnLigne : public TAAS_AccederSiteTalmeoCP {
 public:
  explicit TAAS_AccederAideEnLigne(const TypeDonneesActionAssistanceCP& ADonneesCP)
      : TAAS_AccederSiteTalmeoCP(ADonneesCP, ActionsAssistanceCP_RS_ReponseAideEnLigne,
                                 QStringLiteral("AssistanceAideEnLigne")) {}
};

struct IFournisseurActionsAssistance : IInterface {
  ORQ_INTERFACE(IFournisseurActionsAssistance, IInterface, "{373B28FD-6C1C-40D1-9FED-C7E4196BC354}")
  virtual QString GetTitre() = 0;
  virtual TListeActionsAssistance GetQuestions() = 0;
  virtual TListeActionsAssistance GetReponses() = 0;
  virtual TListeActionsAssistance GetServices() = 0;
  virtual TListeActionsAssistance GetActionsPiedDePage() = 0;
  // True when the notices were read (AInfos and ATexte may still be empty).
  virtual bool GetInfosImportantes(QWidget* AContexte, QList<TypeInfoImportante>& AInfos, QString& ATexte) = 0;
  // None when the entity has no customer area.
  virtual std::unique_ptr<TActionAssistance> GetActionEspaceClient() = 0;
  virtual std::unique_ptr<TActionAssistance> GetActionComplementaire1() = 0;
  virtual std::unique_ptr<TActionAssistance> GetActionComplementaire2() = 0;
};
