// The workstation's e-mail settings dialog driven as a user would, its test mail sent to aiosmtpd on loopback, and
// the requests that open it when the settings are missing.
#include "Application/GestionInstancesApplication.h"
#include "Courrier/DemandeParametresInternet.h"
#include "Courrier/FicheParametresInternet.h"
#include "Courrier/MethodeEnvoiEMailSmtp.h"

#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Fiches/QzPanelTitre.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/Exceptions.h"
#include "ServeurSmtpEssai.h"
#include "StockageEssai.h"
#include "support/FenetrePrincipaleEssai.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QTest>
#include <sys/stat.h>
#include <tuple>

using namespace Qt::StringLiterals;

namespace parametres_internet_essai {

// Every box noted with its title; questions answered Yes.
class TBoitesTitreesEssai : public TObjetInterfacable, public IGestionMessageSimple {
  ORQ_INTERFACES(TBoitesTitreesEssai, TObjetInterfacable, IGestionMessageSimple)

 public:
  TBoitesTitreesEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // The text and the title go in at the same index, so Titres[i] belongs to Messages[i]. Nothing
  // is displayed and the answer is immediate, which lets code that waits for a user run on by
  // itself.
  int32_t MessageSimple(bool, const QString& AMessage, const QString& ATitre, TypeGenreMessageSimple,
                        TypeBoutonsMessageSimple, QWidget*, bool, bool, uint8_t, TypeOptionsMessageSimple) override {
    Messages << AMessage;
    Titres << ATitre;
    return mrOk;
  }
  // Noted in the same two lists as the plain boxes, in order of arrival. The delay is ignored.
  int32_t MessageSimpleAvecDelai(const QString& AMessage, const QString& ATitre, int32_t, TypeGenreMessageSimple,
                                 TypeBoutonsMessageSimple, bool, uint8_t, TypeOptionsMessageSimple) override {
    Messages << AMessage;
    Titres << ATitre;
    return mrOk;
  }
  bool GetIndicateur() override { return false; }
  QStringList Messages, Titres;
};

// Stands for the server's sending service. The answer of PermetEnvoi is the one thing a test sets;
// the information and the log come back empty.
class TEnvoiServeurEssai : public TObjetInterfacable, public IServiceEnvoiMailServeur {
  ORQ_INTERFACES(TEnvoiServeurEssai, TObjetInterfacable, IServiceEnvoiMailServeur)

 public:
  explicit TEnvoiServeurEssai(bool APermet) : TObjetInterfacable(TLiberation::AuDernierRelease), Permet(APermet) {}
  TypeInfosEnvoiMailServeur GetInfosEnvoiMailServeur() override { return {}; }
  bool PermetEnvoi() override { return Permet; }
  QString GetJournal(TTableauOuvert<QString>, int32_t) override { return {}; }
  bool Permet;
};

// A reader of the current session that tells its user's identity.
class TIdentiteSessionEssai : public TObjetInterfacable,
                              public IAccesseurLectureSessionCourante,
                              public IIdentiteEMailSession {
  ORQ_INTERFACES(TIdentiteSessionEssai, TObjetInterfacable, IAccesseurLectureSessionCourante, IIdentiteEMailSession)

 public:
  TIdentiteSessionEssai(const QString& ANom, const QString& AAdresses)
      : TObjetInterfacable(TLiberation::AuDernierRelease), Nom(ANom), Adresses(AAdresses) {}
  // There is no session to give: the identity is told through the other interface of this same
  // object.
  IPtr<ISessionUtilisateur> GetSessionCourante() override { return nullptr; }
  QString GetNomAffiche() override { return Nom; }
  // May hold several addresses separated by semicolons, as one of the tests does.
  QString GetAdressesEMail() override { return Adresses; }
  QString Nom, Adresses;
};

// An editor that answers as told, counting its openings; a validation writes the given settings.
class TEditeurEssai : public TObjetInterfacable, public IEditeurParametresEMails {
  ORQ_INTERFACES(TEditeurEssai, TObjetInterfacable, IEditeurParametresEMails)

 public:
  TEditeurEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // The options are noted before answering, so the size of Options counts the openings, cancelled
  // ones included. With no answer left the editor cancels, which ends a caller that keeps asking.
  // AParametres is changed on a validation alone and is left as received on a cancel.
  bool Editer(TypeParametresSmtp& AParametres, const IPtr<IGestionnaireMethodeEnvoiEMail>&, uint8_t AOptions,
              TCustomTraceur*, const IPtr<IInfoCreationComptePartage>&) override {
    Options << AOptions;
    if (Reponses.isEmpty()) return false;
    const bool reponse = Reponses.takeFirst();
    if (reponse) AParametres = Valides;
    return reponse;
  }
  bool EstDisponible() override { return true; }
  // Taken from the front, one for each opening.
  QList<bool> Reponses;
  QList<uint8_t> Options;
  TypeParametresSmtp Valides;
};

// A store whose token check answers as told.
class TStockageJetonsEssai : public TStockageParametresInternet {
 public:
  using TStockageParametresInternet::TStockageParametresInternet;
  // The argument is ignored and no token is looked at: a test sets Etat to choose what its caller
  // is told.
  TypeEtatJetonsOAuthSmtp VerifierJetonsOAuth(bool) override { return Etat; }
  TypeEtatJetonsOAuthSmtp Etat = ejoSansOAuth;
};

// The fixture puts Boites on top of the message stack, so that boxes are noted instead of shown.
// Tests either build a dialog directly with Fiche and call its methods, or register a store with
// Recenser and go through the functions that look it up. In both cases they start from Complets
// and spoil the one field they are about.
class FicheParametresInternet : public AvecStockageTemporaire {
 protected:
  void SetUp() override {
    AvecStockageTemporaire::SetUp();
    // Another part of the test program may already have registered a message stack. The flag
    // remembers who did, so that TearDown takes away the stack only if this SetUp added it.
    FEnregistree = !TSingletonDictionnaireExtensions::Connait(IPileGestionMessageSimple::IID);
    if (FEnregistree)
      TSingletonDictionnaireExtensions::AjouterExtension(
          IPileGestionMessageSimple::IID, IPtr<IPileGestionMessageSimple>(CreerInterface<TPileGestionMessageSimple>().get()));
    TSingletonDictionnaireExtensions::Get<IPileGestionMessageSimple>()->Empiler(IPtr<IGestionMessageSimple>(Boites.get()));
  }
  void TearDown() override {
    // The undoing follows the reverse order: the store goes first, and Boites is popped while the
    // stack can still be found in the dictionary. Removing the stack first would leave Get nothing
    // to pop from.
    if (FStockageRecense) TSingletonDictionnaireExtensions::SupprimerExtension(IStockageParametresInternet::IID);
    TSingletonDictionnaireExtensions::Get<IPileGestionMessageSimple>()->Depiler();
    if (FEnregistree) TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    AvecStockageTemporaire::TearDown();
  }

