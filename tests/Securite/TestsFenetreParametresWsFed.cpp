// The WS-Federation settings window (its texts, the status of the metadata check, only the latest check
// counting, the download of the service's metadata, the help sheets per product) and the users' identification
// frame with its dialog.
#include "SecuriteEssai.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Fiches/QzGroupBox.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Progression/QzGaugeInfinie.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "Securite/FrameAS_ConfigClientWsFed.h"
#include "Securite/FrameAS_ParametresClientWsFed.h"
#include "ServeursAdministres/BoitesMessagesEssai.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A provider whose server answers are scripted.
class TFournisseurFenetreWsFedEssai : public TFournisseurInformationsWsFed {
  ORQ_CLASSE(TFournisseurFenetreWsFedEssai, TFournisseurInformationsWsFed)

 public:
  TFournisseurFenetreWsFedEssai() : TFournisseurInformationsWsFed(JeuWsFedEssai(), nullptr, nullptr, nullptr) {}
  // Static because the constructor passes its result to the base class, at a moment when this
  // object's own members do not exist yet.
  static TypeParametresASDelegation JeuWsFedEssai() {
    TypeParametresASDelegation jeu;
    jeu.Nom = u"ADFS du lycée"_s;
    return jeu;
  }
  // Read from a field that TFenetreWsFedEssai fills before it builds the window, so the window
  // finds the right answer from its first display.
  bool GetGereEntityIdForce() override { return GereEntityId; }
  QString GetFederationMetadata() override { return Metadata; }
  // Records the call and says whether it was sent, but gives no answer itself. The test then plays
  // the server: it takes the recorded call identifier and calls the window's subscriber with a
  // success or an error.
  bool VerifierUrlMetadata(const TGUID& AIdAppel, const QString& AUrl) override {
    Verifications << qMakePair(AIdAppel, AUrl);
    return Envoi;
  }
  bool GereEntityId = false;
  // Empty until a test fills it, which is the case where the window refuses the download.
  QString Metadata;
  bool Envoi = true;
  // Call identifier and address of each request, oldest first. A request is recorded even when
  // Envoi is false.
  QList<QPair<TGUID, QString>> Verifications;
};

// Member order matters: the message boxes are in place before the window is built, and on
// destruction the window goes first, then the provider it uses, then the boxes.
struct TFenetreWsFedEssai {
  TServiceBoitesMessagesEssai Boites;
  IPtr<TFournisseurFenetreWsFedEssai> Fournisseur = CreerInterface<TFournisseurFenetreWsFedEssai>();
  std::unique_ptr<TFrameParametresClientWsFed> Fenetre;

  // Runs in a fixed order: the provider receives its flag and parameters, the window is built on
  // it, then Initialiser is called. A test that wants another starting status must change
  // AParametres beforehand, as TableDesStatuts does.
  explicit TFenetreWsFedEssai(const TypeParametresWsFed& AParametres, bool AGereEntityId = false,
                              TypeProduitTalmeo AProduit = ZKV_ORQ) {
    Fournisseur->GereEntityId = AGereEntityId;
    Fournisseur->SetParametres(AParametres);
    Fenetre = std::make_unique<TFrameParametresClientWsFed>(
        nullptr, nullptr, nullptr,
        IPtr<IFournisseurInformationDelegation>(static_cast<IFournisseurInformationWsFed*>(Fournisseur.get())),
        TFournisseurFrameParametresDelegationWsFedBvk::Profils(),
        TFournisseurFrameParametresDelegationWsFedBvk::LibellesProfils(), false, FichesAideWsFed(AProduit));
    Fenetre->Initialiser(u"Définir une délégation Ws-Federation"_s, nullptr, QString());
  }
  // The window is not shown in these tests, so isVisible() would be false for every control.
  // isVisibleTo tells whether the control would appear if the window were shown.
  bool Visible(QWidget* AControle) const { return AControle->isVisibleTo(Fenetre.get()); }
  // Leaves the metadata edit with that text.
  void Saisir(const QString& AUrl) {
    // Setting the text from code does not make the edit lose the focus, so the check is started by
    // hand on the next line. The path through the focus event has its own test,
    // QuitterLAdresseLaFaitVerifierParLeServeur.
    Fenetre->EditUrlServeurWsFed->setText(AUrl);
    Fenetre->VerifierUrlMetadata();
  }
};

