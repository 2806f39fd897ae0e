// The remote file-system contract, its worker and its callbacks: numbers, and calls and results that cross.

#include "Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "Communication/Sessions/ServiceAppInfosClients.h"
#include "Communication/FichiersADistance/ServiceSystemeFichiersADistance.h"
#include "MethodesInvocables.h"
#include "support/MessageLeve.h"

#include <gtest/gtest.h>

namespace {

// Pins the wire contract to literal values: identifiers, operation names and their order, and one
// operation number. Both descriptions come from the declared interfaces, so inserting, moving or
// renaming an operation fails here, before the calls of the later tests are looked at.
TEST(ServiceSystemeFichiersADistance, GuidsEtOrdreDesOperations) {
  EXPECT_EQ(IServiceSystemeFichiersADistance::IID, TGUID::Litteral("{A3D3C499-56E2-42F8-83B7-6D1A35AA2205}"));
  EXPECT_EQ(ICallbackWorkerServiceSystemeFichiersADistance::IID,
            TGUID::Litteral("{DA1A6ECD-9B07-43CF-8BB3-A675001098E1}"));
  EXPECT_EQ(INotifInfosClients::IID, TGUID::Litteral("{92081C60-C2B5-49D0-905F-819B45ED7DA6}"));
  EXPECT_EQ(ICallbackStatutOperation::IID, TGUID::Litteral("{C438C2A5-8DCD-4178-A0A9-3812DA9AC11D}"));
  const QStringList service = NomsMethodesInvocables<IServiceSystemeFichiersADistance>();
  // Order matters as much as spelling, since an operation's number follows its place in this list.
  // The parentheses around the list are needed because the preprocessor would otherwise split the
  // macro arguments at the commas inside the braces.
  EXPECT_EQ(service,
            (QStringList{"EnregistrementCible", "GetInfosServeur", "GetPartageMemorises", "TestAccesChemin",
                         "GetRepertoiresFils", "GetRepertoiresEtFichiers", "CreerDossier", "RenommerDossier",
                         "EditerPartage", "RecupererContenuFichier", "EnregistrerContenuFichier"}));
  // Numbering of the named operations starts at 3: the first of the eleven names is 3 and the last
  // is 3 + 10 = 13. An operation added anywhere but at the end would shift this value.
  EXPECT_EQ(IServiceSystemeFichiersADistance::Numero_EnregistrerContenuFichier, 13);
  // The worker: operations 2 to 11, without the target.
  EXPECT_EQ(NomsMethodesInvocables<ICallbackWorkerServiceSystemeFichiersADistance>(), service.mid(1));
  const IPtr<IInfoServiceInvocable> worker = DescriptionLocale<ICallbackWorkerServiceSystemeFichiersADistance>();
  const IPtr<IInfoServiceInvocable> complet = DescriptionLocale<IServiceSystemeFichiersADistance>();
  // Indices 0 to 2 come before the named operations, hence the start at 3. The worker lacks the
  // first operation of the full service, so its entry i pairs with entry i + 1: GetInfosServeur is
  // 3 in the worker and 4 in the service, and the last pair is 12 with 13.
  for (int32_t i = 3; i < worker->GetNombreMethodes(); ++i) {
    const TInfoMethodeServiceInvocable* m = worker->GetMethodes(i);
    const TInfoMethodeServiceInvocable* c = complet->GetMethodes(i + 1);
    // The service form has exactly one parameter more, ACible in front, so parameter p of the
    // worker matches p + 1 of the service. This check is an ASSERT because the loop below indexes
    // both lists, and a different count could take it past the end of one.
    ASSERT_EQ(m->GetNombreParametres() + 1, c->GetNombreParametres()) << m->Nom.toStdString();
    EXPECT_EQ(c->GetParametres(0)->Nom, "ACible");
    for (int32_t p = 0; p < m->GetNombreParametres(); ++p)
      EXPECT_EQ(m->GetParametres(p)->Nom, c->GetParametres(p + 1)->Nom) << m->Nom.toStdString();
  }
  // Each result callback: one operation.
  for (const IPtr<IInfoServiceInvocable>& d :
       {DescriptionLocale<ICallbackAccesChemin>(), DescriptionLocale<ICallbackContenuFichier>(),
        DescriptionLocale<ICallbackListeRepertoiresEtFichiers>(), DescriptionLocale<ICallbackListeRepertoire>(),
        DescriptionLocale<ICallbackPartageMemorises>(), DescriptionLocale<ICallbackInfoServeur>()}) {
    // Three leading entries plus one operation make 4. It stops the test on failure, because the
    // next line reads index 3, which exists only if the count holds.
    ASSERT_EQ(d->GetNombreMethodes(), 4) << d->GetNomService().toStdString();
    EXPECT_EQ(d->GetMethodes(3)->Nom, "Invoke");
  }
  EXPECT_EQ(NomsMethodesInvocables<INotifInfosClients>(), QStringList{"DemandeInfosClients"});
}

// Service end of the loop: operations that record do so by adding one line of text to Appels, in
// order of arrival, so a test compares a whole sequence of calls with a list of strings.
// Operations with an empty body accept the call and add no line.
class TSystemeFichiersEssai : public TObjetInterfacable, public IServiceSystemeFichiersADistance {
  ORQ_INTERFACES(TSystemeFichiersEssai, TObjetInterfacable, IServiceSystemeFichiersADistance)

