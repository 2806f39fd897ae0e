// Writes the seed corpus of every fuzz target, one folder per target, with the project's own writers: the
// streams, exceptions, descriptions, requests and answers that the readers meet when peers play fair.
//
//   GenererCorpus <folder>

#include "Application/Systeme/EntreeConfigAdminWindows.h"
#include "Application/Systeme/ParamConfigAdminWindows.h"
#include "Communication/ExceptionDeconnexionClient.h"
#include "Communication/FichiersADistance/ExceptionGestionFichierADistance.h"
#include "Communication/FabriqueProgression.h"
#include "Communication/FichiersADistance/ServiceSystemeFichiersADistance.h"
#include "Communication/Interlocuteurs/Interlocuteur.h"
#include "Communication/ServiceGestionProxies.h"
#include "Communication/TramesCommunication.h"
#include "Reseau/Systeme/AdminConfigHttp.h"
#include "Reseau/Certificats/Certificat.h"
#include "Reseau/Chiffrement/ChiffreurAESSerialisable.h"
#include "Reseau/Chiffrement/ChiffreurCertificat.h"
#include "Reseau/Certificats/ContexteSecuriteTLS.h"
#include "Reseau/Chiffrement/OffuscationMemoire.h"
#include "Reseau/Chiffrement/IdentifiantsOffusques.h"
#include "OutilsFuzz.h"
#include "OutilsFuzzCommunication.h"
#include "OutilsFuzzSessions.h"
#include "Application/Parametres/OptionsWrappers.h"
#include "Application/Parametres/ServiceASOptionsDynamiquesServeur.h"
#include "Application/Parametres/TestOptionsParametrables.h"
#include "Serialisation/Formateurs/FormateurXml.h"
#include "Serialisation/Objets/SauvegardeurXML.h"
#include "Texte/Balisage/EntiteHtml.h"
#include "Texte/Balisage/XMLUtils.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QFile>
#include <QtEndian>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>

#include <openssl/ssl.h>

// The seeds of the application layer's readers (GrainesApplication.cpp).
void GrainesApplication(const QString& racine);
// The seeds of the readers of typed texts, stores, units and HTTP answers (GrainesLecteurs.cpp).
void GrainesLecteurs(const QString& racine);
// The seeds of the console's remote contracts (GrainesContrats.cpp).
void GrainesContrats(const QString& racine);
// The seeds of a server's mail service (GrainesCourrierServeur.cpp).
void GrainesCourrierServeur(const QString& racine);
// The seeds of a server's automatic-task settings (GrainesTacheAutoServeur.cpp).
void GrainesTacheAutoServeur(const QString& racine);
// The seeds of the print options (GrainesOptionsImpression.cpp).
void GrainesOptionsImpression(const QString& racine);
// The seeds of the readers of documents, settings and a server's answers about its base (GrainesDocuments.cpp).
void GrainesDocuments(const QString& racine);

namespace {

QString gRacine;

void Ecrire(const char* cible, int numero, const QByteArray& octets) {
  QDir().mkpath(gRacine + QLatin1Char('/') + QLatin1String(cible));
  QFile fichier(QStringLiteral("%1/%2/graine-%3").arg(gRacine, QLatin1String(cible)).arg(numero));
  if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size())
    std::fprintf(stderr, "écriture impossible : %s\n", qPrintable(fichier.fileName()));
}

// The bytes that a writer puts on a binary formatter.
QByteArray Ecrit(const std::function<void(TBinaryFormatter*)>& ecrire) {
  QBuffer tampon;
  tampon.open(QIODevice::WriteOnly);
  const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
  ecrire(formateur.get());
  formateur->Synchroniser();
  return tampon.data();
}

void GrainesFormateur() {
  // Operations (see FuzzFormateur.cpp), then what they read.
  const TypeFicheFuzz fiche{1, QStringLiteral("Noël"), 2.5, true};
  IPtr<TObjetFuzz> objet = CreerInterface<TObjetFuzz>();
  objet->Texte = QStringLiteral("parent");
  auto enfant = CreerInterface<TObjetFuzz>();
  enfant->Texte = QStringLiteral("enfant");
  objet->Enfant = IPtr<IInterface>(enfant->CommeIInterface());
  const QByteArray graines[] = {
      Octet(5) + Octet(0) + Octet(1) + Octet(2) + Octet(3) + Octet(4) + Octet(5) +
          Ecrit([](TBinaryFormatter* f) {
            f->EcrireBooleen(true);
            f->EcrireInteger(-2);
            f->EcrireInt64(1ll << 40);
            f->EcrireDouble(1.5);
            f->EcrireChaine(QStringLiteral("abc é"));
            f->EcrireGUID(IFormatter::IID);
          }),
      Octet(3) + Octet(6) + Octet(7) + Octet(8) + Octet(15) + Ecrit([](TBinaryFormatter* f) {
        f->EcrireOctets(QByteArray("\x01\x02\x03", 3));
        f->EcrireTableauInteger({1, 2, 3});
        f->EcrireTableauCardinal({4, 5});
        f->GetMethodesParametrees()->EcrireValeurTypee(QList<QString>{QStringLiteral("a"), QStringLiteral("bc")});
      }),
      Octet(1) + Octet(9) + Ecrit([&](TBinaryFormatter* f) { f->EcrireInterface(objet->CommeIInterface(), nullptr); }),
      Octet(1) + Octet(10) + Ecrit([&](TBinaryFormatter* f) { f->EcrireInterface(objet->CommeIInterface(), nullptr); }),
      Octet(4) + Octet(11) + Octet(12) + Octet(13) + Octet(14) + Ecrit([](TBinaryFormatter* f) {
        f->EcrireClasse(TObjetFuzz::StaticClass());
        QBuffer source;
        source.setData("contenu");
        source.open(QIODevice::ReadOnly);
        f->EcrireFlux(&source);
        f->EcrireInteger(0x41525469);
        f->EcrireChaine(QStringLiteral("ArTi"));
      }),
      Octet(5) + Octet(16) + Octet(17) + Octet(18) + Octet(19) + Octet(20) + Ecrit([](TBinaryFormatter* f) {
        TMethodesParametreesFormateur* p = f->GetMethodesParametrees();
        p->EcrireValeurTypee(TypeJoursFuzz{jMardi, jVeille});
        p->EcrireValeurTypee(TypeJoursFuzz{jLundi, jFerie}, TypeOptionsValeur{ovParNom});
        p->EcrireValeurTypee(jJeudi);
        p->EcrireValeurTypee(QList<QList<int32_t>>{{1}, {2, 3}});
        p->EcrireValeurTypee(jDimanche, TypeOptionsValeur{ovParNom});
      }),
      Octet(2) + Octet(21) + Octet(22 + 24 * 3) + Ecrit([&](TBinaryFormatter* f) {
        f->EcrireChar(u'é');
        f->EcrireTampon(&fiche.Numero, 4);
      }),
  };
  int n = 0;
  for (const QByteArray& g : graines) {
    Ecrire("formateur", n, g);
    Ecrire("formateur_sequentiel", n++, g);
  }
}

void GrainesExceptions() {
  const auto erreur = CreerInterface<TErreur>(QStringLiteral("Base introuvable"));
  auto resultat = CreerInterface<TResultat>();
  resultat->AjouterSousResultat(IPtr<IResultat>(static_cast<TResultat*>(erreur.get())));
  int n = 0;
  Ecrire("exceptions", n++, EcrireExceptionReponse(EExceptionSerialisable(QStringLiteral("abc"))));
  Ecrire("exceptions", n++, EcrireExceptionReponse(EExceptionSerialisableAvecTitre(QStringLiteral("m"), QStringLiteral("t"))));
  Ecrire("exceptions", n++, EcrireExceptionReponse(EConvertError(QStringLiteral("conversion"))));
  Ecrire("exceptions", n++, EcrireExceptionReponse(EResultat(IPtr<IResultat>(static_cast<TResultat*>(resultat.get())))));
  const IPtr<IResultat> annulation(IPtr<TResultat>(CreerInterface<TErreurAnnulation>(QStringLiteral("Annulé"))));
  annulation->AjouterSousResultat(IPtr<IResultat>(static_cast<TResultat*>(erreur.get())));
  Ecrire("exceptions", n++, EcrireExceptionReponse(EResultatAnnulation(annulation)));
  Ecrire("exceptions", n++, EcrireExceptionReponse(EResultat(annulation)));
  Ecrire("exceptions", n++, EcrireExceptionReponse(EExceptionGestionFichierADistance(QStringLiteral("Accès refusé"),
                                                                                     QStringLiteral("Sauvegarde"))));
  Ecrire("exceptions", n++, EcrireExceptionReponse(EExceptionGFADDemandeEnregistrerSous(
                                QStringLiteral("Le fichier existe."), QStringLiteral("Enregistrer sous"))));
  Ecrire("exceptions", n++, EcrireExceptionReponse(EExceptionDeconnexionClient(
                                QStringLiteral("Déconnecté"), TypeModeDeconnexionApplicatif::MDA_ArretFonctionServeur,
                                QStringLiteral("Serveur"))));
}