// A delegation whose metadata has already been read: login address known, two claims as URI and
// label pairs, status scs_Contacte. The window therefore starts with its buttons enabled.
TypeParametresWsFed ParametresFenetreWsFed() {
  TypeParametresWsFed parametres;
  parametres.Nom = u"ADFS du lycée"_s;
  parametres.UrlDeService = u"https://orq.lycee.fr/orq"_s;
  parametres.ParamAuthWsFed.URLMetadataServeur = u"https://adfs.lycee.fr/FederationMetadata/2007-06/FederationMetadata.xml"_s;
  parametres.ParamAuthWsFed.UrlLogin = u"https://adfs.lycee.fr/adfs/ls/"_s;
  parametres.ParamAuthWsFed.Claims = {{u"urn:upn"_s, u"UPN"_s}, {u"urn:groupe"_s, u"Groupe"_s}};
  parametres.ServeurContacte = scs_Contacte;
  return parametres;
}

}  // namespace

TEST(FenetreParametresWsFed, Textes) {
  TFenetreWsFedEssai essai(ParametresFenetreWsFed());
  TFrameParametresClientWsFed& f = *essai.Fenetre;
  EXPECT_EQ(f.windowTitle(), u"Définir une délégation Ws-Federation"_s);
  EXPECT_EQ(f.lblTitreUrlServeurWsFed->text(), u"Url du serveur Ws-Federation"_s);
  EXPECT_EQ(f.lblTitrelUrlPublique->text(), u"URL de  pour le serveur Ws-Federation :"_s);
  EXPECT_EQ(f.rbPasDeReponse->Caption(), u"Uniquement lorsque le serveur Ws-Federation ne répond pas"_s);
  EXPECT_EQ(f.lblTelechargerMetadata->text(),
            u"Téléchargez la configuration pour la communiquer au serveur Ws-Federation."_s);
  EXPECT_EQ(f.lblErreurContactServeur->text(), u"Impossible de contacter le serveur Ws-Federation"_s);
  EXPECT_EQ(f.BtnOK->text(), u"&Valider"_s);
  // "Annuler | Valider", as in every window.
  EXPECT_LT(f.BtnCancel->geometry().right(), f.BtnOK->x());
  EXPECT_EQ(f.EditNomDelegation->text(), u"ADFS du lycée"_s);
  EXPECT_EQ(f.EditUrlService->text(), u"https://orq.lycee.fr/orq"_s);
  EXPECT_EQ(f.edtUrlLogin->text(), u"https://adfs.lycee.fr/adfs/ls/"_s);
  // The provider says by default that it does not handle the forced identifier, so the panel is
  // hidden; the second window below differs only by that flag.
  EXPECT_FALSE(essai.Visible(f.pnlEntityIdForce));
  TFenetreWsFedEssai avecEntityId(ParametresFenetreWsFed(), true);
  EXPECT_TRUE(avecEntityId.Visible(avecEntityId.Fenetre->pnlEntityIdForce));
  EXPECT_EQ(avecEntityId.Fenetre->chkEntityIdForce->Caption(),
            u"Forcer l'utilisation d'un identifiant unique dédié pour les échanges avec le fournisseur d'identité."_s);
}

