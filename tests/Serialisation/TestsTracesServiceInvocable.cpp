// TraceService forms of service descriptions and parameter serialisers, as a text formatter shows them.

#include "Serialisation/Formateurs/FormateurTexte.h"
#include "Serialisation/Services/ServiceInvocable.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// Returns the text an object writes about itself, gathered in a memory buffer. The formatter
// indents each nested level by two spaces, so the expected strings below step by two spaces and
// end lines with \r\n. The buffer is declared before the formatter that points to it, so it is
// destroyed after it. The object is borrowed: the caller must hold a reference during the call.
QString TraceService(IFSPourTrace* objet) {
  QBuffer tampon;
  tampon.open(QIODevice::ReadWrite);
  const auto formateur = CreerUnique<TFormateurTexte>(QStringConverter::Utf8, &tampon, false, QString(), QStringLiteral("  "));
  objet->SerialiserPourTrace(formateur->CommeIFormatter(), TFSPourTrace::Classe());
  return QString::fromUtf8(tampon.data());
}

TEST(TracesServiceInvocable, SerialisateurBrutEtTableauFixe) {
  // The useful size passed in is 3, but the trace shows a Taille of 4 with an Alignement of 3, so
  // the occupied size must not be taken for the useful one.
  const IPtr<TSerialisateurParametreRaw> raw(Creer<TSerialisateurParametreRaw>(3, -1));
  EXPECT_EQ(TraceService(raw.get()), QStringLiteral("Classe\r\n  TSerialisateurParametreRaw\r\nTailleUtile\r\n  3\r\n"
                                             "Taille\r\n  4\r\nAlignement\r\n  3\r\n"));
  // The raw pointer gives access to SetSerialisateurElements, while garde holds the reference that
  // keeps the array serialiser alive until the end of the test.
  auto* fixe = Creer<TSerialisateurParametreTableauTailleFixe>(5);
  const IPtr<ISerialisateurParametre> garde(fixe);
  fixe->SetSerialisateurElements(IPtr<ISerialisateurParametre>(Creer<TSerialisateurParametreRaw>(2, -1)));
  const QString texte = TraceService(fixe);
  // The trace is checked by its start, one inner fragment and its end, so properties written
  // between them can change without breaking this test.
  EXPECT_TRUE(texte.startsWith(QStringLiteral("Classe\r\n  TSerialisateurParametreTableauTailleFixe\r\n"
                                              "SousParametreElements\r\n  Classe\r\n    TInfoParametreServiceInvocable\r\n")))
      << texte.toStdString();
  EXPECT_TRUE(texte.contains(QStringLiteral("  Serialisateur\r\n    Classe\r\n      TSerialisateurParametreRaw\r\n")))
      << texte.toStdString();
  EXPECT_TRUE(texte.endsWith(QStringLiteral("NombreElements\r\n  5\r\n"))) << texte.toStdString();
}

// The parts of a record or an array are found through the interface that such serialisers answer.
TEST(TracesServiceInvocable, RecordEtTableauMontrentLeursSousParametres) {
  auto* record = Creer<TSerialisateurParametreRecord>();
  const IPtr<ISerialisateurParametre> gardeRecord(record);
  for (const char* nom : {"Heure", "Minute"}) {
    // AjouterChamps returns the index that GetChamps expects, so each field is added and then
    // filled in through that index.
    TInfoParametreServiceInvocable* champ = record->GetChamps(record->AjouterChamps(1));
    champ->Nom = QString::fromLatin1(nom);
    champ->SetSerialisateur(IPtr<ISerialisateurParametre>(Creer<TSerialisateurParametreRaw>(2, -1)));
  }
  // The layout is computed once both fields have their serialisers: two raw fields with a useful
  // size of 2 give the Taille of 4 expected below.
  record->CalculerDispositionChamps();
  const QString texte = TraceService(record);
  EXPECT_TRUE(texte.startsWith(QStringLiteral("Classe\r\n  TSerialisateurParametreRecord\r\nTaille\r\n  4\r\n"
                                              "InfoChamps\r\n  Parametre\r\n    Classe\r\n"
                                              "      TInfoParametreServiceInvocable\r\n    Nom\r\n      Heure\r\n")))
      << texte.toStdString();
  // The leading line break pins the indentation to exactly two spaces, which proves that the
  // second field is a sibling of the first and not nested in it.
  EXPECT_TRUE(texte.contains(QStringLiteral("\r\n  Parametre\r\n    Classe\r\n      TInfoParametreServiceInvocable\r\n"
                                            "    Nom\r\n      Minute\r\n")))
      << texte.toStdString();

  const auto sousRecord = Supports<ISerialisateurAvecSousParametres>(gardeRecord);
  ASSERT_TRUE(sousRecord);
  ASSERT_EQ(sousRecord->GetSousParametres().Nombre(), 2);
  // Pointers are compared, so the list must give the record's own field objects and not copies.
  EXPECT_EQ(sousRecord->GetSousParametres().Item(1), record->GetChamps(1));
  const IPtr<ISerialisateurParametre> dynamique(Creer<TSerialisateurParametreTableauDynamique>());
  const auto sousTableau = Supports<ISerialisateurAvecSousParametres>(dynamique);
  ASSERT_TRUE(sousTableau);
  // A dynamic array exposes two parts before any element serialiser is set: the elements and their
  // index.
  ASSERT_EQ(sousTableau->GetSousParametres().Nombre(), 2);
  EXPECT_EQ(sousTableau->GetSousParametres().Item(0)->Nom, "Elements");
  EXPECT_EQ(sousTableau->GetSousParametres().Item(1)->Nom, "Elements.@Indice");
  const IPtr<ISerialisateurParametre> raw(Creer<TSerialisateurParametreRaw>(4, -1));
  EXPECT_FALSE(Supports<ISerialisateurAvecSousParametres>(raw));
}

