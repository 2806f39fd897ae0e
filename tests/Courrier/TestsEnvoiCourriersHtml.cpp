// The sending services: the ready mail and its recipients, the manager and its builders, the converter (imposed
// sender, one date, kept copies), the send safeguard strict and case by case, the batch and its result text.
#include "Courrier/EnvoiCourriersHtml.h"
#include "Courrier/ProtectionEnvoi.h"

#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/DictionnaireExtensions.h"
#include "support/MessageLeve.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// A sending method that sends nothing: it counts the calls and keeps the last batch received, so a
// test can check what would have left. Impose and Disponible are open fields that a test sets to
// play an imposed sender or an unusable service.
class TMethodeEssai : public TObjetInterfacable, public IMethodeEnvoiEMail {
  ORQ_INTERFACES(TMethodeEssai, TObjetInterfacable, IMethodeEnvoiEMail)

 public:
  TMethodeEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  IPtr<IResultat> Envoyer(const TypeCourriersSmtp& ACourriers, const IPtr<ICallbackEMail>&, bool) override {
    ++Appels;
    Courriers = ACourriers;
    // The result is returned with nothing recorded in it, which does not count as an error, so a
    // batch given to this method is seen as successful.
    return IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TResultatEnvoiCourriersHtml>()));
  }
  TypeNomEtAdresseEMail GetExpediteurEnvoi() override { return Impose; }
  bool EstDisponible() override { return Disponible; }
  void DemanderInterruption(const QString&) override {}
  void SetProgression(const IPtr<IProgression>&) override {}
  void SetTraceur(TCustomTraceur*) override {}

  int Appels = 0;
  TypeCourriersSmtp Courriers;
  TypeNomEtAdresseEMail Impose;
  bool Disponible = true;
};

// Ignores the parameters and answers as told at construction. It hands out the one method it was
// given instead of making a new one, so a test can tell by the pointer which builder was chosen.
class TConstructeurEssai : public TConstructeurMethodeEnvoiEMail {
  ORQ_CLASSE(TConstructeurEssai, TConstructeurMethodeEnvoiEMail)

 public:
  TConstructeurEssai(bool AAccepte, IPtr<TMethodeEssai> AMethode)
      : FAccepte(AAccepte), FMethode(std::move(AMethode)) {}
  bool AccepteParametres(const TypeParametresSmtp&) override { return FAccepte; }
  IPtr<IMethodeEnvoiEMail> ConstruireMethode(const TypeParametresSmtp&) override {
    return IPtr<IMethodeEnvoiEMail>(FMethode);
  }

 private:
  bool FAccepte;
  IPtr<TMethodeEssai> FMethode;
};

// One account added to the default parameters. Its address decides whether the safeguard applies,
// so tests choose it, while the reply and copies addresses are fixed and outside the internal
// domains.
TypeParametresSmtp ParametresEssai(const QString& AAdresse, bool AConserverUneCopie = false) {
  TypeInfoExpediteurSmtp compte;
  compte.NomEtAdresse = TypeNomEtAdresseEMail(u"Vie scolaire"_s, AAdresse);
  compte.AdresseReponse = u"reponse@college.fr"_s;
  compte.TousEnCopieCachee = false;
  compte.ConserverUneCopie = AConserverUneCopie;
  compte.AdresseDesCopies = u"archives@college.fr"_s;
  compte.Confirmes = true;
  TypeParametresSmtp parametres = ParametresSmtpParDefaut();
  parametres.ComptesExpediteur.AjouterInfoExpediteur(compte);
  return parametres;
}

// The caller keeps the ownership and passes plain pointers to the converter or the safeguard, so
// the returned object must outlive those calls.
std::unique_ptr<TCourrierHtml> Courrier(const QStringList& ADirects, const QStringList& ACaches = {}) {
  auto courrier = std::make_unique<TCourrierHtml>(u"B"_s);
  for (const QString& a : ADirects) courrier->AjouterDestinataireDeGenre(TypeNomEtAdresseEMail(QString(), a), gdeDirect);
  for (const QString& a : ACaches)
    courrier->AjouterDestinataireDeGenre(TypeNomEtAdresseEMail(QString(), a), gdeEnCopieCachee);
  courrier->SetContenuHtml(u"<p>x</p>"_s);
  return courrier;
}

// Gives the first line that starts with the header's name, colon and blank included. For a folded
// header that is only its first line, and an absent header gives an empty string.
QString Ligne(const QString& ADonnees, const QString& ANom) {
  for (const QString& ligne : ADonnees.split(u"\r\n"_s))
    if (ligne.startsWith(ANom + u": "_s)) return ligne;
  return QString();
}

// --- TypeCourrierSmtp