// Compares the table of help sheets with the expected one, then checks its effect on a window: a
// sheet with an empty name hides its help button.
TEST(FenetreParametresWsFed, FichesDAideParProduit) {
  struct Cas {
    TypeProduitTalmeo Produit;
    TypeFichesAideWsFed Fiches;
  };
  const Cas cas[] = {
      {ZKV_ORQ, {u"MFicheAuthentificationServeurAdfsOrq"_s, u"MFicheUrlServeurAdfs"_s, u"MFicheUrlPubliqueAdfsOrq"_s,
                 u"MFicheTelechargerMetadataAdfs"_s}},
      {ZKV_MERLUNE, {u"MFicheAuthentificationServeurAdfsQM"_s, u"MFicheUrlServeurAdfs"_s, u"MFicheUrlPubliqueAdfsQM"_s,
                     u"MFicheTelechargerMetadataAdfs"_s}},
      {ZKV_MERLUNEPRIM, {u"MFicheAuthentificationServeurAdfsQM"_s, u"MFicheUrlServeurAdfs"_s,
                         u"MFicheUrlPubliqueAdfsQM"_s, u"MFicheTelechargerMetadataAdfs"_s}},
      {ZKV_HQ, {QString(), u"MFicheUrlServeurAdfs"_s, QString(), u"MFicheTelechargerMetadataAdfs"_s}},
  };
  // The product's number is added to the message, since the same comparison runs for each row.
  for (const Cas& c : cas) EXPECT_EQ(FichesAideWsFed(c.Produit), c.Fiches) << int(c.Produit);
  TFenetreWsFedEssai autre(ParametresFenetreWsFed(), false, ZKV_HQ);
  // ZKV_HQ has no sheet for the direct login nor for the public address, so these two buttons are
  // hidden, while the server address keeps its own.
  EXPECT_FALSE(autre.Visible(autre.Fenetre->BoutonsAide[baLoginDirect]));
  EXPECT_FALSE(autre.Visible(autre.Fenetre->BoutonsAide[baUrlPublique]));
  EXPECT_TRUE(autre.Visible(autre.Fenetre->BoutonsAide[baUrlServeurWsFed]));
}

// Takes one window through scs_Inconnu, scs_EnCours, scs_Erreur, scs_EnCours again, scs_Contacte
// and back to scs_Inconnu. Using the same window also proves that each status undoes the display
// of the one before.
TEST(FenetreParametresWsFed, TableDesStatuts) {
  TypeParametresWsFed parametres = ParametresFenetreWsFed();
  parametres.ServeurContacte = scs_Inconnu;
  TFenetreWsFedEssai essai(parametres);
  TFrameParametresClientWsFed& f = *essai.Fenetre;
  // What the window must show for a status: red label, gauge, login panel, and whether the three
  // buttons tested together are enabled.
  struct Ligne {
    TypeStatutContactServeur Statut;
    bool Erreur, Jauge, Login, Actif;
  };
  auto verifier = [&](const Ligne& l) {
    EXPECT_EQ(f.Statut(), l.Statut);
    EXPECT_EQ(essai.Visible(f.lblErreurContactServeur), l.Erreur) << int(l.Statut);
    EXPECT_EQ(essai.Visible(f.gaugeContactServeur), l.Jauge) << int(l.Statut);
    EXPECT_EQ(essai.Visible(f.pnlUrlLogin), l.Login) << int(l.Statut);
    // The list's type is written out so that pointers to different button classes can convert to
    // QWidget* and share one loop.
    for (QWidget* w : std::initializer_list<QWidget*>{f.btnParametresIdentification, f.BtnTelechargerMetadata, f.BtnOK})
      EXPECT_EQ(w->isEnabled(), l.Actif) << w->objectName().toStdString() << " " << int(l.Statut);
  };
  verifier({scs_Inconnu, false, false, false, false});
  essai.Saisir(u"https://adfs.lycee.fr/md.xml"_s);
  verifier({scs_EnCours, false, true, false, false});
  // ASSERT and not EXPECT, because the next lines read element 0.
  ASSERT_EQ(essai.Fournisseur->Verifications.size(), 1);
  // The identifier sent with the request is the subscriber's own; that is how an answer is matched
  // to its check.
  EXPECT_EQ(essai.Fournisseur->Verifications[0].first, f.Abonne()->IdAppel());
  // Plays the server's failure. The identifier must be the recorded one, otherwise the subscriber
  // ignores the answer.
  f.Abonne()->SurErreurVerificationMetadata(essai.Fournisseur->Verifications[0].first, u"Délai dépassé"_s, scs_Erreur);
  verifier({scs_Erreur, true, false, false, false});
  // The server's reason is not shown, neither in a box nor as the red label's hint.
  EXPECT_NE(f.lblErreurContactServeur->GetHint(), u"Délai dépassé"_s);
  EXPECT_FALSE(f.lblErreurContactServeur->ShowHint());
  EXPECT_TRUE(essai.Boites.Boites->Messages.isEmpty());
  // The same address again: it still makes a new request, recorded at index 1, with a new
  // subscriber to answer.
  essai.Saisir(u"https://adfs.lycee.fr/md.xml"_s);
  TypeParamAuthWsFed lu;
  lu.UrlLogin = u"https://adfs.lycee.fr/adfs/ls/"_s;
  lu.Claims = {{u"urn:nom"_s, u"Nom"_s}};
  f.Abonne()->SurReussiteVerificationMetadata(essai.Fournisseur->Verifications[1].first, lu, scs_Contacte);
  verifier({scs_Contacte, false, false, true, true});
  EXPECT_EQ(f.edtUrlLogin->text(), u"https://adfs.lycee.fr/adfs/ls/"_s);
  // The claims read by the server replace the former ones: UPN and Groupe are gone and only Nom is
  // left.
  EXPECT_EQ(f.LireControles().ParamAuthWsFed.Claims, lu.Claims);
  EXPECT_EQ(f.LireControles().ServeurContacte, scs_Contacte);
  // Once answered, the check is over and the window keeps no subscriber.
  EXPECT_FALSE(f.Abonne());
  // Emptied: unknown, without asking the server.
  essai.Saisir(QString());
  verifier({scs_Inconnu, false, false, false, false});
  // Still the two requests made above: the emptied address added none.
  EXPECT_EQ(essai.Fournisseur->Verifications.size(), 2);
}

