#include "Impression/StockageOptionsImpression.h"

#include "Application/Systeme/MagasinRegistre.h"
#include "Impression/Rapport.h"
#include "Serialisation/Objets/SauvegardeurXML.h"
#include "Texte/Balisage/XMLUtils.h"

namespace {

const QString RacineOptions = QStringLiteral("OptionsImpression");
const QString SacCible = QStringLiteral("OptionsCible");
const QString CleOptionsImpression = QStringLiteral("\\Software\\Talmeo\\Impression");
// The options of a report are a few kilobytes: anything much larger is not them.
constexpr qsizetype TailleMaxOptions = 1024 * 1024;

// The report's bags, and the current target's beside them.
void Ecrire(TRapport& ARapport, TProprietes& ASac) {
  if (!ARapport.EcrireOptions(ASac)) throw EExceptionPropriete(RacineOptions);
  if (TCibleRapport* cible = ARapport.CibleRapport()) {
    ASac.Ajouter(SacCible, TProprietes::TypeValeurProp::DeProprietes(std::make_unique<TProprietes>()));
    cible->EcrireOptions(*ASac.GetAvecException(SacCible).EnProprietes());
  }
}

void Lire(TRapport& ARapport, TProprietes& ASac) {
  ARapport.LireOptions(ASac);
  TCibleRapport* cible = ARapport.CibleRapport();
  if (cible == nullptr || !ASac.ProprieteExiste(SacCible)) return;
  TProprietes* sac = ASac.GetAvecException(SacCible).EnProprietes();
  if (sac == nullptr) throw EExceptionPropriete(SacCible);
  cible->LireOptions(*sac);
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
    if (!document->Racine() || document->Racine().Nom() != RacineOptions) return false;
    TSauvegardeurXML::LireXML(sac, document->Racine());
  } catch (const Exception&) {
    return false;
  }
  // A value read before a faulty one is not kept: the options go back to those the report had.
  TProprietes avant;
  try {
    Ecrire(ARapport, avant);
  } catch (const Exception&) {
    return false;
  }
  try {
    Lire(ARapport, sac);
    return true;
  } catch (const Exception&) {
    Lire(ARapport, avant);
    return false;
  }
}

bool TStockageOptionsImpression::Enregistrer(const QString& ANomRapport, TRapport& ARapport) {
  try {
    const QString texte = QString::fromUtf8(EcrireOptions(ARapport));
    return TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Utilisateur, CleOptionsImpression, ANomRapport, texte);
  } catch (const Exception&) {
    return false;
  }
}

bool TStockageOptionsImpression::Charger(const QString& ANomRapport, TRapport& ARapport) {
  QString texte;
  if (!TMagasinRegistre::LireValeur(TypeRucheRegistre::Utilisateur, CleOptionsImpression, ANomRapport, texte) ||
      texte.size() > TailleMaxOptions)
    return false;
  return LireOptions(texte.toUtf8(), ARapport);
}
