#pragma once
// Two lists that split a set of elements: the origin (elements not chosen, in ascending order) and the
// destination (chosen elements, in the order the user gives them). The panel holds only element numbers; its
// owner draws the rows, decides which element may move where and reorders its own data through these events.

#include "CommunProduits/Affichage/Controles/ActionCommande.h"
#include "Objets/GenericsCommun.h"
#include "Objets/TypeEnsemble.h"
#include "Objets/TypeListe.h"
#include "Objets/TypesTransfertTalmeo.h"
#include "Plateforme/Interface.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

class QObject;
class TObject;

// May this element make this move.
using TRequetePassage = std::function<bool(QObject* ASender, uint32_t AElement, TypeRequete ATypeRequete)>;
// Go ahead with a transfer of which AAccordes of ADemandes rows may move.
using TRequeteTransfert = std::function<bool(QObject* ASender, uint32_t ADemandes, uint32_t AAccordes)>;
// A destination row must take another row's place: the owner moves the element (normally through
// DeplacerDansDestination).
using TTriEvent = std::function<void(QObject* ASender, uint32_t ANouvelElementInf, uint32_t ANouvelElementSup)>;
// May the destination row at AOldPos (0-based) go to ANewPos.
using TTriAcceptEvent = std::function<bool(QObject* ASender, int32_t AOldPos, int32_t ANewPos)>;
// The elements that have just moved, in ascending order.
using TPassageEvent = std::function<void(QObject* ASender, const QList<uint32_t>& AListeElements)>;
// May the destination's up (down) arrow be enabled.
using TRequeteAutoriser = std::function<bool(QObject* ASender)>;
// The title shown while dragging rows of a list (ARow: the data row, from 0).
using TInfoDragEvent = std::function<QString(QObject* ASender, int32_t ACol, int32_t ARow)>;

struct ITransfertOrigineDestination : IInterface {
  ORQ_INTERFACE(ITransfertOrigineDestination, IInterface, "{1FDD3AB9-0B33-4F9B-A143-23041FC1C1DA}")
  virtual TypeEnsemble<uint32_t> GetOrigine() = 0;
  virtual TypeListe<uint32_t> GetDestination() = 0;
  // The selected rows (from 1) of the destination list.
  virtual TypeEnsemble<uint32_t> GetSelectionDestination() = 0;
  // Moves the element at one position (from 0) of the destination to another, shifting those between;
  // ERangeError for a position out of range.
  virtual void DeplacerDansDestination(int32_t AAncienRang, int32_t ANouveauRang) = 0;
  // Ascending without a comparer.
  virtual void TrierDestination(TComparateur<uint32_t> AComparateur) = 0;
  // No check, no refresh.
  virtual void AjouterADestination(uint32_t AElement) = 0;
  // False when already there; no refresh.
  virtual bool AjouterAOrigine(uint32_t AElement) = 0;
  // Both lists emptied, their selections and columns removed.
  virtual void Vider() = 0;
  // The buttons, both lists' row counts and the column widths.
  virtual void Actualiser() = 0;
  // To the destination (only when absent) or to the origin; True when added.
  virtual bool Ajouter(uint32_t AElement, bool AVersDestination, bool AActualiser) = 0;
  // From the list that holds it, the selection staying on the same elements.
  virtual void Retirer(uint32_t AElement) = 0;
  // The destination's arrows show exactly when the event is assigned.
  virtual void SetOnMoveItem(TTriEvent AEvent) = 0;
  virtual void SetLibellesTousAucun(const QString& ALibelleTous, const QString& ALibelleAucun) = 0;
  // A column descriptor of the lists (the list owns it); anything else is ignored and left to the caller.
  virtual void AjouterColonne(bool ADansDestination, TObject* AColonne) = 0;
  virtual void SupprimerColonnes() = 0;
  // Each list of several columns puts them in one group titled with the first column's long title.
  virtual void RegrouperColonnes() = 0;
  // The transfer panel itself.
  virtual QObject* GetObjet() = 0;
  virtual void SetOnListeChange(TNotifyEvent AEvent) = 0;
  virtual void SetSurRequetePassage(TRequetePassage AEvent) = 0;
  virtual void SetSurRequeteTransfert(TRequeteTransfert AEvent) = 0;
  virtual void SetOnAcceptMove(TTriAcceptEvent AEvent) = 0;
  virtual void SetSurInfoDragDestination(TInfoDragEvent AEvent) = 0;
  virtual void SetSurInfoDragOrigine(TInfoDragEvent AEvent) = 0;
  virtual void SetSurPassageVersOrigine(TPassageEvent AEvent) = 0;
  virtual void SetSurPassageVersDestination(TPassageEvent AEvent) = 0;
  virtual void SetSurAutoriserBoutonHaut(TRequeteAutoriser AEvent) = 0;
  virtual void SetSurAutoriserBoutonBas(TRequeteAutoriser AEvent) = 0;
};
