// Serialisable exceptions: their bytes, the classes they come back as, and the results they carry.

#include "Serialisation/Services/ExceptionSerialisable.h"
#include "Serialisation/Services/Resultat.h"

#include "OutilsFlux.h"

#include <gtest/gtest.h>

namespace {

// A class that the reading side never declared.
class EInconnueEssai : public EExceptionSerialisable {
  ORQ_EXCEPTION_SERIALISABLE(EInconnueEssai, EExceptionSerialisable)

 public:
  using EExceptionSerialisable::EExceptionSerialisable;
};

// A serialisable object that is no result, with no content of its own.
class TObjetNonResultat : public TObjetSerialisable {
  ORQ_CLASSE(TObjetNonResultat, TObjetSerialisable)
  ORQ_SERIALISABLE(TObjetNonResultat)

 public:
  explicit TObjetNonResultat(bool libererAuDernierRelease = true) : TObjetSerialisable(libererAuDernierRelease) {}
};

IPtr<IResultat> Erreur(const QString& message) { return IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TErreur>(message))); }

QStringList Textes(const QList<IPtr<IResultat>>& resultats) {
  QStringList textes;
  for (const IPtr<IResultat>& r : resultats) textes << r->GetTexte();
  return textes;
}

// Writes the exception as a reply, reads it back and hands it over as an E, so a test checks the
// class and the content in one step.
template <class E>
std::unique_ptr<E> AllerRetourException(const std::exception& e) {
  std::unique_ptr<Exception> lue = LireExceptionReponse(EcrireExceptionReponse(e));
  auto* typee = dynamic_cast<E*>(lue.get());
  EXPECT_TRUE(typee) << lue->ClassName();
  // Ownership moves to the typed pointer returned below. This comes after the cast and its
  // message, which still use lue; without the release, both pointers would free the same object.
  lue.release();
  return std::unique_ptr<E>(typee);
}

}  // namespace

TEST(ExceptionSerialisable, OctetsDuNomPuisDuMessage) {
  const QByteArray octets = EcrireExceptionReponse(EExceptionSerialisable(QStringLiteral("abc")));
  // 0x16 is 22, the length of the upper-case class name; the 3 counts the bytes of the message.
  // Both lengths are little-endian 32-bit integers.
  EXPECT_EQ(octets, QByteArray::fromHex("16000000") + "EEXCEPTIONSERIALISABLE" + QByteArray::fromHex("03000000") + "abc");
  const QByteArray vide = EcrireExceptionReponse(EExceptionSerialisable());
  // An empty message is still written, as a length of 0, so the bytes end with four zeros.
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
  // The exception lives on the stack, so no reference may free it. _AddRef and _Release both
  // answer 1 whatever is held, and the message is still readable once the block has dropped its
  // reference.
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
  // Declaring the class again must give the same instantiator, not register a second one.
  EXPECT_EQ(Supports<IInstanciateur>(m), Supports<IInstanciateur>(EExceptionSerialisable::DeclarerMetaInfoClasse()));
}

TEST(ExceptionSerialisable, ClasseNonDeclareeOuObjetQuiNEstPasUneException) {
  // 0x0e is 14, the length of the name that follows, and the last four bytes are an empty message.
  // The read fails on the name, which was not declared.
  const QByteArray inconnue = QByteArray::fromHex("0e000000") + "EINCONNUEESSAI" + QByteArray::fromHex("00000000");
  EXPECT_EQ(MessageLeve([&] { LireExceptionReponse(inconnue); }),
            "Les méta-informations de nom \"EINCONNUEESSAI\" sont incomplètes ou manquantes.");

  // TRESULTAT must be known to the reader here: the failure expected below is then about the
  // object being no exception, not about an undeclared class.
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
  // A second reference to the same object, not a copy: the sub-results added below through racine
  // are part of what garde writes.
  const IPtr<IResultat> garde(racine);
  TFluxEssai vide;
  vide->EcrireInterface(garde.get(), nullptr);
  EXPECT_TRUE(vide.Octets().endsWith(QByteArray(4, '\0')));
  // A null sub-result is ignored, so the count read back is 1 and the error sits at index 0.
  racine->AjouterSousResultat(nullptr);
  racine->AjouterSousResultat(erreur);
  const auto relu = AllerRetourException<EResultat>(EResultat(garde));
  ASSERT_EQ(relu->Resultat()->GetNombreSousResultats(), 1);
  EXPECT_EQ(relu->Resultat()->GetSousResultats()[0]->GetTexte(), "Base introuvable");
}