void GrainesDescriptions() {
  const IPtr<IInfoServiceInvocable> description = DescriptionLocale<IServiceFuzz>();
  auto* service = dynamic_cast<TInfoServiceInvocable*>(description.get());
  const TypeClasseFormatSerialisation formes[] = {TFSTout::Classe(), TFSSerialisationGeneriqueV1::Classe(),
                                                  TFSSerialisationGeneriqueV1SousParametre::Classe()};
  for (uint8_t i = 0; i < 3; ++i)
    Ecrire("descriptions", i,
           Octet(i | 0x80) + Ecrit([&](TBinaryFormatter* f) { formes[i]->SerialiserObjet(service, f->CommeIFormatter()); }));
  const auto proxy = CreerInterface<TProxyGeneriqueServiceInvocable>(description.get(), TousTypesDeClient, false);
  Ecrire("descriptions", 3, Octet(0x40) + Ecrit([&](TBinaryFormatter* f) { proxy->Serialiser(f->CommeIFormatter(), TFSTout::Classe()); }));
  // The proxy-management service's answer to client kind 1024, from an interlocutor that also serves IServiceFuzz.
  const auto interlocuteur = CreerInterface<TInterlocuteur>(1, nullptr, nullptr, false, nullptr, nullptr, false, nullptr, nullptr);
  const auto servi = CreerInterface<TProxyGeneriqueServiceInvocable>(description.get(), 1024, false);
  servi->SetObjetServi(CreerInterface<TServiceFuzz>()->CommeIInterface());
  interlocuteur->GetListeProxies()->AjouterProxy(servi.get());
  const QByteArray reponse = interlocuteur->GetListeProxies()->InvoquerService(
      IServiceGestionProxies::IID, 3, Ecrit([](TBinaryFormatter* f) { f->EcrireLongWord(1024); }), {}, nullptr,
      interlocuteur->GetContexteSerialisation().get(), AutorisationsServiceGestionProxies);
  Ecrire("descriptions", 4, Octet(0x20) + reponse);
  interlocuteur->Liberer();
  // Callback serialisers, each followed by a callback number: a status callback and the progress factory.
  const IPtr<ISerialisateurParametre> callbacks[] = {
      DescriptionLocale<IServiceSystemeFichiersADistance>()->ChercherMethode(QStringLiteral("CreerDossier"))->GetParametres(3)->Serialisateur(),
      IPtr<ISerialisateurParametre>(CreerInterface<TSerialisateurFabriqueProgression>(DescriptionLocale<IFabriqueProgressionAsync>()))};
  for (int32_t i = 0; i < 2; ++i)
    Ecrire("descriptions", 5 + i, Octet(0x12) + Ecrit([&](TBinaryFormatter* f) {
                                    f->EcrireInterface(callbacks[i].get(), TFSTout::Classe());
                                    f->EcrireInteger(5 + i);
                                  }));
}

// Calls every method once through a proxy whose channel serves them: the requests seed the dispatcher, the
// answers the proxy.
void GrainesAppels() {
  const IPtr<IServiceFuzz> implementation(CreerInterface<TServiceFuzz>().get());
  TServiteurInvocable serviteur = ServiteurDe<IServiceFuzz>(implementation);
  int n = 0;
  const IPtr<IServiceFuzz> proxy = CreerProxy<IServiceFuzz>([&](const TGUID&, int32_t numero, const QByteArray& requete) {
    const TReponseAppel reponse = serviteur.Servir(numero, requete);
    Ecrire("serviteur", n, Octet(static_cast<uint8_t>(numero)) + requete);
    Ecrire("serviteur", 100 + n, Octet(static_cast<uint8_t>(numero | 0x80)) + requete + SeparateurMorceauxFuzz +
                                      Ecrit([](TBinaryFormatter* f) { f->EcrireInt64(5000); f->EcrireInt64(-20); }));
    // The session annex data: the known session, an unknown one, the null identifier, a notification.
    const QByteArray sessions[] = {IdSessionConnueFuzz.EnOctets(), TGUID::Nouveau().EnOctets(), TGUID().EnOctets()};
    for (int i = 0; i < 3; ++i)
      Ecrire("serviteur", 200 + 4 * n + i,
             Octet(static_cast<uint8_t>(numero | 0xC0)) + requete + SeparateurMorceauxFuzz + sessions[i]);
    Ecrire("serviteur", 200 + 4 * n + 3, Octet(static_cast<uint8_t>(numero | 0xC0)) + requete + SeparateurMorceauxFuzz +
                                              SeparateurMorceauxFuzz + QByteArray("\x10\0\0\0", 4));
    const bool exception = !reponse.Exception.isEmpty();
    Ecrire("proxy", n, Octet(static_cast<uint8_t>(numero)) + Octet(exception) + (exception ? reponse.Exception : reponse.Sortie));
    if (!exception) Ecrire("proxy", 100 + n, Octet(static_cast<uint8_t>(numero)) + Octet(2) + reponse.Sortie);
    ++n;
    return reponse;
  });
  const TypeFicheFuzz fiche{7, QStringLiteral("fiche"), 0.25, true};
  auto objet = CreerInterface<TObjetFuzz>();
  objet->Texte = QStringLiteral("objet");
  proxy->Entiers(1, -2, 3, true);
  double c = 4;
  proxy->Flottants(1.5, 2.5f, c);
  QString b = QStringLiteral("b"), sortie;
  proxy->Textes(QStringLiteral("été"), b, sortie);
  proxy->Ensembles(TypeJoursFuzz{jLundi, jVeille}, jMardi);
  TypeFicheFuzz autre{8, QStringLiteral("autre"), 1, false};
  proxy->Fiches(fiche, autre);
  proxy->Listes({QStringLiteral("x"), QStringLiteral("y")}, {fiche, fiche});
  proxy->Ouvert({fiche, autre}, {1, 2, 3});
  IPtr<IFSTout> sortant(static_cast<IFSTout*>(objet.get()));
  proxy->Interfaces(IPtr<IFSTout>(static_cast<IFSTout*>(objet.get())), sortant);
  proxy->Objets(objet.get(), {objet.get()});
  for (int32_t genre : {0, 1, 2}) {
    try {
      proxy->Echouer(genre);
    } catch (const Exception&) {
    }
  }
}

void GrainesTextes() {
  const QByteArray textes[] = {
      Octet(0) + "a &lt; b &amp;&amp; c &eacute; &#233; &#xE9;", Octet(0x81) + "&lt;b&gt; &eacute; &#8364;",
      Octet(2) + "<a href=\"x\">&</a>", Octet(0x83) + "<p>Bonjour <b>monde</b></p>  3 < 4",
      Octet(4) + "Noël à 20 € ă 漢字", Octet(5) + "Noël à 20 € ă", Octet(6) + "0aFF", Octet(7) + "#x41",
      Octet(8) + "\xEF\xBB\xBF" "texte", Octet(9) + QByteArray("\xFF\xFEt\0e\0x\0", 8)};
  int n = 0;
  for (const QByteArray& t : textes) Ecrire("textes", n++, t);
}

// The message of a refused copy of the application, as the instance manager writes it.
void GrainesInstances() {
  Ecrire("instances", 0, QByteArrayLiteral("ORQ-INSTANCE 49152 7"));
  Ecrire("instances", 1, QByteArrayLiteral("ORQ-INSTANCE 65535 4294967295"));
}