  // Settings that lack nothing: a typed identity, sending from the workstation and a server on
  // loopback without encryption. Tests that really send pass the port of their own server.
  static TypeParametresSmtp Complets(uint16_t APort = 25) {
    TypeParametresSmtp p = ParametresSmtpParDefaut();
    TypeInfoExpediteurSmtp compte = InfoExpediteurSmtpParDefaut();
    compte.NomEtAdresse = TypeNomEtAdresseEMail(u"Vie scolaire"_s, u"vs@college.fr"_s);
    compte.EnvoyerSurLeServeur = false;
    compte.UtiliserIdentiteConnecte = false;
    compte.TousEnCopieCachee = false;
    compte.AdresseReponse = u"secretariat@college.fr"_s;
    compte.Confirmes = true;
    // Tests change the account by taking a copy with GetInfoExpediteur, editing it and adding it
    // again. Editing the copy alone would not reach the settings.
    p.ComptesExpediteur.AjouterInfoExpediteur(compte);
    // The choice is held twice, on the account and on the list of accounts, and both are set to
    // the same value here.
    p.ComptesExpediteur.EnvoyerSurLeServeur = false;
    p.ConfigSmtp.NomServeur = u"127.0.0.1"_s;
    p.ConfigSmtp.PortTcpServeur = APort;
    p.ConfigSmtp.NomClient = u"poste.college.fr"_s;
    p.ConfigSmtp.SansChiffrement = true;
    p.ConfigSmtp.Confirmes = true;
    p.ConfigSmtp.CompleterValeursParDefaut();
    return p;
  }

  // Builds a dialog without showing it; the caller owns it. The defaults match the console: no
  // sending service of the server and no connected session, so the choices that depend on them are
  // absent.
  std::unique_ptr<TFicheParametresInternet> Fiche(bool AMasquerIdentite = false, bool AMasquerCopie = false,
                                                  const IPtr<IServiceEnvoiMailServeur>& AEnvoi = nullptr,
                                                  const IPtr<IAccesseurLectureSessionCourante>& ASession = nullptr) {
    auto fiche = std::make_unique<TFicheParametresInternet>(nullptr, nullptr, AEnvoi, nullptr, Information(), ASession,
                                                            Attente, AMasquerIdentite, nullptr, AMasquerCopie, true);
    // Replaces the opening of the trace file, so that a test run starts no viewer and can check
    // the path instead.
    fiche->OuvrirTrace = [this](const QString& AChemin) { TracesOuvertes << AChemin; };
    return fiche;
  }

  // A store registered as the console's, its editor the test's.
  IPtr<TStockageJetonsEssai> Recenser(const IPtr<IEditeurParametresEMails>& AEditeur, uint8_t AOptions = 4) {
    auto stockage = CreerInterface<TStockageJetonsEssai>(GenreStockageFichier, AOptions, Information(), Dossiers(), nullptr,
                                                         nullptr, nullptr, nullptr);
    stockage->SetEditeurParametresEMails(AEditeur);
    // Registered under its interface, the store is found by VerificationParamSMTP and
    // ObtenirParametresEmail, which receive no store. Its editor is set beforehand, so whoever
    // finds the store finds the editor too.
    TSingletonDictionnaireExtensions::AjouterExtension(IStockageParametresInternet::IID,
                                                       IPtr<IInterface>(stockage->CommeIInterface()));
    // Tells TearDown to unregister the store. Otherwise the next test would find this one, with
    // its editor.
    FStockageRecense = true;
    return stockage;
  }

  // Created with the fixture, so it is there before SetUp pushes it and still there after TearDown
  // pops it.
  IPtr<TBoitesTitreesEssai> Boites = CreerInterface<TBoitesTitreesEssai>();
  IPtr<IAttente> Attente{CreerInterface<TAttenteBloquante>()};
  QStringList TracesOuvertes;

 private:
  // True when SetUp registered the message stack itself.
  bool FEnregistree = false;
  bool FStockageRecense = false;
};

}  // namespace parametres_internet_essai

using namespace parametres_internet_essai;

TEST_F(FicheParametresInternet, LesLibellesSontCeuxDuPoste) {
  // The captions are read before any settings are loaded. The sending caption is the short one
  // because no server service is given; with a service it also says whether the server can send.
  auto fiche = Fiche();
  EXPECT_EQ(fiche->windowTitle(), u"Paramétrer l'envoi d'e-mails pour ce poste"_s);
  EXPECT_EQ(fiche->GroupBoxSmtp->title(), u"Envoi d'e-mails"_s);
  EXPECT_EQ(fiche->PuceParametresUtilisateurs->Caption(), u"Personnalisation de l'identité de l'expéditeur"_s);
  EXPECT_EQ(fiche->rbUtiliserIdenteConnectee->Caption(), u"Utiliser l'identité de l'utilisateur connecté"_s);
  EXPECT_EQ(fiche->rbIdentitePersonnalisee->Caption(), u"Utiliser les informations suivantes :"_s);
  EXPECT_EQ(fiche->chkCustomReply->Caption(), u"Personnaliser l'adresse de réponse :"_s);
  EXPECT_EQ(fiche->CBConserverUneCopie->Caption(), u"Conserver une copie des e-mails envoyés dans la boite mail :"_s);
  EXPECT_EQ(fiche->CBEnCopieCachee->Caption(), u"Masquer les adresses des destinataires des e-mails (Copie Cachée)"_s);
  EXPECT_EQ(fiche->PuceParametresServeurSMTP->Caption(), u"Paramètres d'envoi"_s);
  EXPECT_EQ(fiche->btnJournalEvt->text(), u"Voir le journal d'envoi d'emails"_s);
  EXPECT_EQ(fiche->BtnTesterSmtp->text(), u"Tester l'envoi d'e-mails"_s);
  EXPECT_EQ(fiche->BtnParamSMTPServeur->InfoChar.FCodeChar, 61459);
}