 public:
  TSystemeFichiersEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void EnregistrementCible(const QString& ACible, const PCallbackWorkerServiceSystemeFichiersADistance& AWorker) override {
    Appels << "EnregistrementCible " + ACible;
    Worker = AWorker;
  }
  void GetInfosServeur(const QString&, const IPtr<ICallbackInfoServeur>&, const PCallbackStatutOperation&) override {}
  void GetPartageMemorises(const QString&, const IPtr<ICallbackPartageMemorises>&,
                           const PCallbackStatutOperation&) override {}
  void TestAccesChemin(const QString& ACible, const QString& AChemin, bool AFichier, bool AEcrire,
                       const IPtr<ICallbackAccesChemin>& ACallback, const PCallbackStatutOperation& AAttente) override {
    // The two strings are substituted in a single arg call, so a percent marker inside the target
    // cannot be filled by the path. The booleans then take the lowest markers left, %3 and %4, and
    // print as 1 or 0.
    Appels << QStringLiteral("TestAccesChemin %1 %2 %3 %4").arg(ACible, AChemin).arg(AFichier).arg(AEcrire);
    Acces = ACallback;
    Attente = AAttente;
  }
  void GetRepertoiresFils(const QString&, const QString&, bool, const IPtr<ICallbackListeRepertoire>&,
                          const PCallbackStatutOperation&) override {}
  void GetRepertoiresEtFichiers(const QString& ACible, const QString& APere, const QStringList& AFiltres, bool ACaches,
                                const IPtr<ICallbackListeRepertoiresEtFichiers>& ACallback,
                                const PCallbackStatutOperation& AAttente) override {
    // Filters are joined with a bar to keep the entry on one line, and the two callbacks are
    // reduced to 1 when present or 0 when null, since a pointer's value would differ from run to
    // run.
    Appels << QStringLiteral("GetRepertoiresEtFichiers %1 %2 %3 %4 %5 %6")
                  .arg(ACible, APere, AFiltres.join('|'))
                  .arg(ACaches)
                  .arg(bool(ACallback))
                  .arg(bool(AAttente));
  }
  void CreerDossier(const QString&, const QString&, const QString&, const PCallbackStatutOperation&) override {}
  void RenommerDossier(const QString& ACible, const QString& APere, const QString& AAncien, const QString& ANouveau,
                       const PCallbackStatutOperation&) override {
    Appels << QStringLiteral("RenommerDossier %1 %2 %3 %4").arg(ACible, APere, AAncien, ANouveau);
  }
  void EditerPartage(const QString&, const QString&, bool, const PCallbackStatutOperation&) override {}
  void RecupererContenuFichier(const QString&, const QString&, const IPtr<ICallbackContenuFichier>&,
                               const PCallbackStatutOperation&) override {}
  void EnregistrerContenuFichier(const QString& ACible, const QString& AChemin, const QByteArray& AContenu,
                                 const PCallbackStatutOperation&) override {
    // Content is written as hexadecimal so that a zero byte or a byte outside text stays visible
    // in the comparison: the bytes 0 and 255 become 00ff.
    Appels << QStringLiteral("EnregistrerContenuFichier %1 %2 %3").arg(ACible, AChemin, QString::fromLatin1(AContenu.toHex()));
  }