TEST(CourrierSmtp, LesAdressesDesDestinatairesSontTrieesUneFoisSansLesVides) {
  TypeCourrierSmtp courrier;
  // The same address is placed under two kinds, once with another case, and one recipient has no
  // address at all, so that sorting, duplicates and empty values are checked together.
  courrier.Destinataires[gdeDirect] = {TypeNomEtAdresseEMail(u"Z"_s, u"b@x.fr"_s),
                                       TypeNomEtAdresseEMail(QString(), QString())};
  courrier.Destinataires[gdeEnCopieCachee] = {TypeNomEtAdresseEMail(QString(), u"b@x.fr"_s),
                                              TypeNomEtAdresseEMail(QString(), u"B@x.fr"_s)};
  courrier.Destinataires[gdeEnCopie] = {TypeNomEtAdresseEMail(QString(), u"a@x.fr"_s)};
  // The order is that of the character codes, so the capital "B" comes before "a". Case also
  // distinguishes addresses: "B@" and "b@" both stay, while "b@", given as direct and as blind
  // copy, is kept once.
  EXPECT_EQ(courrier.AdressesDestinataires(), (QStringList{u"B@x.fr"_s, u"a@x.fr"_s, u"b@x.fr"_s}));
  courrier.Destinataires = {};
  // A recipient without an address gives an empty list and no exception. The exception is kept for
  // a mail that has no recipient of any kind, as the next case shows.
  courrier.Destinataires[gdeEnCopie] = {TypeNomEtAdresseEMail(u"n"_s, QString())};
  EXPECT_TRUE(courrier.AdressesDestinataires().isEmpty());
  courrier.Destinataires = {};
  EXPECT_EQ(MessageLeve<Exception>([&] { courrier.AdressesDestinataires(); }),
            u"Impossible d'envoyer un courrier électronique sans destinataire."_s);
  // The duplicate is taken from a temporary, so its fields have to hold by themselves once the
  // source is gone.
  const TypeCourrierSmtp copie = TypeCourrierSmtp::Create(u"i"_s, {}, {}, u"o"_s, true, u"d"_s, {}).Dupliquer();
  EXPECT_EQ(copie.Identifiant, u"i"_s);
  EXPECT_TRUE(copie.AvecAttachement);
}

// --- Manager

TEST(GestionnaireMethodeEnvoiEMail, LePremierConstructeurQuiAccepteConstruitLaMethode) {
  // The second argument, the maker of safeguards, is null: the manager must then answer with no
  // safeguard instead of failing. With no builder added yet, it likewise gives a null method.
  auto gestionnaire = CreerInterface<TGestionnaireMethodeEnvoiEMail>(
      IPtr<IInstanciateurConvertisseurEMail>(CreerInterface<TInstanciateurConvertisseurStandard>()), nullptr);
  const TypeParametresSmtp parametres = ParametresEssai(u"vs@college.fr"_s);
  EXPECT_FALSE(gestionnaire->ConstruireMethodeEnvoi(parametres));
  EXPECT_FALSE(gestionnaire->CreerProtectionEnvoi(parametres));
  auto premiere = CreerInterface<TMethodeEssai>();
  auto seconde = CreerInterface<TMethodeEssai>();
  // Builders are asked in the order they were added. The first refuses, the second accepts and
  // gives "premiere", and the third would accept too but comes too late.
  gestionnaire->AjouterConstructeur(IPtr<IConstructeurMethodeEnvoiEMail>(CreerInterface<TConstructeurEssai>(false, seconde)));
  gestionnaire->AjouterConstructeur(IPtr<IConstructeurMethodeEnvoiEMail>(CreerInterface<TConstructeurEssai>(true, premiere)));
  gestionnaire->AjouterConstructeur(IPtr<IConstructeurMethodeEnvoiEMail>(CreerInterface<TConstructeurEssai>(true, seconde)));
  const TypeParametresEmail services = ParametresEmail(*gestionnaire, parametres);
  // The object has several bases, so the cast brings its pointer to the interface's own part, the
  // one that the services hold.
  EXPECT_EQ(services.MethodeEnvoiEMail.get(), static_cast<IMethodeEnvoiEMail*>(premiere.get()));
  EXPECT_TRUE(services.ConvertisseurEMail);
  EXPECT_FALSE(services.ParametresIncomplets());
  // Availability is asked of the method at each call and not remembered: the services already
  // gathered become incomplete as soon as the method is no longer available.
  premiere->Disponible = false;
  EXPECT_TRUE(services.ParametresIncomplets());
  EXPECT_TRUE(TypeParametresEmail().ParametresIncomplets());
  EXPECT_EQ(MessageLeve<Exception>([&] { services.Verifier(); }),
            u"Les paramètres d'envoi des e-mails sont incomplets."_s);
}

