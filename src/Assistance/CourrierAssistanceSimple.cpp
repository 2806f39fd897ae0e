/*
 * Builds a support request as an HTML mail and sends it by the web service or by SMTP.
 * InitialiserValeurs must run first: it sets the recipient and the list of functions from which
 * SetCodeFonctionDemande picks. VerificationConformiteInfos tells which required value is lacking,
 * but the sending does not call it. EnvoyerMailAssistance then drives the rest: it composes
 * subject and body, turns the ticked attachments into bytes or temporary files, hands them to the
 * sender chosen by GetMethodeEnvoi and shows the result. A derived class changes the way of
 * sending and the attachments' folder through virtual methods.
 */
#include "Assistance/CourrierAssistanceSimple.h"

#include "Application/Fichiers/QzFile.h"
#include "Application/Fichiers/QzZipFile.h"
#include "Courrier/EnvoiCourriersHtml.h"
#include "Dialogues/Messages/AfficherResultat.h"
#include "Objets/CodeLangueCourante.h"
#include "Objets/PaysDistribution.h"
#include "Plateforme/Encodages.h"
#include "Texte/Balisage/EntiteHtml.h"
#include "Texte/Balisage/FragmentSgml.h"
#include "Texte/Options/OptionsCommunProduits.h"
#include "Texte/Coordonnees/OutilsAdresseMail.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace {

// The one line break used to join, split and mark up the mail; a lone line feed is not seen as a
// break by the methods below.
const QString CrlfCourrier = QStringLiteral("\r\n");

QString Vrai(bool AValeur) { return AValeur ? QStringLiteral("True") : QStringLiteral("False"); }

// The value is escaped here but the name goes in as it is, so pass a literal name and an unescaped
// value.
QString Meta(const QString& ANom, const QString& AValeur) {
  return Format(u"<meta name=\"%0:s\" content=\"%1:s\"/>", {ANom, EchapperXml(AValeur, true)});
}

// The label is inserted as markup and only the value is escaped; a value escaped beforehand would
// show its entities as text.
void AjouterLigneTableau(QStringList& ALignes, const QString& ALibelle, const QString& AValeur) {
  ALignes << QStringLiteral("   <tr>") << QStringLiteral("      <td>") + ALibelle + QStringLiteral("</td>")
          << QStringLiteral("      <td><b>") + EchapperXml(AValeur, false) + QStringLiteral("</b></td>")
          << QStringLiteral("   </tr>");
}

// The dialling code appears only when both parts are filled in. With a code of "33" and no number,
// only the formatted number is returned, not a lone code.
QString TelephoneEnTexte(const TypeTelephone& ATelephone) {
  if (!ATelephone.GetIndicatif().trimmed().isEmpty() && !ATelephone.GetNumero().trimmed().isEmpty())
    return ATelephone.IndicatifFormate() + u' ' + ATelephone.NumeroFormate();
  return ATelephone.NumeroFormate();
}

}  // namespace

TCourrierAssistanceSimple::TCourrierAssistanceSimple(const IPtr<IInformationApplication>& AInformationApplication,
                                                     const IPtr<ISessionsClientsHttp>& ASessionsHttp,
                                                     const IPtr<IAttente>& AAttente)
    : FSessionsHttp(ASessionsHttp),
      FAttente(AAttente),
      FInformationApplication(AInformationApplication),
      FInfosTalmeo(InfosTalmeo(AInformationApplication)) {
  // Made in the body because it needs the URL from FInfosTalmeo, which is certain to be
  // initialised by then.
  FGestionContactAssistance =
      std::make_unique<TGestionContactAssistance>(ASessionsHttp, AAttente, FInfosTalmeo.UrlAssistance);
}

TCourrierAssistanceSimple::~TCourrierAssistanceSimple() = default;

