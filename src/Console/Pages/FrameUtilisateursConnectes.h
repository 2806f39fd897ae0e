#pragma once
// The list of a server's connected clients: the panel list over the display table, its columns, the
// disconnection of the selected clients (after a question) and the request for information about them.

#include "Application/GestionColonneApplication.h"
#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "Console/Pages/TableAffUtilisateursConnectes.h"
#include "Listes/InfoColonneClientGraphique.h"

#include <QPointer>
#include <memory>

class QLabel;
class QPushButton;
class TQzPopupMenu;
class TQzSkinListe;
class TFrameUtilisateurConnecte;

ORQ_TEXTE(FrameUtilisateursConnectes_RS_OrdonnerMode, "Ordonner par mode de connexion")
ORQ_TEXTE(FrameUtilisateursConnectes_RS_AucunUtilisateur, "Aucun utilisateur n'est connecté à ce serveur.")
ORQ_TEXTE(FrameUtilisateursConnectes_RS_DeconnecterLeRelais_S, "Déconnecter le %s")
ORQ_TEXTE(FrameUtilisateursConnectes_RS_DeconnecterLeServeurHttp_S, "Déconnecter %s")
ORQ_TEXTE(FrameUtilisateursConnectes_RS_DeconnecterLUtilisateur_S, "Déconnecter l'utilisateur %s")
ORQ_TEXTE(FrameUtilisateursConnectes_RS_DeconnecterLesUtilisateurs, "Déconnecter les utilisateurs sélectionnés")
ORQ_TEXTE(FrameUtilisateursConnectes_RS_DemanderInfosClients, "Demander infos clients sélectionnés")
ORQ_TEXTE(Glossaire_UtilisateursConnectes_RS_DecoUtilisateur, "Voulez-vous vraiment déconnecter l'utilisateur")
ORQ_TEXTE(Glossaire_UtilisateursConnectes_RS_DecoRelais, "Voulez-vous vraiment déconnecter le Relais ?")
ORQ_TEXTE(Glossaire_UtilisateursConnectes_RS_DecoHttp, "Voulez-vous vraiment déconnecter le Serveur HTTP ?")
ORQ_TEXTE(Glossaire_UtilisateursConnectes_RS_DecoSvcW, "Voulez-vous vraiment déconnecter le Service Web ?")
ORQ_TEXTE(Glossaire_UtilisateursConnectes_RS_DecoClientEchangeData,
          "Voulez-vous vraiment déconnecter le Merlune Tessel.data ?")
ORQ_TEXTE(Glossaire_UtilisateursConnectes_RS_DecoUtilisateurs,
          "Voulez-vous vraiment déconnecter les utilisateurs sélectionnés ?")
ORQ_TEXTE(Glossaire_UtilisateursConnectes_RS_ModeExclusif, "Ce client est en mode usage exclusif")
ORQ_TEXTE(Glossaire_UtilisateursConnectes_RS_ModeExclusifVerrouille,
          "L'état de la connexion de ce client empêche le passage en mode usage exclusif")

// The columns that keep their width when the list is resized; the others share what is left.
bool EstColonneLargeurFixeUtilisateurs(TypeColonneUtilisateurConnecte AColonne);
// The new widths of the sharing columns: each in proportion to its current width.
QList<int32_t> RepartirLargeurs(const QList<int32_t>& ALargeurs, int32_t ALargeurPartagee);

class TInfoColUtilisateurConnecte : public TQzInfoColonneClientGraphique {
  ORQ_CLASSE(TInfoColUtilisateurConnecte, TQzInfoColonneClientGraphique)

 public:
  TInfoColUtilisateurConnecte(TFrameUtilisateurConnecte* AFrame, TypeColonneUtilisateurConnecte ATypeCol)
      : FFrame(AFrame), FTypeCol(ATypeCol) {}
  bool GetInfosCell(uint32_t AArticle, TListOrqDrawState& AEtats, TypeInfosCell& AInfos) override;
  TypeColonneUtilisateurConnecte TypeCol() const { return FTypeCol; }

 private:
  TFrameUtilisateurConnecte* FFrame;
  TypeColonneUtilisateurConnecte FTypeCol;
};

class TFrameUtilisateurConnecte : public TQzSkinFrame {
 public:
  TFrameUtilisateurConnecte(QWidget* AOwner, const IPtr<IServiceInfosServeur>& AService);
  ~TFrameUtilisateurConnecte() override;

  void SetAction(const IPtr<IActionAffichageUtilisateurConnecte>& AAction);
  void SetGestionColonneApplication(const IPtr<IGestionColonneApplication>& AGestion);
  void SetService(const IPtr<IServiceInfosServeur>& AService) { FService = AService; }
  // What the page says while it has no service (its server went away): the list is then empty.
  void SetMessageSansService(const QString& AMessage) { FMessageSansService = AMessage; }
  // Reads the clients again; a failure empties the list and shows its message.
  void Remplir();
  void Actualiser() { Remplir(); }
  bool EstModeExclusifServeur() const { return FTable->ServeurModeExclusif(); }

  TQzSkinListe* ListeConnections() const { return FListe; }
  QPushButton* BoutonFamilles() const { return FBoutonFamilles; }
  TAffichageListeUtilisateurConnecte* Table() const { return FTable.get(); }
  // The message of the last failed filling; empty when it went well.
  QString Erreur() const;
  const TGUID& IdSessionPropre() const { return FIdSessionPropre; }

  // The texts of a cell and of its hint, and whether a row may be acted on.
  bool LireLigne(uint32_t AArticle, TypeAffUtilisateurConnecte& ALigne) const;
  QString HintCellule(const TypeAffUtilisateurConnecte& ALigne, TypeColonneUtilisateurConnecte AColonne) const;
  bool PeutAgirSur(const TypeAffUtilisateurConnecte& ALigne) const;
  // The provider's picture of the row's product and application kind; empty without one.
  QString ImageApplication(const TypeAffUtilisateurConnecte& ALigne) const;
  // The selected rows, first to last.
  QList<TypeAffUtilisateurConnecte> LignesSelectionnees() const;

  // The commands of the list.
  void ListeConnectionsSurSuppression();
  void ListeConnectionsSurDemanderInfosClients();
  void SetGrouperParMode(bool AGrouper);
  // The context menu as it is when opened.
  void ConstruireMenu(TQzPopupMenu* AMenu);

 protected:
  void resizeEvent(QResizeEvent* AEvent) override;
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;

 private:
  void ConstruireColonnes();
  void AjusterLargeurs();
  void ActualiserLignes();

  TQzSkinListe* FListe;
  QLabel* FLabelErreur;
  // Says that the list is empty because nobody is connected.
  QLabel* FLabelAucun;
  QPushButton* FBoutonFamilles;
  TQzPopupMenu* FMenu;
  std::unique_ptr<TAffichageListeUtilisateurConnecte> FTable;
  IPtr<IActionAffichageUtilisateurConnecte> FAction;
  IPtr<IGestionColonneApplication> FGestionColonne;
  IPtr<IServiceInfosServeur> FService;
  QString FMessageSansService;
  IPtr<IActualisable> FActualisable;
  TGUID FIdSessionPropre;
};
