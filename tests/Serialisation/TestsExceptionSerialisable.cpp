// Serialisable exceptions: their bytes, the classes they come back as, and the results they carry.

#include "Serialisation/ExceptionSerialisable.h"
#include "Serialisation/Resultat.h"

#include "OutilsFlux.h"

#include <gtest/gtest.h>

namespace {

// A class that the reading side never declared.
class EInconnueEssai : public EExceptionSerialisable {
  ORQ_EXCEPTION_SERIALISABLE(EInconnueEssai, EExceptionSerialisable)

 public:
  using EExceptionSerialisable::EExceptionSerialisable;
};

template <class E>
std::unique_ptr<E> AllerRetourException(const std::exception& e) {
  std::unique_ptr<Exception> lue = LireExceptionReponse(EcrireExceptionReponse(e));
  auto* typee = dynamic_cast<E*>(lue.get());
  EXPECT_TRUE(typee) << lue->ClassName();
  lue.release();
  return std::unique_ptr<E>(typee);
}

}  // namespace

TEST(ExceptionSerialisable, OctetsDuNomPuisDuMessage) {
  const QByteArray octets = EcrireExceptionReponse(EExceptionSerialisable(QStringLiteral("abc")));
  EXPECT_EQ(octets, QByteArray::fromHex("16000000") + "EEXCEPTIONSERIALISABLE" + QByteArray::fromHex("03000000") + "abc");
  const QByteArray vide = EcrireExceptionReponse(EExceptionSerialisable());
  EXPECT_TRUE(vide.endsWith(QByteArray(4, '\0')));
  EXPECT_EQ(AllerRetourException<EExceptionSerialisable>(EExceptionSerialisable())->Message(), "");
}

TEST(ExceptionSerialisable, RevientAvecSaClasseEtSesDonnees) {
  const auto titre = AllerRetourException<EExceptionSerialisableAvecTitre>(
      EExceptionSerialisableAvecTitre(QStringLiteral("Base fermée"), QStringLiteral("Attention")));
  EXPECT_EQ(titre->Message(), "Base fermée");
  EXPECT_EQ(titre->Titre(), "Attention");
  EXPECT_STREQ(titre->ClassName(), "EExceptionSerialisableAvecTitre");

  const auto rendue = AllerRetourException<EExceptionRendueSerialisable>(ERangeError());
  EXPECT_EQ(rendue->Message(), "Erreur de vérification d'étendue");
  EXPECT_EQ(rendue->NomClasseExceptionOrigine(), "ERangeError");
  // Raised again with its own class.
  EXPECT_THROW(LeverExceptionReponse(EcrireExceptionReponse(EConvertError(QStringLiteral("x")))),
               EExceptionRendueSerialisable);
}

TEST(ExceptionSerialisable, ComptageInerteEtDeclarationUnique) {
  EExceptionSerialisable e(QStringLiteral("m"));
  {
    const auto tout = Supports<IFSTout>(static_cast<IFSTout*>(&e));
    ASSERT_TRUE(tout);
    EXPECT_EQ(tout->_AddRef(), 1);
    EXPECT_EQ(tout->_Release(), 1);
  }
  EXPECT_EQ(e.Message(), "m");
  const IPtr<IMetaInfoClasse> m = EExceptionSerialisable::DeclarerMetaInfoClasse();
  EXPECT_EQ(m->GetNom(), "EEXCEPTIONSERIALISABLE");
  EXPECT_EQ(Supports<IInstanciateur>(m), Supports<IInstanciateur>(EExceptionSerialisable::DeclarerMetaInfoClasse()));
}

TEST(ExceptionSerialisable, ClasseNonDeclareeOuObjetQuiNEstPasUneException) {
  const QByteArray inconnue = QByteArray::fromHex("0e000000") + "EINCONNUEESSAI" + QByteArray::fromHex("00000000");
  EXPECT_EQ(MessageLeve([&] { LireExceptionReponse(inconnue); }),
            "Les méta-informations de nom \"EINCONNUEESSAI\" sont incomplètes ou manquantes.");

  DeclarerMetaInfoResultats();
  TFluxEssai flux;
  IPtr<IResultat> resultat(CreerInterface<TResultat>());
  flux->EcrireInterface(resultat.get(), nullptr);
  EXPECT_THROW(LireExceptionReponse(flux.Octets()), EInvalidCast);
}

TEST(Resultat, EResultatPorteSonResultatAllerRetour) {
  DeclarerMetaInfoResultats();
  const IPtr<IResultat> erreur(IPtr<TResultat>(CreerInterface<TErreur>(QStringLiteral("Base introuvable"))));
  const std::unique_ptr<EResultat> e(erreur->CreerException());
  EXPECT_EQ(e->Message(), "Base introuvable");
  const auto lue = AllerRetourException<EResultat>(*e);
  ASSERT_TRUE(lue->Resultat());
  EXPECT_TRUE(Supports<IErreur>(lue->Resultat()));
  EXPECT_EQ(lue->Message(), "Base introuvable");

  // An empty result is the integer 0; sub-results are written after the count.
  const IPtr<TResultat> racine = CreerInterface<TResultat>();
  const IPtr<IResultat> garde(racine);
  TFluxEssai vide;
  vide->EcrireInterface(garde.get(), nullptr);
  EXPECT_TRUE(vide.Octets().endsWith(QByteArray(4, '\0')));
  racine->AjouterSousResultat(nullptr);
  racine->AjouterSousResultat(erreur);
  const auto relu = AllerRetourException<EResultat>(EResultat(garde));
  ASSERT_EQ(relu->Resultat()->GetNombreSousResultats(), 1);
  EXPECT_EQ(relu->Resultat()->GetSousResultats()[0]->GetTexte(), "Base introuvable");
}

TEST(Resultat, AjouterSousResultatAErreurCreeLErreurAuPremierSousResultat) {
  IPtr<IResultat> collecte;
  AjouterSousResultatAErreur(nullptr, collecte, QStringLiteral("Échec"));
  EXPECT_FALSE(collecte);

  const IPtr<IResultat> premier(IPtr<TResultat>(CreerInterface<TErreur>(QStringLiteral("un"))));
  const IPtr<IResultat> second(IPtr<TResultat>(CreerInterface<TErreur>(QStringLiteral("deux"))));
  AjouterSousResultatAErreur(premier, collecte, u"Échec de %0:s (%1:d)", {QStringLiteral("la table"), 3});
  ASSERT_TRUE(collecte);
  EXPECT_TRUE(Supports<IErreur>(collecte));
  EXPECT_EQ(collecte->GetTexte(), "Échec de la table (3)");
  // The error exists: its message stays and the sub-result is appended.
  AjouterSousResultatAErreur(second, collecte, QStringLiteral("autre"));
  EXPECT_EQ(collecte->GetTexte(), "Échec de la table (3)");
  ASSERT_EQ(collecte->GetNombreSousResultats(), 2);
  EXPECT_EQ(collecte->GetSousResultats()[1]->GetTexte(), "deux");
}
