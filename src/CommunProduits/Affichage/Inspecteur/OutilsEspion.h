#pragma once
// What the control inspector reads of any widget, and the texts it builds from that: class chains, visibility on
// screen, the anomaly checks, the property lines laid out two per row, the subtree's efficiency, the status line
// and the settings kept between two openings.
//
// A widget stands for a windowed control unless it is a label or a flat image button (drawn by their parent). A
// windowed control's "window" exists once Qt has created the widget; its handle is the native window id, when one
// was allocated. Anchors are a property that layout code may set (DefinirAncrages); none set reads left and top.
// Main thread only.

#include "CommunProduits/Affichage/Controles/CommandesDebug.h"
#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Plateforme/TypeInfo.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QObject;
class QWidget;

ORQ_TEXTE(Espion_RS_PasDeNom, "[PAS DE NOM]")
ORQ_TEXTE(Espion_RS_Titre, "Emplacement contrôle sous le curseur")

// The settings of the inspector, kept by its factory from one opening to the next within the process.
struct TypeParametresEspion {
  std::array<bool, NombreGenresDebug> GenresAffiches{};
  bool AvecEfficience = true;
  bool AvecImages = true;
  bool AvecInvisibles = true;
  uint8_t ModeSurimpression = 0;

  static TypeParametresEspion Init();
  TypeGenresDebug Genres() const;
};

enum class TAnchorKind : uint8_t { akLeft, akTop, akRight, akBottom };
ORQ_ENUM(TAnchorKind, akLeft, akTop, akRight, akBottom)
using TAnchors = EnumSet<TAnchorKind>;
void DefinirAncrages(QWidget* AControle, TAnchors AAncrages);
TAnchors Ancrages(const QWidget* AControle);

// The class name of the widget (its most derived C++ class).
QString NomClasseControle(const QObject* AObjet);
// The class name, then " > " and each ancestor's, stopping before the one named AArret; the C++ class is followed
// by the chain of the Qt classes it derives from.
QString ChaineClasses(const QObject* AObjet, const QString& AArret);
// The name, or "[PAS DE NOM]".
QString NomOuPasDeNom(const QWidget* AControle);
// The name, or the class name when it has none.
QString NomOuClasse(const QWidget* AControle);

bool EstControleFenetre(const QWidget* AControle);
// A form, a frame or a scroll area.
bool EstControleDefilant(const QWidget* AControle);
bool EstVisibleALEcran(const QWidget* AControle);
// The window's state disagrees with the widget's own Enabled or Visible.
bool EstDesynchroniseVcl(const QWidget* AControle);
bool ZoneClienteVisible(const QWidget* AControle, QRect& ARect);
bool EstHorsZoneVisibleParent(const QWidget* AControle);
// Exactly one child, aligned alClient.
bool ContientSeulAlClient(const QWidget* AControle);
// Placed in a title panel without being docked there nor being one of its buttons.
bool EstDelegueNonPlace(const QWidget* AControle);
// It and all its ancestors have Visible set.
bool EstVisibleAvecParents(const QWidget* AControle);
// The child widgets that are controls (not windows of their own), in order.
QList<QWidget*> ControlesEnfants(const QWidget* AControle);

// "aligned" names as the platform spells them, alNone to alCustom.
QString NomAlignement(TAlign AAlign);
QString TexteAncrages(TAnchors AAncrages);

// One line of the property viewer.
struct TypeLigneEspion {
  QString Texte;
  bool Anomalie = false;
};

// The property lines and anomalies of a control, in their order.
class TLignesProprietes {
 public:
  void AjouterPropriete(const QString& ANom, const QString& AValeur);
  void AjouterLigne(const QString& ATexte);
  void AjouterAnomalie(const QString& ATexte);
  void Vider() { FLignes.clear(); }
  const std::vector<TypeLigneEspion>& Lignes() const { return FLignes; }
  // Two lines per row, anomalies in red.
  QString Html() const;

 private:
  std::vector<TypeLigneEspion> FLignes;
};

// The "Autosize" box of the inspector for a control: whether the control has the setting, its state, and whether
// it is advised against (a windowed control outside the self-sizing kinds, sized by its layout instead).
struct TypeAutoSizeEspion {
  bool Applicable = false;
  bool Actif = false;
  bool Deconseille = false;
};
TypeAutoSizeEspion AutoSizeEspion(const QWidget* AControle);
void DefinirAutoSizeEspion(QWidget* AControle, bool AValeur);

// Fills ALignes with the lines of the control (the ones after the editors are set); ATexteEdite refreshes the text
// field in between, where the list has it.
void RemplirLignesProprietes(const QWidget* AControle, TLignesProprietes& ALignes);

// "25%" in a red span, "40%" in an orange one, "." for no control.
QString EfficaciteHtml(int32_t AVisibles, int32_t AInvisibles);
// The efficiency table of the control's subtree; empty when nothing was counted.
QString EfficienceHtml(const QWidget* AControle);
// A section of the debug-information viewer.
QString SectionHtml(const QString& ATitre, const QString& AContenu);

// " [ count - level/deepest ]".
QString TexteCompteur(int32_t ANombre, int32_t ANiveau, int32_t ANiveauMax);
// The node hint's table and, for a control holding only an alClient child, the advice.
QString HintNoeudEspion(const QWidget* AControle, int32_t ANombreFils, const QList<uint32_t>& ANumeros);

// The quotas of the status line, from the machine key store (0 when absent): the first 16 bits of the value.
uint16_t QuotaDepuisValeur(const QString& AValeur);
// " RAM: %.fMo - Handles: %d/%d - Handles GDI: %d/%d ".
QString LigneStatutEspion(uint64_t AMemoire, int32_t AHandles, int32_t AQuotaHandles, int32_t AObjets,
                          int32_t AQuotaObjets);
// The same, read from the process: open descriptors against their limit, widgets against the key store's quota.
QString LigneStatutEspionProcessus();