// Puts the request back to its defaults. The derived class calls this before loading its
// remembered values, so what is set here is only a starting point.
void TCourrierAssistanceSimple::InitialiserValeurs() {
  FMethodeEnvoi = me_Http;
  FAvecVersionBase = false;
  FVersionBase = TypeVersion();
  FVersionLogiciel = FInformationApplication->GetVersion();
  const size_t produit = FInformationApplication->GetProduit();
  // A product beyond the end of the address table gets an empty recipient, which the conformity
  // check reports as an e-mail error.
  FEMailContact = produit < FInfosTalmeo.AdresseMailSAV.size() ? FInfosTalmeo.AdresseMailSAV[produit] : QString();
  const auto options = OptionsCommunProduits();
  // In debug mode the address from the options replaces the product's own, even when it is empty.
  if (options->debug) FEMailContact = options->CourrierAssistance.emaildestinataire;
  FFonctionsDemandesWDI = GetFonctionsDemandesWDI(FInformationApplication);
}

// The simple request has no SMTP sending of its own; TCourrierAssistance overrides this.
IPtr<IResultat> TCourrierAssistanceSimple::EnvoyerParSmtp(TEnvoiCourriersHtml&) { return IPtr<IResultat>(); }

// Code and label change together, and only for a code in the list loaded by InitialiserValeurs. An
// unknown code leaves the previous choice in place.
void TCourrierAssistanceSimple::SetCodeFonctionDemande(int32_t ACode) {
  for (const TypeFonctionDemandeWDI& fonction : FFonctionsDemandesWDI) {
    if (fonction.CodeWDI == ACode) {
      FCodeFonction = ACode;
      FFonctionDemande = fonction.Libelle;
      return;
    }
  }
}

QString TCourrierAssistanceSimple::TextePlateforme(TypePlateforme APlateforme) {
  return APlateforme == TypePlateforme::win32 ? QStringLiteral("32bit") : QStringLiteral("64bit");
}

// For client 1234 with the object "Print", the subject is the product name, " - ", the client
// label, " : 1234 - ", the support label and " - Print". A blank object is left out along with its
// separator, and quick mode adds its own label at the end.
QString TCourrierAssistanceSimple::Sujet(bool AModeRapide) {
  QString sujet = FInformationApplication->GetNomProduit() + QStringLiteral(" - ") +
                  CourrierAssistanceSimple_RS_Client.Texte() + QStringLiteral(" : ") +
                  FInformationClient.NumeroClient + QStringLiteral(" - ") + CourrierAssistanceSimple_RS_SAV.Texte();
  if (!FObjetDemande.trimmed().isEmpty()) sujet += QStringLiteral(" - ") + FObjetDemande;
  if (AModeRapide) sujet += QStringLiteral(" - ") + CourrierAssistanceSimple_RS_EnvoiCBCDirect.Texte();
  return sujet;
}

QString TCourrierAssistanceSimple::DescriptionHtml(const QString& ATexte) {
  // The order matters. Escaping after the entities are made would escape their ampersands again,
  // and escaping after the next step would turn the <br> tags into visible text. Thus "a<b", a
  // line break and "é" become "a&lt;b<br>", the line break and an entity.
  QString texte = EncoderCaracteresHorsEncodage(EchapperXml(ATexte, false), TEncoding::ASCII(), *GetEntitesHtml());
  texte.replace(CrlfCourrier, QStringLiteral("<br>") + CrlfCourrier);
  return QStringLiteral("<p><b>") + texte + QStringLiteral("</b></p>");
}

// Wraps lines longer than ALongueurMax, which must be at least 1 or a line without spaces would
// never get shorter. Existing line breaks are kept, and empty lines too.
QString TCourrierAssistanceSimple::CouperLignes(const QString& ATexte, qsizetype ALongueurMax) {
  QStringList sortie;
  for (QString ligne : ATexte.split(CrlfCourrier)) {
    while (ligne.size() > ALongueurMax) {
      // The search starts at the last position allowed. With a maximum of 10, "abcdefgh ijkl" has
      // its space at index 8 and gives "abcdefgh" and "ijkl". A space at index 0 is ignored
      // because cutting there would produce an empty line.
      const qsizetype espace = ligne.lastIndexOf(u' ', ALongueurMax - 1);
      const qsizetype coupure = espace > 0 ? espace : ALongueurMax;
      sortie << ligne.left(coupure);
      // The space at the cut is dropped, since the line break takes its place. A hard cut drops
      // nothing: 13 characters without a space give 10 and then 3.
      ligne = ligne.mid(espace > 0 ? coupure + 1 : coupure);
    }
    sortie << ligne;
  }
  return sortie.join(CrlfCourrier);
}