// The console's manager comes with its converter and its safeguard. The sender's address alone
// decides: an outside one gets none, an internal one gets the version that asks for confirmation,
// as the dynamic_cast checks.
TEST(GestionnaireMethodeEnvoiEMail, CeluiDeLaConsoleConvertitEtDemandeConfirmationPourUnCompteInterne) {
  const IPtr<IGestionnaireMethodeEnvoiEMail> gestionnaire = CreerGestionnaireMethodeEnvoiEMailConsole();
  EXPECT_TRUE(gestionnaire->CreerConvertisseur(ParametresEssai(u"vs@college.fr"_s)));
  EXPECT_FALSE(gestionnaire->CreerProtectionEnvoi(ParametresEssai(u"vs@college.fr"_s)));
  const IPtr<IProtectionEnvoi> protection = gestionnaire->CreerProtectionEnvoi(ParametresEssai(u"vs@talmeo.it"_s));
  ASSERT_TRUE(protection);
  EXPECT_NE(dynamic_cast<TProtectionEnvoiCasParCas*>(protection.get()), nullptr);
}

// --- Converter

TEST(ConvertisseurEMail, UneListeVideDonneUnTableauVide) {
  TConvertisseurEMail convertisseur(ParametresEssai(u"vs@college.fr"_s));
  EXPECT_TRUE(convertisseur.Convertir({}, {}, false).isEmpty());
}

// An empty imposed sender leaves the account's identity in place, with its own reply address. The
// date is set once for the batch, so two mails converted together carry the same one.
TEST(ConvertisseurEMail, SansExpediteurImposeLeCompteEnvoieEtUneSeuleDatePourLeLot) {
  TConvertisseurEMail convertisseur(ParametresEssai(u"vs@college.fr"_s));
  auto a = Courrier({u"a@x.fr"_s});
  auto b = Courrier({u"b@x.fr"_s}, {u"c@y.fr"_s});
  const TypeCourriersSmtp prets = convertisseur.Convertir({a.get(), b.get()}, {}, false);
  ASSERT_EQ(prets.size(), 2);
  EXPECT_EQ(prets[0].Expediteur.Adresse, u"vs@college.fr"_s);
  EXPECT_EQ(Ligne(prets[0].Donnees, u"Reply-To"_s), u"Reply-To: reponse@college.fr"_s);
  EXPECT_EQ(Ligne(prets[0].Donnees, u"Date"_s), Ligne(prets[1].Donnees, u"Date"_s));
  // Two missing headers would also compare equal, since Ligne() gives an empty string for both, so
  // the date is checked to be there.
  EXPECT_FALSE(Ligne(prets[0].Donnees, u"Date"_s).isEmpty());
  // Blind recipients are absent from the text, so they travel beside it in Destinataires, where
  // the sending method finds them.
  EXPECT_EQ(prets[1].Destinataires[gdeEnCopieCachee][0].Adresse, u"c@y.fr"_s);
  EXPECT_TRUE(prets[1].ComplErreur.isEmpty());
  // The parts are freed once the text is made.
  EXPECT_EQ(a->NombreSections(), 0);
}

// When the service imposes its address, the reader must still see who writes and be able to
// answer. The name becomes "Vie scolaire via Plateforme", and Reply-To takes the account's own
// address instead of its usual reply address.
TEST(ConvertisseurEMail, UnExpediteurImposeEnvoieAuNomDuCompteViaLImposeEtLesReponsesVontAuCompte) {
  TConvertisseurEMail convertisseur(ParametresEssai(u"vs@college.fr"_s));
  auto a = Courrier({u"a@x.fr"_s});
  TypeCourriersSmtp prets =
      convertisseur.Convertir({a.get()}, TypeNomEtAdresseEMail(u"Plateforme"_s, u"envoi@plateforme.fr"_s), false);
  EXPECT_EQ(prets[0].Expediteur.Nom, u"Vie scolaire via Plateforme"_s);
  EXPECT_EQ(prets[0].Expediteur.Adresse, u"envoi@plateforme.fr"_s);
  EXPECT_EQ(Ligne(prets[0].Donnees, u"From"_s), u"From: \"Vie scolaire via Plateforme\" <envoi@plateforme.fr>"_s);
  EXPECT_EQ(Ligne(prets[0].Donnees, u"Reply-To"_s), u"Reply-To: vs@college.fr"_s);
  // A new mail is needed, since the conversion emptied the first one of its sections. With a
  // nameless imposed sender the account's name stays alone, without a dangling "via".
  auto b = Courrier({u"a@x.fr"_s});
  prets = convertisseur.Convertir({b.get()}, TypeNomEtAdresseEMail(QString(), u"envoi@plateforme.fr"_s), false);
  EXPECT_EQ(prets[0].Expediteur.Nom, u"Vie scolaire"_s);
}