// Table streams (see FuzzFluxXi.cpp): a choice byte, then the header and the entries.
void GrainesFluxXi() {
  const auto article = [](TBinaryFormatter* f, uint32_t ident, const QString& nom) {
    f->EcrireCardinal(0x69547241u);
    f->EcrireCardinal(ident);
    f->EcrireChaine(nom);
    f->EcrireInteger(static_cast<int32_t>(ident));
  };
  const auto entete = [](TBinaryFormatter* f, uint32_t identMax, uint32_t compte) {
    const uint32_t valeurs[2] = {qToLittleEndian(identMax), qToLittleEndian(compte)};
    f->EcrireTampon(valeurs, 8);
  };
  const QByteArray graines[] = {
      Octet(0) + Ecrit([&](TBinaryFormatter* f) { entete(f, 0, 0); }),
      Octet(0) + Ecrit([&](TBinaryFormatter* f) {
        entete(f, 30, 3);
        article(f, 10, QStringLiteral("dix"));
        article(f, 20, QStringLiteral("erreur"));
        article(f, 30, QStringLiteral("ignorer"));
      }),
      Octet(1) + Ecrit([&](TBinaryFormatter* f) {
        entete(f, 9, 3);
        f->EcrireCardinal(0x63456E41u);
        article(f, 0, QStringLiteral("zéro"));
        article(f, 9, QStringLiteral("neuf"));
      }),
  };
  int n = 0;
  for (const QByteArray& g : graines) Ecrire("flux_xi", n++, g);
}

// Override files and a server's options text as the wrappers write them.
void GrainesOptions() {
  TOptionsWrapperLibrairies librairies;
  TOptionsWrapperORQ orq;
  TOptionsWrapperTest exemple(QStringLiteral("Test"));
  int n = 0;
  TOptionsWrapper* const wrappers[] = {&librairies, &orq, &exemple};
  const uint8_t choix[] = {0, 2, 3};
  for (int i = 0; i < 3; ++i) {
    wrappers[i]->Initialiser();
    const auto document = TXMLUtils::NouveauDocumentAvecRacine(u"Options");
    wrappers[i]->EcrireXML(document->Racine());
    Ecrire("options", n++, Octet(choix[i]) + TXMLUtils::OctetsFichier(*document));
  }
  Ecrire("options", n++, Octet(0) + "<Options><Boolean nom=\"debug\" val=\"-1\"/></Options>");
  Ecrire("options", n++, Octet(4) + ConstruireFluxOptionsDynamiques({&librairies, &orq}, true).toUtf8());
}

// The documents that the XML formatter writes, behind the operations that read them back (see
// FuzzFormateurXml.cpp).
QByteArray EcritXml(const std::function<void(TFormateurXml*)>& ecrire) {
  QBuffer tampon;
  tampon.open(QIODevice::ReadWrite);
  {
    const auto formateur = CreerUnique<TFormateurXml>(&tampon, false);
    ecrire(formateur.get());
  }
  return tampon.data();
}

void GrainesXml() {
  IPtr<TObjetFuzz> objet = CreerInterface<TObjetFuzz>();
  objet->Texte = QStringLiteral("parent < & >");
  auto enfant = CreerInterface<TObjetFuzz>();
  enfant->Texte = QStringLiteral("enfant");
  objet->Enfant = IPtr<IInterface>(enfant->CommeIInterface());
  const auto erreur = CreerInterface<TErreur>(QStringLiteral("Base < fermée"));
  const QByteArray graines[] = {
      Octet(1) + Octet(12) + EcritXml([&](TFormateurXml* f) { f->EcrireInterface(objet->CommeIInterface(), TFSTout::Classe()); }),
      Octet(0) + Octet(11) + EcritXml([&](TFormateurXml* f) { f->EcrireObjet(erreur.get(), TFSTout::Classe()); }),
      Octet(10) + Octet(0x3E) + Octet(0x2E) + Octet(0) + Octet(1) + Octet(2) + Octet(3) + Octet(4) + Octet(5) +
          Octet(6) + Octet(7) + Octet(8) + Octet(9) + EcritXml([](TFormateurXml* f) {
            f->DebutSectionEcriture(QStringLiteral("Valeurs"));
            f->DebutSectionEcriture(QStringLiteral("a"));
            f->EcrireBooleen(true);
            f->EcrireInteger(-42);
            f->EcrireInt64(1ll << 40);
            f->EcrireUInt64(UINT64_MAX);
            f->EcrireDouble(1e20);
            f->EcrireChaine(QStringLiteral("\"x\" < 'y' & ]]>"));
            f->EcrireGUID(IFormatter::IID);
            f->EcrireOctets(QByteArray(100, '\x7F'));
            f->EcrireDateTime(36526.5, true);
            f->EcrireChar(u'<');
            f->FinSectionEcriture();
            f->FinSectionEcriture();
          }),
  };
  int n = 0;
  for (const QByteArray& g : graines) Ecrire("formateur_xml", n++, g);
}

void GrainesProprietesXml() {
  using V = TProprietes::TypeValeurProp;
  TProprietes props;
  props.Ajouter(QStringLiteral("Titre"), V::DeString(QStringLiteral("a < b")));
  props.Ajouter(QStringLiteral("Largeur"), V::DeInteger(12));
  props.Ajouter(QStringLiteral("Grand"), V::DeInt64(-(1ll << 40)));
  props.Ajouter(QStringLiteral("Positif"), V::DeCardinal(4000000000u));
  props.Ajouter(QStringLiteral("Taux"), V::DeDouble(0.25));
  props.Ajouter(QStringLiteral("Quand"), V::DeDateTime(45000.5));
  props.Ajouter(QStringLiteral("Actif"), V::DeBoolean(true));
  const uint8_t ensemble[2] = {0x05, 0x80};
  props.AjouterSet(QStringLiteral("Ens"), ensemble, 2);
  auto sous = std::make_unique<TProprietes>();
  sous->Ajouter(QStringLiteral("Nom"), V::DeString(QStringLiteral("Noël")));
  props.Ajouter(QStringLiteral("Sous"), V::DeProprietes(std::move(sous)));
  TDocumentXml document;
  TSauvegardeurXML::EcrireXML(props, document.CreerRacine(u"Proprietes"));
  Ecrire("proprietes_xml", 0, document.Enregistrer());
  Ecrire("proprietes_xml", 1, document.Enregistrer(u"UTF-8", true));
}

// Addresses, ports, proxy lists, search datagrams, set texts and durations (see FuzzAdresses.cpp).
void GrainesAdresses() {
  const QByteArray graines[] = {Octet(0) + "192.168.1.20",      Octet(0) + "fe80::1:2",
                                Octet(0) + "::ffff:10.0.0.1",   Octet(1) + "127.0.0.1:8080",
                                Octet(0x81) + "[::1]:443",      Octet(2) + "49152",
                                Octet(3) + "http=proxy:3128;https=proxy2:3129",
                                Octet(4) + QByteArray("ORQ\0\1\0\0\0donnees", 15),
                                Octet(5) + "[1, 4, 7]",         Octet(6) + "1h30",
                                Octet(14) + "12,5",             Octet(30) + "08:45"};
  int n = 0;
  for (const QByteArray& g : graines) Ecrire("adresses", n++, g);
}

// Addresses, query strings, texts to encode, response headers and SOAP answers (see FuzzHttp.cpp).
void GrainesHttp() {
  const QByteArray graines[] = {
      Octet(0) + "https://u:p@serveur.fr:8443/a/b?q=1#f", Octet(0) + "ftp://h:21/x", Octet(0) + "http://[::1]:80/",
      Octet(1) + "https://h/base/?x=1&y=2/rel?X=3&z", Octet(2) + "a b+c/\xC3\xA9 x:y~z%41",
      Octet(3) + "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"x\"\r\n"
                 "Proxy-Authenticate: NTLM\r\nContent-Type: text/html\r\nX-Plie: a\r\n b\r\n\r\n",
      Octet(4) + "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                 "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><s:Body><n id=\"r\">5</n>"
                 "<m:LireResponse xmlns:m=\"urn:fuzz\"><return href=\"#r\"/><S>x</S><B>true</B><D>-INF</D>"
                 "<T>2026-01-02T03:04:05.5+01:00</T><O>AP8=</O><U>255</U><L xsi:nil=\"1\"/></m:LireResponse>"
                 "</s:Body></s:Envelope>",
      Octet(0x13) + "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\"><s:Body><s:Fault><s:Code>"
                    "<s:Value>s:Sender</s:Value></s:Code><s:Reason><s:Text>x</s:Text></s:Reason></s:Fault>"
                    "</s:Body></s:Envelope>"};
  int n = 0;
  for (const QByteArray& g : graines) Ecrire("http", n++, g);
}

