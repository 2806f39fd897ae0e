/*
 * Checks how the format class TFSPourTrace puts an object into a trace: an object that implements
 * IFSPourTrace supplies its own short text, and one that does not is written by its ordinary
 * Serialiser. Both kinds go through Trace, which runs the line formatter over a memory buffer and
 * returns the text produced. The other tests show that reading with this format changes neither
 * the object nor the stream position, and that the interface's meta-information can be found by
 * name.
 */
#include "OutilsFlux.h"
#include "Serialisation/Formateurs/FormatPourTrace.h"
#include "Serialisation/Formateurs/FormateurTexte.h"
#include "Serialisation/Objets/ObjetSerialisable.h"

#include <gtest/gtest.h>

namespace {

// Writes a short description for a trace, its full form otherwise.
class TObjetTrace : public TObjetSerialisable, public IFSPourTrace {
  ORQ_INTERFACES(TObjetTrace, TObjetSerialisable, IFSPourTrace)
  ORQ_SERIALISABLE(TObjetTrace)

 public:
  explicit TObjetTrace(bool liberer) : TObjetSerialisable(liberer) {}
  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    TObjetSerialisable::Serialiser(f, format);
    f->EcrireChaine(QStringLiteral("complet"));
  }
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    TObjetSerialisable::Deserialiser(f, format);
    Lu = f->LireChaine();
  }
  void SerialiserPourTrace(IFormatter* f, TypeClasseFormatSerialisation format) override {
    f->EcrireChaine(QStringLiteral("résumé"));
    // Keeps the format class received, so that the test can check which one was handed to the
    // object.
    Format = format;
  }
  // Deserialiser would replace this value; finding it unchanged after a reading shows that
  // Deserialiser did not run.
  QString Lu = QStringLiteral("intact");
  TypeClasseFormatSerialisation Format = nullptr;
};

// Knows only its full form.
class TObjetComplet : public TObjetSerialisable {
  ORQ_CLASSE(TObjetComplet, TObjetSerialisable)
  ORQ_SERIALISABLE(TObjetComplet)

 public:
  explicit TObjetComplet(bool liberer) : TObjetSerialisable(liberer) {}
  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    TObjetSerialisable::Serialiser(f, format);
    f->EcrireInteger(7);
  }
};

QString Trace(IInterface* objet) {
  QBuffer tampon;
  tampon.open(QIODevice::ReadWrite);
  // The empty string is the header, so the text starts directly with the object; the two spaces
  // indent one section level.
  const auto formateur = CreerUnique<TFormateurTexte>(QStringConverter::Utf8, &tampon, false, QString(), QStringLiteral("  "));
  formateur->EcrireInterface(objet, TFSPourTrace::Classe());
  return QString::fromUtf8(tampon.data());
}

TEST(FormatPourTrace, LaDescriptionPourTraceAvantLaFormeComplete) {
  TObjetTrace::DeclarerMetaInfoClasse();
  TObjetComplet::DeclarerMetaInfoClasse();
  const IPtr<TObjetTrace> trace = CreerInterface<TObjetTrace>(true);
  // "résumé" comes back to the level of NomMetaInfo, and "complet" must not appear.
  EXPECT_EQ(Trace(static_cast<IFSPourTrace*>(trace.get())),
            QStringLiteral("Objet\r\n  NomMetaInfo\r\n    TOBJETTRACE\r\n  résumé\r\n"));
  EXPECT_EQ(trace->Format, TFSPourTrace::Classe());
  const IPtr<TObjetComplet> complet = CreerInterface<TObjetComplet>(true);
  EXPECT_EQ(Trace(complet->CommeIInterface()), QStringLiteral("Objet\r\n  NomMetaInfo\r\n    TOBJETCOMPLET\r\n  7\r\n"));
}

TEST(FormatPourTrace, LaLectureLaisseLObjetIntact) {
  const IPtr<TObjetTrace> trace = CreerInterface<TObjetTrace>(true);
  TFluxEssai flux;
  // If the full reading ran, Lu would become "autre" and the position would move past 0.
  flux->EcrireChaine(QStringLiteral("autre"));
  flux.Relire();
  TFSPourTrace::Classe()->Deserialiser(static_cast<IFSPourTrace*>(trace.get()), flux.Interface());
  EXPECT_EQ(trace->Lu, QStringLiteral("intact"));
  EXPECT_EQ(flux.Position(), 0);
}

TEST(FormatPourTrace, SaMetaInfoEstDeclaree) {
  TFSPourTrace::Classe();
  const IPtr<IMetaInfo> metaInfo = TSingletonMetaInfo::GetMetaInfoParNom(QStringLiteral("IFSPourTrace"));
  ASSERT_TRUE(metaInfo);
  const IPtr<ICacheGuid> guid = Supports<ICacheGuid>(metaInfo);
  ASSERT_TRUE(guid);
  EXPECT_EQ(guid->GetGuid(), IFSPourTrace::IID);
}

}  // namespace
