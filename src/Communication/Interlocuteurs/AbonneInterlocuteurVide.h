#pragma once
// A subscriber of an interlocutor that does nothing with any event: a subscriber that follows a few of them
// overrides only those.

#include "Communication/Interlocuteurs/I_Interlocuteur.h"
#include "Objets/ObjetInterfacable.h"

class TAbonneInterlocuteurVide : public TObjetInterfacable, public IAbonneInterlocuteur {
  ORQ_INTERFACES(TAbonneInterlocuteurVide, TObjetInterfacable, IAbonneInterlocuteur)

 public:
  TAbonneInterlocuteurVide() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void SurConnexion(const IPtr<IInterlocuteur>&) override {}
  void SurDeconnexion(const IPtr<IInterlocuteur>&) override {}
  void SurVerificationContraintesApplicatives(const TGUID&, EExceptionSerialisable*&) override {}
  void SurAjoutIdentifiantImage(const TGUID&) override {}
  void SurSuppressionIdentifiantImage(const TGUID&) override {}
  void SurTrace(const QString&) override {}
  void SurErreur(const IPtr<IInterlocuteur>&, const QString&, TypeGenresErreurInterlocuteur) override {}
  void SurEnvoiNotification(const IPtr<IInterlocuteur>&, const TGUID&, int32_t, bool&) override {}
  void SurActivationConnecteur() override {}
  void SurDesactivationConnecteur() override {}
};