  QStringList Appels;
  PCallbackWorkerServiceSystemeFichiersADistance Worker;
  IPtr<ICallbackAccesChemin> Acces;
  PCallbackStatutOperation Attente;
};

// Joins a proxy to a servant of the same interface in one process. A call on the proxy is turned
// into a number and a request, served at once by the servant on the real object, and the reply
// bytes go back as the result, so arguments really pass through serialisation. When numeros is
// given it is held as a bare pointer and must outlive the proxy.
template <class I>
IPtr<I> ProxyFichiersEnBoucle(const IPtr<I>& objet, QList<int32_t>* numeros = nullptr) {
  // Shared ownership lets the closure, and any copy of it, keep the same servant alive after this
  // function returns.
  auto serviteur = std::make_shared<TServiteurInvocable>(ServiteurDe<I>(objet));
  return CreerProxy<I>([serviteur, numeros](const TGUID& guid, int32_t numero, const QByteArray& requete) {
    // EXPECT is required here: an ASSERT contains a bare return, which does not compile in a
    // lambda that must return the reply.
    EXPECT_EQ(guid, I::IID);
    if (numeros) *numeros << numero;
    return serviteur->Servir(numero, requete);
  });
}

TEST(ServiceSystemeFichiersADistance, LesAppelsArriventAvecLeursArguments) {
  const IPtr<TSystemeFichiersEssai> objet = CreerInterface<TSystemeFichiersEssai>();
  // Declared before the proxy, so it is destroyed after it and the pointer kept by the loop stays
  // valid.
  QList<int32_t> numeros;
  const IPtr<IServiceSystemeFichiersADistance> proxy =
      ProxyFichiersEnBoucle(IPtr<IServiceSystemeFichiersADistance>(objet.get()), &numeros);
  proxy->GetRepertoiresEtFichiers(QStringLiteral("poste"), QStringLiteral("D:\\Sauvegardes"),
                                  {QStringLiteral("*.orq"), QStringLiteral("*.zip")}, true, nullptr, nullptr);
  proxy->RenommerDossier(QStringLiteral("poste"), QStringLiteral("D:\\"), QStringLiteral("Ancien"),
                         QStringLiteral("Été"), nullptr);
  // The explicit length 2 is essential: without it the array would be built up to the first zero
  // byte and be empty.
  proxy->EnregistrerContenuFichier(QStringLiteral("poste"), QStringLiteral("D:\\a.txt"), QByteArray("\x00\xFF", 2),
                                   nullptr);
  // The loop serves each call before returning, so the entries can be read without waiting. The
  // first ends in 1 0 0: the hidden flag set, then two null callbacks that arrived as null.
  EXPECT_EQ(objet->Appels, (QStringList{"GetRepertoiresEtFichiers poste D:\\Sauvegardes *.orq|*.zip 1 0 0",
                                        "RenommerDossier poste D:\\ Ancien Été", "EnregistrerContenuFichier poste D:\\a.txt 00ff"}));
  // Numbers follow the order of declaration from 3: GetRepertoiresEtFichiers is the sixth name, so
  // 3 + 5 = 8, RenommerDossier the eighth, 10, and EnregistrerContenuFichier the eleventh, 13.
  EXPECT_EQ(numeros, (QList<int32_t>{8, 10, 13}));
}

// Receives two kinds of result in one object. Both interfaces name their operation Invoke, and the
// parameter type alone decides which overload overrides which, so each result lands in its own
// field.
class TInfoServeurEssai : public TObjetInterfacable,
                          public ICallbackInfoServeur,
                          public ICallbackListeRepertoiresEtFichiers {
  ORQ_INTERFACES(TInfoServeurEssai, TObjetInterfacable, ICallbackInfoServeur, ICallbackListeRepertoiresEtFichiers)

 public:
  TInfoServeurEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void Invoke(const TypeInfosServeur& AInfos) override { Infos = AInfos; }
  void Invoke(const TFichierOuRepertoireDynArray& AListe) override { Liste = AListe; }
  TypeInfosServeur Infos;
  TFichierOuRepertoireDynArray Liste;
};

// A callback crosses only between interlocutors, which call it back (TestsSerialisateursCallback.cpp): a call made
// outside any interlocutor refuses it before anything reaches the other side.
TEST(ServiceSystemeFichiersADistance, UnCallbackSansInterlocuteurEstRefuse) {
  const IPtr<TSystemeFichiersEssai> objet = CreerInterface<TSystemeFichiersEssai>();
  const IPtr<IServiceSystemeFichiersADistance> proxy =
      ProxyFichiersEnBoucle(IPtr<IServiceSystemeFichiersADistance>(objet.get()));
  const IPtr<TInfoServeurEssai> rappel = CreerInterface<TInfoServeurEssai>();
  // Only the second argument is a live callback; the last stays null, and null callbacks do cross
  // this same loop in the test above. The refusal therefore comes from the live one.
  EXPECT_EQ(MessageLeve<Exception>([&] {
              proxy->GetInfosServeur(QStringLiteral("poste"), IPtr<ICallbackInfoServeur>(rappel), nullptr);
            }),
            QStringLiteral("Élément introuvable"));
  EXPECT_TRUE(objet->Appels.isEmpty());
}

// Here the roles turn round: the proxy stands for the callback, and the result travels as the
// argument of Invoke. The values mix accents, backslashes and lists of one and two elements.
TEST(ServiceSystemeFichiersADistance, LesResultatsDesCallbacksTraversent) {
  const IPtr<TInfoServeurEssai> objet = CreerInterface<TInfoServeurEssai>();
  TypeInfosServeur infos;
  infos.NomUtilisateur = QStringLiteral("orq");
  infos.NomDomaine = QStringLiteral("ÉCOLE");
  infos.NomMachineServeur = QStringLiteral("srv-1");
  infos.DisquesLocaux = {{QStringLiteral("C:"), QStringLiteral("C:\\")}, {QStringLiteral("D:"), QStringLiteral("D:\\")}};
  infos.PartagesMemorises = {{QStringLiteral("Sauvegardes"), QStringLiteral("\\\\nas\\sauvegardes")}};
  ProxyFichiersEnBoucle(IPtr<ICallbackInfoServeur>(objet.get()))->Invoke(infos);
  EXPECT_EQ(objet->Infos, infos);

  // The third field is 5 x 2^32 = 21474836480, whose low 32 bits are all zero, so a cut to 32 bits
  // would arrive as 0. The cast comes before the shift because shifting a 32-bit int by 32 is
  // undefined. The fractions .5 and .25 are exact in binary, which allows a strict comparison.
  const TFichierOuRepertoireDynArray liste{{true, QStringLiteral("base.orq"), int64_t(5) << 32, 46000.5},
                                           {false, QStringLiteral("Archives"), 0, 45000.25}};
  ProxyFichiersEnBoucle(IPtr<ICallbackListeRepertoiresEtFichiers>(objet.get()))->Invoke(liste);
  EXPECT_EQ(objet->Liste, liste);
}

}  // namespace