// Each mail is followed at once by its copy, so two mails give four entries: mail, copy, mail,
// copy. Code reading the converted batch by position has to allow for this doubling.
TEST(ConvertisseurEMail, ConserverUneCopieAjouteParCourrierUnCourrierPourLAdresseDesCopiesSeule) {
  TConvertisseurEMail convertisseur(ParametresEssai(u"vs@college.fr"_s, true));
  auto a = Courrier({u"a@x.fr"_s});
  auto b = Courrier({u"b@x.fr"_s});
  const TypeCourriersSmtp prets = convertisseur.Convertir({a.get(), b.get()}, {}, false);
  ASSERT_EQ(prets.size(), 4);
  EXPECT_EQ(prets[1].AdressesDestinataires(), QStringList{u"archives@college.fr"_s});
  // The copy has the same text as the mail, original recipients included. Only the delivery list
  // differs, reduced to the copies address.
  EXPECT_EQ(prets[1].Donnees, prets[0].Donnees);
  EXPECT_EQ(prets[3].AdressesDestinataires(), QStringList{u"archives@college.fr"_s});
  EXPECT_EQ(prets[2].AdressesDestinataires(), QStringList{u"b@x.fr"_s});
  auto c = Courrier({u"a@x.fr"_s});
  // The last argument, when true, turns the copies off although the account asks for them: one
  // mail gives one entry.
  EXPECT_EQ(convertisseur.Convertir({c.get()}, {}, true).size(), 1);
}

// --- Safeguard

TEST(ProtectionEnvoi, SeulLeDomaineDeLAdresseCompteSansDistinguerLaCasse) {
  // The part after the "@" has to equal an internal domain entirely, whatever its case. A longer
  // domain that begins with one, a subdomain, an internal address shown in the display name and a
  // text without "@" are all taken as outside.
  EXPECT_TRUE(EstAdresseInterne(u"support@talmeo.fr"_s));
  EXPECT_TRUE(EstAdresseInterne(u"support@TALMEO.COM"_s));
  EXPECT_TRUE(EstAdresseInterne(u"notes@merlune.fr"_s));
  EXPECT_FALSE(EstAdresseInterne(u"x@talmeo.fr.evil.example"_s));
  EXPECT_FALSE(EstAdresseInterne(u"\"x@talmeo.fr\" <x@evil.example>"_s));
  EXPECT_FALSE(EstAdresseInterne(u"x@sous.talmeo.fr"_s));
  EXPECT_FALSE(EstAdresseInterne(u"talmeo.fr"_s));
}

// No safeguard at all is made for an outside sender: a null pointer means that the batch leaves
// unchecked. Only an account on an internal domain is watched.
TEST(ProtectionEnvoi, UnExpediteurHorsDomainesNAPasDeProtection) {
  TInstanciateurProtectionEnvoi instanciateur;
  EXPECT_FALSE(instanciateur.CreerProtection(ParametresEssai(u"vs@college.fr"_s)));
  EXPECT_FALSE(instanciateur.CreerProtection(ParametresEssai(u"vs@talmeo.fr.evil.example"_s)));
  EXPECT_TRUE(instanciateur.CreerProtection(ParametresEssai(u"vs@talmeo.fr"_s)));
}

// Replaces the question to the user with a fixed answer and records each list submitted, so a test
// can check both what was asked and whether anything was asked.
class TProtectionCompteuse : public TProtectionEnvoi {
  ORQ_CLASSE(TProtectionCompteuse, TProtectionEnvoi)

 public:
  TProtectionCompteuse(bool AStricte, bool AReponse) : TProtectionEnvoi(AStricte), FReponse(AReponse) {}
  bool ConfirmerEnvoiHorsDomaines(const QStringList& ADestinataires) override {
    Soumis.append(ADestinataires);
    return FReponse;
  }
  QList<QStringList> Soumis;

 private:
  bool FReponse;
};

// The strict form refuses by itself as soon as one recipient of one mail is outside, blind copies
// included, and submits nothing for confirmation.
TEST(ProtectionEnvoi, StricteRefuseUnSeulDestinataireExterieurMemeEnCopieCachee) {
  auto tous = Courrier({u"a@talmeo.fr"_s, u"b@merlune.fr"_s});
  auto cache = Courrier({u"a@talmeo.fr"_s}, {u"espion@ailleurs.fr"_s});
  auto protection = CreerInterface<TProtectionCompteuse>(true, false);
  const QList<TCourrierHtml*> lot1 = {tous.get()};
  // The safeguard is given the address of the list, so each list is a named local that lives to
  // the end of the test.
  protection->SetCourriers(&lot1);
  EXPECT_TRUE(protection->EnvoiAutorise());
  const QList<TCourrierHtml*> lot2 = {tous.get(), cache.get()};
  protection->SetCourriers(&lot2);
  EXPECT_FALSE(protection->EnvoiAutorise());
  EXPECT_TRUE(protection->Soumis.isEmpty());
  // With no batch set there is no recipient to object to, so sending is authorised.
  protection->SetCourriers(nullptr);
  EXPECT_TRUE(protection->EnvoiAutorise());
}