// The HTTP client configuration's section, a Firefox prefs.js and automatic-configuration answers (see
// FuzzConfigClientsHttp.cpp).
void GrainesConfigClientsHttp() {
  const QByteArray graines[] = {
      Octet(0) + "<ROOT VERSION=\"1\"><Version1><UtiliserVersionsTLSDuSysteme>true</UtiliserVersionsTLSDuSysteme>"
                 "<GenreConfigProxy>gcpConfigTalmeo</GenreConfigProxy><ProxyHttpTalmeo>p:1</ProxyHttpTalmeo>"
                 "<ExceptionsProxiesTalmeo><Exception>&lt;local&gt;</Exception></ExceptionsProxiesTalmeo>"
                 "<ProxiesConnus><Proxy>p:1</Proxy><Proxy>Q:2</Proxy></ProxiesConnus><UrlTest><Url>https://a/</Url>"
                 "</UrlTest><InfoAuthProxies><InfoAuthProxy Proxy=\"p:1\"><Schema>8</Schema><Identifiant>00</Identifiant>"
                 "</InfoAuthProxy></InfoAuthProxies></Version1></ROOT>",
      Octet(1) + "user_pref(\"network.proxy.autoconfig_url\", \"http://pac/p.pac\");\n"
                 "user_pref(\"network.proxy.http\", \"h\");\nuser_pref(\"network.proxy.http_port\", 3128);\n"
                 "user_pref(\"network.proxy.no_proxies_on\", \"localhost, .intra\");\n"
                 "user_pref(\"network.proxy.ssl\", \"s\");\nuser_pref(\"network.proxy.ssl_port\", 3129);\n",
      Octet(2) + "PROXY a:1; PROXY b:2; DIRECT", Octet(2) + "SOCKS5 s:1080; HTTPS c:443",
      Octet(3) + "[device]\nmanaged=true\n[dhcp4]\nwpad=http://wpad.ecole.fr/proxy.pac\n",
      Octet(3) + "lease {\n  interface \"eth0\";\n  option unknown-252 68:74:74:70:3a:2f:2f:77:2f:70:00;\n}\n"};
  int n = 0;
  for (const QByteArray& g : graines) Ecrire("config_clients_http", n++, g);
}

// A certificate with its key as PKCS#12 under "secret", and the certificate alone in DER and in PEM
// (see FuzzCertificats.cpp).
void GrainesCertificats() {
  const TypeMotDePasseOffusque motDePasse = TypeMotDePasseOffusque::Create(QStringLiteral("secret"));
  const QByteArray pfx = GenererPfxChiffrement(QStringLiteral("graine"), motDePasse, 1024);
  const QByteArray der =
      OuvrirPfx(pfx, motDePasse, TypeOptionStockageClesPriveesPfx::oscProcessus, false)->Certificats().first()->Encodage();
  QByteArray pem = "-----BEGIN CERTIFICATE-----\n";
  const QByteArray base64 = der.toBase64();
  for (qsizetype i = 0; i < base64.size(); i += 64) pem += base64.mid(i, 64) + '\n';
  pem += "-----END CERTIFICATE-----\n";
  Ecrire("certificats", 0, Octet(0) + der);
  Ecrire("certificats", 1, Octet(1) + pem);
  Ecrire("certificats", 2, Octet(2) + pfx);
}


// The flights of a handshake between a client and a server of our own, TLS 1.3 and TLS 1.2 at most: the server's
// answer as the client target's input, the client's hello as the server target's (see FuzzContexteTLS.cpp). The
// client trusts no root, so the handshake stops at its check of the server's certificate.
void GrainesContexteTls() {
  QTemporaryDir dossier;
  DefinirRacinesMagasinsCertificats(dossier.filePath(QStringLiteral("utilisateur")),
                                    dossier.filePath(QStringLiteral("machine")));
  const TypeMotDePasseOffusque motDePasse = TypeMotDePasseOffusque::Create(QStringLiteral("graine"));
  const IPtr<ICertificat> certificat =
      OuvrirPfx(GenererPfxChiffrement(QStringLiteral("serveur.test"), motDePasse, 2048), motDePasse,
                TypeOptionStockageClesPriveesPfx::oscProcessus, false)
          ->Certificats()
          .first();
  const auto morceau = [](const QByteArray& octets) {
    QByteArray m(2, '\0');
    qToBigEndian<uint16_t>(static_cast<uint16_t>(octets.size()), m.data());
    return m + octets;
  };
  int n = 0;
  for (int tls12 = 0; tls12 < 2; ++tls12) {
    const IPtr<IInfoIdentificationTLS> client = CreerInfoIdentificationTLSClient(
        QStringLiteral("serveur.test"), false, IPtr<ICertificat>(), FlagsContexteClientTLS);
    const IPtr<IInfoIdentificationTLS> serveur =
        CreerInfoIdentificationTLSServeur(certificat, false, FlagsContexteServeurTLS);
    if (tls12) SSL_CTX_set_max_proto_version(static_cast<SSL_CTX*>(client->ParametresTls()), TLS1_2_VERSION);
    const IPtr<IContexteSecuriteTLS> c = CreerContexteSecuriteTLS(client);
    const IPtr<IContexteSecuriteTLS> s = CreerContexteSecuriteTLS(serveur);
    QByteArray hello, reponse;
    try {
      c->Demarrer();
      s->Demarrer();
      hello = c->ExtraireDonneesAEnvoyer();
      s->TraiterDonneesRecues(hello);
      reponse = s->ExtraireDonneesAEnvoyer();
    } catch (const Exception& e) {
      std::fprintf(stderr, "poignée de main : %s\n", qPrintable(e.Message()));
    }
    const uint8_t version = static_cast<uint8_t>(tls12 << 1);
    Ecrire("contexte_tls", n++, Octet(version | 1) + morceau(hello));
    Ecrire("contexte_tls", n++, Octet(version | 1) + morceau(hello.left(hello.size() / 2)) + morceau(hello.mid(hello.size() / 2)));
    Ecrire("contexte_tls", n++, Octet(version) + morceau(reponse));
    Ecrire("contexte_tls", n++, Octet(version | 4) + morceau(reponse.left(5)) + morceau(reponse.mid(5)));
  }
  DefinirRacinesMagasinsCertificats(QString(), QString());
}

// The serialisable AES cipher as its own fields and by its class name, each followed by two values it encrypted
// (see FuzzChiffreurAES.cpp).
void GrainesChiffreurAes() {
  const QByteArray cle = QByteArray::fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const QByteArray iv = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
  const QByteArray champs = Ecrit([&](TBinaryFormatter* f) {
    f->EcrireOctets(OffusquerOctets(cle));
    f->EcrireOctets(OffusquerOctets(iv));
  });
  QBuffer tampon;
  tampon.setData(champs);
  tampon.open(QIODevice::ReadOnly);
  const auto lecteur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
  const IPtr<TChiffreurAESSerialisable> objet = CreerInterface<TChiffreurAESSerialisable>();
  objet->Deserialiser(lecteur->CommeIFormatter(), TFSTout::Classe());
  const QByteArray valeurs = Ecrit([&](TBinaryFormatter* f) {
    f->EcrireOctets(objet->Chiffrer(QByteArray("Une valeur chiffrée")));
    f->EcrireOctets(objet->Chiffrer(QByteArray()));
  });
  const QByteArray parClasse =
      Ecrit([&](TBinaryFormatter* f) { f->EcrireInterface(objet->CommeIInterface(), TFSTout::Classe()); });
  Ecrire("chiffreur_aes", 0, Octet(2) + champs + valeurs);
  Ecrire("chiffreur_aes", 1, Octet(3) + parClasse + valeurs);
  Ecrire("chiffreur_aes", 2, Octet(0) + Ecrit([&](TBinaryFormatter* f) {
                                 f->EcrireOctets(OffusquerOctets(cle.left(16)));
                                 f->EcrireOctets(OffusquerOctets(QByteArray()));
                               }));
}

