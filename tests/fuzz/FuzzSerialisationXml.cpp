// The reader of objects stored as XML: an element names its object's class entry in "metainfo", and the object
// reads its content, here a name and child objects read the same way. The input is the document. An object read
// writes back into an element that reads again into the same object; a class that cannot store itself as XML
// is refused with an error, never taken.

#include "OutilsFuzz.h"
#include "Serialisation/Objets/SerialisationXml.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

class TNoeudFuzz : public TObjetSerialisable, public IFSSerialisableXml {
  ORQ_INTERFACES(TNoeudFuzz, TObjetSerialisable, IFSSerialisableXml)
  ORQ_SERIALISABLE(TNoeudFuzz)

 public:
  explicit TNoeudFuzz(bool liberer = true) : TObjetSerialisable(liberer) {}
  void EcrireDansXml(TNoeudXml noeud) override {
    noeud.AjouterElement(u"Nom").AjouterTexte(Nom);
    for (const IPtr<IInterface>& enfant : Enfants) TFSSerialisationXml::SerialiserDansXml(noeud.AjouterElement(u"Enfant"), enfant.get());
  }
  void LireDepuisXml(TNoeudXml noeud) override {
    Nom = noeud.PremierElementFils(u"Nom").Texte();
    for (const TNoeudXml& enfant : noeud.ElementsFils(u"Enfant")) Enfants.append(TFSSerialisationXml::DeserialiserDepuisXml(enfant));
  }
  // The same names in the same tree.
  static QString Forme(const IPtr<IInterface>& objet) {
    auto* noeud = dynamic_cast<TNoeudFuzz*>(Supports<IFSSerialisableXml>(objet).get());
    if (!noeud) return objet ? QStringLiteral("?") : QStringLiteral("-");
    QString forme = u'(' + noeud->Nom;
    for (const IPtr<IInterface>& enfant : noeud->Enfants) forme += u' ' + Forme(enfant);
    return forme + u')';
  }

  QString Nom;
  QList<IPtr<IInterface>> Enfants;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  static const bool pret = [] {
    DeclarerPourFuzz();
    DeclarerMetaInfoSerialisationXml();
    TNoeudFuzz::DeclarerMetaInfoClasse();
    return true;
  }();
  (void)pret;
  std::unique_ptr<TDocumentXml> document;
  IPtr<IInterface> objet;
  try {
    document = TDocumentXml::Charger(QByteArray(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille)));
    objet = TFSSerialisationXml::DeserialiserDepuisXml(document->Racine());
  } catch (const Exception&) {
    return 0;
  }
  TDocumentXml ecrit;
  TFSSerialisationXml::SerialiserDansXml(ecrit.CreerRacine(u"Objet"), objet.get());
  const auto relu = TDocumentXml::Charger(ecrit.Enregistrer());
  if (TNoeudFuzz::Forme(TFSSerialisationXml::DeserialiserDepuisXml(relu->Racine())) != TNoeudFuzz::Forme(objet))
    std::abort();
  return 0;
}