// Two checks overlap, and the answer to the first comes after the second has started. The late
// answer must change neither the status nor the login address.
TEST(FenetreParametresWsFed, SeuleLaDerniereVerificationCompte) {
  TFenetreWsFedEssai essai(ParametresFenetreWsFed());
  TFrameParametresClientWsFed& f = *essai.Fenetre;
  essai.Saisir(u"https://premier.fr/md.xml"_s);
  // Kept in a variable because f.Abonne() returns the second subscriber once the next address is
  // entered.
  const IPtr<TFrameParametresClientWsFed::TAbonne> premier = f.Abonne();
  essai.Saisir(u"https://second.fr/md.xml"_s);
  ASSERT_EQ(essai.Fournisseur->Verifications.size(), 2);
  TypeParamAuthWsFed lu;
  lu.UrlLogin = u"https://premier.fr/ls"_s;
  // The first subscriber gets its own identifier, so only the fact that it has been replaced can
  // make the window ignore it.
  premier->SurReussiteVerificationMetadata(essai.Fournisseur->Verifications[0].first, lu, scs_Contacte);
  // The second subscriber ignores an answer to another call.
  f.Abonne()->SurReussiteVerificationMetadata(essai.Fournisseur->Verifications[0].first, lu, scs_Contacte);
  // Still waiting: had either of the two calls counted, the status would be scs_Contacte.
  EXPECT_EQ(f.Statut(), scs_EnCours);
  lu.UrlLogin = u"https://second.fr/ls"_s;
  f.Abonne()->SurReussiteVerificationMetadata(essai.Fournisseur->Verifications[1].first, lu, scs_Contacte);
  EXPECT_EQ(f.Statut(), scs_Contacte);
  EXPECT_EQ(f.edtUrlLogin->text(), u"https://second.fr/ls"_s);
}

TEST(FenetreParametresWsFed, AdressesRefuseesEtEnvoiImpossible) {
  TFenetreWsFedEssai essai(ParametresFenetreWsFed());
  TFrameParametresClientWsFed& f = *essai.Fenetre;
  // Another scheme, no scheme at all, and a text where "http" appears but not at the start.
  for (const QString& url : {u"ftp://adfs.fr/md.xml"_s, u"adfs.lycee.fr/md.xml"_s, u" www.http.fr"_s}) {
    essai.Saisir(url);
    EXPECT_EQ(essai.Boites.Boites->Messages.last(), u"Elle doit impérativement commencer par \"https://\" ou \"http://\""_s);
    // The status stays the one the parameters gave, since a refused address starts no check.
    EXPECT_EQ(f.Statut(), scs_Contacte) << url.toStdString();
  }
  // The refusal comes from the window itself, before the provider is asked.
  EXPECT_TRUE(essai.Fournisseur->Verifications.isEmpty());
  // A check that cannot be sent ends in error rather than waiting for ever.
  essai.Fournisseur->Envoi = false;
  // The scheme in capitals is accepted, so the request does reach the provider, which now answers
  // that it could not be sent.
  essai.Saisir(u"HTTPS://adfs.lycee.fr/md.xml"_s);
  EXPECT_EQ(f.Statut(), scs_Erreur);
  EXPECT_FALSE(f.Abonne());
}