// Messages handed to an interlocutor (see FuzzInterlocuteur.cpp): records of kind bits, further flags, source and
// target choices, exchange, 16-bit length and data.
void GrainesInterlocuteur() {
  const auto enregistrement = [](uint8_t genres, uint8_t autres, uint8_t ids, uint8_t echange, const QByteArray& octets) {
    return Octet(genres) + Octet(autres) + Octet(ids) + Octet(echange) + Octet(static_cast<uint8_t>(octets.size() & 0xFF)) +
           Octet(static_cast<uint8_t>(octets.size() >> 8)) + octets;
  };
  const auto entier = [](int32_t v) { return Ecrit([&](TBinaryFormatter* f) { f->EcrireLongInt(v); }); };
  const TGUID service = IServiceFuzz::IID;
  const QByteArray guid(reinterpret_cast<const char*>(&service), 16);
  // Echouer (method 12) with genre 1, then Entiers (method 3), from the remote interlocutor to the interlocutor.
  const QByteArray echouer = guid + entier(12) + entier(4) + entier(0) + entier(1);
  const QByteArray entiers = guid + entier(3) + entier(14) + entier(0) + entier(7) +
                             Ecrit([](TBinaryFormatter* f) { f->EcrireInt64(5); }) + Octet(2) + Octet(1);
  Ecrire("interlocuteur", 0, enregistrement(0x08, 0x02, 0x01, 3, echouer) + enregistrement(0x08, 0, 0x01, 4, entiers));
  // A response, tunnel data and close, a probe, a notification.
  Ecrire("interlocuteur", 1, enregistrement(0x10, 0, 0x10, 1, Octet(0) + entier(2) + "ok") +
                                 enregistrement(0x20, 0, 0x21, 0, guid + entier(1) + "s") +
                                 enregistrement(0x40, 0, 0x21, 0, guid) + enregistrement(0x04, 0, 0x31, 0, QByteArray()) +
                                 enregistrement(0x88, 0, 0x01, 0, echouer));
  // A withdrawal of the remote interlocutor, then an announcement of it again with one step.
  const TGUID distant = TGUID::Litteral("{11111111-2222-3333-4444-555555555555}");
  const QByteArray d(reinterpret_cast<const char*>(&distant), 16);
  const QByteArray corps = entier(2) + d + entier(1) + d + d + d + QByteArray(16, '\0') + entier(2) + entier(0) +
                           QByteArray(16, '\0') + entier(1) + entier(0) + Octet(1) + d;
  Ecrire("interlocuteur", 2, enregistrement(0x02, 0, 0x31, 0, corps) + enregistrement(0x01, 0, 0x31, 0, corps));
}

// Streams of framed messages (see FuzzTrames.cpp): version 17 frames under the built-in and the session key,
// compressed or not, an empty frame, and a legacy request and response; each under both pieces and key choices.
void GrainesTrames() {
  const auto message = [](int32_t flags, const QByteArray& donnees) {
    TypeParamEchangeARenvoyer m;
    m.IdSource = TGUID::Litteral("{11111111-2222-3333-4444-555555555555}");
    m.IdCible = TGUID::Litteral("{A0A1A2A3-B0B1-C0C1-D0D1-E0E1E2E3E4E5}");
    m.IdEchange = 7;
    m.Autorisations = flags;
    m.Donnees = donnees;
    return m;
  };
  const auto flux = [](const QList<QByteArray>& messages) {
    QByteArray octets;
    for (QByteArray m : messages) {
      EncapsulerMessage(m);
      octets += m;
    }
    return octets;
  };
  TCodeurTrames codeur;
  codeur.DefinirSecretSession("secret de session du fuzz");
  const QByteArray v17 = flux({AssemblerParties(17, {codeur.CoderMessage(message(0x521, "annonce")),
                                                     codeur.CoderMessage(message(0x4, "requête"))}),
                               AssemblerParties(17, {}),
                               AssemblerParties(17, {codeur.CoderMessage(message(0x418, QByteArray(300, 'n')))})});
  TCodeurTrames ancien(VersionProtocoleAncienne);
  const auto rien = [](TypeParamEchangeARenvoyer&) {};
  const QByteArray v3 = flux({ancien.EcrireMessage(message(0x104, "requête"), rien),
                              ancien.EcrireMessage(message(0x508, QByteArray("\x02\x01\0\0\0reste", 10)), rien)});
  Ecrire("trames", 0, Octet(0x01) + v17);
  Ecrire("trames", 1, Octet(0x00) + v17);
  Ecrire("trames", 2, Octet(0x09) + v17);
  Ecrire("trames", 3, Octet(0x02) + v3);
  Ecrire("trames", 4, Octet(0x13) + v3);
}

// Datagrams of the messages between running copies: the allowed stop message with a session number, another
// identifier, and a datagram of another size (see FuzzMessagesInterProcessus.cpp).
void GrainesMessagesInterProcessus() {
  const auto message = [](uint32_t identifiant, uint64_t parametre) {
    QByteArray m(13, '\0');
    m[0] = 12;
    qToLittleEndian<uint32_t>(identifiant, m.data() + 1);
    qToLittleEndian<uint64_t>(parametre, m.data() + 5);
    return m;
  };
  Ecrire("messages_inter_processus", 0, message(0xC123, 0));
  Ecrire("messages_inter_processus", 1, message(0xC123, 42) + message(0xC124, 7));
  Ecrire("messages_inter_processus", 2, QByteArray("\x05" "ORQ\0\1", 6) + message(0xC123, 0xFFFFFFFFFFFFFFFFull));
}

// CSS colours, marked rich texts and HTML fragments (see FuzzTextesRiches.cpp).
void GrainesTextesRiches() {
  const QByteArray graines[] = {Octet(0) + "rgb(20, 80, 210)", Octet(0) + "hsl(120, 100%, 25%)", Octet(0) + "#fff",
                                Octet(0) + "LightGray",        Octet(4 + 1) + "<b>gras</b>",        Octet(1) + "[12]x",
                                Octet(2) + "<p>A &amp; B</p>&nbsp;<br>", Octet(3) + "$00FF00"};
  int n = 0;
  for (const QByteArray& g : graines) Ecrire("textes_riches", n++, g);
}

// Rich texts as servers and the console write them, and the cases the parser must repair (see FuzzHtml.cpp).
void GrainesHtml() {
  const QByteArray graines[] = {
      "<div style=\"margin: 4px 8px 2px; color: red ;\">a<b>gras</b> &amp; A & B</div>",
      "<!-- note --><DIV>x</DIV><!-- a > b --><i>c</i>",
      "<table cellpadding=\"3\">perdu<tr><th>T</th><td rowspan=\"-3\">a</td>entre</tr></table>",
      "<table><tr><td><table>niche<tr><td>x</td></tr></table></td></tr></table>",
      "<input type=\"checkbox\" checked=\"\"><input type=\"CheckBox\" checked><textarea rows=\"3\">l1\r\nl2</textarea>",
      "<select><option>un</option><option>deux</option></select><pre>a   b</pre>",
      "<a href=\"#x\" class=\"over\">lien</a><span tobject=\"zz\" tag=\"$1F\" id=\"i\">t</span>",
      "<vornfont vorncode=\"\xEE\xA4\x80\" vornsup=\"FSLOCK\" ffvornratio=\"rPetit\" vorndtrfr>",
      "<img src=\"data:image/png;base64,iVBORw0KGgo=\"><p style=\"transform: rotate(450deg); line-height: 1,5\">r</p>",
      "<ul type=\"square\"><li>a<li>b</ul><ol type=\"I\"><li>c</li></ol><h3>t</h3><fieldset><legend>l</legend></fieldset>"};
  int n = 0;
  for (const QByteArray& g : graines) Ecrire("html", n++, g);
  // The same texts laid out, the first byte choosing the options (see FuzzHtmlMiseEnPage.cpp).
  n = 0;
  for (const QByteArray& g : graines) {
    Ecrire("html_mise_en_page", n, Octet(static_cast<uint8_t>(n * 7)) + g);
    ++n;
  }
  // An empty cell that takes the table's zero padding: its measures used to differ from one pass to the next.
  Ecrire("html_mise_en_page", n, Octet(0x0E) + QByteArray("<table cellpadding=\";\">oerdu<tr><th\0\0\0>T</th></tr></table>", 58));
}

// Typed cell texts, the first byte choosing the delimiter (see FuzzCellulesListe.cpp).
void GrainesCellulesListe() {
  const QByteArray graines[] = {"12,5 kg", "3/4 kg", "7h30", "12%", "-12,5", "12/05/2024", "08:30",
                                "Salle B12\x1F" "a\tb\x1F\x1F\"x\"", "\x1F", "ligne\r\nsuivante\x1F" "=1+1"};
  int n = 0;
  for (const QByteArray& g : graines) {
    Ecrire("cellules_liste", n, Octet(static_cast<uint8_t>(n & 1)) + g);
    ++n;
  }
}