// Writes much of the information twice: as meta tags in the head, with fixed names and
// untranslated values such as "True", and as labelled tables in the body for a reader. A field
// added to the request usually needs both places.
QString TCourrierAssistanceSimple::CorpsHtml(bool AModeRapide, const QString& AIdentifiantSaviste) {
  const TypeOptionsLibelleVersion sansNom{olvSansNom};
  const QString versionLogiciel = FInformationApplication->GetLibelleVersion(4, sansNom).trimmed();
  const QString plateforme = TextePlateforme(FInformationApplication->GetPlateforme());
  QStringList l{QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">"),
                QStringLiteral("<html>"), QStringLiteral("  <head>"),
                QStringLiteral("    <meta http-equiv=\"Content-Type\""),
                QStringLiteral("          content=\"text/html; charset=us-ascii\">")};
  l << Meta(QStringLiteral("ref_client"), FInformationClient.NumeroClient)
    << Meta(QStringLiteral("cbcdirect"), Vrai(AModeRapide));
  if (!AIdentifiantSaviste.isEmpty()) l << Meta(QStringLiteral("identifiant_saviste"), AIdentifiantSaviste);
  if (!FRneEtablissement.trimmed().isEmpty()) l << Meta(QStringLiteral("rne"), FRneEtablissement);
  if (!FNomEtablissement.trimmed().isEmpty()) l << Meta(QStringLiteral("etablissement"), FNomEtablissement);
  l << Meta(QStringLiteral("heberge"), Vrai(FInformationClient.VersionHebergee))
    << Meta(QStringLiteral("logiciel_version"), versionLogiciel) << Meta(QStringLiteral("plateforme"), plateforme)
    << Meta(QStringLiteral("gamme"), FInformationApplication->GetCodeProduit())
    << Meta(QStringLiteral("pays_distribution"), CodePaysDistribution(FInformationApplication->GetPaysDistribution()))
    << Meta(QStringLiteral("langue_logiciel"), CodeLangueCourante_RS_SP_CodeLangueIetf);
  // Code and label share one value: code 12 with the label "Notes" gives "12|Notes". Without a
  // chosen function the tag is absent.
  if (FCodeFonction > 0)
    l << Meta(QStringLiteral("fonction"), QStringLiteral("%1|%2").arg(FCodeFonction).arg(FFonctionDemande));
  if (!FNumTicket.trimmed().isEmpty()) l << Meta(QStringLiteral("ref_ticket"), FNumTicket);
  l << QStringLiteral("    <title>") + EchapperXml(Sujet(AModeRapide), false) + QStringLiteral("</title>")
    << QStringLiteral("  </head>") << QStringLiteral("  <body>");

  if (!FNumTicket.isEmpty()) {
    l << QStringLiteral("<table>");
    AjouterLigneTableau(l, CourrierAssistanceSimple_RS_NumeroTicket, FNumTicket);
    l << QStringLiteral("</table>") << QStringLiteral("<br>");
  }
  l << QStringLiteral("<table>");
  QString compte = FInformationClient.NumeroClient;
  // The hosted mark is added to the displayed account only; the head keeps the bare client number
  // and a separate tag.
  if (FInformationClient.VersionHebergee)
    compte += QStringLiteral(" (") + CourrierAssistanceSimple_RS_Heberge.Texte() + u')';
  AjouterLigneTableau(l, CourrierAssistanceSimple_RS_NumeroCompte, compte);
  if (!FRneEtablissement.trimmed().isEmpty()) AjouterLigneTableau(l, CourrierAssistanceSimple_RS_RNE, FRneEtablissement);
  if (!FNomEtablissement.trimmed().isEmpty())
    AjouterLigneTableau(l, CourrierAssistanceSimple_RS_Etablissement, FNomEtablissement);
  AjouterLigneTableau(l, CourrierAssistanceSimple_RS_Expediteur, FNomExpediteur);
  AjouterLigneTableau(l,
                      CourrierAssistanceSimple_RS_Ligne.Texte() + u' ' +
                          (FTelephoneDirect ? CourrierAssistanceSimple_RS_Directe : CourrierAssistanceSimple_RS_Standard)
                              .Texte() +
                          QStringLiteral(" :"),
                      TelephoneEnTexte(FTelephone));
  AjouterLigneTableau(l, CourrierAssistanceSimple_RS_Portable, TelephoneEnTexte(FPortable));
  if (!AIdentifiantSaviste.isEmpty())
    AjouterLigneTableau(l, CourrierAssistanceSimple_RS_IdTechnicien, AIdentifiantSaviste);
  l << QStringLiteral("</table>") << QStringLiteral("<br><br>");

  QString produit = FInformationApplication->GetNomApplication().trimmed();
  // The server part appears only when a description is returned, so a request made without a
  // connection shows the product name alone.
  const QString serveur = GetDescriptionServeurConnecte();
  if (!serveur.trimmed().isEmpty())
    produit += QStringLiteral(" ( ") + CourrierAssistanceSimple_RS_ConnecteAUnServeur.Texte() + u' ' + serveur +
               QStringLiteral(" )");
  l << QStringLiteral("<p><b>") + EchapperXml(produit, false) + QStringLiteral("</b></p>");

  l << QStringLiteral("<table>");
  // The base's version is shown only when its archive goes with the mail; a known version without
  // an archive is left out.
  if (FAvecVersionBase && !FNomFichierZip.isEmpty())
    AjouterLigneTableau(l, CourrierAssistanceSimple_RS_VersionBase,
                        FInformationApplication->GetLibelleVersionDe(FVersionBase, 4, sansNom).trimmed());
  AjouterLigneTableau(l, CourrierAssistanceSimple_RS_VersionLogiciel,
                      versionLogiciel + QStringLiteral(" (") + plateforme + u')');
  if (FCodeFonction > 0) AjouterLigneTableau(l, CourrierAssistanceSimple_RS_Fonction, FFonctionDemande);
  l << QStringLiteral("</table>") << QStringLiteral("<br><br>");

  // Quick mode puts its label in place of the description, so a description entered beforehand
  // does not go into the body.
  if (AModeRapide) {
    l << QStringLiteral("<p><b>") + CourrierAssistanceSimple_RS_EnvoiCBCDirect.Texte() + QStringLiteral("</b></p>");
  } else {
    l << QStringLiteral("<p>") + CourrierAssistanceSimple_RS_DescriptionProbleme.Texte() + QStringLiteral("</p>")
      << DescriptionHtml(FDescription.join(CrlfCourrier));
  }
  // Wrapping comes last so that it covers the whole document, tags included. A cut at a space is
  // harmless in HTML, where a line break counts as white space. The list itself leaves body and
  // html open; FinHTML is appended to it before the wrapping.
  return CouperLignes(l.join(CrlfCourrier) + CrlfCourrier + TCourrierHtml::FinHTML(), LongueurMaxLigne);
}

