/*
 * Turns a report's options into an XML document and back, and keeps that document as text in the
 * user's registry store. Saving goes from the report to a property bag, then to XML, then to the
 * store; loading takes the reverse path. Ecrire and Lire are the shared middle step and must use
 * the same property names. Loading fills a bag before it touches the report, and goes back to a
 * snapshot if applying that bag throws.
 */
#include "Impression/StockageOptionsImpression.h"

#include "Application/Systeme/MagasinRegistre.h"
#include "Impression/Rapport.h"
#include "Serialisation/Objets/SauvegardeurXML.h"
#include "Texte/Balisage/XMLUtils.h"

namespace {

const QString RacineOptions = QStringLiteral("OptionsImpression");
const QString SacCible = QStringLiteral("OptionsCible");
const QString ValeurTypeCible = QStringLiteral("TypeCible");
const QString CleOptionsImpression = QStringLiteral("\\Software\\Talmeo\\Impression");
// The options of a report are a few kilobytes: anything much larger is not them.
constexpr qsizetype TailleMaxOptions = 1024 * 1024;

// The report's bags, and the current target's beside them.
void Ecrire(TRapport& ARapport, TProprietes& ASac) {
  if (!ARapport.EcrireOptions(ASac)) throw EExceptionPropriete(RacineOptions);
  if (TCibleRapport* cible = ARapport.CibleRapport()) {
    // The empty bag goes in first, then is fetched back and filled in place, so the target's
    // options end up nested inside ASac.
    ASac.Ajouter(SacCible, TProprietes::TypeValeurProp::DeProprietes(std::make_unique<TProprietes>()));
    cible->EcrireOptions(*ASac.GetAvecException(SacCible).EnProprietes());
    const auto type = static_cast<int32_t>(ARapport.GetTypeCibleRapport());
    // Kept outside the target's own bag so that TypeCibleEnregistree can read it with no report or
    // target at hand.
    ASac.Ajouter(ValeurTypeCible, TProprietes::TypeValeurProp::DeInteger(type));
  }
}

void Lire(TRapport& ARapport, TProprietes& ASac) {
  ARapport.LireOptions(ASac);
  TCibleRapport* cible = ARapport.CibleRapport();
  // Without a current target, or a bag for one, only the report's own options are applied. The
  // stored kind is not compared with the current target here.
  if (cible == nullptr || !ASac.ProprieteExiste(SacCible)) return;
  TProprietes* sac = ASac.GetAvecException(SacCible).EnProprietes();
  if (sac == nullptr) throw EExceptionPropriete(SacCible);
  cible->LireOptions(*sac);
}

// The document kept under ANomRapport; empty when there is none, or one too large to be options.
QString TexteEnregistre(const QString& ANomRapport) {
  QString texte;
  // Absent and oversized values both come back empty, so callers have a single case to test. The
  // size counts UTF-16 units, and exactly 1,048,576 is still accepted.
  if (!TMagasinRegistre::LireValeur(TypeRucheRegistre::Utilisateur, CleOptionsImpression, ANomRapport, texte) ||
      texte.size() > TailleMaxOptions)
    return QString();
  return texte;
}

}  // namespace

QByteArray TStockageOptionsImpression::EcrireOptions(TRapport& ARapport) {
  TProprietes sac;
  Ecrire(ARapport, sac);
  const std::unique_ptr<TDocumentXml> document = TXMLUtils::NouveauDocumentAvecRacine(RacineOptions);
  TSauvegardeurXML::EcrireXML(sac, document->Racine());
  return document->Enregistrer();
}

bool TStockageOptionsImpression::LireOptions(const QByteArray& ADocument, TRapport& ARapport) {
  TProprietes sac;
  try {
    const std::unique_ptr<TDocumentXml> document = TDocumentXml::Charger(ADocument);
    // Until this point and through the parsing below, only the local bag changes, so returning
    // false leaves the report untouched.
    if (!document->Racine() || document->Racine().Nom() != RacineOptions) return false;
    TSauvegardeurXML::LireXML(sac, document->Racine());
  } catch (const Exception&) {
    return false;
  }
  // A value read before a faulty one is not kept: the options go back to those the report had.
  TProprietes avant;
  try {
    // The snapshot must be taken before Lire starts changing options; if it cannot be taken,
    // nothing is applied.
    Ecrire(ARapport, avant);
  } catch (const Exception&) {
    return false;
  }
  try {
    Lire(ARapport, sac);
    return true;
  } catch (const Exception&) {
    // Lire may have changed the report's options before the target's bag threw, so both are read
    // again from the snapshot.
    Lire(ARapport, avant);
    return false;
  }
}

bool TStockageOptionsImpression::Enregistrer(const QString& ANomRapport, TRapport& ARapport) {
  try {
    // The document is complete before the store is written, so an exception while building it
    // leaves the value kept earlier in place.
    const QString texte = QString::fromUtf8(EcrireOptions(ARapport));
    return TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Utilisateur, CleOptionsImpression, ANomRapport, texte);
  } catch (const Exception&) {
    return false;
  }
}

bool TStockageOptionsImpression::Charger(const QString& ANomRapport, TRapport& ARapport) {
  const QString texte = TexteEnregistre(ANomRapport);
  return !texte.isEmpty() && LireOptions(texte.toUtf8(), ARapport);
}

TypeCibleRapport TStockageOptionsImpression::TypeCibleEnregistree(const QString& ANomRapport) {
  const QString texte = TexteEnregistre(ANomRapport);
  if (texte.isEmpty()) return TypeCibleRapport::impCibleAucune;
  try {
    const std::unique_ptr<TDocumentXml> document = TDocumentXml::Charger(texte.toUtf8());
    if (!document->Racine() || document->Racine().Nom() != RacineOptions) return TypeCibleRapport::impCibleAucune;
    TProprietes sac;
    TSauvegardeurXML::LireXML(sac, document->Racine());
    if (!sac.ProprieteExiste(ValeurTypeCible)) return TypeCibleRapport::impCibleAucune;
    const int32_t type = sac.GetAvecException(ValeurTypeCible).EnInteger();
    // Tested before the cast because the enum is held in one byte: 256 would wrap to 0 and pass
    // for a valid kind.
    if (type < 0 || type > static_cast<int32_t>(TypeCibleRapport::impCibleSignatureElectronique))
      return TypeCibleRapport::impCibleAucune;
    return static_cast<TypeCibleRapport>(type);
  } catch (const Exception&) {
    return TypeCibleRapport::impCibleAucune;
  }
}