// Information sheets, the first byte also giving the size of a set read from the rest (see
// FuzzFichesInformation.cpp).
void GrainesFichesInformation() {
  const QByteArray graines[] = {
      R"({"html":{"_T":23,"V":"<p>x</p>"},"titre":"T","type":2})",
      "\x04[1..3,7,250]",
      R"({"titre":"T\r\nU","type":258,"width":400,"boutons":{"_T":18,"V":"66"}})",
      R"({"type":3,"boutons":{"_T":18,"V":4294967295},"html":{"_T":279,"V":"<b>"}})",
      "\xEF\xBB\xBF{\"titre\":\"\\u00e9\",\"a\":{\"b\":[1,2.5e3,true,null]}}"};
  int n = 0;
  for (const QByteArray& g : graines) Ecrire("fiches_information", n++, g);
}

// Strips of every PNG colour type with the count and index byte (see FuzzImagesPng.cpp).
void GrainesImagesPng() {
  const auto png = [](const QImage& AImage) {
    QByteArray data;
    QBuffer tampon(&data);
    tampon.open(QIODevice::WriteOnly);
    AImage.save(&tampon, "PNG");
    return data;
  };
  QImage rvba(60, 4, QImage::Format_ARGB32);
  rvba.fill(qRgba(10, 20, 30, 128));
  QImage palette(60, 4, QImage::Format_Indexed8);
  palette.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
  palette.fill(1);
  const QByteArray graines[] = {Octet(0x26) + png(rvba), Octet(0x56) + png(rvba.convertToFormat(QImage::Format_RGB32)),
                                Octet(0x16) + png(palette), Octet(0x06) + png(rvba.convertToFormat(QImage::Format_Grayscale8)),
                                Octet(0x01) + png(rvba), Octet(0x66) + png(rvba)};
  int n = 0;
  for (const QByteArray& g : graines) Ecrire("images_png", n++, g);
}

// A "CAW3" line as the console writes it, and the HTTP server store's text (see FuzzAdministration.cpp).
void GrainesAdministration() {
  TypeParamConfigAdminWindows p;
  p.Affichages = {cawServeurHttp, cawServices};
  p.DossierConfig = QStringLiteral("/var/lib/talmeo/Données");
  p.UrlAReserver = QStringLiteral("https://+:443/orq/");
  p.ServiceWindows.Action = GASW_CreationDemarrage;
  p.ServiceWindows.Identifiant = QStringLiteral("ServeurORQ20251Service1A2B3C4D");
  p.ServiceWindows.Executable = QStringLiteral("/opt/orq/ServeurOrq");
  p.ServiceWindows.LigneDeCommande = QStringLiteral(" -Serveur \"Lycée\"");
  p.ServiceWindows.Dependances = {QStringLiteral("A;B"), QStringLiteral("C\\")};
  Ecrire("administration", 0, Octet(0) + p.EnChaine().toUtf8());
  Ecrire("administration", 1, Octet(0) + TypeParamConfigAdminWindows().EnChaine().toUtf8());
  TypeReservationUrl r;
  r.PrefixeUrl = QStringLiteral("https://+:443/orq/");
  r.Sddl = QStringLiteral("D:(A;;GX;;;BU)(D;;GW;;;WD)");
  TypeLiaisonCertificat l;
  l.MasqueReseau = ChaineVersAdresseSocket(AF_INET6, QStringLiteral("[::]:443"));
  l.Hote = QStringLiteral("edt.exemple.fr");
  l.EmpreinteCertificat = QByteArray::fromHex("AB12CD34AB12CD34AB12CD34AB12CD34AB12CD34");
  TypeLiaisonCertificat l4;
  l4.MasqueReseau = ChaineVersAdresseSocket(AF_INET, QStringLiteral("0.0.0.0:8443"));
  Ecrire("administration", 2, Octet(1) + TAdminConfigHttp::TexteConfiguration({r}, {l, l4}));
  Ecrire("administration", 3, Octet(2) + r.Sddl.toUtf8());
  Ecrire("administration", 4, Octet(0x82) + QByteArray("D:NO_ACCESS_CONTROL"));
  // The elevated mode's input as the console writes it.
  Ecrire("administration", 5, Octet(0x7F) + EcrireEntreeConfigAdminWindows(p));
  // A reservation's rights as the access-control editor reads and writes them.
  Ecrire("administration", 6, Octet(0x7E) + QByteArray("O:BAD:AR(A;;GA;;;BA)(D;;GW;;;BU)(A;CI;GX;;;SU)S:(AU;SA;GA;;;WD)"));
}

}  // namespace

// Identities of servers: a whole one, one out of range, one without its application.
void GrainesServeurs() {
  Ecrire("serveurs", 0,
         R"({"application":{"code":"ORQ","produit":2,"genre":2,"version":"2025.1.0.3","plateforme":1,"pays":0},)"
         R"("type":"endpoint","id":"{00000000-0000-0000-0000-000000000001}","roles":256})");
  Ecrire("serveurs", 1, R"({"application":{"code":"ORQ","produit":2,"genre":99,"version":"1.2","plateforme":0,"pays":3}})");
  Ecrire("serveurs", 2, R"({"type":"endpoint","roles":256})");
  // An announcement, a module settings file with remote servers, a local list file.
  Ecrire("serveurs", 3,
         "<?xml version=\"1.0\"?><EnvoiHost><GenreProduit>ZKV_ORQ</GenreProduit><GenreProcess>GP_Serveur</GenreProcess>"
         "<NumeroVersion>1</NumeroVersion><NumeroVersion>2</NumeroVersion><PaysDistribution>FRANCE</PaysDistribution>"
         "<NomFichier>a.orq</NomFichier><Host>h</Host><PortTcp>49700</PortTcp><IdentServeurDonnees>3"
         "</IdentServeurDonnees><IdentifiantBase>b</IdentifiantBase><UrlEspace>https://e</UrlEspace></EnvoiHost>");
  Ecrire("serveurs", 4,
         "<?xml version=\"1.0\"?><ROOT><LISTESERVEURSADMINADISTANCE VERSION=\"1\"><ACTIVE>true</ACTIVE><SERVEURS>"
         "<SERVEUR><NOMDOMAINE>srv</NOMDOMAINE><PORTTCP>49700</PORTTCP><NOM>n</NOM><FAMILLEADRESSERETENUE>23"
         "</FAMILLEADRESSERETENUE><ADRESSERETENUE>::1</ADRESSERETENUE></SERVEUR><SERVEUR><PORTTCP>70000</PORTTCP>"
         "</SERVEUR></SERVEURS></LISTESERVEURSADMINADISTANCE></ROOT>");
  Ecrire("serveurs", 5,
         "<?xml version=\"1.0\"?><ROOT><SERVEURS><SERVEUR><CHEMINCOMPLETEXE>/bin/sh</CHEMINCOMPLETEXE>"
         "<IDENTIFIANTSERVICEWINDOWS>s</IDENTIFIANTSERVICEWINDOWS><TypeVersion><Numero>1</Numero></TypeVersion>"
         "<PLATEFORME>win64</PLATEFORME></SERVEUR><SERVEUR><CHEMINCOMPLETEXE>/absent</CHEMINCOMPLETEXE></SERVEUR>"
         "</SERVEURS><EXECUTABLES><EXECUTABLE><CHEMINCOMPLETEXE>/bin/sh</CHEMINCOMPLETEXE></EXECUTABLE></EXECUTABLES>"
         "</ROOT>");
}

// Items and a typed text in UTF-16, cut at line feeds, the first byte choosing the depth and the most
// results (see FuzzRechercheListe.cpp).
void GrainesRechercheListe() {
  const QString graines[] = {QStringLiteral("Dupont Jean\nPARIS\nParis\njean dup"),
                             QStringLiteral("\u00C9t\u00E9\nGrande rue\ne\u0301te\n  ete "),
                             QStringLiteral("ab xx ab\n\"jean dup\" \"\"x\"\"\nxx ab ab"),
                             QStringLiteral("\U0001F600\u00DF\nx\u0300\u0300y\n\U0001F600 \u00DF")};
  int n = 0;
  for (const QString& g : graines) {
    const QByteArray utf16(reinterpret_cast<const char*>(g.utf16()), g.size() * 2);
    Ecrire("recherche_liste", n, Octet(static_cast<uint8_t>(n * 5 + 2)) + utf16);
    ++n;
  }
}

