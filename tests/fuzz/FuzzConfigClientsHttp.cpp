// The readers of the HTTP client configuration's outside bytes: the section of "ConfigClientsHttp.xcfg", a
// Firefox prefs.js, the answer of an automatic-configuration script and a DHCP lease announcing a WPAD address.
// The first byte chooses the reader; the
// rest is the bytes. A configuration read must write back and read again into the same lists; a script's answer
// gives proxies without separators or schemes of their own. The proposals of a search are computed from a read
// configuration's test addresses and proxies (a hand-edited file may hold addresses that do not decompose).

#include "Application/Systeme/MagasinRegistre.h"
#include "Reseau/Http/ConfigClientsHttp.h"
#include "Reseau/Proxy/EvaluateurPac.h"
#include "Reseau/Proxy/TraitementAutoProxy.h"
#include "Reseau/Http/TraitementRechercheAutresConfigClientsHttp.h"
#include "Reseau/Http/UrlDecomposee.h"
#include "Texte/Balisage/XMLUtils.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The user's store of passwords in a folder of the run, never the user's own; the folder goes at the run's end.
void PreparerMagasin() {
  static QTemporaryDir dossier;
  static const bool defini =
      (TMagasinRegistre::DefinirFichiers(dossier.filePath("machine.json"), dossier.filePath("utilisateur.json")), true);
  (void)defini;
}

// Every pair reached or not as the bytes say; every known configuration address finding the known proxies.
void Proposer(const TypeConfigClientsHttp& config, const QByteArray& octets) {
  TypeBilanRechercheConfigClientsHttp bilan;
  bilan.Proxies = QStringList{QString()} + config.TabProxiesConnus();
  bilan.UrlsTest = config.GetTabUrlTestPlusBuiltIn();
  qsizetype bit = 0;
  const auto suivant = [&] {
    const bool b = !octets.isEmpty() && (octets[(bit / 8) % octets.size()] >> (bit % 8)) & 1;
    ++bit;
    return b;
  };
  for (qsizetype i = 0; i < bilan.Proxies.size() && i < 64; ++i) {
    QList<bool> ligne;
    for (qsizetype j = 0; j < bilan.UrlsTest.size() && j < 64; ++j) ligne.append(suivant());
    bilan.Atteint.append(ligne);
  }
  RemplirProxiesSystemeBilan(bilan, config);
  for (const QString& urlConfig : config.TabUrlConfigProxiesConnues() + QStringList{QString()}) {
    QStringList trouves;
    for (qsizetype j = 0; j < bilan.UrlsTest.size(); ++j) trouves.append(bilan.Proxies.value(j % bilan.Proxies.size()));
    bilan.AutoProxies.append({urlConfig, trouves});
  }
  for (const TypePropositionModifConfigClientsHttp& proposition : CalculerPropositionsConfigClientsHttp(bilan))
    if (proposition.GenreConfigProxy == gcpUrlConfig && proposition.UrlConfigProxies.isEmpty()) std::abort();
}

void LireConfig(const QByteArray& octets) {
  std::unique_ptr<TDocumentXml> document;
  try {
    document = TDocumentXml::Charger(octets);
  } catch (const Exception&) {
    return;
  }
  TypeConfigClientsHttp config;
  try {
    config.LireXml(document->Racine());
  } catch (const Exception&) {
    return;
  }
  auto ecrit = TXMLUtils::NouveauDocumentAvecRacine(u"ROOT");
  config.EcrireXml(ecrit->Racine());
  TypeConfigClientsHttp relue;
  relue.LireXml(ecrit->Racine());
  if (relue.TabProxiesConnus() != config.TabProxiesConnus() || relue.TabUrlTest() != config.TabUrlTest() ||
      relue.GetTabProxiesAvecInfoAuth() != config.GetTabProxiesAvecInfoAuth() ||
      relue.GenreConfigProxy() != config.GenreConfigProxy())
    std::abort();
  Proposer(config, octets);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  PreparerMagasin();
  const QByteArray octets(reinterpret_cast<const char*>(donnees) + 1, static_cast<qsizetype>(taille - 1));
  switch (donnees[0] % 4) {
    case 0: LireConfig(octets); break;
    case 1: {
      TypeConfigClientsHttp config;
      TTraitementRechercheParamProxyNavigateurs::LirePrefsFirefox(QString::fromUtf8(octets), config);
      for (const QString& proxy : config.TabProxiesConnus())
        if (proxy.contains(QLatin1Char('/')) || proxy.trimmed() != proxy) std::abort();
      break;
    }
    case 2: {
      QString proxies;
      TEvaluateurPac::LireReponse(QString::fromUtf8(octets), proxies);
      for (const QString& p : proxies.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (p.contains(QLatin1Char('/')) || p.contains(QLatin1Char('=')) || p.contains(QLatin1Char(' '))) std::abort();
      break;
    }
    case 3: {
      const QString url = TReglagesDecouverteProxy::UrlWpadBailDhcp(octets);
      if (!url.isEmpty() && !url.startsWith(QLatin1String("http"), Qt::CaseInsensitive)) std::abort();
      for (const QChar c : url)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F) std::abort();
      break;
    }
  }
  return 0;
}