// Typed and left: only the scheme's four letters are required, in any case; the server judges the rest.
TEST(FenetreParametresWsFed, QuitterLAdresseLaFaitVerifierParLeServeur) {
  TFenetreWsFedEssai essai(ParametresFenetreWsFed());
  TFrameParametresClientWsFed& f = *essai.Fenetre;
  // The first text has the four letters but no "://", the second has no host. Both are sent.
  for (const QString& url : {u"hTtPadfs"_s, u"https://"_s}) {
    // Selects the present address so that the typed keys replace it instead of being added to it.
    f.EditUrlServeurWsFed->selectAll();
    QTest::keyClicks(f.EditUrlServeurWsFed, url);
    // The window is not shown, so the focus does not really move; the event that leaving the edit
    // with Tab would cause is sent directly.
    QFocusEvent sortie(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(f.EditUrlServeurWsFed, &sortie);
    ASSERT_FALSE(essai.Fournisseur->Verifications.isEmpty()) << url.toStdString();
    // The address goes to the server exactly as typed, with its mixed case.
    EXPECT_EQ(essai.Fournisseur->Verifications.last().second, url);
    EXPECT_EQ(f.Statut(), scs_EnCours);
  }
  // One request for each exit, although the first was not answered when the second began.
  EXPECT_EQ(essai.Fournisseur->Verifications.size(), 2);
  EXPECT_TRUE(essai.Boites.Boites->Messages.isEmpty());
}

TEST(FenetreParametresWsFed, TelechargementDesMetadonnees) {
  TFenetreWsFedEssai essai(ParametresFenetreWsFed());
  TFrameParametresClientWsFed& f = *essai.Fenetre;
  QString choisi;
  // Takes the place of the file dialog and accepts at once. It captures by reference, so the path
  // given to choisi further down is the one used by the second download.
  f.ChoixFichierMetadata = [&](QString& AFichier) {
    AFichier = choisi;
    return true;
  };
  // The provider has no metadata yet, so a message box appears and no file is written.
  f.TelechargerMetadata();
  EXPECT_EQ(essai.Boites.Boites->Messages.last(),
            u"Le téléchargement de la configuration n'est possible que si vous avez choisi cette délégation pour au "
            "moins un mode de connexion."_s);
  // Removes the folder and the saved file at the end of the test.
  QTemporaryDir dossier;
  choisi = dossier.filePath(u"federation.xml"_s);
  essai.Fournisseur->Metadata = u"<EntityDescriptor entityID=\"https://orq.lycee.fr/orq\"/>"_s;
  f.TelechargerMetadata();
  // The saved file is read back as XML and judged by its attribute, so the test does not depend on
  // the exact bytes written.
  const auto document = TDocumentXml::ChargerFichier(choisi);
  EXPECT_EQ(document->Racine().Attribut(u"entityID"), u"https://orq.lycee.fr/orq"_s);
}

// Changes the window's own controls and, through the identification dialog, a group filter, then
// checks that LireControles returns them together.
TEST(FenetreParametresWsFed, ValiderDonneLesParametresAuFournisseur) {
  TFenetreWsFedEssai essai(ParametresFenetreWsFed());
  TFrameParametresClientWsFed& f = *essai.Fenetre;
  f.EditNomDelegation->setText(u"Nouveau nom"_s);
  f.chkLoginDirect->SetChecked(true);
  f.rbPasDeReponse->SetChecked(true);
  // Called instead of running the dialog modally, which would block the test. It edits the frame
  // as a user would, and returning mrOk makes the window take the changes.
  f.ExecuterIdentification = [](TFicheAS_ConfigClientWsFed* AFiche) {
    auto* frame = dynamic_cast<TFrameASConfigClientWsFed*>(AFiche->Frame());
    // The values are split at the semicolons, trimmed, freed of duplicates and sorted: " b ; a ;b"
    // becomes "a", "b".
    frame->EditsProfils[puEleves]->setText(u" b ; a ;b"_s);
    return int32_t(mrOk);
  };
  f.btnParametresIdentificationClick();
  const TypeParametresWsFed lus = f.LireControles();
  EXPECT_EQ(lus.Nom, u"Nouveau nom"_s);
  EXPECT_TRUE(lus.ParamAuthWsFed.LoginDirect && lus.ParamAuthWsFed.DirectPasDeReponse);
  // The two choices of direct login exclude each other: checking rbPasDeReponse leaves the other
  // one false.
  EXPECT_FALSE(lus.ParamAuthWsFed.DirectToutLeTemps);
  EXPECT_EQ(lus.ParamAuthWsFed.FiltresGroupes[puEleves].Valeurs, (QStringList{u"a"_s, u"b"_s}));
  EXPECT_TRUE(f.PeutFermerAvecOk());
  // Refused although it begins with the four letters that are enough for the metadata address: the
  // rule for the service address is stricter.
  f.EditUrlService->setText(u"HTTPS:orq"_s);
  EXPECT_FALSE(f.PeutFermerAvecOk());
}

// ---- The users' identification ----

namespace {

// The dialog with its frame, without the settings window. Fiche is declared before Frame because
// the frame is built with its address; the frame is held by a plain pointer that this structure
// does not delete.
struct TFrameIdentificationWsFedEssai {
  TFicheAS_ConfigClientWsFed Fiche{nullptr};
  TFrameASConfigClientWsFed* Frame = new TFrameASConfigClientWsFed(
      &Fiche, TFournisseurFrameParametresDelegationWsFedBvk::Profils(),
      TFournisseurFrameParametresDelegationWsFedBvk::LibellesProfils());
  TFrameIdentificationWsFedEssai() { Fiche.HebergerFrame(Frame); }
};

}  // namespace

// Checks the fixed texts, then which rows are enabled. The unique identifier can be edited from
// the start, the name needs the search by identity, and the group values need both that search and
// a chosen group claim.
TEST(FrameIdentificationWsFed, LignesEtActivation) {
  TFrameIdentificationWsFedEssai essai;
  TFrameASConfigClientWsFed& f = *essai.Frame;
  QStringList libelles;
  for (TQzLabel* l : f.Libelles) libelles << l->text();
  EXPECT_EQ(libelles, (QStringList{u"Identifiant unique :"_s, u"Nom :"_s, u"Prénom :"_s, u"Date de naissance :"_s,
                                   u"Code postal :"_s, u"Groupe utilisateur :"_s}));
  EXPECT_EQ(f.chkRechercheParIdentite->Caption(), u"Recherche par identité"_s);
  EXPECT_EQ(f.grpGroupes->title(), u"Personnalisation des valeurs de l'attribut Groupe utilisateur"_s);
  // These two profiles have no edit, only a null pointer, so code that goes through EditsProfils
  // must test each entry.
  EXPECT_FALSE(f.EditsProfils[puInconnu]);
  EXPECT_FALSE(f.EditsProfils[puPersonnelsTechniques]);
  // The label of a profile is found by its object name, which is the name of the enumeration
  // value. ASSERT, because the next line uses the pointer.
  ASSERT_TRUE(f.grpGroupes->findChild<TQzLabel*>(u"puProfesseurs"_s));
  EXPECT_EQ(f.grpGroupes->findChild<TQzLabel*>(u"puProfesseurs"_s)->text(), u"Enseignants :"_s);
  // The buttons stand inside the dialog, under the frame.
  EXPECT_GE(essai.Fiche.PanelBoutons->y(), f.geometry().bottom());

  TypeParametresWsFed parametres = ParametresFenetreWsFed();
  parametres.ParamAuthWsFed.NamespacesAttributs[auwfIdentifiantUnique] = u"urn:upn"_s;
  f.AfficherParametres(parametres);
  // A claim is shown by its label, here UPN for "urn:upn", and its URI goes into the tooltip.
  EXPECT_EQ(f.EditsClaims[auwfIdentifiantUnique]->text(), u"UPN"_s);
  EXPECT_EQ(f.EditsClaims[auwfIdentifiantUnique]->toolTip(), u"urn:upn"_s);
  // No claim is set for the name, and the edit says so instead of staying empty.
  EXPECT_EQ(f.EditsClaims[auwfNom]->text(), u"Ne pas lire cet attribut"_s);
  EXPECT_TRUE(f.EditsClaims[auwfIdentifiantUnique]->isEnabled());
  EXPECT_FALSE(f.EditsClaims[auwfNom]->isEnabled());
  EXPECT_FALSE(f.grpGroupes->isEnabled());
  f.chkRechercheParIdentite->SetChecked(true);
  EXPECT_TRUE(f.EditsClaims[auwfNom]->isEnabled());
  // Still no group claim chosen.
  EXPECT_FALSE(f.grpGroupes->isEnabled());
  // Answers with the position of "Groupe" in the list offered. Searching for it avoids counting
  // the entries placed before the claims.
  f.ChoixRevendication = [](const QString&, const QStringList& ALibelles, const QStringList&, int32_t) {
    return int32_t(ALibelles.indexOf(u"Groupe"_s));
  };
  f.Parcourir(auwfGroupe);
  EXPECT_EQ(f.EditsClaims[auwfGroupe]->text(), u"Groupe"_s);
  EXPECT_TRUE(f.grpGroupes->isEnabled());
  // The group claim is still chosen, but without the search by identity the group values are
  // disabled again.
  f.chkRechercheParIdentite->SetChecked(false);
  EXPECT_FALSE(f.grpGroupes->isEnabled());
}

TEST(FrameIdentificationWsFed, ChoixDesRevendications) {
  TFrameIdentificationWsFedEssai essai;
  TFrameASConfigClientWsFed& f = *essai.Frame;
  TypeParametresWsFed parametres = ParametresFenetreWsFed();
  // Differs from the claim "urn:upn" only by its case.
  parametres.ParamAuthWsFed.NamespacesAttributs[auwfNom] = u"URN:UPN"_s;
  f.AfficherParametres(parametres);
  QString titre;
  QStringList libelles;
  // A value the frame is not expected to send, so that reading -1 later proves the chooser was
  // really called.
  int32_t defaut = -2;
  // Keeps what the frame offers and returns -1, which means that the user cancelled.
  f.ChoixRevendication = [&](const QString& ATitre, const QStringList& ALibelles, const QStringList&, int32_t ADefaut) {
    titre = ATitre;
    libelles = ALibelles;
    defaut = ADefaut;
    return -1;
  };
  f.Parcourir(auwfIdentifiantUnique);
  EXPECT_EQ(titre, u"Choix de la revendication pour l'attribut : Identifiant unique"_s);
  // The unique identifier is not offered "Ne pas lire cet attribut": its list holds the claims
  // alone.
  EXPECT_EQ(libelles, (QStringList{u"UPN"_s, u"Groupe"_s}));
  // No claim is set for this row, so nothing is preselected.
  EXPECT_EQ(defaut, -1);
  f.Parcourir(auwfNom);
  // For the name, the extra entry comes first and moves the claims by one: UPN, index 0 in the
  // previous list, is now at 1.
  EXPECT_EQ(libelles, (QStringList{u"Ne pas lire cet attribut"_s, u"UPN"_s, u"Groupe"_s}));
  // Preselected ignoring case.
  EXPECT_EQ(defaut, 1);
  // Cancelled: nothing changes.
  EXPECT_EQ(f.LireParametres().ParamAuthWsFed.NamespacesAttributs[auwfNom], u"URN:UPN"_s);
}

// The provider announced no claim: its "..." opens no empty list but says why and what to do, under the chooser's
// title; nothing changes.
TEST(FrameIdentificationWsFed, SansRevendicationLeChoixDitPourquoi) {
  // Created before the dialog so that the message is recorded here instead of waiting for a user.
  TServiceBoitesMessagesEssai boites;
  TFrameIdentificationWsFedEssai essai;
  TFrameASConfigClientWsFed& f = *essai.Frame;
  TypeParametresWsFed parametres = ParametresFenetreWsFed();
  parametres.ParamAuthWsFed.Claims.clear();
  f.AfficherParametres(parametres);
  bool ouvert = false;
  f.ChoixRevendication = [&](const QString&, const QStringList&, const QStringList&, int32_t) {
    ouvert = true;
    return -1;
  };
  // The dialog is shown because this test clicks on the real buttons instead of calling Parcourir.
  essai.Fiche.show();
  QTest::mouseClick(f.BoutonsParcourir[auwfIdentifiantUnique], Qt::LeftButton);
  EXPECT_FALSE(ouvert);
  ASSERT_EQ(boites.Boites->Messages.size(), 1);
  EXPECT_TRUE(boites.Boites->Messages.first().startsWith(u"Le serveur WS-Federation n'annonce aucune revendication"_s))
      << boites.Boites->Messages.first().toStdString();
  EXPECT_EQ(f.EditsClaims[auwfIdentifiantUnique]->text(), u"Ne pas lire cet attribut"_s);
  // Another row still offers "Ne pas lire cet attribut", which clears a claim set before.
  QStringList offerts;
  // From here the chooser accepts the first entry, index 0, instead of cancelling.
  f.ChoixRevendication = [&](const QString&, const QStringList& ALibelles, const QStringList&, int32_t) {
    offerts = ALibelles;
    return 0;
  };
  // Needed because the name's row is disabled without the search by identity.
  parametres.ParamAuthWsFed.RechercheParIdentite = true;
  parametres.ParamAuthWsFed.NamespacesAttributs[auwfNom] = u"urn:nom"_s;
  f.AfficherParametres(parametres);
  QTest::mouseClick(f.BoutonsParcourir[auwfNom], Qt::LeftButton);
  // With no claim announced, the list holds only this entry, which is enough to open the chooser.
  EXPECT_EQ(offerts, QStringList{u"Ne pas lire cet attribut"_s});
  EXPECT_TRUE(f.LireParametres().ParamAuthWsFed.NamespacesAttributs[auwfNom].isEmpty());
  // Still the one message of the first click: the second row opened its chooser without any.
  EXPECT_EQ(boites.Boites->Messages.size(), 1);
}

// Displays a set of parameters, changes one edit and reads everything back. What the frame cannot
// show, or no longer offers, must come back as it was.
TEST(FrameIdentificationWsFed, LectureDesParametres) {
  TFrameIdentificationWsFedEssai essai;
  TFrameASConfigClientWsFed& f = *essai.Frame;
  TypeParametresWsFed parametres = ParametresFenetreWsFed();
  // Offered no more: kept, shown by its URI.
  parametres.ParamAuthWsFed.NamespacesAttributs[auwfCodePostal] = u"urn:ancien"_s;
  // This profile and the next have no edit in the frame, so their values can only survive if
  // LireParametres starts from the parameters that were displayed.
  parametres.ParamAuthWsFed.FiltresGroupes[puInconnu].Valeurs = {u"x"_s};
  parametres.ParamAuthWsFed.FiltresGroupes[puPersonnelsTechniques].Valeurs = {u"appariteurs"_s};
  parametres.ParamAuthWsFed.FiltresGroupes[puProfesseurs].Valeurs = {u"a"_s, u"b"_s};
  f.AfficherParametres(parametres);
  EXPECT_EQ(f.EditsClaims[auwfCodePostal]->text(), u"urn:ancien"_s);
  EXPECT_EQ(f.EditsProfils[puProfesseurs]->text(), u"a;b"_s);
  // The same cleaning as in the settings window: trimmed, sorted and without the second "b".
  f.EditsProfils[puParents]->setText(u" b ; a ;b"_s);
  const TypeParametresWsFed lus = f.LireParametres();
  EXPECT_EQ(lus.ParamAuthWsFed.NamespacesAttributs[auwfCodePostal], u"urn:ancien"_s);
  EXPECT_EQ(lus.ParamAuthWsFed.FiltresGroupes[puParents].Valeurs, (QStringList{u"a"_s, u"b"_s}));
  EXPECT_EQ(lus.ParamAuthWsFed.FiltresGroupes[puInconnu].Valeurs, QStringList{u"x"_s});
  EXPECT_EQ(lus.ParamAuthWsFed.FiltresGroupes[puPersonnelsTechniques].Valeurs, QStringList{u"appariteurs"_s});
  EXPECT_EQ(lus.ParamAuthWsFed.Claims, parametres.ParamAuthWsFed.Claims);
}