// Typed searches and a column's cell texts, the first byte choosing the column's kind (see FuzzParseurListe.cpp).
void GrainesParseurListe() {
  const std::pair<uint8_t, QByteArray> graines[] = {{0, "br\x1F" "alpha\x1F" "beta\x1F" "bravo"},
                                                    {1, "25\x1F" "10\x1F" "20\x1F" "30"},
                                                    {2, "12\x1F" "05/03/2024\x1F" "12/03/2024\x1F" "01/04/2024"},
                                                    {2, "31/02/99999\x1F" "01/01/2024"},
                                                    {5, "2m\x1F" "2 kg\x1F" "2m\x1F" "3 kg"},
                                                    {3, "08:30\x1F" "07:00\x1F" "09:15"},
                                                    {0, "\xC3\x89" "CHOOOOOOOOOOOOOOOOOOOOOOO\x1F" "\xC3\xA9" "cho"}};
  int n = 0;
  for (const auto& [genre, texte] : graines) Ecrire("parseur_liste", n++, Octet(genre) + texte);
}

// Dynamic options texts of a server: two sets of one name, one nested, one that no wrapper names.
void GrainesOptionsServeur() {
  Ecrire("options_serveur", 0,
         R"(<?xml version="1.0"?><root><optionsdyn nom="Options Librairies"><Boolean nom="debug" val="-1"/>)"
         R"(<Proprietes nom="Interlocuteur"><Integer nom="DelaiAttenteMax" val="5000"/></Proprietes></optionsdyn>)"
         R"(<groupe><optionsdyn nom="Options Librairies"><Proprietes nom="Interlocuteur">)"
         R"(<Integer nom="DelaiAttenteMax" val="7000"/></Proprietes></optionsdyn></groupe></root>)");
  Ecrire("options_serveur", 1, R"(<root><optionsdyn nom="Options Inconnues"><Boolean nom="debug" val="-1"/></optionsdyn></root>)");
}

// Pages of an event journal: two events of two categories with an older page announced, an event object of an
// unknown class, a bad date, and a document type with an entity.
void GrainesJournal() {
  Ecrire("journal", 0,
         "<ROOT><JOURNALSUIVANT>true</JOURNALSUIVANT><EVENTS><EVENT><DATE>2024-03-01T08:30:00.000+01:00</DATE>"
         "<STATUT>2</STATUT><CATEGORIE>HIST</CATEGORIE><CATEGORIE>RlBC</CATEGORIE><MESSAGE>un&#13;\ndeux</MESSAGE>"
         "</EVENT><EVENT><DATE>2024-03-02T09:00:00Z</DATE><STATUT>0</STATUT><CATEGORIE>SECURITE</CATEGORIE>"
         "<MESSAGE>trois</MESSAGE></EVENT></EVENTS></ROOT>");
  Ecrire("journal", 1,
         "<ROOT><EVENTS><EVENT metainfo=\"TEvenementInconnu\"><DATE>2024-03-01T08:30:00</DATE><MESSAGE>m</MESSAGE>"
         "</EVENT><EVENT><DATE>31/02/2024</DATE><STATUT>1</STATUT></EVENT></EVENTS></ROOT>");
  Ecrire("journal", 2, "<!DOCTYPE ROOT [<!ENTITY e \"x\">]><ROOT><EVENTS><EVENT><MESSAGE>&e;</MESSAGE></EVENT></EVENTS></ROOT>");
}

// "ExConfig.ini" texts: a sample, an archive, sections the list skips (lower case, missing file, no path).
void GrainesIni() {
  Ecrire("ini", 0,
         "\xEF\xBB\xBF; exemples\n[Base_College]\nChemin=Exemples/Coll\xC3\xA8ge.orq\nArchive=0\n"
         "[Base_Archive]\r\nChemin=Lyc\xC3\xA9" "e.zip\r\nArchive=1\r\n");
  Ecrire("ini", 1, "[base_x]\nChemin=Lyc\xC3\xA9" "e.zip\n[Base_Absente]\nChemin=../absent.orq\n[Base_Vide]\n[Base_College]\nchemin=x\n");
}

// Settings documents holding the lock's delay: valid, out of range, not a number, doubled.
void GrainesDelaiVerrouillage() {
  const QByteArray graines[] = {
      "<ROOT><ControleurActiviteUtilisateur VERSION=\"1\"><Delai>600</Delai></ControleurActiviteUtilisateur></ROOT>",
      "<ROOT><ControleurActiviteUtilisateur><Delai>99999999999</Delai></ControleurActiviteUtilisateur></ROOT>",
      "<ROOT><ControleurActiviteUtilisateur><Delai>-5</Delai></ControleurActiviteUtilisateur></ROOT>",
      "<ROOT><ControleurActiviteUtilisateur><Delai> 0 </Delai><Delai>abc</Delai></ControleurActiviteUtilisateur></ROOT>"};
  int n = 0;
  for (const QByteArray& graine : graines) Ecrire("delai_verrouillage", n++, graine);
}

// Mount tables: network shares of each kind, escaped blanks, and lines that are not shares.
void GrainesMontagesReseau() {
  Ecrire("montages_reseau", 0,
         "/dev/vda1 / ext4 rw 0 0\n//nas/partage\\040commun /mnt/nas\\040commun cifs rw 0 0\n"
         "fichiers:/export/home /home/partage nfs4 rw 0 0\n//srv/x /mnt/x smb3 rw 0 0\n");
  Ecrire("montages_reseau", 1, "//\\134 /m cifs\nserveur: /n nfs\nincomplet\n");
}

// Paths of a server's disk, each with a name to join: from the root, a drive, a UNC share, mixed delimiters, a final
// delimiter, a name with a colon or a backslash, extensions; and names typed by a user.
void GrainesCheminsDistants() {
  const QByteArray chemins[] = {
      "/srv/orq/Bases/College.orq\nLycee-2024.orq",
      "D:\\Bases\\Hébergement de Collège\\\nCollège.v2.horq",
      "\\\\nas\\partage\\docs\\archive.tar.gz\nx",
      "/srv/a\\b:c/\n.",
      "C:\nfichier",
      "//nas/partage/x.\n..",
      "C:/Bases\\mixte/\nnom"};
  int n = 0;
  for (const QByteArray& chemin : chemins) Ecrire("chemins_distants", n++, chemin);
  // Accents, a mark after a control character, dots, a decomposed accent and a ligature.
  const QByteArray noms[] = {"Résumé élèves", "e\x01\xCC\x81 ? * , ~ <a>:b|c", "..", "...x..y.",
                             "Cafe\xCC\x81 \xEF\xAC\x81"};
  n = 0;
  for (const QByteArray& nom : noms) Ecrire("nom_fichier_lisible", n++, nom);
}

// Saved column layouts: options, ten column names (repeated and empty ones), then the store's answers: nothing
// stored, every width, rank and sort answered with small values, and huge widths and ranks.
// Typed addresses, a subject, a display name, a custom header line, a body and an attachment.
void GrainesCourrier() {
  int n = 0;
  Ecrire("courrier", n++, JoindreMorceauxFuzz({"a@b.fr;c@d.fr", "R\xC3\xA9union", "Jean"}));
  Ecrire("courrier", n++, JoindreMorceauxFuzz({"\"Jean\" <j@d.fr>, k@d.fr", "Caf\xC3\xA9 Cr\xC3\xA8me (note) \"x\" =?", "\xC3\x89lise M\xC3\xBCller",
                                               "X-Orq: 1", "<p>\xC3\xA9l\xC3\xA8ve</p>", "%PDF"}));
  Ecrire("courrier", n++, JoindreMorceauxFuzz({"a@b", "a\r\nBcc: x@y.fr", "n", "X-A: 1\nX-B: 2", QByteArray(1200, 'x')}));
}