// The safeguard judges the address and never the name shown. The question lists the outside
// recipients of the whole batch in one go, each once, although the second address appears in both
// mails.
TEST(ProtectionEnvoi, UnNomAffichantUnDomaineInterneNeFaitPasPasserUneAdresseExterieure) {
  auto courrier = std::make_unique<TCourrierHtml>(u"B"_s);
  courrier->AjouterDestinataireDeGenre(TypeNomEtAdresseEMail(u"x@talmeo.fr"_s, u"x@evil.example"_s), gdeDirect);
  courrier->AjouterDestinataireDeGenre(TypeNomEtAdresseEMail(QString(), u"y@talmeo.fr.evil.example"_s), gdeEnCopie);
  auto autre = Courrier({u"y@talmeo.fr.evil.example"_s, u"ok@TALMEO.IT"_s});
  auto protection = CreerInterface<TProtectionCompteuse>(false, true);
  const QList<TCourrierHtml*> lot = {courrier.get(), autre.get()};
  protection->SetCourriers(&lot);
  EXPECT_TRUE(protection->EnvoiAutorise());
  ASSERT_EQ(protection->Soumis.size(), 1);
  // The name is kept beside the address in what is submitted, so the person asked sees both. The
  // internal address written in capitals is left out.
  EXPECT_EQ(protection->Soumis[0],
            (QStringList{u"\"x@talmeo.fr\" <x@evil.example>"_s, u"y@talmeo.fr.evil.example"_s}));
}

// The simple-message service, answering as told and recording what it was asked.
class TMessagesEssai : public TObjetInterfacable, public IGestionMessageSimple {
  ORQ_INTERFACES(TMessagesEssai, TObjetInterfacable, IGestionMessageSimple)

 public:
  TMessagesEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Keeps the arguments that the test compares, then answers with Reponse, which the test changes
  // between calls to play each button.
  int32_t MessageSimple(bool, const QString& AMessage, const QString& ATitre, TypeGenreMessageSimple AGenre,
                        TypeBoutonsMessageSimple ABoutons, QWidget*, bool, bool, uint8_t,
                        TypeOptionsMessageSimple) override {
    Message = AMessage;
    Titre = ATitre;
    Genre = static_cast<int>(AGenre);
    // The set of buttons is packed into one number, its first octet as the low one, so it can be
    // compared at once: bits 2 and 3 alone give 4 + 8 = 12.
    Boutons = ABoutons.Octets()[0] | (ABoutons.Octets()[1] << 8);
    return Reponse;
  }
  int32_t MessageSimpleAvecDelai(const QString&, const QString&, int32_t, TypeGenreMessageSimple,
                                 TypeBoutonsMessageSimple, bool, uint8_t, TypeOptionsMessageSimple) override {
    return mrNone;
  }
  bool GetIndicateur() override { return false; }
  QString Message;
  QString Titre;
  int Genre = -1;
  int Boutons = -1;
  int32_t Reponse = mrOk;
};

// Refusal is the default: only mrOk lets the batch go. With no service to show the box, nobody can
// have agreed, so the send is refused as well.
TEST(ProtectionEnvoiCasParCas, SeulOKEnvoieEtSansServiceDeMessagesLEnvoiEstRefuse) {
  TInstanciateurProtectionEnvoiCasParCas instanciateur;
  IPtr<IProtectionEnvoi> protection = instanciateur.CreerProtection(ParametresEssai(u"vs@talmeo.com"_s));
  ASSERT_TRUE(protection);
  auto courrier = Courrier({u"c@x.fr"_s, u"a@x.fr"_s, u"b@talmeo.fr"_s, u"b@x.fr"_s});
  const QList<TCourrierHtml*> lot = {courrier.get()};
  protection->SetCourriers(&lot);
  // Without the service no box shows.
  EXPECT_FALSE(protection->EnvoiAutorise());

  auto messages = CreerInterface<TMessagesEssai>();
  // The dictionary of extensions is shared by the whole process, so this service stays visible to
  // later tests until it is removed at the end.
  TSingletonDictionnaireExtensions::AjouterExtension(
      IPileGestionMessageSimple::IID,
      IPtr<IPileGestionMessageSimple>(
          CreerInterface<TPileGestionMessageSimple>(IPtr<IGestionMessageSimple>(messages))));
  EXPECT_TRUE(protection->EnvoiAutorise());
  // The outside addresses are sorted whatever their order in the mail, and the internal one is not
  // shown, since it needs no agreement.
  EXPECT_EQ(messages->Message,
            u"Veuillez confirmer ou annuler l'envoi de courriers électroniques à ces adresses : a@x.fr, b@x.fr, c@x.fr"_s);
  EXPECT_EQ(messages->Titre,
            u"Message interne : confirmation d'envoi de courriers électroniques à des adresses hors Talmeo"_s);
  EXPECT_EQ(messages->Genre, 5);
  EXPECT_EQ(messages->Boutons, 12);
  // Any other answer refuses, a plain "yes" included, so the comparison has to be with mrOk and
  // not with zero.
  for (const int32_t reponse : {mrCancel, mrNone, mrYes, 6, 7})  {
    messages->Reponse = reponse;
    EXPECT_FALSE(protection->EnvoiAutorise()) << reponse;
  }
  // Between the registration and this line the checks are EXPECT and not ASSERT, so a failure does
  // not leave the test before the removal.
  TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
}