TEST(Resultat, AjouterSousResultatAErreurCreeLErreurAuPremierSousResultat) {
  IPtr<IResultat> collecte;
  // Without a sub-result no error is created, so an empty collecte after a series of calls means
  // that nothing failed.
  AjouterSousResultatAErreur(IPtr<IResultat>(), collecte, QStringLiteral("Échec"));
  EXPECT_FALSE(collecte);

  const IPtr<IResultat> premier(IPtr<TResultat>(CreerInterface<TErreur>(QStringLiteral("un"))));
  const IPtr<IResultat> second(IPtr<TResultat>(CreerInterface<TErreur>(QStringLiteral("deux"))));
  // The first sub-result creates the collecting error. The formatted message becomes its text, and
  // "un" goes beneath it as a sub-result, which is why the count reaches 2 after the next call.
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

// A sub-result given as any object is collected as a result when it is one; none is nothing; an object that is no
// result is refused before anything is collected.
TEST(Resultat, UnSousResultatDonneCommeObjetEstCollecteSIlEnEstUn) {
  IPtr<IResultat> collecte;
  AjouterSousResultatAErreur(IPtr<IInterface>(), collecte, QStringLiteral("Échec"));
  AjouterSousResultatAErreur(IPtr<IInterface>(), collecte, u"Échec de %s", {QStringLiteral("rien")});
  EXPECT_FALSE(collecte);

  // Held as a plain IInterface, the error has to be recognised as a result at run time.
  const IPtr<IInterface> premier(CreerInterface<TErreur>(QStringLiteral("un"))->CommeIInterface());
  AjouterSousResultatAErreur(premier, collecte, u"Échec de %0:s (%1:d)", {QStringLiteral("la table"), 3});
  ASSERT_TRUE(collecte);
  EXPECT_EQ(collecte->GetTexte(), "Échec de la table (3)");
  const IPtr<IInterface> second(CreerInterface<TErreur>(QStringLiteral("deux"))->CommeIInterface());
  AjouterSousResultatAErreur(second, collecte, QStringLiteral("autre"));
  EXPECT_EQ(collecte->GetTexte(), "Échec de la table (3)");
  ASSERT_EQ(collecte->GetNombreSousResultats(), 2);
  EXPECT_EQ(collecte->GetSousResultats()[1]->GetTexte(), "deux");

  IPtr<IResultat> vide;
  const IPtr<IInterface> autre(CreerInterface<TObjetInterfacable>(TLiberation::AuDernierRelease));
  // Both forms of the call, with plain and with formatted text, must refuse the object with the
  // same message and leave vide empty.
  for (const bool formate : {false, true}) {
    try {
      if (formate)
        AjouterSousResultatAErreur(autre, vide, u"Échec de %s", {QStringLiteral("rien")});
      else
        AjouterSousResultatAErreur(autre, vide, QStringLiteral("Échec"));
      // Reached when the call returns without throwing; otherwise the handler checks the message.
      ADD_FAILURE() << "aucune erreur";
    } catch (const Exception& erreur) {
      EXPECT_EQ(erreur.Message(), Resultat_RS_PasUnResultat.Texte());
    }
    EXPECT_FALSE(vide);
  }
}

TEST(Resultat, TousLesSousResultatsParcourentLArbreEnProfondeur) {
  const IPtr<IResultat> racine(CreerInterface<TResultat>());
  const IPtr<IResultat> a = Erreur(QStringLiteral("A"));
  const IPtr<IResultat> b = Erreur(QStringLiteral("B"));
  racine->AjouterSousResultat(a);
  a->AjouterSousResultat(Erreur(QStringLiteral("A1")));
  // AjouterA is the reverse call: the child attaches itself to the given parent. a already hangs
  // under racine, and what it gains now still shows in the tree because racine refers to it rather
  // than to a copy.
  Erreur(QStringLiteral("A2"))->AjouterA(a);
  b->AjouterA(racine);
  // None is ignored both ways.
  racine->AjouterSousResultat(nullptr);
  b->AjouterA(nullptr);
  // Each result comes before its own sub-results, siblings keep the order in which they were
  // added, and the starting result is left out. GetSousResultats stops at the direct children.
  EXPECT_EQ(Textes(racine->TousLesSousResultats()), (QStringList{"A", "A1", "A2", "B"}));
  EXPECT_EQ(Textes(racine->GetSousResultats()), (QStringList{"A", "B"}));
  EXPECT_EQ(racine->GetNombreSousResultats(), 2);
  // Holding errors does not make a plain result an error: the answer depends on the result itself,
  // not on its sub-results.
  EXPECT_FALSE(racine->EstErreur());
  EXPECT_TRUE(a->EstErreur());
  EXPECT_FALSE(a->EstAnnulation());

  const IPtr<IResultat> x = Erreur(QStringLiteral("X"));
  x->AjouterSousResultat(Erreur(QStringLiteral("a")));
  x->AjouterSousResultat(Erreur(QStringLiteral("b")));
  EXPECT_EQ(ResultatEnTexte(x, QStringLiteral(", ")), "X, a, b");
  // The root's own text comes first and is empty here, hence the leading separator.
  EXPECT_EQ(ResultatEnTexte(racine, QStringLiteral("|")), "|A|A1|A2|B");
  EXPECT_EQ(ResultatEnTexte(nullptr, QStringLiteral(", ")), "");
}

TEST(Resultat, CreerExceptionDistingueLAnnulation) {
  DeclarerMetaInfoResultats();
  const IPtr<IResultat> annulation(IPtr<TResultat>(CreerInterface<TErreurAnnulation>(QStringLiteral("Annulé"))));
  const IPtr<IResultat> erreur = Erreur(QStringLiteral("Échec"));
  EXPECT_TRUE(annulation->EstErreur());
  EXPECT_TRUE(annulation->EstAnnulation());
  const std::unique_ptr<EResultat> eAnnulation(annulation->CreerException());
  const std::unique_ptr<EResultat> eErreur(erreur->CreerException());
  EXPECT_STREQ(eAnnulation->ClassName(), "EResultatAnnulation");
  EXPECT_STREQ(eErreur->ClassName(), "EResultat");
  EXPECT_EQ(eAnnulation->Message(), "Annulé");
  EXPECT_EQ(eErreur->Message(), "Échec");
  // The exception carries the very same result object, not a copy with equal text.
  EXPECT_TRUE(MemeReference(eAnnulation->GetResultat(), annulation));
  // The carried result is reached through the exception's interface too.
  const auto avecResultat = Supports<IExceptionAvecResultat>(static_cast<IFSTout*>(eErreur.get()));
  ASSERT_TRUE(avecResultat);
  EXPECT_TRUE(MemeReference(avecResultat->GetResultat(), erreur));

  // A cancellation is written as an error under its own name, and comes back as a cancellation.
  TFluxEssai flux;
  flux->EcrireInterface(annulation.get(), nullptr);
  TFluxEssai fluxErreur;
  const IPtr<IResultat> memeTexte(IPtr<TResultat>(CreerInterface<TErreur>(QStringLiteral("Annulé"))));
  fluxErreur->EcrireInterface(memeTexte.get(), nullptr);
  QByteArray attendu = fluxErreur.Octets();
  // 7 and 17 are the lengths of the two names, so the length has to change together with the name.
  // The remaining bytes, text and sub-results, must be identical for both classes.
  attendu.replace(QByteArray::fromHex("07000000") + "TERREUR", QByteArray::fromHex("11000000") + "TERREURANNULATION");
  EXPECT_EQ(flux.Octets(), attendu);
  // The cancellation must survive twice: in the class of the exception and in the result that it
  // carries.
  const auto relue = AllerRetourException<EResultatAnnulation>(*eAnnulation);
  ASSERT_TRUE(relue->GetResultat());
  EXPECT_TRUE(relue->GetResultat()->EstAnnulation());
  EXPECT_EQ(relue->Message(), "Annulé");
}

TEST(Resultat, UneErreurSAjouteALErreurCollectee) {
  IPtr<IResultat> collecte;
  AjouterSousResultatAErreur(IPtr<IResultat>(), collecte, u"Échec de %s", {QStringLiteral("rien")});
  // The same call with a declared message constant in place of a literal; it too must create
  // nothing when there is no sub-result.
  AjouterSousResultatAErreur(IPtr<IResultat>(), collecte, ObjetSerialisable_RS_ClasseNonDeclaree_S,
                             {QStringLiteral("rien")});
  EXPECT_FALSE(collecte);

  const IPtr<IErreur> un = Supports<IErreur>(Erreur(QStringLiteral("un")));
  const IPtr<IErreur> deux = Supports<IErreur>(Erreur(QStringLiteral("deux")));
  // The call starts from the error to be added. As collecte is empty, it creates the collecting
  // error with this message; the next call finds one and its message "autre" is dropped.
  un->AjouterAErreur(collecte, QStringLiteral("Vérification"));
  ASSERT_TRUE(collecte);
  EXPECT_EQ(collecte->GetTexte(), "Vérification");
  deux->AjouterAErreur(collecte, QStringLiteral("autre"));
  EXPECT_EQ(ResultatEnTexte(collecte, QStringLiteral(" / ")), "Vérification / un / deux");
}

TEST(Resultat, UnObjetQuiNEstPasUnResultatLaisseLeMessageTransmis) {
  DeclarerMetaInfoResultats();
  // The class must be declared before the read, or the forged name would be refused as unknown
  // instead of giving an object of the wrong kind.
  TObjetNonResultat::DeclarerMetaInfoClasse();
  const IPtr<IResultat> vide(CreerInterface<TResultat>());
  EResultat e(vide);
  e.SetMessage(QStringLiteral("Message transmis"));
  QByteArray octets = EcrireExceptionReponse(e);
  const QByteArray resultatVide = QByteArray::fromHex("09000000") + "TRESULTAT" + QByteArray::fromHex("00000000");
  // Makes sure that the replacement below has something to replace; otherwise the unchanged bytes
  // would be read as a genuine result.
  ASSERT_TRUE(octets.endsWith(resultatVide));
  // The four zero bytes of the sub-result count go away with the old name, because the new class
  // has no content to read. 0x11 is 17, the length of its name.
  octets.replace(resultatVide, QByteArray::fromHex("11000000") + "TOBJETNONRESULTAT");
  const std::unique_ptr<Exception> lue = LireExceptionReponse(octets);
  const auto* resultat = dynamic_cast<const EResultat*>(lue.get());
  ASSERT_TRUE(resultat) << lue->ClassName();
  // The foreign object is dropped without failing the read, and with no result to take a text
  // from, the exception keeps the transmitted message.
  EXPECT_FALSE(resultat->Resultat());
  EXPECT_EQ(resultat->Message(), "Message transmis");
}

// Read back, the exception tells its result's text, whatever message the sender gave it.
TEST(Resultat, UnResultatLuRemplaceLeMessageTransmisParSonTexte) {
  DeclarerMetaInfoResultats();
  EResultat e(Erreur(QStringLiteral("Base introuvable")));
  // Makes the message differ from the result's text, so that the check below can tell which of the
  // two the reader kept.
  e.SetMessage(QStringLiteral("Message transmis"));
  const auto lue = AllerRetourException<EResultat>(e);
  ASSERT_TRUE(lue->Resultat());
  EXPECT_EQ(lue->Message(), "Base introuvable");
}