// An SMTP server's blocks: the choice bytes (mode, number of mails), then a polite exchange, multi-line and refused
// replies, a proxy greeting and an overlong line.
void GrainesClientSmtp() {
  int n = 0;
  Ecrire("parametres_smtp", n++, QByteArray("<ROOT><ConfigSMTP VERSION=\"1\"><NomServeur>s</NomServeur><PortIpServeur>587"
                                             "</PortIpServeur><AvecAuthentification>true</AvecAuthentification>"
                                             "<GenreAuthentification>OAuth</GenreAuthentification><JetonAcces "
                                             "Expiration=\"2026-01-02T03:04:05.678Z\">00</JetonAcces></ConfigSMTP>"
                                             "<InfoExpediteur><NomExpediteur>a</NomExpediteur></InfoExpediteur></ROOT>"));
  Ecrire("parametres_smtp", n++, QByteArray("<ROOT><ParametresSMTP><PortIpServeur>70000</PortIpServeur></ParametresSMTP></ROOT>"));
  Ecrire("reponse_jetons", n++, JoindreMorceauxFuzz({"200", "application/json; charset=utf-8",
                                                      "{\"access_token\":\"a\",\"expires_in\":3600,\"refresh_token\":\"r\"}"}));
  Ecrire("reponse_jetons", n++, JoindreMorceauxFuzz({"200", "application/json", "{\"access_token\":\"a\",\"expires_in\":1e300}"}));
  // The first byte chooses the status and the media type (see FuzzJetonsOAuth2.cpp); the rest is the body.
  Ecrire("jetons_oauth2", n++, QByteArray("\x86") + "{\"access_token\":\"a\",\"expires_in\":3600,\"refresh_token\":\"r\"}");
  Ecrire("jetons_oauth2", n++, QByteArray("\x06") + "{\"device_code\":\"d\",\"user_code\":\"U\",\"verification_uri\":"
                                                    "\"https://v\",\"expires_in\":600,\"interval\":5}");
  Ecrire("jetons_oauth2", n++, QByteArray("\x01") + "{\"error\":\"authorization_pending\"}");
  Ecrire("jetons_oauth2", n++, QByteArray("\x00") + "state=etat&code=abc&iss=x");
  Ecrire("client_smtp", n++, QByteArray("\x04\x03") + JoindreMorceauxFuzz({"220 s ESMTP\r\n", "250-s\r\n250-PIPELINING\r\n250 SMTPUTF8\r\n",
                                                                          "250 ok\r\n250 ok\r\n", "354 go\r\n", "250 ok\r\n",
                                                                          "250 ok\r\n250 ok\r\n354 go\r\n250 ok\r\n221 bye\r\n"}));
  Ecrire("client_smtp", n++, QByteArray("\x94\x02") + JoindreMorceauxFuzz({"220 Proxy\r\n220 s ESMTP\r\n", "250 AUTH=LOGIN PLAIN\r\n",
                                                                          "235 ok\r\n", "250 ok\r\n550-a\r\n550 b\r\n", "250 ok\r\n"}));
  Ecrire("client_smtp", n++, QByteArray("\x41\x01") + JoindreMorceauxFuzz({"220-a\r\n220 s\r\n", "250-STARTTLS\r\n250 AUTH XOAUTH2\r\n",
                                                                          "220 go\r\n", QByteArray(70000, 'x')}));
}

void GrainesColonnesSauvees() {
  const QByteArray noms = Octet(1) + Octet(2) + Octet(3) + Octet(4) + Octet(5) + Octet(6) + Octet(7) + Octet(8) +
                          Octet(9) + Octet(10);
  Ecrire("colonnes_sauvees", 0, Octet(0xFF) + noms);
  QByteArray petits;
  for (int i = 0; i < 200; ++i) petits += Octet(1) + Octet(static_cast<uint8_t>(16 + i % 12));
  Ecrire("colonnes_sauvees", 1, Octet(0xFF) + noms + petits);
  QByteArray enormes;
  for (int i = 0; i < 100; ++i) enormes += Octet(1) + Octet(0x80) + Octet(0x7F) + Octet(0xFF) + Octet(0xFF) + Octet(0xFF);
  Ecrire("colonnes_sauvees", 2, Octet(0x47) + Octet(1) + Octet(1) + Octet(0) + Octet(0x83) + noms.mid(4) + enormes);
}

namespace {

// The family of seeds being written, said when the program ends before it is done: an exit from a library, or an
// error that ends the process, names the family it came in.
const char* gFamilleEnCours = "les déclarations";

void DireFinPrematuree() {
  if (gFamilleEnCours) std::fprintf(stderr, "GenererCorpus : fin du programme pendant %s\n", gFamilleEnCours);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage : %s <dossier>\n", argv[0]);
    return 2;
  }
  std::atexit(DireFinPrematuree);
  std::set_terminate([] {
    std::fprintf(stderr, "GenererCorpus : arrêt pendant %s\n", gFamilleEnCours ? gFamilleEnCours : "la fin");
    std::abort();
  });
  gRacine = QString::fromLocal8Bit(argv[1]);
  DeclarerPourFuzz();
  DeclarerMetaInfoReseau();
  DeclarerMetaInfoExceptionGestionFichierADistance();
  DeclarerMetaInfoExceptionDeconnexionClient();
  const std::pair<const char*, std::function<void()>> familles[] = {
      {"GrainesFormateur", GrainesFormateur},
      {"GrainesExceptions", GrainesExceptions},
      {"GrainesDescriptions", GrainesDescriptions},
      {"GrainesAppels", GrainesAppels},
      {"GrainesTextes", GrainesTextes},
      {"GrainesInstances", GrainesInstances},
      {"GrainesFluxXi", GrainesFluxXi},
      {"GrainesOptions", GrainesOptions},
      {"GrainesXml", GrainesXml},
      {"GrainesProprietesXml", GrainesProprietesXml},
      {"GrainesAdresses", GrainesAdresses},
      {"GrainesCertificats", GrainesCertificats},
      {"GrainesContexteTls", GrainesContexteTls},
      {"GrainesChiffreurAes", GrainesChiffreurAes},
      {"GrainesMessagesInterProcessus", GrainesMessagesInterProcessus},
      {"GrainesTextesRiches", GrainesTextesRiches},
      {"GrainesHtml", GrainesHtml},
      {"GrainesImagesPng", GrainesImagesPng},
      {"GrainesCellulesListe", GrainesCellulesListe},
      {"GrainesFichesInformation", GrainesFichesInformation},
      {"GrainesAdministration", GrainesAdministration},
      {"GrainesHttp", GrainesHttp},
      {"GrainesConfigClientsHttp", GrainesConfigClientsHttp},
      {"GrainesTrames", GrainesTrames},
      {"GrainesInterlocuteur", GrainesInterlocuteur},
      {"GrainesApplication", [] { GrainesApplication(gRacine); }},
      {"GrainesLecteurs", [] { GrainesLecteurs(gRacine); }},
      {"GrainesContrats", [] { GrainesContrats(gRacine); }},
      {"GrainesServeurs", GrainesServeurs},
      {"GrainesRechercheListe", GrainesRechercheListe},
      {"GrainesParseurListe", GrainesParseurListe},
      {"GrainesOptionsServeur", GrainesOptionsServeur},
      {"GrainesJournal", GrainesJournal},
      {"GrainesIni", GrainesIni},
      {"GrainesDelaiVerrouillage", GrainesDelaiVerrouillage},
      {"GrainesMontagesReseau", GrainesMontagesReseau},
      {"GrainesCheminsDistants", GrainesCheminsDistants},
      {"GrainesCourrierServeur", [] { GrainesCourrierServeur(gRacine); }},
      {"GrainesTacheAutoServeur", [] { GrainesTacheAutoServeur(gRacine); }},
      {"GrainesOptionsImpression", [] { GrainesOptionsImpression(gRacine); }},
      {"GrainesColonnesSauvees", GrainesColonnesSauvees},
      {"GrainesCourrier", GrainesCourrier},
      {"GrainesClientSmtp", GrainesClientSmtp},
      {"GrainesDocuments", [] { GrainesDocuments(gRacine); }},
  };
  // A family that raises is said with its error; the others are still written, and the program then fails.
  int echecs = 0;
  for (const auto& [nom, ecrire] : familles) {
    gFamilleEnCours = nom;
    try {
      ecrire();
    } catch (const Exception& e) {
      ++echecs;
      std::fprintf(stderr, "GenererCorpus : %s : %s : %s\n", nom, e.ClassName(), qPrintable(e.Message()));
    } catch (const std::exception& e) {
      ++echecs;
      std::fprintf(stderr, "GenererCorpus : %s : %s\n", nom, e.what());
    }
  }
  gFamilleEnCours = nullptr;
  if (echecs > 0) std::fprintf(stderr, "GenererCorpus : %d familles de graines en échec\n", echecs);
  return echecs > 0 ? 1 : 0;
}