// --- Batch

class EnvoiCourriersHtml : public ::testing::Test {
 protected:
  // Builds the services around the fixture's method, with an internal sender. A safeguard is added
  // only on request and is also kept in FProtection, replaced at each such call, so the test can
  // read what was submitted to it.
  TypeParametresEmail Services(bool AAvecProtection = false, bool AReponse = true) {
    TypeParametresEmail services;
    services.MethodeEnvoiEMail = IPtr<IMethodeEnvoiEMail>(FMethode);
    services.ConvertisseurEMail =
        IPtr<IConvertisseurEMail>(CreerInterface<TConvertisseurEMail>(ParametresEssai(u"vs@talmeo.fr"_s)));
    if (AAvecProtection) {
      FProtection = CreerInterface<TProtectionCompteuse>(false, AReponse);
      services.ProtectionEnvoi = IPtr<IProtectionEnvoi>(FProtection);
    }
    return services;
  }
  // GoogleTest makes a new fixture for each test, so the count of calls starts from zero. The
  // concrete type is kept to reach that count and the received batch.
  IPtr<TMethodeEssai> FMethode = CreerInterface<TMethodeEssai>();
  IPtr<TProtectionCompteuse> FProtection;
};

// Mails made by one batch share a stamp of 17 digits and differ by their rank, 0 then 1, which
// keeps identifiers and separators distinct. Each blank of the application's name becomes an
// underscore, so two blanks give two.
TEST_F(EnvoiCourriersHtml, LesCourriersSontTamponnesDeLIdentifiantEtDuSeparateur) {
  TEnvoiCourriersHtml envoi(u"Orq  Administration"_s, QString(), false);
  TCourrierHtml* premier = envoi.NouveauCourrierHtml();
  TCourrierHtml* second = envoi.NouveauCourrierHtml();
  const QRegularExpression forme(u"^(\\d{17})([01])\\.Orq__Administration@[\\x21-\\x7e]+$"_s);
  const auto m0 = forme.match(premier->Identifiant());
  const auto m1 = forme.match(second->Identifiant());
  ASSERT_TRUE(m0.hasMatch()) << premier->Identifiant().toStdString();
  ASSERT_TRUE(m1.hasMatch());
  EXPECT_EQ(m0.captured(1), m1.captured(1));
  EXPECT_EQ(m0.captured(2), u"0"_s);
  EXPECT_EQ(m1.captured(2), u"1"_s);
  EXPECT_EQ(premier->Separateur(), u"NouvelleSection"_s + m0.captured(1) + u"0"_s);
  // The body has a separator of its own, longer than the mail's, so that the end of one level is
  // not taken for the end of the other.
  EXPECT_EQ(premier->Corps()->Separateur(), premier->Separateur() + u"_Corps"_s);
  EXPECT_EQ(premier->NomMailer(), u"Orq  Administration"_s);
  // The second argument names the mailer. Left empty, as above, it gives way to the application's
  // name, blanks unchanged.
  TEnvoiCourriersHtml autre(u"Orq"_s, u"Orq 2026.1"_s, false);
  EXPECT_EQ(autre.NouveauCourrierHtml()->NomMailer(), u"Orq 2026.1"_s);
}