TEST(TracesServiceInvocable, MethodeEtServiceAvecLeursParametres) {
  // The constructor argument 3 comes back in the trace as AutorisationsSpeciales.
  const IPtr<TInfoServiceInvocable> service(Creer<TInfoServiceInvocable>(3));
  service->GuidService = TGUID::Litteral("{11111111-2222-3333-4444-555555555555}");
  service->NomService = QStringLiteral("IEssai");
  service->DefinirNombreMethodes(1);
  TInfoMethodeServiceInvocable* methode = service->GetMethodes(0);
  methode->Nom = QStringLiteral("Faire");
  TInfoParametreServiceInvocable* p = methode->GetParametres(methode->AjouterParametres(1));
  p->Nom = QStringLiteral("A");
  p->ModesAPriori = TypeModesParametre{mpEntrant};
  p->SetSerialisateur(IPtr<ISerialisateurParametre>(Creer<TSerialisateurParametreRaw>(4, -1)));
  methode->CalculerDisposition();
  // Each path is traced as its length followed by its steps: {0} gives 1 then 0, and {0, 1} gives
  // 2, 0, 1, as the end of the trace shows.
  methode->InfoCouplages.push_back({{0}, {0, 1}});
  const QString texte = TraceService(service.get());
  EXPECT_TRUE(texte.startsWith(QStringLiteral("GuidService\r\n  {11111111-2222-3333-4444-555555555555}\r\n"
                                              "NomService\r\n  IEssai\r\nAutorisationsSpeciales\r\n  3\r\n"
                                              "Methodes\r\n  Methode\r\n    Classe\r\n      TInfoMethodeServiceInvocable\r\n"
                                              "    Nom\r\n      Faire\r\n")))
      << texte.toStdString();
  EXPECT_TRUE(texte.contains(QStringLiteral("    Parametres\r\n      Parametre\r\n        Classe\r\n"
                                            "          TInfoParametreServiceInvocable\r\n        Nom\r\n          A\r\n")))
      << texte.toStdString();
  EXPECT_TRUE(texte.contains(QStringLiteral("        ModesAPriori\r\n          Mode\r\n            mpEntrant\r\n")))
      << texte.toStdString();
  EXPECT_TRUE(texte.endsWith(QStringLiteral("    InfoCouplages\r\n      InfoCouplage\r\n        CheminParamUtilisateur\r\n"
                                            "          1\r\n          0\r\n        CheminParamUtilise\r\n          2\r\n"
                                            "          0\r\n          1\r\n")))
      << texte.toStdString();
}

TEST(TracesServiceInvocable, LaFormePourTraceEstChoisieParLaFormeDeTrace) {
  const IPtr<TSerialisateurParametreRaw> raw(Creer<TSerialisateurParametreRaw>(1, -1));
  QBuffer tampon;
  tampon.open(QIODevice::ReadWrite);
  const auto formateur = CreerUnique<TFormateurTexte>(QStringConverter::Utf8, &tampon, false, QString(), QStringLiteral("  "));
  // Here the trace form drives the object, the reverse of TraceService, where the object receives
  // the form. The cast hands over the IFSPourTrace pointer, the same type that TraceService takes.
  TFSPourTrace::Classe()->Serialiser(static_cast<IFSPourTrace*>(raw.get()), formateur->CommeIFormatter());
  EXPECT_TRUE(QString::fromUtf8(tampon.data()).startsWith(QStringLiteral("Classe\r\n"))) << tampon.data().toStdString();
}

}  // namespace