TEST_F(FicheParametresInternet, UneAdresseDeReponseVideLaisseLaCaseDecochee) {
  auto fiche = Fiche();
  TypeParametresSmtp p = Complets();
  TypeInfoExpediteurSmtp compte = p.GetInfoExpediteur();
  compte.AdresseReponse.clear();
  compte.NomEtAdresse.Adresse = u"pas une adresse"_s;
  p.ComptesExpediteur = ComptesExpediteurParDefaut();
  p.ComptesExpediteur.AjouterInfoExpediteur(compte);
  fiche->ChargerParametres(p);
  // No reply address means no customised reply: loading unticks the box, and the field follows by
  // being disabled.
  EXPECT_FALSE(fiche->chkCustomReply->Checked());
  EXPECT_FALSE(fiche->EditReplyTo->isEnabled());
  // A malformed address comes red, with its explanation.
  EXPECT_FALSE(fiche->EditEmail->toolTip().isEmpty());
  // The malformed text is shown as it was loaded, neither cleaned nor emptied, so the user can
  // correct it.
  EXPECT_EQ(fiche->EditEmail->text(), u"pas une adresse"_s);
}

// An address typed by the user is judged when the field is left: red with its explanation, then back to the
// window-text colour without a hint once corrected.
TEST_F(FicheParametresInternet, UneAdresseSaisieEstJugeeEnQuittantLeChamp) {
  auto fiche = Fiche();
  fiche->ChargerParametres(Complets());
  // Keyboard focus needs a visible, active window, and the judgement depends on losing that focus.
  fiche->show();
  QApplication::setActiveWindow(fiche.get());
  for (const auto& [saisie, indication, couleur] :
       {std::tuple{u"a@b.fr;cd.fr"_s, u"Au moins une des adresses e-mail est mal formée."_s, QColor(0xDC, 0x00, 0x1E)},
        std::tuple{u"c@d.fr"_s, QString(), TColorVersQColor(clWindowText)}}) {
    TQzEdit* champ = fiche->EditAdresseDesCopies;
    // Focus is refused to a disabled or hidden field, whatever the loaded settings made of this
    // one.
    champ->setEnabled(true);
    champ->show();
    champ->setFocus();
    ASSERT_TRUE(champ->hasFocus());
    // On the second pass this is still the first pass's error, which must stay in place while the
    // user types.
    const QString avant = champ->toolTip();
    champ->clear();
    QTest::keyClicks(champ, saisie);
    // Mid-typing nothing is judged yet.
    EXPECT_EQ(champ->toolTip(), avant) << qPrintable(saisie);
    // Moving to another field is what triggers the judgement, so the hint and the colour are read
    // after this line.
    fiche->EditEmail->setFocus();
    EXPECT_EQ(champ->toolTip(), indication) << qPrintable(saisie);
    EXPECT_EQ(champ->palette().color(QPalette::Text), couleur) << qPrintable(saisie);
  }
}

TEST_F(FicheParametresInternet, SansIdentiteConnecteeLeChoixEstMasqueEtLeNomSaisiEstPris) {
  struct Cas {
    bool Masquer;
    QString Adresses;
  };
  // Two ways to have no usable identity: the caller asks to hide it although the session has an
  // address, or the session has a name but no address. The outcome must be the same.
  for (const Cas& cas : {Cas{true, u"prof@college.fr"_s}, Cas{false, QString()}}) {
    const auto session = CreerInterface<TIdentiteSessionEssai>(u"M. Prof"_s, cas.Adresses);
    auto fiche = Fiche(cas.Masquer, false, nullptr, IPtr<IAccesseurLectureSessionCourante>(session.get()));
    TypeParametresSmtp p = Complets();
    TypeInfoExpediteurSmtp compte = p.GetInfoExpediteur();
    // The loaded settings ask for the connected identity although it can't be offered. The dialog
    // must fall back on the typed name and address and read the choice back as false.
    compte.UtiliserIdentiteConnecte = true;
    p.ComptesExpediteur.AjouterInfoExpediteur(compte);
    fiche->ChargerParametres(p);
    EXPECT_TRUE(fiche->rbUtiliserIdenteConnectee->isHidden());
    EXPECT_TRUE(fiche->lblIdentiteConnectee->isHidden());
    EXPECT_TRUE(fiche->rbIdentitePersonnalisee->isHidden());
    EXPECT_TRUE(fiche->EditName->isEnabled());
    const TypeInfoExpediteurSmtp lu = fiche->LireParametres().GetInfoExpediteur();
    EXPECT_EQ(lu.NomEtAdresse.Nom, u"Vie scolaire"_s);
    EXPECT_EQ(lu.NomEtAdresse.Adresse, u"vs@college.fr"_s);
    EXPECT_FALSE(lu.UtiliserIdentiteConnecte);
  }
}

