/*
 * Writes, reads and traces the part that typed parameters have in common, and fills the
 * meta-information registry with their classes. The common part handles the name and the release
 * flag, then calls the value methods that each derived class supplies. Declaration ties a class
 * entry and its value type's entry together in both directions, under the registry lock.
 */
#include "Serialisation/Parametres/Parametres.h"

#include "Objets/DeclarationMetaInfo.h"

TAvecMetaInfoTypeDonnee::~TAvecMetaInfoTypeDonnee() {
  // The value type's entry holds the class entry as an uncounted pointer, which would dangle if it
  // were not cleared here.
  if (const auto lien = Supports<IAvecClasseParametre>(FMetaInfo)) lien->SetMetaInfoClasseParametre(nullptr);
}

// Copies the common part alone; TParametreValeur checks the source's kind before it calls this,
// then copies the value.
void TCustomParametre::Affecter(ICustomParametre* source) {
  FNom = source->GetNom();
  FLibererValeur = source->GetLibererValeur();
}

void TCustomParametre::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Serialiser(formateur, format);
  formateur->EcrireChaine(FNom);
  formateur->EcrireBooleen(FLibererValeur);
  SerialiserValeur(formateur, format);
}

void TCustomParametre::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Deserialiser(formateur, format);
  // The reads follow the order of the writes in Serialiser; the stream has no field names to
  // recover from a swap.
  FNom = formateur->LireChaine();
  FLibererValeur = formateur->LireBooleen();
  DeserialiserValeur(formateur, format);
}

void TCustomParametre::SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EcrireEntreeTrace(formateur, u"Nom", [&] { formateur->EcrireChaine(FNom); });
  EcrireEntreeTrace(formateur, u"LibererValeur", [&] { formateur->EcrireBooleen(FLibererValeur); });
  EcrireEntreeTrace(formateur, u"Valeur", [&] { SerialiserValeur(formateur, format); });
}

namespace {

template <class I>
void Attacher(const IPtr<IMetaInfo>& hote, const IPtr<IInterface>& extension) {
  hote->AjouterExtension(I::IID, Supports<IAvecConteneur>(extension).get());
}

}  // namespace

IPtr<IMetaInfoClasse> TCustomParametre::DeclarerClasseParametre(TClass, const IPtr<IMetaInfoClasse>& metaInfo,
                                                                const IPtr<IMetaInfo>& metaInfoTypeValeur,
                                                                const TGUID& iidInterface, const char* nomInterface) {
  // The lock covers both the test and the attachments, so two threads cannot link the same class
  // twice. Later calls find the link and only return the entry, which matters because
  // GetMetaInfoClasse comes through here each time.
  const TVerrouMetaInfo verrou;
  if (!Supports<IAvecMetaInfoTypeDonnee>(metaInfo)) {
    Attacher<IAvecMetaInfoTypeDonnee>(IPtr<IMetaInfo>(metaInfo),
                                      IPtr<IInterface>(CreerInterface<TAvecMetaInfoTypeDonnee>(metaInfoTypeValeur)
                                                           ->CommeIInterface()));
    if (const auto lien = Supports<IAvecClasseParametre>(metaInfoTypeValeur))
      lien->ProposerClasseParametre(metaInfo->GetClasse());
    else
      Attacher<IAvecClasseParametre>(
          metaInfoTypeValeur,
          IPtr<IInterface>(CreerInterface<TAvecClasseParametre>(metaInfo.get())->CommeIInterface()));
  }
  TSingletonMetaInfo::GetMetaInfo(iidInterface, QString::fromLatin1(nomInterface));
  return metaInfo;
}

void DeclarerMetaInfoParametres() {
  static TDeclarationMetaInfo faite;
  faite.FaireUneFois([] {
    DeclarerMetaInfoFSElements();
    DeclarerMetaInfoPourTrace();
    TSingletonMetaInfo::GetMetaInfo(IAvecMetaInfoTypeDonnee::IID,
                                    QString::fromLatin1(IAvecMetaInfoTypeDonnee::NomInterface));
    TSingletonMetaInfo::GetMetaInfo(IAvecClasseParametre::IID, QString::fromLatin1(IAvecClasseParametre::NomInterface));
    // These three have no class here, so their entries are made directly from the GUID and the
    // name.
    TSingletonMetaInfo::GetMetaInfo(IID_IInstanciateurArray, QStringLiteral("IInstanciateurArray"));
    TSingletonMetaInfo::GetMetaInfo(IID_IAvecMetaInfoTypeElements, QStringLiteral("IAvecMetaInfoTypeElements"));
    TSingletonMetaInfo::GetMetaInfo(IID_IAvecClasseArray, QStringLiteral("IAvecClasseArray"));
    // A new typed-parameter class needs its own line here; otherwise its entry exists only once
    // something else asks for it.
    TParametreBooleen::DeclarerMetaInfoClasse();
    TParametreByte::DeclarerMetaInfoClasse();
    TParametreBytes::DeclarerMetaInfoClasse();
    TParametreCardinal::DeclarerMetaInfoClasse();
    TParametreDateTime::DeclarerMetaInfoClasse();
    TParametreDomaine::DeclarerMetaInfoClasse();
    TParametreDouble::DeclarerMetaInfoClasse();
    TParametreInt64::DeclarerMetaInfoClasse();
    TParametreInteger::DeclarerMetaInfoClasse();
    TParametreIntegerDynArray::DeclarerMetaInfoClasse();
    TParametreString::DeclarerMetaInfoClasse();
  });
}
