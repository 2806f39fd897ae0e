#pragma once
// How every part of the console sends mail: a batch asked for new HTML mails, which it stamps (boundary, message
// identifier, mailer), then sent once through the three services of a TypeParametresEmail: the settings are
// checked, the safeguard may veto the batch, the converter makes ready mails, the method sends them. The result
// counts the mails sent and failed and gives the summary shown to the user.

#include "Courrier/CourrierHtml.h"
#include "Courrier/MethodeEnvoiEMail.h"
#include "Objets/TypeEnsemble.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Serialisation/Services/Resultat.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

ORQ_TEXTE(ChainesCP_EnvoiEmail_RS_EnvoiEmail_D, "Envoi d'e-mails : %d")
ORQ_TEXTE(ChainesCP_EnvoiEmail_RS_EnvoiCopie, "(dont %d copie pour conservation)")
ORQ_TEXTE(ChainesCP_EnvoiEmail_RS_EnvoiCopies, "(dont %d copies pour conservation)")
ORQ_TEXTE(ChainesCP_EnvoiEmail_RS_NombreEmailEnEchec, "Des e-mails n'ont pas pu être envoyés : %d/%d")
ORQ_TEXTE(ChainesCP_EnvoiEmail_RS_EnvoiOK, "L'envoi s'est bien déroulé.")
ORQ_TEXTE(ChainesCP_EnvoiEmail_RS_EchecEchange, "L'échange avec le serveur de messagerie a échoué.")
ORQ_TEXTE(ImplResultatEnvoiCourriersHtml_RS_EchecUnDestinataire_S, "Le destinataire concerné est %s.")
ORQ_TEXTE(ImplResultatEnvoiCourriersHtml_RS_EchecPlusieursDestinataires, "Les destinataires concernés sont :")
ORQ_TEXTE(EnvoiCourriersHtml_RS_Reentrance, "Erreur interne (réentrance)")
ORQ_TEXTE(EnvoiCourriersHtml_RS_AucunCourrier, "Il n'y a aucun courrier électronique à envoyer.")
ORQ_TEXTE(EnvoiCourriersHtml_RS_EnvoiHorsTalmeo,
          "L'envoi de courriers électroniques à des adresses hors Talmeo a été annulé.")

struct IResultatEnvoiCourriersHtml : IInterface {
  ORQ_INTERFACE(IResultatEnvoiCourriersHtml, IInterface, "{E70DECF3-9552-4D84-996C-45F0BE445CBE}")
  virtual int32_t GetNombreEnvoyes() = 0;
  virtual int32_t GetNombreEchecs() = 0;
  // In the set's order.
  virtual QStringList GetDestinatairesEnEchec() = 0;
};

// Filled by the sending method as it sends; an error as soon as one mail failed or one step of the exchange
// (greeting, EHLO, STARTTLS, authentication) was refused, even when no mail was given (a connection test).
class TResultatEnvoiCourriersHtml : public TResultat, public IResultatEnvoiCourriersHtml {
  ORQ_INTERFACES(TResultatEnvoiCourriersHtml, TResultat, IResultatEnvoiCourriersHtml)

 public:
  TResultatEnvoiCourriersHtml() = default;

  int32_t GetNombreEnvoyes() override { return FNombreEnvoyes; }
  int32_t GetNombreEchecs() override { return FNombreEchecs; }
  QStringList GetDestinatairesEnEchec() override;

  void AjouterSucces() { ++FNombreEnvoyes; }
  // An error result with the message (when not empty) joins the sub-results; the recipients join the set.
  void AjouterEchec(const QString& AMessage, const QStringList& ADestinataires);
  // An error of the exchange itself, with the server's reply: it joins the sub-results.
  void AjouterErreurEchange(const QString& AMessage);
  // The batch holds a kept copy of every mail.
  void SetAvecCopies(bool AAvecCopies) { FAvecCopies = AAvecCopies; }

  bool EstErreur() override { return FNombreEchecs != 0 || FErreurEchange; }
  // "Envoi d'e-mails : 4 (dont 2 copies pour conservation)", an empty line, then the failures or the success.
  QString GetTexte() override;

 private:
  int32_t FNombreEnvoyes = 0;
  int32_t FNombreEchecs = 0;
  TypeEnsemble<QString> FDestinatairesEnEchec;
  bool FAvecCopies = false;
  bool FErreurEchange = false;
};

class TEnvoiCourriersHtml {
 public:
  // The mailer is ANomProduitEtVersion, or ANomGeneriqueProduit when empty; the identifiers end with
  // "." ANomGeneriqueProduit (blanks as "_") "@" and the machine's DNS name in ASCII.
  TEnvoiCourriersHtml(const QString& ANomGeneriqueProduit, const QString& ANomProduitEtVersion,
                      bool AInhiberCopieCourrier);
  ~TEnvoiCourriersHtml();
  TEnvoiCourriersHtml(const TEnvoiCourriersHtml&) = delete;
  TEnvoiCourriersHtml& operator=(const TEnvoiCourriersHtml&) = delete;

  // A new mail of a TCourrierHtml class, stamped and queued; the batch owns it.
  template <class TClasse = TCourrierHtml>
  TClasse* AjouterCourrier() {
    auto courrier = std::make_unique<TClasse>(QStringLiteral("NouvelleSection") + PartieVariableSuivante());
    TClasse* resultat = courrier.get();
    Tamponner(std::move(courrier));
    return resultat;
  }
  TCourrierHtml* NouveauCourrierHtml() { return AjouterCourrier<TCourrierHtml>(); }

  // Sends the batch once. APourTest allows a batch without mail (a connection test).
  IPtr<IResultat> EnvoyerTout(const TypeParametresEmail& AParametres, bool APourTest, TCustomTraceur* ATraceur,
                              bool APrioritaire, const IPtr<ICallbackEMail>& ACallback);

  int32_t NombreCourriersHtml() const { return static_cast<int32_t>(FCourriers.size()); }
  TCourrierHtml* Courrier(int32_t AIndice) const { return FCourriers[static_cast<size_t>(AIndice)].get(); }
  const QString& IdentifiantEnvoi() const { return FIdentifiantEnvoi; }
  void SetIdentifiantEnvoi(const QString& AIdentifiant) { FIdentifiantEnvoi = AIdentifiant; }
  const IPtr<IProgression>& Progression() const { return FProgression; }
  void SetProgression(const IPtr<IProgression>& AProgression) { FProgression = AProgression; }

 private:
  QString PartieVariableSuivante() const;
  void Tamponner(std::unique_ptr<TCourrierHtml> ACourrier);

  std::vector<std::unique_ptr<TCourrierHtml>> FCourriers;
  // The creation instant, local time, "yyyymmddhhnnsszzz".
  QString FPartieVariable;
  QString FNomMailer;
  QString FSuffixeMessageId;
  // Held from the sending on: one object sends one batch.
  IPtr<IMethodeEnvoiEMail> FMethodeEnvoiEMail;
  bool FInhiberCopieCourrier;
  IPtr<IProgression> FProgression;
  QString FIdentifiantEnvoi;
};