// Used by the SMTP way only. Values that may hold free text go through ValeurEntete before they
// enter a header line. Unlike the meta tag, the function header is present even when none is
// chosen.
QStringList TCourrierAssistanceSimple::EntetesSmtp() {
  const auto valeur = [](const QString& AValeur) { return TGestionContactAssistance::ValeurEntete(AValeur); };
  return {QStringLiteral("X-NClient: ") + valeur(FInformationClient.NumeroClient),
          QStringLiteral("X-Gamme: ") + valeur(FInformationApplication->GetCodeProduit()),
          QStringLiteral("X-Fonction: %1|%2").arg(FCodeFonction).arg(valeur(FFonctionDemande)),
          QStringLiteral("X-PaysDistribution: ") +
              CodePaysDistribution(FInformationApplication->GetPaysDistribution()),
          QStringLiteral("X-LangueLogiciel: ") + CodeLangueCourante_RS_SP_CodeLangueIetf.Texte(),
          QStringLiteral("X-NTicket : ") + valeur(FNumTicket)};
}

// Returns the first problem found, so the order of the tests decides what the user is asked to
// correct first. One phone number of the two is enough.
TypeErreurConformiteInfos TCourrierAssistanceSimple::VerificationConformiteInfos() {
  if (FDescription.join(CrlfCourrier).isEmpty()) return TECIDescription;
  if (FNomExpediteur.isEmpty()) return TECINomExpediteur;
  if (FTelephone.GetNumero().isEmpty() && FPortable.GetNumero().isEmpty()) return TECITelephone;
  if (FEMailContact.isEmpty() || FAdresseExpediteur.isEmpty() ||
      !TOutilsAdresseMail::SontCorrectementFormees(FAdresseExpediteur) ||
      !TOutilsAdresseMail::SontCorrectementFormees(FEMailContact))
    return TECIEmail;
  // A function is required only when the product offers a list of them; otherwise there would be
  // nothing to choose from.
  if (!FFonctionsDemandesWDI.isEmpty() && FCodeFonction <= 0) return TECIFonctionDemande;
  return TECIAucun;
}

