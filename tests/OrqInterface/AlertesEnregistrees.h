/*
 * Puts a recorder in the extension dictionary under the interface of the message stack. Building a
 * TEnregistrementAlertes registers it, wrapped in such a stack, and destroying that object takes
 * the entry out again. In between, a test sets the answers and reads back the recorded messages
 * through Alertes.
 */
#pragma once
// Records the simple messages shown while a TEnregistrementAlertes lives, in place of the boxes; the boxes answer
// Reponses in turn, then OK.

#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/DictionnaireExtensions.h"

#include <QStringList>

namespace alertes_enregistrees {

class TAlertesEnregistrees : public TObjetInterfacable, public IGestionMessageSimple {
  ORQ_INTERFACES(TAlertesEnregistrees, TObjetInterfacable, IGestionMessageSimple)
 public:
  TAlertesEnregistrees() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  int32_t MessageSimple(bool, const QString& AMessage, const QString&, TypeGenreMessageSimple AGenre,
                        TypeBoutonsMessageSimple, QWidget*, bool, bool, uint8_t, TypeOptionsMessageSimple) override {
    Messages.append(AMessage);
    Genres.append(AGenre);
    return Reponses.isEmpty() ? mrOk : Reponses.takeFirst();
  }
  int32_t MessageSimpleAvecDelai(const QString& AMessage, const QString&, int32_t, TypeGenreMessageSimple,
                                 TypeBoutonsMessageSimple, bool, uint8_t, TypeOptionsMessageSimple) override {
    // Neither Genres nor Reponses is touched here, so after a timed box Genres is shorter than
    // Messages and the two no longer match by index.
    Messages.append(AMessage);
    return mrOk;
  }
  bool GetIndicateur() override { return false; }
  QStringList Messages;
  QList<TypeGenreMessageSimple> Genres;  // the kind of each box of MessageSimple
  QList<int32_t> Reponses;
};

class TEnregistrementAlertes {
 public:
  TEnregistrementAlertes() : Alertes(CreerInterface<TAlertesEnregistrees>()) {
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        IPtr<IPileGestionMessageSimple>(
            CreerInterface<TPileGestionMessageSimple>(IPtr<IGestionMessageSimple>(Alertes.get())).get()));
  }
  ~TEnregistrementAlertes() { TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID); }
  // The destructor removes the entry by IID, so a destroyed copy would unregister the recorder
  // while the first object still lives.
  TEnregistrementAlertes(const TEnregistrementAlertes&) = delete;
  TEnregistrementAlertes& operator=(const TEnregistrementAlertes&) = delete;
  IPtr<TAlertesEnregistrees> Alertes;
};

}  // namespace alertes_enregistrees
