// Connection re-establishment notifications: identifiers, the reasons' ordinals, and the base subscriber on a
// multicast.

#include "Communication/I_NotifsRetablissementConnexion.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks the contract of the re-establishment notifications, then their delivery. This subscriber
// hands the multicast to its base class, which does the subscribing, and writes a line for each
// notification received into a journal shared by the subscribers of one test. Comparing that
// journal shows who was told, in which order and with which values.
class TAbonneRetablissementEssai : public TAbonneGestionRetablissementConnexion {
  ORQ_CLASSE(TAbonneRetablissementEssai, TAbonneGestionRetablissementConnexion)

 public:
  TAbonneRetablissementEssai(const IPtr<IInvocateurMultiple<IAbonneGestionRetablissementConnexion_>>& invocateur, QString nom,
               QStringList& journal)
      : TAbonneGestionRetablissementConnexion(invocateur), FNom(std::move(nom)), FJournal(journal) {}
  void SurEntreeModeRetablissementConnexion(const IPtr<IInfosRetablissementConnexion>&, int32_t secondes) override {
    FJournal << u"%1 entre %2"_s.arg(FNom).arg(secondes);
  }
  void SurSortieModeRetablissementConnexion(TypeRaisonSortieModeRetablissementConnexion raison,
                                            const IPtr<IInfosRetablissementConnexion>&) override {
    FJournal << u"%1 sort %2"_s.arg(FNom).arg(static_cast<int>(raison));
  }

 private:
  QString FNom;
  // Held by reference, so the list must outlive the subscribers; in the test it is declared before
  // them.
  QStringList& FJournal;
};

TEST(NotifsRetablissementConnexion, IdentifiantsEtRaisons) {
  EXPECT_EQ(IAbonneGestionRetablissementConnexion_::IID, TGUID::Litteral("{6F08245F-C64A-4945-979A-0F06F4506120}"));
  EXPECT_EQ(IAbonneGestionRetablissementConnexion::IID, TGUID::Litteral("{1D73D31A-D006-42E2-BE9F-C44265289EBD}"));
  EXPECT_EQ(IInfosRetablissementConnexion::IID, TGUID::Litteral("{740D4C7A-3961-4E96-A3A5-6364137EB913}"));
  // The ordinals are pinned because a reason is also used as a number, for example "b sort 2" in
  // the journal below.
  EXPECT_EQ(RSMRC_Connecte, 0);
  EXPECT_EQ(RSMRC_ReconnexionImpossible, 1);
  EXPECT_EQ(RSMRC_AbandonUtilisateur, 2);
  const auto d = DescriptionLocale<IAbonneGestionRetablissementConnexion>();
  // Indexes start at 0 and the first notification sits at 3, so Desabonner at 5 is the last of the
  // six.
  ASSERT_EQ(d->GetNombreMethodes(), 6);
  EXPECT_EQ(d->GetMethodes(3)->Nom, u"SurEntreeModeRetablissementConnexion"_s);
  EXPECT_EQ(d->GetMethodes(5)->Nom, u"Desabonner"_s);
}

TEST(NotifsRetablissementConnexion, DeuxAbonnesPuisUnDesabonne) {
  QStringList journal;
  const auto invocateur = CreerInvocateurMultiple<IAbonneGestionRetablissementConnexion_>(geiPoursuivre);
  const IPtr<IAbonneGestionRetablissementConnexion> seul = CreerInterface<TAbonneRetablissementEssai>(nullptr, u"seul"_s, journal);
  const IPtr<IAbonneGestionRetablissementConnexion> a = CreerInterface<TAbonneRetablissementEssai>(invocateur, u"a"_s, journal);
  const IPtr<IAbonneGestionRetablissementConnexion> b = CreerInterface<TAbonneRetablissementEssai>(invocateur, u"b"_s, journal);
  seul->Desabonner();  // no multicast: nothing
  // Constructing a and b was enough to subscribe them; "seul", built with a null multicast, is not
  // counted.
  EXPECT_EQ(invocateur->NombreAbonnes(), 2);
  const auto diffuseur = invocateur->Diffuseur<IAbonneGestionRetablissementConnexion_>();
  diffuseur->SurEntreeModeRetablissementConnexion(nullptr, 90);
  // Leaving between the two notifications, a receives the entry but not the exit, so the journal
  // holds three lines and not four.
  a->Desabonner();
  diffuseur->SurSortieModeRetablissementConnexion(RSMRC_AbandonUtilisateur, nullptr);
  b->Desabonner();
  EXPECT_EQ(journal, QStringList({u"a entre 90"_s, u"b entre 90"_s, u"b sort 2"_s}));
  EXPECT_EQ(invocateur->NombreAbonnes(), 0);
}

}  // namespace