bool TCourrierAssistanceSimple::VerificationExistenceBase(const QString& ANomBase) {
  return !ANomBase.isEmpty() && QFileInfo::exists(ANomBase);
}

int32_t TCourrierAssistanceSimple::AfficherResultatEnvoi(const IPtr<IResultat>& AResultat) {
  // A cancellation is shown too; the box comes at once, outside the queue of pending boxes.
  return AfficherResultat(AResultat, QString(), false, true, false);
}

// Each piece carries its content in one of two forms, bytes or the path of a temporary file,
// depending on whether the request has a folder. Both senders test for an empty path to tell them
// apart.
QList<TCourrierAssistanceSimple::TPieceAEnvoyer> TCourrierAssistanceSimple::PreparerPiecesJointes() {
  QList<TPieceAEnvoyer> pieces;
  const QString dossier = RepertoireFichiersEnvoi();
  for (const auto& piece : FPiecesJointes) {
    // Unticked or unavailable attachments are skipped without a message.
    if (!piece->EstDisponible() || !piece->GetCochee()) continue;
    TPieceAEnvoyer envoi{piece->GetNomFichier(), QString(), QByteArray()};
    // An attachment whose content cannot be produced is left out; the mail still goes.
    if (dossier.isEmpty()) {
      QBuffer tampon;
      tampon.open(QIODevice::ReadWrite);
      if (!piece->EcrireDansFlux(&tampon)) continue;
      envoi.Octets = tampon.data();
    } else {
      // Written by blocks into a file of the user's alone, uploaded from it by blocks too.
      envoi.Chemin = NomFichierTemporaire(dossier, QStringLiteral("PieceJointe"), QString());
      QFile fichier(envoi.Chemin);
      // The flush is part of the test because buffered data may fail to reach the disk only at
      // that point, for example when it is full.
      const bool ecrit = CreerFichierPrive(fichier) && piece->EcrireDansFlux(&fichier) && fichier.flush();
      fichier.close();
      if (!ecrit) {
        // A rejected file never enters the list, so the clean-up in EnvoyerMailAssistance would
        // not find it; it has to go here.
        fichier.remove();
        continue;
      }
    }
    pieces << envoi;
  }
  return pieces;
}

// The base's archive, if there is one, is added first, then the attachments in the order they were
// prepared.
IPtr<IResultat> TCourrierAssistanceSimple::EnvoyerParServiceWeb(const QString& ASujet, const QString& AHtml,
                                                                const QList<TPieceAEnvoyer>& APiecesJointes) {
  TMailAssistance mail;
  mail.ClientId = FInformationClient.NumeroClient;
  mail.Produit = FInformationApplication->GetCodeProduit();
  mail.Destinataire = FEMailContact;
  mail.Expediteur = FAdresseExpediteur;
  mail.Sujet = ASujet;
  mail.Description = AHtml;
  if (!FNomFichierZip.isEmpty()) mail.AjouterFichier(FNomFichierZip);
  for (const TPieceAEnvoyer& piece : APiecesJointes) {
    if (piece.Chemin.isEmpty()) {
      QBuffer tampon;
      tampon.setData(piece.Octets);
      tampon.open(QIODevice::ReadOnly);
      mail.AjouterFlux(piece.Nom, &tampon);
      continue;
    }
    auto pieceJointe = TPieceJointeAssistance::CreerPieceJointeAvecChemin(piece.Chemin);
    // The temporary file has a generated name, so the attachment's own name is put back for the
    // recipient.
    pieceJointe->NomFichier = piece.Nom;
    mail.AjouterPieceJointe(std::move(pieceJointe));
  }
  FGestionContactAssistance->SetProgression(FProgression);
  return FGestionContactAssistance->EnvoyerAttente(mail);
}

