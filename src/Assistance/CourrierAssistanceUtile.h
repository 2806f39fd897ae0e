#pragma once
// The support request as the console's places launch it: Lancer shows the question form (and, when a base or an
// access to the customer's data is concerned, the second form about the base and the consent), prepares the
// base's archive and sends the mail. The request knows what the launching place knows of the base concerned.

#include "Assistance/CourrierAssistance.h"
#include "Assistance/I_GestionnaireListeTokenSAV.h"
#include "ServeursAdministres/Bases/I_InfoBasePourEnvoiAssistance.h"

#include <QList>

ORQ_TEXTE(CourrierAssistanceUtile_RS_EnvoiEnCours, "Envoi de l'e-mail en cours")

enum TypeOptionBaseJointe : uint8_t {
  objSansBaseJointe,      // no base
  objBaseJointeAChoisir,  // the user names a base file
  objBaseJointeEnMemoire  // the base comes from the base information, not from a file
};

class TCourrierAssistanceUtile : public TCourrierAssistance {
  friend class TCourrierAssistanceSimple;

 public:
  // The whole request; true when the mail went out.
  static bool Lancer(const IPtr<IInformationApplication>& AInformationApplication,
                     const IPtr<ISessionsClientsHttp>& ASessionsHttp, const IPtr<IAttente>& AAttente,
                     const IPtr<IInfoBasePourEnvoiAssistance>& AInfoBasePourAssistance,
                     const IPtr<IGestionnaireListeTokenSAV>& AGestionnaireListeToken,
                     const QList<IPtr<IPieceJointeCourrierAssistance>>& APiecesJointes,
                     TypeOptionBaseJointe AOptionBaseJointe);

  void InitialiserValeurs() override;
  void ActualiserVersionBase() override;
  // The base's archive in the temporary folder, named after the base; nothing attached when it cannot be made.
  void PreparerBaseJointe(bool AEnMemoire, int32_t ANbJours);
  // A second step follows the question form.
  bool EtapeSuivante(TypeOptionBaseJointe AOptionBaseJointe);

  const IPtr<IInfoBasePourEnvoiAssistance>& InfoBasePourAssistance() const { return FInfoBasePourAssistance; }
  bool AvecBase() const { return FAvecBaseJointe; }
  void SetAvecBase(bool AValeur) { FAvecBaseJointe = AValeur; }
  bool EnvoiBaseMemoire() const { return FEnvoiBaseMemoire; }
  void SetEnvoiBaseMemoire(bool AValeur) { FEnvoiBaseMemoire = AValeur; }
  const QString& NomBase() const { return FNomBase; }
  void SetNomBase(const QString& AValeur) { FNomBase = AValeur; }
  bool AvecVersionBase() const { return FAvecVersionBase; }
  const TypeVersion& VersionBase() const { return FVersionBase; }
  const QString& ExtensionBase() const { return FExtensionBase; }
  const QString& EmplacementBaseParDefaut() const { return FEmplacementBaseParDefaut; }
  const QString& FiltreRecherche() const { return FFiltreRecherche; }

 protected:
  TCourrierAssistanceUtile(const IPtr<IInformationApplication>& AInformationApplication,
                           const IPtr<ISessionsClientsHttp>& ASessionsHttp, const IPtr<IAttente>& AAttente,
                           const IPtr<IInfoBasePourEnvoiAssistance>& AInfoBasePourAssistance,
                           const QList<IPtr<IPieceJointeCourrierAssistance>>& APiecesJointes);

 private:
  IPtr<IInfoBasePourEnvoiAssistance> FInfoBasePourAssistance;
  bool FAvecBaseJointe = true;
  bool FEnvoiBaseMemoire = false;
  QString FNomBase;
  QString FExtensionBase;
  QString FEmplacementBaseParDefaut;
  QString FFiltreRecherche;
};