// Incomplete parameters give an error result before anything is consumed: the mail stays in the
// batch and the same object can be used again once the service is available. A batch that has
// really left is emptied and cannot be sent twice.
TEST_F(EnvoiCourriersHtml, DesParametresIncompletsLaissentUnAppelUlterieurPossible) {
  TEnvoiCourriersHtml envoi(u"Orq"_s, QString(), false);
  envoi.NouveauCourrierHtml()->AjouterDestinataireDeGenre(TypeNomEtAdresseEMail(QString(), u"a@talmeo.fr"_s),
                                                          gdeDirect);
  FMethode->Disponible = false;
  IPtr<IResultat> resultat = envoi.EnvoyerTout(Services(), false, nullptr, false, nullptr);
  EXPECT_TRUE(resultat->EstErreur());
  EXPECT_EQ(resultat->GetTexte(), u"Les paramètres d'envoi des e-mails sont incomplets."_s);
  FMethode->Disponible = true;
  resultat = envoi.EnvoyerTout(Services(), false, nullptr, false, nullptr);
  EXPECT_FALSE(resultat->EstErreur());
  EXPECT_EQ(FMethode->Appels, 1);
  EXPECT_EQ(envoi.NombreCourriersHtml(), 0);
  // After a successful send any further call raises, even a test one, so a new object is needed
  // for each batch.
  EXPECT_EQ(MessageLeve<Exception>([&] { envoi.EnvoyerTout(Services(), true, nullptr, false, nullptr); }),
            u"Erreur interne (réentrance)"_s);
}

// The second argument of EnvoyerTout marks a connection test: an empty batch, otherwise refused
// with a message, then goes to the method as an empty array.
TEST_F(EnvoiCourriersHtml, SansCourrierLEnvoiEstRefuseSaufPourUnTest) {
  TEnvoiCourriersHtml envoi(u"Orq"_s, QString(), false);
  EXPECT_EQ(envoi.EnvoyerTout(Services(), false, nullptr, false, nullptr)->GetTexte(),
            u"Il n'y a aucun courrier électronique à envoyer."_s);
  EXPECT_EQ(FMethode->Appels, 0);
  TEnvoiCourriersHtml test(u"Orq"_s, QString(), false);
  test.EnvoyerTout(Services(), true, nullptr, false, nullptr);
  EXPECT_EQ(FMethode->Appels, 1);
  EXPECT_TRUE(FMethode->Courriers.isEmpty());
}

// A refusal stops the send before the method is called and leaves the mail in the batch, which is
// not emptied as it is after a send.
TEST_F(EnvoiCourriersHtml, UneProtectionQuiRefuseAnnuleSansAppelerLaMethode) {
  TEnvoiCourriersHtml envoi(u"Orq"_s, QString(), false);
  envoi.NouveauCourrierHtml()->AjouterDestinataireDeGenre(TypeNomEtAdresseEMail(QString(), u"a@ailleurs.fr"_s),
                                                          gdeDirect);
  const IPtr<IResultat> resultat = envoi.EnvoyerTout(Services(true, false), false, nullptr, false, nullptr);
  EXPECT_EQ(resultat->GetTexte(), u"L'envoi de courriers électroniques à des adresses hors Talmeo a été annulé."_s);
  EXPECT_EQ(FMethode->Appels, 0);
  EXPECT_EQ(envoi.NombreCourriersHtml(), 1);
  EXPECT_EQ(FProtection->Soumis, (QList<QStringList>{{u"a@ailleurs.fr"_s}}));
}

TEST_F(EnvoiCourriersHtml, UneProtectionQuiAccepteLaisseLeLotPartir) {
  TEnvoiCourriersHtml envoi(u"Orq"_s, QString(), false);
  envoi.NouveauCourrierHtml()->AjouterDestinataireDeGenre(TypeNomEtAdresseEMail(QString(), u"a@ailleurs.fr"_s),
                                                          gdeDirect);
  // Same batch and same safeguard as in the refusal, with the other answer: the method receives
  // the outside address unchanged.
  envoi.EnvoyerTout(Services(true, true), false, nullptr, false, nullptr);
  ASSERT_EQ(FMethode->Courriers.size(), 1);
  EXPECT_EQ(FMethode->Courriers[0].AdressesDestinataires(), QStringList{u"a@ailleurs.fr"_s});
}

// The kept copy goes to the account's copies address, which the safeguard judges like any recipient.
TEST_F(EnvoiCourriersHtml, LaProtectionJugeAussiLaCopieConservee) {
  // Both answers are played on the same batch. The method is made anew at each turn, so the calls
  // counted are those of that turn.
  for (const bool reponse : {false, true}) {
    SCOPED_TRACE(reponse);
    FMethode = CreerInterface<TMethodeEssai>();
    TEnvoiCourriersHtml envoi(u"Orq"_s, QString(), false);
    envoi.NouveauCourrierHtml()->AjouterDestinataireDeGenre(TypeNomEtAdresseEMail(QString(), u"a@talmeo.fr"_s),
                                                            gdeDirect);
    TypeParametresEmail services = Services(true, reponse);
    // The converter made by Services() keeps no copy, so it is replaced by one whose account does.
    // The safeguard can only know the copies address if it looks at the converted mails.
    services.ConvertisseurEMail =
        IPtr<IConvertisseurEMail>(CreerInterface<TConvertisseurEMail>(ParametresEssai(u"vs@talmeo.fr"_s, true)));
    const IPtr<IResultat> resultat = envoi.EnvoyerTout(services, false, nullptr, false, nullptr);
    // The mail's own recipient is internal and is not submitted: the outside copies address is the
    // only reason for the question.
    EXPECT_EQ(FProtection->Soumis, (QList<QStringList>{{u"archives@college.fr"_s}}));
    EXPECT_EQ(FMethode->Appels, reponse ? 1 : 0);
    // When accepted, the mail and its copy leave together, hence two entries. When refused,
    // neither does: the mail is not sent without its copy.
    EXPECT_EQ(FMethode->Courriers.size(), reponse ? 2 : 0);
    EXPECT_EQ(resultat->EstErreur(), !reponse);
  }
}