// Builds the same request as an SMTP mail, with the identifying values also in custom headers. The
// archive and the attachments are read wholly into memory here. A file that cannot be opened
// raises out of this method before anything is sent.
IPtr<IResultat> TCourrierAssistanceSimple::EnvoyerCourrierSmtp(const QString& ASujet, const QString& AHtml,
                                                               const QList<TPieceAEnvoyer>& APiecesJointes) {
  TEnvoiCourriersHtml envoi(FInformationApplication->GetNomProduit(),
                            FInformationApplication->GetNomProduit() + u' ' +
                                FInformationApplication->GetLibelleVersion(4, TypeOptionsLibelleVersion{olvSansNom}),
                            false);
  // The progress window follows the SMTP sending as it follows the web service's.
  envoi.SetProgression(FProgression);
  TCourrierHtml* courrier = envoi.NouveauCourrierHtml();
  for (const QString& entete : EntetesSmtp()) courrier->AjouterEntetePersonnalise(entete);
  courrier->AjouterDestinatairesDeGenre(TCourrierHtml::ConstruireNomsEtAdressesEMail(QString(), QString(), FEMailContact),
                                        gdeDirect);
  courrier->SetObjet(ASujet);
  courrier->SetContenuHtml(AHtml);
  if (!FNomFichierZip.isEmpty()) {
    QFile base(FNomFichierZip);
    if (!base.open(QIODevice::ReadOnly))
      throw Exception(QzZipFile_RS_OuvertureImpossible_SS, {FNomFichierZip, base.errorString()});
    courrier->AjouterPieceJointe(base.readAll(), QFileInfo(FNomFichierZip).fileName());
  }
  for (const TPieceAEnvoyer& piece : APiecesJointes) {
    if (piece.Chemin.isEmpty()) {
      courrier->AjouterPieceJointe(piece.Octets, piece.Nom);
      continue;
    }
    QFile fichier(piece.Chemin);
    if (!fichier.open(QIODevice::ReadOnly))
      throw Exception(QzZipFile_RS_OuvertureImpossible_SS, {piece.Chemin, fichier.errorString()});
    courrier->AjouterPieceJointe(fichier.readAll(), piece.Nom);
  }
  // Only the sending itself is covered: its exceptions become an error result, which the caller
  // shows like one returned normally.
  try {
    return EnvoyerParSmtp(envoi);
  } catch (const Exception& e) {
    return IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TErreur>(e.Message())));
  }
}

// Returns true when the request was sent. The two local guards do the clean-up on every way out,
// exceptions included, and run in reverse order: the temporary files go first, then the progress
// window is hidden.
bool TCourrierAssistanceSimple::EnvoyerMailAssistance(bool AModeRapide, const QString& AIdentifiantSaviste) {
  if (FProgression) FProgression->Afficher();
  struct TMasquer {
    IPtr<IProgression> Progression;
    ~TMasquer() {
      if (Progression) Progression->Masquer();
    }
  } masquer{FProgression};
  const QString sujet = Sujet(AModeRapide);
  const QString html = CorpsHtml(AModeRapide, AIdentifiantSaviste);
  const QList<TPieceAEnvoyer> pieces = PreparerPiecesJointes();
  // The files written for this sending go with it; the next attempt writes its own.
  struct TRetirer {
    // Held by reference, so this guard must be declared after the list in order to be destroyed
    // before it.
    const QList<TPieceAEnvoyer>& Pieces;
    ~TRetirer() {
      for (const TPieceAEnvoyer& piece : Pieces)
        if (!piece.Chemin.isEmpty()) QFile::remove(piece.Chemin);
    }
  } retirer{pieces};
  // Read once, so that the sender used and the meaning given to a null result below rest on the
  // same answer.
  const TypeMethodeEnvoi methode = GetMethodeEnvoi();
  const IPtr<IResultat> resultat =
      methode == me_Http ? EnvoyerParServiceWeb(sujet, html, pieces) : EnvoyerCourrierSmtp(sujet, html, pieces);
  // No result means success for SMTP but failure for the web service, and nothing is shown in
  // either case.
  if (!resultat) return methode == me_Smtp;
  const bool succes = !resultat->EstErreur();
  // Shown for a success as well as for an error.
  AfficherResultatEnvoi(resultat);
  return succes;
}
