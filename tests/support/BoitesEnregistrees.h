/*
 * Construction wraps one shared recorder in a message-box stack and registers that stack in the
 * global extension dictionary under the stack's interface identifier. Code that looks the stack up
 * there reaches the recorder, which appends an entry and returns at once. The accessors read that
 * same list, in call order, and destruction takes the extension out of the dictionary.
 */
#pragma once
// The message boxes a test's code shows, recorded in place of the windows while an object of
// TEnregistrementBoites lives: each box's text, title, kind and queueing mode, every box answered OK.

#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/DictionnaireExtensions.h"

#include <QList>
#include <QStringList>

namespace boites_essai {

struct TBoite {
  QString Message;
  QString Titre;
  TypeGenreMessageSimple Genre;
  uint8_t ModeMiseEnAttente = 0;
};

class TBoitesEnregistrees : public TObjetInterfacable, public IGestionMessageSimple {
  ORQ_INTERFACES(TBoitesEnregistrees, TObjetInterfacable, IGestionMessageSimple)
 public:
  TBoitesEnregistrees() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // The requested buttons are ignored, so a caller that offers other choices still gets mrOk.
  int32_t MessageSimple(bool, const QString& AMessage, const QString& ATitre, TypeGenreMessageSimple AGenre,
                        TypeBoutonsMessageSimple, QWidget*, bool, bool, uint8_t AModeMiseEnAttente,
                        TypeOptionsMessageSimple) override {
    Boites.append({AMessage, ATitre, AGenre, AModeMiseEnAttente});
    return mrOk;
  }
  // The delay is dropped: the answer comes back immediately and the entry looks like one from
  // MessageSimple.
  int32_t MessageSimpleAvecDelai(const QString& AMessage, const QString& ATitre, int32_t, TypeGenreMessageSimple AGenre,
                                 TypeBoutonsMessageSimple, bool, uint8_t AModeMiseEnAttente,
                                 TypeOptionsMessageSimple) override {
    Boites.append({AMessage, ATitre, AGenre, AModeMiseEnAttente});
    return mrOk;
  }
  bool GetIndicateur() override { return false; }
  QList<TBoite> Boites;
};

// The boxes shown while it lives.
class TEnregistrementBoites {
 public:
  TEnregistrementBoites() : FBoites(CreerInterface<TBoitesEnregistrees>()) {
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        IPtr<IPileGestionMessageSimple>(
            CreerInterface<TPileGestionMessageSimple>(IPtr<IGestionMessageSimple>(FBoites.get())).get()));
  }
  // Removal goes by interface identifier alone, not by the object that was registered.
  ~TEnregistrementBoites() { TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID); }
  // A copy's destructor would remove the registration while the original still counts on it.
  TEnregistrementBoites(const TEnregistrementBoites&) = delete;
  TEnregistrementBoites& operator=(const TEnregistrementBoites&) = delete;
  // This is a live reference: boxes shown later appear in it, and it must not outlive this object.
  const QList<TBoite>& Boites() const { return FBoites->Boites; }
  // "title|message" of each box.
  QStringList Textes() const {
    QStringList textes;
    for (const TBoite& b : FBoites->Boites) textes.append(b.Titre + u'|' + b.Message);
    return textes;
  }

 private:
  IPtr<TBoitesEnregistrees> FBoites;
};

}  // namespace boites_essai
