// The console's readers of a server's mail service: the answer of one of its readings, the first byte choosing it
// (0 the SMTP settings, 1 the server's sending information, 2 the bounced addresses), answered with the input's
// bytes as its outputs or, with the second byte's low bit, as its exception; (3) the end-of-sending callback a
// server calls back, with a result and a trace read from the input; (4) the bounced-addresses block the list reads;
// (5) a sending result in its binary form, read by its class; (6) a sending journal's text, its entries read back.

#include "OutilsFuzzCommunication.h"
#include "ServeursAdministres/Messagerie/ServiceConfigurationSMTPServeur.h"
#include "ServeursAdministres/Messagerie/ServiceEnvoiMailServeur.h"
#include "Serialisation/Formateurs/BinaryFormatter.h"

#include <QBuffer>

#include <cstdlib>

namespace {

class TFinEnvoiFuzzCourrier : public TObjetInterfacable, public ICallbackEMail {
  ORQ_INTERFACES(TFinEnvoiFuzzCourrier, TObjetInterfacable, ICallbackEMail)

 public:
  TFinEnvoiFuzzCourrier() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void SurFinEnvoi(const IPtr<IResultat>& AResultat, const QString& ATrace) override {
    (void)ResultatEnTexte(AResultat, ATrace);
  }
};

// What the page does with the settings read: their completeness, their summary and a copy equal to them.
void UtiliserConfigFuzzCourrier(const TypeConfigSmtp& AConfig) {
  (void)AConfig.Adresse();
  const TypeConfigSmtp copie = AConfig.Dupliquer();
  try {
    (void)AConfig.ParametresIncomplets();
    if (!copie.Equals(AConfig)) std::abort();
  } catch (const Exception&) {
    // Credentials that are not obfuscated arrays are refused, with their error.
  }
}

// What the list shows of each entry.
void LireBlocAdressesFuzzCourrier(const QByteArray& AOctets) {
  for (const TypeAdresseIncorrecte& adresse : LireAdressesIncorrectes(AOctets))
    if (adresse.AdresseEMail.size() + adresse.Message.size() > AOctets.size()) std::abort();
}

void LireResultatFuzzCourrier(const QByteArray& AOctets) {
  QBuffer tampon;
  tampon.setData(AOctets);
  tampon.open(QIODevice::ReadOnly);
  auto f = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
  const IPtr<IResultat> resultat = Supports<IResultat>(f->LireInterface(TFSTout::Classe()));
  if (!resultat) return;
  (void)resultat->GetTexte();
  if (IPtr<IResultatEnvoiCourrierServeur> courrier = Supports<IResultatEnvoiCourrierServeur>(resultat))
    (void)courrier->GetResumeHtml();
}

// The entries of the journal's page, as the viewer reads them: each event's object and its message.
void LireJournalFuzzCourrier(const QByteArray& AOctets) {
  const auto document = DocumentJournalEnvoiMail(QString::fromUtf8(AOctets));
  if (!document) return;
  for (const TNoeudXml& evenement : document->SelectionnerNoeuds(u"//EVENT")) {
    try {
      const IPtr<IEvenementJournal> objet = Supports<IEvenementJournal>(TFSSerialisationXml::DeserialiserDepuisXml(evenement));
      if (objet) (void)objet->GetMessage();
    } catch (const Exception&) {
      // An entry that does not read shows its own message.
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  DeclarerPourFuzz();
  DeclarerMetaInfoResultatsEnvoiMailServeur();
  TEntreeFuzz entree(donnees, taille);
  const uint8_t choix = entree.Octet() % 7;
  try {
    switch (choix) {
      case 4: LireBlocAdressesFuzzCourrier(entree.Reste()); return 0;
      case 5: LireResultatFuzzCourrier(entree.Reste()); return 0;
      case 6: LireJournalFuzzCourrier(entree.Reste()); return 0;
      default: break;
    }
    if (choix == 3) {
      TServiteurInvocable serviteur =
          ServiteurDe<ICallbackEMail>(IPtr<ICallbackEMail>(CreerInterface<TFinEnvoiFuzzCourrier>().get()));
      const TReponseAppel reponse = serviteur.Servir(3, entree.Reste(), nullptr);
      if (!reponse.Exception.isEmpty()) LireExceptionReponse(reponse.Exception);
      return 0;
    }
    const bool exception = entree.Octet() & 1;
    const QByteArray reponse = entree.Reste();
    const IPtr<IServiceConfigurationSMTPServeur> proxy =
        CreerProxy<IServiceConfigurationSMTPServeur>([&](const TGUID&, int32_t, const QByteArray&) {
          return exception ? TReponseAppel{{}, reponse} : TReponseAppel{reponse, {}};
        });
    if (choix == 0) {
      UtiliserConfigFuzzCourrier(proxy->GetConfiguration());
    } else if (choix == 1) {
      const TypeInfosEnvoiMailServeur infos = proxy->GetInfosEnvoiMailServeur();
      (void)DomaineExpediteurAutorise(infos.AdresseExpediteurServeurSmtp, infos.DomaineServeurSmtp,
                                      infos.ListeDomainesAutorises);
    } else {
      (void)proxy->GetAdressesIncorrectes();
    }
  } catch (const Exception&) {
  }
  return 0;
}