// --- Result

TEST(ResultatEnvoiCourriersHtml, TroisEnvoyesUnEchecAvecCopies) {
  // One failure among successes is enough to make the whole result an error. With copies kept,
  // half of the entries are copies, so 3 successes and 1 failure are announced as 4 mails of which
  // 2 are copies.
  auto resultat = CreerInterface<TResultatEnvoiCourriersHtml>();
  for (int i = 0; i < 3; ++i) resultat->AjouterSucces();
  resultat->AjouterEchec(u"Refusé"_s, {u"b@x.fr"_s});
  resultat->SetAvecCopies(true);
  EXPECT_TRUE(resultat->EstErreur());
  EXPECT_EQ(resultat->GetNombreSousResultats(), 1);
  EXPECT_EQ(resultat->GetTexte(),
            u"Envoi d'e-mails : 4 (dont 2 copies pour conservation)\r\n\r\n"
            u"Des e-mails n'ont pas pu être envoyés : 1/4\r\nLe destinataire concerné est b@x.fr."_s);
  // The second failure repeats one address and adds another: the list is sorted and holds each
  // once. Five entries still give 2 copies, as the half is rounded down, and the sentence changes
  // to its plural form with one address per line.
  resultat->AjouterEchec(QString(), {u"a@x.fr"_s, u"b@x.fr"_s});
  EXPECT_EQ(resultat->GetDestinatairesEnEchec(), (QStringList{u"a@x.fr"_s, u"b@x.fr"_s}));
  EXPECT_EQ(resultat->GetTexte(),
            u"Envoi d'e-mails : 5 (dont 2 copies pour conservation)\r\n\r\n"
            u"Des e-mails n'ont pas pu être envoyés : 2/5\r\nLes destinataires concernés sont :\r\n\ta@x.fr\r\n\tb@x.fr"_s);
}

// An exchange refused before any mail (a connection test) is a failure with the server's reply.
TEST(ResultatEnvoiCourriersHtml, UneErreurDeLEchangeSansCourrierEstUnEchec) {
  // A new result is not an error. The failure of the exchange has to be recorded by itself,
  // because no mail is there to count as failed.
  auto resultat = CreerInterface<TResultatEnvoiCourriersHtml>();
  EXPECT_FALSE(resultat->EstErreur());
  resultat->AjouterErreurEchange(u"554 5.7.1 Acces refuse"_s);
  EXPECT_TRUE(resultat->EstErreur());
  EXPECT_EQ(resultat->GetTexte(), u"L'échange avec le serveur de messagerie a échoué."_s);
  ASSERT_EQ(resultat->GetNombreSousResultats(), 1);
  // The server's reply goes to a sub-result, while the main text stays general, so a caller who
  // wants the cause must read the sub-results.
  EXPECT_EQ(resultat->GetSousResultats()[0]->GetTexte(), u"554 5.7.1 Acces refuse"_s);
}

TEST(ResultatEnvoiCourriersHtml, UnEchecSansDestinataireEtDeuxEnvoisAvecCopie) {
  auto echec = CreerInterface<TResultatEnvoiCourriersHtml>();
  // A failure without any address still counts, as 1/1. The singular sentence is for exactly one
  // address, so an empty list takes the plural heading with nothing under it.
  echec->AjouterEchec(QString(), {});
  EXPECT_EQ(echec->GetTexte(),
            u"Envoi d'e-mails : 1\r\n\r\nDes e-mails n'ont pas pu être envoyés : 1/1\r\nLes destinataires concernés sont :"_s);
  auto reussi = CreerInterface<TResultatEnvoiCourriersHtml>();
  reussi->AjouterSucces();
  reussi->AjouterSucces();
  reussi->SetAvecCopies(true);
  EXPECT_FALSE(reussi->EstErreur());
  // Two successes with copies are one mail and its copy, so the count is 1 and the word "copie" is
  // singular.
  EXPECT_EQ(reussi->GetTexte(),
            u"Envoi d'e-mails : 2 (dont 1 copie pour conservation)\r\n\r\nL'envoi s'est bien déroulé."_s);
}

}  // namespace
