#pragma once
// The simple-message service replaced while the object lives: every question (a confirmation) is noted in
// Questions and answered Yes while ReponseOui holds, No otherwise; every other box is noted in Messages and
// answered OK. Pushed on the registered message stack, or on a stack of its own when none is registered.

#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/DictionnaireExtensions.h"

#include <QStringList>

class TBoitesMessagesEssai : public TObjetInterfacable, public IGestionMessageSimple {
  ORQ_INTERFACES(TBoitesMessagesEssai, TObjetInterfacable, IGestionMessageSimple)

 public:
  TBoitesMessagesEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  int32_t MessageSimple(bool, const QString& AMessage, const QString&, TypeGenreMessageSimple AGenre,
                        TypeBoutonsMessageSimple, QWidget*, bool, bool, uint8_t, TypeOptionsMessageSimple) override {
    Genres << AGenre;
    if (AGenre == TypeGenreMessageSimple::gmsConfirmation) {
      Questions << AMessage;
      return ReponseOui ? mrYes : mrNo;
    }
    Messages << AMessage;
    return mrOk;
  }
  int32_t MessageSimpleAvecDelai(const QString& AMessage, const QString&, int32_t, TypeGenreMessageSimple,
                                 TypeBoutonsMessageSimple, bool, uint8_t, TypeOptionsMessageSimple) override {
    Messages << AMessage;
    return mrOk;
  }
  bool GetIndicateur() override { return false; }

  QStringList Questions;
  QStringList Messages;
  QList<TypeGenreMessageSimple> Genres;  // the kind of every simple box, in order
  bool ReponseOui = true;
};

class TServiceBoitesMessagesEssai {
 public:
  TServiceBoitesMessagesEssai() {
    FEnregistree = !TSingletonDictionnaireExtensions::Connait(IPileGestionMessageSimple::IID);
    if (FEnregistree)
      TSingletonDictionnaireExtensions::AjouterExtension(
          IPileGestionMessageSimple::IID,
          IPtr<IPileGestionMessageSimple>(CreerInterface<TPileGestionMessageSimple>().get()));
    TSingletonDictionnaireExtensions::Get<IPileGestionMessageSimple>()->Empiler(
        IPtr<IGestionMessageSimple>(Boites.get()));
  }
  ~TServiceBoitesMessagesEssai() {
    TSingletonDictionnaireExtensions::Get<IPileGestionMessageSimple>()->Depiler();
    if (FEnregistree) TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  }
  TServiceBoitesMessagesEssai(const TServiceBoitesMessagesEssai&) = delete;
  TServiceBoitesMessagesEssai& operator=(const TServiceBoitesMessagesEssai&) = delete;

  IPtr<TBoitesMessagesEssai> Boites = CreerInterface<TBoitesMessagesEssai>();

 private:
  bool FEnregistree = false;
};
