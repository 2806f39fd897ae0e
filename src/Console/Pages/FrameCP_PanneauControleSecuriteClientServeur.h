#pragma once
// "Voir les connexions" of a server's security page: the machines recently connected over TCP as the server's
// security cache last read them (address, machine, time of the last event, suspension and its count), walked in
// one of four orders; a refresh and a button that lifts every suspension, both handed to the page. The rows are
// described once by DecrireCellule, which the drawing, the tests and the fuzzing share.

#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "Dessin/Couleur.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Echanges/XiIPPosteConnecte.h"

#include <functional>
#include <memory>

class QLabel;
class TQzButton;
class TQzSkinListe;
class TGestionCacheParametresSecurite;

ORQ_TEXTE(FrameCP_PanneauControleSecuriteClientServeur_RS_DernieresConnexions60,
          "Dernières connexions TCP (60 dernières minutes)")
ORQ_TEXTE(FrameCP_PanneauControleSecuriteClientServeur_RS_DernieresConnexions30,
          "Dernières connexions TCP (30 dernières minutes)")
ORQ_TEXTE(FrameCP_PanneauControleSecuriteClientServeur_RS_DernieresConnexions10,
          "Dernières connexions TCP (10 dernières minutes)")
ORQ_TEXTE(FrameCP_PanneauControleSecuriteClientServeur_RS_Rafraichir, "Rafraîchir")
ORQ_TEXTE(FrameCP_PanneauControleSecuriteClientServeur_RS_AdressesConnectees, "Adresses IP connectées")
ORQ_TEXTE(FrameCP_PanneauControleSecuriteClientServeur_RS_Debloquer, "Débloquer les IP suspendues")
ORQ_TEXTE(FrameCP_PanneauControleSecuriteClientServeur_RS_Heure, "Heure")
ORQ_TEXTE(FrameCP_PanneauControleSecuriteClientServeur_RS_IP, "IP")
ORQ_TEXTE(FrameCP_PanneauControleSecuriteClientServeur_RS_HintIP, "Adresse IP")
ORQ_TEXTE(FrameCP_PanneauControleSecuriteClientServeur_RS_Etat, "État")
ORQ_TEXTE(FrameCP_PanneauControleSecuriteClientServeur_RS_HintEtat,
          "S : Machine dont l'adresse IP est suspendue, elle n'a momentanément pas accès au serveur")
ORQ_TEXTE(FrameCP_PanneauControleSecuriteClientServeur_RS_NbSuspensions, "Nb. sus.")
ORQ_TEXTE(FrameCP_PanneauControleSecuriteClientServeur_RS_HintNbSuspensions, "Nombre de suspensions")

enum TypeColListIPPosteConnecte : uint8_t {
  colPosteconnecteHeure,
  colPosteconnecteIP,
  colPosteconnecteEtat,
  colPosteconnecteNbSusp
};

// What one cell shows.
struct TypeCellulePosteConnecte {
  QString Texte;
  bool Gras = false;
  bool Italique = false;
  bool Centre = false;
  TColor CouleurTexte = clBlack;
  TColor CouleurFond = clNone;
};

class TFrameCP_PanneauControleSecuriteClientServeur : public TQzSkinFrame {
 public:
  explicit TFrameCP_PanneauControleSecuriteClientServeur(QWidget* AOwner);
  ~TFrameCP_PanneauControleSecuriteClientServeur() override;

  // The level and the machines of the cache, then the list rebuilt.
  void LireCache(TGestionCacheParametresSecurite* ACache);
  // The table from the machines: an address row alone is kept only when no machine or several use that address.
  // Rows that repeat an address and machine already read, or whose address is of no family, count once.
  void RemplirTable(const TArrayIPsPosteConnecte& APostes);
  // The level's title, the order from the list's sort column, the row count.
  void ReconstruireListe();
  // The rows of the table holding that address (index by address, its first key alone).
  int32_t NombreEnregistremenIPDansListeIPPosteConnecte(const TypeIPPosteConnecte& APoste) const;
  // The cell of a column for the ALigne-th row (0-based) of the current order; empty outside the rows.
  TypeCellulePosteConnecte DecrireCellule(TypeColListIPPosteConnecte AColonne, int32_t ALigne) const;

  int32_t Niveau() const { return FNiveau; }
  void SetNiveau(int32_t ANiveau) { FNiveau = ANiveau; }
  // 1 by last event, 2 by address, 3 by suspension, 4 by suspension count.
  int32_t Ordre() const { return FOrdre; }
  int32_t NombreLignes() const;
  const TXiIPPosteConnecte& Table() const { return *FTable; }

  void OrqSpeedButtonRafraichirClick();
  void QzbsSkinButtonViderListeIPSuspendues1Click();

  // Set by the security page.
  std::function<void()> SurDemandeRafraichissement;
  std::function<void()> SurDemandeDeblocage;

  QLabel* LabelDerniereConnexion = nullptr;
  TQzButton* OrqSpeedButtonRafraichir = nullptr;
  QLabel* LabelIPPosteConnecte = nullptr;
  TQzSkinListe* OrqSortedStringListIPPosteConnecte = nullptr;
  TQzButton* QzbsSkinButtonViderListeIPSuspendues1 = nullptr;

 private:
  uint32_t ArticleLigne(int32_t ALigne) const;
  void SuivreColonneDeTri();
  void OrqSortedStringListIPPosteConnecteResize();

  int32_t FNiveau = 0;
  int32_t FOrdre = 1;
  std::unique_ptr<TXiIPPosteConnecte> FTable;
};