TEST_F(FicheParametresInternet, LIdentiteConnecteeEstProposeeEtLue) {
  const auto session = CreerInterface<TIdentiteSessionEssai>(u"M. Prof"_s, u"prof@college.fr;autre@college.fr"_s);
  auto fiche = Fiche(false, false, nullptr, IPtr<IAccesseurLectureSessionCourante>(session.get()));
  EXPECT_EQ(fiche->lblIdentiteConnectee->Caption(), u"M. Prof (prof@college.fr)"_s);
  TypeParametresSmtp p = Complets();
  TypeInfoExpediteurSmtp compte = p.GetInfoExpediteur();
  compte.UtiliserIdentiteConnecte = true;
  p.ComptesExpediteur.AjouterInfoExpediteur(compte);
  fiche->ChargerParametres(p);
  EXPECT_TRUE(fiche->rbUtiliserIdenteConnectee->Checked());
  // The typed name is greyed while the connected identity is chosen, and the name read back below
  // is the session's, not the "Vie scolaire" that was loaded.
  EXPECT_FALSE(fiche->EditName->isEnabled());
  const TypeInfoExpediteurSmtp lu = fiche->LireParametres().GetInfoExpediteur();
  EXPECT_TRUE(lu.UtiliserIdentiteConnecte);
  EXPECT_EQ(lu.NomEtAdresse.Nom, u"M. Prof"_s);
}

TEST_F(FicheParametresInternet, LaCopieMasqueeResteVerifieeQuandElleEtaitCochee) {
  auto fiche = Fiche(false, true);
  TypeParametresSmtp p = Complets();
  TypeInfoExpediteurSmtp compte = p.GetInfoExpediteur();
  // The copy is ticked in the loaded settings but has no address. Hiding the controls doesn't
  // untick it, so the check still refuses, about a field the user can't see here.
  compte.ConserverUneCopie = true;
  compte.AdresseDesCopies.clear();
  p.ComptesExpediteur.AjouterInfoExpediteur(compte);
  fiche->ChargerParametres(p);
  fiche->show();
  EXPECT_TRUE(fiche->CBConserverUneCopie->isHidden());
  EXPECT_TRUE(fiche->EditAdresseDesCopies->isHidden());
  EXPECT_FALSE(fiche->VerifierSaisie());
  EXPECT_EQ(Boites->Messages, QStringList{u"Vous devez spécifier l'adresse électronique de destination des copies."_s});
}

TEST_F(FicheParametresInternet, LApercuDitSiLesParametresSmtpSontDefinis) {
  auto fiche = Fiche();
  TypeParametresSmtp p = Complets(2525);
  // The port stays at 2525: an empty server name is enough for the settings to count as undefined.
  p.ConfigSmtp.NomServeur.clear();
  fiche->ChargerParametres(p);
  EXPECT_EQ(fiche->lblParamSMTPServeur->Caption(), u"Les paramètres SMTP liés à ce poste ne sont pas définis"_s);
  EXPECT_EQ(fiche->lblParamSMTPServeur->Police().Color, 1966300);
  EXPECT_TRUE(fiche->lblApercuParamSMTPServeur->isHidden());
  // The SMTP form's OK refreshes the preview.
  fiche->EditerConfigSmtp = [](TypeConfigSmtp& ANouvelle) {
    // This function plays the SMTP form, and returning true plays its OK. The new name and the
    // port 2525 give the preview "smtp.college.fr:2525".
    ANouvelle = Complets(2525).ConfigSmtp;
    ANouvelle.NomServeur = u"smtp.college.fr"_s;
    return true;
  };
  fiche->EditerParametresSmtp();
  EXPECT_EQ(fiche->lblParamSMTPServeur->Caption(), u"Les paramètres définis pour ce poste sont :"_s);
  EXPECT_FALSE(fiche->lblApercuParamSMTPServeur->isHidden());
  EXPECT_EQ(fiche->lblApercuParamSMTPServeur->Caption(), u"smtp.college.fr:2525"_s);
  EXPECT_TRUE(fiche->lblApercuParamSMTPServeur->font().bold());
  // The new configuration is already part of what the dialog reads back, without Valider.
  EXPECT_EQ(fiche->LireParametres().ConfigSmtp.NomServeur, u"smtp.college.fr"_s);
}

TEST_F(FicheParametresInternet, LesServicesDuServeurDecidentDuChoixDEnvoi) {
  {
    // The console's case: nothing of the server.
    auto fiche = Fiche();
    fiche->ChargerParametres(Complets());
    fiche->show();
    // isHidden tells whether a control was hidden explicitly, so a control hidden along with its
    // parent would not count.
    EXPECT_TRUE(fiche->rbParamServeur->isHidden());
    EXPECT_TRUE(fiche->rbParamPerso->isHidden());
    EXPECT_TRUE(fiche->btnJournalEvt->isHidden());
    EXPECT_FALSE(fiche->pnlSMTPServeurAvecApercu->isHidden());
    EXPECT_EQ(fiche->PuceParametresServeurSMTP->Caption(), u"Paramètres d'envoi"_s);
    EXPECT_FALSE(fiche->LireParametres().ComptesExpediteur.EnvoyerSurLeServeur);
  }
  {
    auto fiche = Fiche(false, false, IPtr<IServiceEnvoiMailServeur>(CreerInterface<TEnvoiServeurEssai>(true).get()));
    TypeParametresSmtp p = Complets();
    TypeInfoExpediteurSmtp compte = p.GetInfoExpediteur();
    // The account asks to be sent by the server and the service allows it. The SMTP preview is
    // then hidden, since the workstation's own settings aren't used, and the log button appears.
    compte.EnvoyerSurLeServeur = true;
    p.ComptesExpediteur.AjouterInfoExpediteur(compte);
    fiche->ChargerParametres(p);
    fiche->show();
    EXPECT_EQ(fiche->PuceParametresServeurSMTP->Caption(),
              u"Paramètres d'envoi : le serveur est configuré pour prendre en charge l'envoi"_s);
    EXPECT_FALSE(fiche->btnJournalEvt->isHidden());
    EXPECT_TRUE(fiche->btnJournalEvt->isEnabled());
    EXPECT_TRUE(fiche->pnlSMTPServeurAvecApercu->isHidden());
    EXPECT_TRUE(fiche->LireParametres().ComptesExpediteur.EnvoyerSurLeServeur);
  }
  {
    // A service that is present but refuses differs from no service at all: the caption says so
    // and a label explains that the client must send. The log button stays hidden in both cases.
    auto fiche = Fiche(false, false, IPtr<IServiceEnvoiMailServeur>(CreerInterface<TEnvoiServeurEssai>(false).get()));
    fiche->ChargerParametres(Complets());
    fiche->show();
    EXPECT_EQ(fiche->PuceParametresServeurSMTP->Caption(),
              u"Paramètres d'envoi : le serveur n'est pas configuré pour prendre en charge l'envoi"_s);
    EXPECT_FALSE(fiche->lblPriseEnCharge->isHidden());
    EXPECT_EQ(fiche->lblPriseEnCharge->Caption(), u"L'envoi se fait obligatoirement via le client."_s);
    EXPECT_TRUE(fiche->btnJournalEvt->isHidden());
  }
}

