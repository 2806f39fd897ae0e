#pragma once
// The event journal of a server as an attachment: the newest page of its log, as an XML document.

#include "Application/Journal/AdminJournalEvenement.h"
#include "Assistance/I_PieceJointeCourrierAssistance.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/TextesUtilisateur.h"

ORQ_TEXTE(PieceJointeJournalEvenement_RS_JoindreJournalDEvenements, "Joindre le journal d'évènements")
ORQ_TEXTE(PieceJointeJournalEvenement_RS_FichierJournalEvenements, "JournalEvenements")

class TPieceJointeJournalEvenement : public TObjetInterfacable, public IPieceJointeCourrierAssistance {
  ORQ_INTERFACES(TPieceJointeJournalEvenement, TObjetInterfacable, IPieceJointeCourrierAssistance)

 public:
  explicit TPieceJointeJournalEvenement(const IPtr<ISourceJournalEvenements>& ASource)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FSource(ASource) {}

  bool GetCochee() override { return FCochee; }
  void SetCochee(bool AValeur) override { FCochee = AValeur; }
  bool EstDisponible() override { return true; }
  bool AvecCaseACocher() override { return true; }
  QString GetLibelle() override { return PieceJointeJournalEvenement_RS_JoindreJournalDEvenements; }
  QString GetNomFichier() override {
    return PieceJointeJournalEvenement_RS_FichierJournalEvenements.Texte() + QStringLiteral(".xml");
  }
  // The document's UTF-8 bytes; false without a source, a document or its root, or when writing fails.
  bool EcrireDansFlux(QIODevice* AFlux) override;

 private:
  IPtr<ISourceJournalEvenements> FSource;
  bool FCochee = true;
};