TEST_F(FicheParametresInternet, LaPremiereSaisieManquanteSeuleEstSignalee) {
  struct Cas {
    QString Nom, Adresse;
    bool Copie;
    QString Message;
  };
  // The order of the checks is name, address, then address of the copies. The first row lacks all
  // three and expects the message about the name alone; each following row fills in one more
  // field.
  const Cas cas[] = {
      {QString(), QString(), true, u"Vous devez spécifier le nom de l'expéditeur."_s},
      {u"Vie scolaire"_s, QString(), true, u"Vous devez spécifier l'adresse électronique de l'expéditeur."_s},
      {u"Vie scolaire"_s, u"vs@college.fr"_s, true,
       u"Vous devez spécifier l'adresse électronique de destination des copies."_s},
      // A malformed address is the user's choice.
      {u"Vie scolaire"_s, u"pas une adresse"_s, false, QString()},
  };
  for (const Cas& c : cas) {
    // The boxes are shared by the whole test, so each case starts from an empty list.
    Boites->Messages.clear();
    auto fiche = Fiche();
    fiche->ChargerParametres(Complets());
    fiche->EditName->setText(c.Nom);
    fiche->EditEmail->setText(c.Adresse);
    fiche->CBConserverUneCopie->SetChecked(c.Copie);
    // Emptied in every case, so the tick of the copy alone decides whether this address is
    // missing.
    fiche->EditAdresseDesCopies->clear();
    // The check succeeds exactly when no message is expected, and a refusal shows one box.
    EXPECT_EQ(fiche->VerifierSaisie(), c.Message.isEmpty()) << c.Message.toStdString();
    EXPECT_EQ(Boites->Messages, c.Message.isEmpty() ? QStringList() : QStringList{c.Message});
  }
}

TEST_F(FicheParametresInternet, ValiderMarqueLIdentiteEtLaConfigurationConfirmees) {
  auto fiche = Fiche();
  TypeParametresSmtp p = Complets();
  p.ConfigSmtp.Confirmes = false;
  fiche->ChargerParametres(p);
  // Loading and reading back don't confirm anything. Valider is what sets the mark.
  EXPECT_FALSE(fiche->LireParametres().ConfigSmtp.Confirmes);
  fiche->EditEmail->setText(u"  vs2@college.fr \t"_s);
  fiche->Valider();
  EXPECT_EQ(fiche->ModalResult(), mrOk);
  const TypeParametresSmtp lu = fiche->LireParametres();
  EXPECT_TRUE(lu.ConfigSmtp.Confirmes);
  EXPECT_TRUE(lu.GetInfoExpediteur().Confirmes);
  EXPECT_EQ(lu.ComptesExpediteur.CompteUtilise, u"vs2@college.fr"_s);
  EXPECT_FALSE(lu.ParametresIncomplets());
}

TEST_F(FicheParametresInternet, DesParametresIncompletsNeSontPasTestes) {
  auto fiche = Fiche();
  TypeParametresSmtp p = Complets();
  p.ConfigSmtp.NomServeur.clear();
  fiche->ChargerParametres(p);
  // No sending method was given to this dialog, yet the message speaks of incomplete settings:
  // they are checked before any attempt to send.
  fiche->TesterSmtp(Qt::NoModifier);
  EXPECT_EQ(Boites->Messages, QStringList{u"Les paramètres d'envoi des e-mails sont incomplets."_s});
}

TEST_F(FicheParametresInternet, DesJetonsExpiresSontActualisesAvantLeTest) {
  TypeParametresSmtp p = Complets();
  p.ConfigSmtp = ConfigOAuth(u"https://jetons.college.fr/token"_s, 1);
  for (const bool reussite : {false, true}) {
    Boites->Messages.clear();
    auto fiche = Fiche();
    fiche->ChargerParametres(p);
    int appels = 0;
    // Stands for the request to the token server. On success it moves the expiry far ahead; half
    // of the largest value leaves room for a margin to be added without overflow.
    fiche->ActualiserJetons = [&](TypeConfigOAuthSmtp& AConfig) {
      ++appels;
      if (reussite) AConfig.ExpirationJetonAcces = std::numeric_limits<int64_t>::max() / 2;
      return reussite;
    };
    fiche->TesterSmtp(Qt::NoModifier);
    // One refresh per test of the settings, whether it succeeds or not.
    EXPECT_EQ(appels, 1);
    ASSERT_FALSE(Boites->Messages.isEmpty());
    EXPECT_EQ(Boites->Messages[0], reussite ? u"Les jetons OAuth pour l'envoi des e-mails ont été actualisés."_s
                                            : u"L'actualisation des jetons OAuth pour l'envoi des e-mails a échoué."_s);
    // A failure stops there; a success goes on to the test (which fails here: no sending method).
    EXPECT_EQ(Boites->Messages.size(), reussite ? 2 : 1);
    if (reussite) {
      EXPECT_EQ(Boites->Titres.last(), u"La connexion avec le serveur SMTP a échoué"_s);
    }
  }
}

// The test mail reaches aiosmtpd; Shift and Ctrl write the trace into a file of its owner's only, without the
// password nor the mail's text, and open it.
TEST_F(FicheParametresInternet, LeCourrierDeTestArriveEtSaTraceEstPropre) {
  TServeurSmtpEssai serveur;
  // A missing Python module fails the test rather than skipping it.
  if (!serveur.Demarrer(u"clair"_s)) GTEST_FAIL() << "python3-aiosmtpd absent (scripts/dependances.sh l'installe)";
  auto gestionnaire = CreerInterface<TGestionnaireMethodeEnvoiEMail>(
      IPtr<IInstanciateurConvertisseurEMail>(CreerInterface<TInstanciateurConvertisseurStandard>()),
      IPtr<IInstanciateurProtectionEnvoi>());
  // Without this constructor the manager has no way to send and the test mail would end as a
  // failed connection.
  gestionnaire->AjouterConstructeur(
      IPtr<IConstructeurMethodeEnvoiEMail>(CreerInterface<TConstructeurMethodeSmtpAsync>(Attente)));
  // In the user's private folder, never the shared temporary one.
  const QString dossier = DossierPriveExecution(u"traces-messagerie"_s);
  const QString chemin = QDir(dossier).filePath(u"TestParametresSmtp.log"_s);
  // A file left by an earlier run would make the checks that no trace was written fail.
  QFile::remove(chemin);

  auto fiche = Fiche();
  TypeParametresSmtp p = Complets(serveur.Port());
  // The test server is used without a login, so no password is needed for the mail to go.
  p.ConfigSmtp.AvecAuthentification = false;
  fiche->ChargerParametres(p);
  fiche->SetGestionnaireMethodeEnvoiEMail(IPtr<IGestionnaireMethodeEnvoiEMail>(gestionnaire.get()));
  fiche->TesterSmtp(Qt::NoModifier);
  ASSERT_EQ(Boites->Titres.size(), 1) << Boites->Messages.join(u" | "_s).toStdString();
  EXPECT_EQ(Boites->Titres[0], u"La connexion avec le serveur SMTP a pu être établie à partir de ce poste."_s);
  ASSERT_EQ(serveur.Journal().size(), 1);
  // Without the key combination the mail is sent but leaves no trace file, and nothing is opened.
  EXPECT_FALSE(QFile::exists(chemin));
  EXPECT_TRUE(TracesOuvertes.isEmpty());

  // Alt with them is not the trace's combination.
  fiche->TesterSmtp(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  EXPECT_FALSE(QFile::exists(chemin));
  fiche->TesterSmtp(Qt::ShiftModifier | Qt::ControlModifier);
  // Three calls, three mails: plain, with Alt, and with the trace. Alt cancels the trace, not the
  // sending.
  EXPECT_EQ(serveur.Journal().size(), 3);
  ASSERT_EQ(TracesOuvertes, QStringList{chemin});
  struct stat etat{};
  ASSERT_EQ(::stat(QFile::encodeName(chemin).constData(), &etat), 0);
  // The mask keeps the permission bits and drops the file type. 0600 lets the owner alone read and
  // write the file, and 0700 below closes its folder to others.
  EXPECT_EQ(etat.st_mode & 0777, 0600);
  ASSERT_EQ(::stat(QFile::encodeName(dossier).constData(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0700);
  QFile fichier(chemin);
  ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
  const QString trace = QString::fromUtf8(fichier.readAll());
  // The exchange with the server is kept, sender included, while the content of the mail is
  // replaced by a placeholder that starts with "<données : ".
  EXPECT_TRUE(trace.contains(u"MAIL FROM: <vs@college.fr>"_s)) << trace.toStdString();
  EXPECT_TRUE(trace.contains(u"<données : "_s));
  EXPECT_FALSE(trace.contains(u"Ceci est un test."_s));
  QFile::remove(chemin);
}

TEST_F(FicheParametresInternet, LEditeurRendLesParametresValidesSeulement) {
  const auto editeur = CreerInterface<TAncienEditeurParametresEmails>(nullptr, Information(), nullptr, Attente, true,
                                                                     nullptr);
  EXPECT_TRUE(editeur->EstDisponible());
  // One entry for each opening, 1 when the choice of identity was hidden. Option 1 passed to
  // Editer hides it, whether the dialog is then validated or cancelled.
  QList<uint8_t> vus;
  for (const bool valider : {false, true}) {
    TAncienEditeurParametresEmails::AvantAffichage() = [&](TFicheParametresInternet* AFiche) {
      vus << (AFiche->rbIdentitePersonnalisee->isHidden() ? 1 : 0);
      // The name is changed in both passes. On a cancel the caller's settings must still read "Vie
      // scolaire", so the dialog works on settings of its own until it is validated.
      AFiche->EditName->setText(u"Secrétariat"_s);
      // Queued so that the dialog is closed from its event loop, once this hook has returned.
      QMetaObject::invokeMethod(
          AFiche, [AFiche, valider] { valider ? AFiche->Valider() : AFiche->Fermer(mrCancel); }, Qt::QueuedConnection);
    };
    TypeParametresSmtp p = Complets();
    const bool valide = editeur->Editer(p, nullptr, 1, nullptr, nullptr);
    EXPECT_EQ(valide, valider);
    EXPECT_EQ(p.GetInfoExpediteur().NomEtAdresse.Nom, valider ? u"Secrétariat"_s : u"Vie scolaire"_s);
  }
  // The hook holds references to this test's locals and outlives them unless it is cleared.
  TAncienEditeurParametresEmails::AvantAffichage() = nullptr;
  EXPECT_EQ(vus, (QList<uint8_t>{1, 1}));
}

TEST_F(FicheParametresInternet, LaVerificationInsisteTantQueLesParametresSontIncomplets) {
  const auto editeur = CreerInterface<TEditeurEssai>();
  TypeParametresSmtp incomplets = Complets();
  incomplets.ConfigSmtp.NomServeur.clear();
  editeur->Valides = incomplets;
  // Two validations of settings that still lack a server name, then a cancel. Each validation is
  // followed by another request, which makes three openings and three messages, and the cancel
  // ends the loop with false.
  editeur->Reponses = {true, true, false};
  Recenser(IPtr<IEditeurParametresEMails>(editeur.get()));
  EXPECT_FALSE(TUtilitaireMailSMTP::VerificationParamSMTP());
  EXPECT_EQ(editeur->Options.size(), 3);
  EXPECT_EQ(Boites->Messages.size(), 3);
  EXPECT_EQ(Boites->Messages.value(0), u"Veuillez compléter vos paramètres de connexion au serveur de messagerie."_s);

  // Complete settings validated: both sections are in the settings file and the answer is true.
  Boites->Messages.clear();
  editeur->Options.clear();
  editeur->Valides = Complets();
  // One answer is enough this time: the validated settings are complete, so the editor isn't
  // opened again.
  editeur->Reponses = {true};
  EXPECT_TRUE(TUtilitaireMailSMTP::VerificationParamSMTP());
  EXPECT_EQ(Boites->Messages.size(), 1);
  QFile fichier(FichierConfig());
  ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
  const QByteArray contenu = fichier.readAll();
  EXPECT_TRUE(contenu.contains("InfoExpediteur"));
  EXPECT_TRUE(contenu.contains("ConfigSMTP"));
  // Usable now: no editor, no message.
  EXPECT_TRUE(TUtilitaireMailSMTP::VerificationParamSMTP());
  // Still one opening after the second check, which found the stored settings usable.
  EXPECT_EQ(editeur->Options.size(), 1);
  // The console's store hides nothing of the editor.
  EXPECT_EQ(editeur->Options.value(0), 0);
}

// The store's option 2 hides the connected identity (editor option 1); the caller may hide the copy (option 2).
TEST_F(FicheParametresInternet, LesOptionsDeLEditeurViennentDuStockageEtDeLAppelant) {
  const auto editeur = CreerInterface<TEditeurEssai>();
  // The store's options are 4 | 2 = 6, so its option 2 is set and the identity is hidden in both
  // calls.
  const auto stockage = Recenser(IPtr<IEditeurParametresEMails>(editeur.get()), 4 | 2);
  editeur->Reponses = {false, false};
  EXPECT_FALSE(TDemandeParametresInternet::EditerParametres(IPtr<IStockageParametresInternet>(stockage.get()), true,
                                                            nullptr));
  EXPECT_FALSE(TDemandeParametresInternet::EditerParametres(IPtr<IStockageParametresInternet>(stockage.get()), false,
                                                            nullptr));
  // The first call also asks to hide the copy: 1 | 2 = 3. The second doesn't, which leaves 1.
  EXPECT_EQ(editeur->Options, (QList<uint8_t>{3, 1}));
  // Cancelled: nothing written.
  EXPECT_FALSE(QFile::exists(FichierConfig()));
}

TEST_F(FicheParametresInternet, DesComptesQuiEnvoientParLeServeurSuffisent) {
  const auto editeur = CreerInterface<TEditeurEssai>();
  const auto stockage = Recenser(IPtr<IEditeurParametresEMails>(editeur.get()), 0);
  TypeParametresSmtp p = Complets();
  // Without a server name these settings could not be used from the workstation, so the answer
  // depends on the sending by the server alone.
  p.ConfigSmtp.NomServeur.clear();
  TypeInfoExpediteurSmtp compte = p.GetInfoExpediteur();
  compte.EnvoyerSurLeServeur = true;
  p.ComptesExpediteur.AjouterInfoExpediteur(compte);
  // Set on the list as well as on the account above.
  p.ComptesExpediteur.EnvoyerSurLeServeur = true;
  stockage->EcrireParametresSmtp(p);
  // Makes sure the choice survived the writing and the reading. If the store had dropped it, the
  // check below would be made on different settings.
  ASSERT_TRUE(stockage->LireParametresSmtp().ComptesExpediteur.EnvoyerSurLeServeur);
  EXPECT_TRUE(TUtilitaireMailSMTP::VerificationParamSMTP());
  EXPECT_TRUE(editeur->Options.isEmpty());
  EXPECT_TRUE(Boites->Messages.isEmpty());
}

TEST_F(FicheParametresInternet, UnEchecDActualisationRouvreLEditeurEtSonAnnulationAbandonne) {
  const auto editeur = CreerInterface<TEditeurEssai>();
  const auto stockage = Recenser(IPtr<IEditeurParametresEMails>(editeur.get()));
  // Complete settings, so the state of the tokens set on the next line is the one reason left to
  // refuse.
  stockage->EcrireParametresSmtp(Complets());
  stockage->Etat = ejoEchecActualisation;
  try {
    ObtenirParametresEmail();
    // Reached only when ObtenirParametresEmail returns normally, which would let a caller go on
    // without usable settings.
    ADD_FAILURE() << "no abort";
  } catch (const EAbort& e) {
    EXPECT_EQ(e.Message(), u"L'actualisation des jetons OAuth pour l'envoi des e-mails a échoué."_s);
  }
  EXPECT_EQ(Boites->Messages, QStringList{u"L'actualisation des jetons OAuth pour l'envoi des e-mails a échoué."_s});
  // The editor has no answer prepared, so its single opening counts as a cancel, and the abort
  // carries the same text as the box.
  EXPECT_EQ(editeur->Options.size(), 1);

  // Incomplete settings: the editor without a message first, its cancel an abort with the reason.
  Boites->Messages.clear();
  TypeParametresSmtp incomplets = Complets();
  incomplets.ConfigSmtp.NomServeur.clear();
  stockage->EcrireParametresSmtp(incomplets);
  // Put back so that the missing server name is now the only reason.
  stockage->Etat = ejoSansOAuth;
  try {
    ObtenirParametresEmail();
    ADD_FAILURE() << "no abort";
  } catch (const EAbort& e) {
    EXPECT_EQ(e.Message(), u"Les paramètres d'envoi des e-mails sont incomplets."_s);
  }
  // In this case no box is shown: the reason travels in the exception alone.
  EXPECT_TRUE(Boites->Messages.isEmpty());
}

// A workstation without settings: the check opens the dialog, whose settings are filled, tested against aiosmtpd
// and validated; the settings file then holds both sections and the answer is true. Pictures of the dialog go to
// ORQ_CAPTURES_FUMEE when that names a folder.
TEST_F(FicheParametresInternet, UnPosteSansParametresLesDemandeLesTesteEtLesGarde) {
  TServeurSmtpEssai serveur;
  if (!serveur.Demarrer(u"clair"_s)) GTEST_FAIL() << "python3-aiosmtpd absent (scripts/dependances.sh l'installe)";
  auto gestionnaire = CreerInterface<TGestionnaireMethodeEnvoiEMail>(
      IPtr<IInstanciateurConvertisseurEMail>(CreerInterface<TInstanciateurConvertisseurStandard>()),
      IPtr<IInstanciateurProtectionEnvoi>());
  gestionnaire->AjouterConstructeur(
      IPtr<IConstructeurMethodeEnvoiEMail>(CreerInterface<TConstructeurMethodeSmtpAsync>(Attente)));
  // The real editor this time, so the check goes through the store and the editor to an actual
  // dialog.
  const auto stockage = Recenser(IPtr<IEditeurParametresEMails>(
      CreerInterface<TAncienEditeurParametresEmails>(nullptr, Information(), nullptr, Attente, true, nullptr).get()));
  // The manager is given to the store, and the dialog opened from there uses it for its test mail.
  stockage->SetGestionnaireMethodeEnvoiEMail(IPtr<IGestionnaireMethodeEnvoiEMail>(gestionnaire.get()));
  const QString captures = qEnvironmentVariable("ORQ_CAPTURES_FUMEE");
  int ouvertures = 0;
  TAncienEditeurParametresEmails::AvantAffichage() = [&](TFicheParametresInternet* AFiche) {
    ++ouvertures;
    // Plays the SMTP form with the test server's port, which is known only once the server has
    // started.
    AFiche->EditerConfigSmtp = [&](TypeConfigSmtp& ANouvelle) {
      ANouvelle = Complets(serveur.Port()).ConfigSmtp;
      return true;
    };
    // Runs in the dialog's event loop. AFiche is copied because it is a parameter of the hook,
    // which has returned by then; the other names belong to the test body and are still alive.
    QMetaObject::invokeMethod(
        AFiche,
        [&, AFiche] {
          if (!captures.isEmpty()) AFiche->grab().save(QDir(captures).filePath(u"parametres-internet-vide.png"_s));
          AFiche->EditName->setText(u"Vie scolaire"_s);
          AFiche->EditEmail->setText(u"vs@college.fr"_s);
          // The identity and the SMTP settings must both be filled before TesterSmtp, which would
          // otherwise stop at the message about incomplete settings.
          AFiche->EditerParametresSmtp();
          AFiche->TesterSmtp(Qt::NoModifier);
          if (!captures.isEmpty()) AFiche->grab().save(QDir(captures).filePath(u"parametres-internet-rempli.png"_s));
          AFiche->Valider();
        },
        Qt::QueuedConnection);
  };
  const bool utilisables = TUtilitaireMailSMTP::VerificationParamSMTP();
  TAncienEditeurParametresEmails::AvantAffichage() = nullptr;
  EXPECT_TRUE(utilisables);
  // One opening: the settings were complete at the first validation, so the check didn't ask
  // again.
  EXPECT_EQ(ouvertures, 1);
  EXPECT_EQ(serveur.Journal().size(), 1);
  // The request comes first and the result of the test mail second. value gives an empty text when
  // an entry is missing, so a failure is reported instead of stopping the program.
  EXPECT_EQ(Boites->Messages.value(0), u"Veuillez compléter vos paramètres de connexion au serveur de messagerie."_s);
  EXPECT_EQ(Boites->Titres.value(1), u"La connexion avec le serveur SMTP a pu être établie à partir de ce poste."_s);
  QFile fichier(FichierConfig());
  ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
  const QByteArray contenu = fichier.readAll();
  EXPECT_TRUE(contenu.contains("<InfoExpediteur")) << contenu.toStdString();
  EXPECT_TRUE(contenu.contains("<ConfigSMTP")) << contenu.toStdString();
  // Read again through the store, which shows that what was written can be used as it stands.
  EXPECT_FALSE(stockage->LireParametresSmtp().ParametresIncomplets());
}

// Asked for over the main window, the dialog opens centred on it, wherever the pointer is.
TEST_F(FicheParametresInternet, LeDialogueSOuvreAuCentreDeLaFenetrePrincipale) {
  const fenetre_principale_essai::TFenetrePrincipaleEssai principale;
  // The pointer goes to a corner, so a dialog placed beside it would end up far from the centre of
  // the main window.
  QCursor::setPos(5, 5);
  const auto editeur = CreerInterface<TAncienEditeurParametresEmails>(nullptr, Information(), nullptr, Attente, true,
                                                                     nullptr);
  QPoint centre;
  TAncienEditeurParametresEmails::AvantAffichage() = [&centre](TFicheParametresInternet* AFiche) {
    QMetaObject::invokeMethod(
        AFiche,
        [AFiche, &centre] {
          // Read before Fermer, while the dialog still has its place on the screen.
          centre = AFiche->geometry().center();
          AFiche->Fermer(mrCancel);
        },
        Qt::QueuedConnection);
  };
  TypeParametresSmtp p = Complets();
  // Fermer with mrCancel makes Editer answer false.
  EXPECT_FALSE(editeur->Editer(p, nullptr, 0, nullptr, nullptr));
  TAncienEditeurParametresEmails::AvantAffichage() = nullptr;
  // A few pixels of difference are accepted, and the measured point is printed when the check
  // fails.
  EXPECT_LE(principale.EcartAuCentre(centre), 4) << centre.x() << "," << centre.y();
}
