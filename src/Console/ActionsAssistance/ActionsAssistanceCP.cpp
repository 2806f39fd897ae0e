/*
 * Asks an online service which assistance notices to show for the running product, and carries out
 * the assistance actions that open web pages or request client-area access. A request goes out as
 * a small XML document describing the client number, product, profile and country; the XML answer
 * becomes a list of titled, coloured links whose glyphs are checked against a catalogue. The
 * service address comes from a built-in default, a process-wide setting or a test option, in
 * rising priority. Web pages opened from here pass through one check that accepts only http and
 * https addresses with a host.
 */
#include "Console/ActionsAssistance/I_FournisseurActionsAssistance.h"

#include "Application/LiensDocumentation.h"
#include "Application/Systeme/ProcessusExterne.h"
#include "Communication/Sessions/I_SessionUtilisateur.h"
#include "Communication/Authentification/Qui.h"
#include "Dialogues/Internet/DialogueTestAccesInternet.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/CodeLangueCourante.h"
#include "Objets/DictionnaireExtensions.h"
#include "Objets/PaysDistribution.h"
#include "Reseau/Http/ClientHttp.h"
#include "Reseau/Http/ExceptionWinhttp.h"
#include "Reseau/Http/UrlDecomposee.h"
#include "Texte/NomsGlyphes.h"
#include "Texte/Options/OptionsCommunProduits.h"
#include "Texte/Balisage/XMLUtils.h"

#include <QColor>
#include <QUrl>

ORQ_TEXTE(ActionsAssistanceCP_RS_AdresseRefusee, "Ce service est momentanément indisponible, veuillez réessayer ultérieurement.")

namespace {

// The maker's assistance-information service.
constexpr char16_t UrlInfosAssistanceParDefaut[] = u"https://www.talmeo.fr/swqz/InfosAssistanceProduit.php";
constexpr TColor CouleurInfoParDefaut = CouleurRGB(0xFFCB05);
constexpr TypeCodeCharAssistance GlypheInfoInconnu = u'\xE95B';

// Holds the configured address for the whole process. It is returned by reference so that the
// setter writes the same string the readers see; it starts empty, which means the built-in address
// applies.
QString& UrlInfosAssistanceReglee() {
  static QString url;
  return url;
}

// The address really called. An active test option wins over the configured or default one: a
// value starting with a slash replaces just the path, any other value is taken whole as the
// address.
QString UrlInfosAssistance() {
  const auto& option = OptionsCommunProduits()->ApiDemandeAutorisationAssitanceTest;
  const QString base = UrlServiceInfosAssistance();
  if (!option.Active) return base;
  // A path alone stays on the service's host.
  if (option.UrlAPI.startsWith(u'/')) {
    TypeUrlDecomposee url = TypeUrlDecomposee::Create(base);
    url.ParamUrl = option.UrlAPI;
    url.ExtraInfo.clear();
    return url.GetUrlComplete();
  }
  return option.UrlAPI;
}

QString TexteFils(TNoeudXml ANoeud) {
  return ANoeud.Texte();
}

}  // namespace

// ---- Helpers ----

QString UrlServiceInfosAssistance() {
  const QString reglee = UrlInfosAssistanceReglee();
  return reglee.isEmpty() ? QString::fromUtf16(UrlInfosAssistanceParDefaut) : reglee;
}

// An empty address restores the built-in one. A refused address returns false and leaves the
// previous setting untouched; a text made of spaces alone is not empty here, so it is refused too.
bool DefinirUrlServiceInfosAssistance(const QString& AUrl) {
  if (!AUrl.isEmpty() && !AdresseWebOuvrable(AUrl)) return false;
  UrlInfosAssistanceReglee() = AUrl.trimmed();
  return true;
}

bool AdresseWebOuvrable(const QString& AUrl) {
  const QUrl url(AUrl.trimmed(), QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return false;
  const QString schema = url.scheme().toLower();
  return schema == u"http" || schema == u"https";
}

// Raises before anything is launched when the address is refused, an empty one included. Callers
// for whom an empty link means "nothing to do" must test it first.
void OuvrirAdresseWebAssistance(const QString& AUrl) {
  if (!AdresseWebOuvrable(AUrl)) throw Exception(ActionsAssistanceCP_RS_AdresseRefusee);
  // The desktop's opener ends later: its failure (no browser, no opener at all) is told when it comes back.
  OuvrirAvecBureau(AUrl.trimmed(), QStringLiteral("open"), [](const QString& AMessage) { MessageAlerte(AMessage); });
}

// Any kind other than 0 and 1 falls to PERS, including the 0xFF that the request uses when no user
// is known.
QString ProfilAssistance(uint8_t AGenreUtilisateur) {
  switch (AGenreUtilisateur) {
    case 0: return QStringLiteral("ADMIN");
    case 1: return QStringLiteral("PROF");
    default: return QStringLiteral("PERS");
  }
}

// Turns a colour text into a colour in three forms: # and hexadecimal digits, a decimal number, or
// a name. Empty or unreadable text gives the default colour, so a bad value in the answer never
// rejects its notice.
TColor CouleurInfoAssistance(const QString& ATexte) {
  const QString texte = ATexte.trimmed();
  if (texte.isEmpty()) return CouleurInfoParDefaut;
  uint32_t argb = 0;
  bool ok = false;
  if (texte.startsWith(u'#')) {
    const QStringView hexa = QStringView(texte).mid(1);
    // Six digits are red, green, blue; eight put the alpha first. Any other count leaves ok false
    // and so gives the default colour.
    if (hexa.size() == 6 || hexa.size() == 8) argb = hexa.toUInt(&ok, 16);
  } else if (texte.front().isDigit()) {
    // For example 16763653 is 0xFFCB05, the same colour as #FFCB05.
    argb = texte.toUInt(&ok, 10);
  } else {
    // The alpha colours' names ("claRed" or "Red").
    QString nom = texte;
    if (nom.startsWith(u"cla", Qt::CaseInsensitive)) nom = nom.mid(3);
    // The # test matters once the prefix is removed: cla#FF0000 would otherwise pass as a valid
    // colour name.
    if (QColor::isValidColorName(nom) && !nom.startsWith(u'#')) {
      argb = QColor::fromString(nom).rgb();
      ok = true;
    }
  }
  if (!ok) return CouleurInfoParDefaut;
  // Drops the alpha byte: Red gives 0xFFFF0000 from QColor and 0xFF0000 here, as does #80FF0000.
  return CouleurRGB(argb & 0xFFFFFFu);
}

// Appends to AInfos without clearing it, so the caller empties the list first. False means the
// document could not be read; a readable document without any notice returns true and adds
// nothing.
bool LireInfosAssistance(const QByteArray& AReponse, const ICatalogueGlyphes& ACatalogue,
                         QList<TypeInfoImportante>& AInfos) {
  std::unique_ptr<TDocumentXml> document;
  try {
    document = TDocumentXml::Charger(AReponse);
  } catch (const Exception&) {
    return false;
  }
  if (!document || document->Racine().EstNul()) return false;
  for (const TNoeudXml& noeud : document->Racine().SelectionnerNoeuds(u"infosImportantes/infoImportante")) {
    TypeInfoImportante info;
    for (const TNoeudXml& fils : noeud.ElementsFils()) {
      const QString nom = fils.Nom();
      // Children may come in any order and unknown ones are skipped; when one is repeated, the
      // last wins.
      if (nom == u"vornfont") info.VornFont = TexteFils(fils);
      else if (nom == u"titre") info.Libelle = TexteFils(fils);
      else if (nom == u"url") info.URL = TexteFils(fils);
      else if (nom == u"couleurTxt") info.FontColor = CouleurInfoAssistance(TexteFils(fils));
      else if (nom == u"couleurVornFont") info.VornFColor = CouleurInfoAssistance(TexteFils(fils));
    }
    // A notice needs both a title and a link; one without either is dropped and the rest are still
    // read.
    if (info.Libelle.isEmpty() || info.URL.isEmpty()) continue;
    const int32_t index = ACatalogue.IndexDeNom(info.VornFont);
    // An empty or unknown glyph name is replaced by the catalogue's name for the fallback code, so
    // the notice still appears.
    info.VornFont = index >= 0 ? ACatalogue.NomA(index) : ACatalogue.NomA(ACatalogue.IndexDeCode(GlypheInfoInconnu));
    AInfos.append(info);
  }
  return true;
}

// Every element is written even when its source is absent, with an empty text, so the document
// keeps the same shape for the service.
QByteArray DocumentDemandeInfosAssistance(const TypeDonneesActionAssistanceCP& ADonnees) {
  const std::unique_ptr<TDocumentXml> document = TXMLUtils::NouveauDocumentAvecRacine(u"ROOT");
  const TNoeudXml racine = document->Racine();
  const IPtr<IInformationApplication>& info = ADonnees.InformationApplication;
  // Stays at this value without an accessor, a session or an identity, and is then sent as PERS.
  uint8_t genre = 0xFF;
  if (ADonnees.AccesseurSessionUtilisateur) {
    const IPtr<ISessionUtilisateur> session = ADonnees.AccesseurSessionUtilisateur->GetSessionCourante();
    if (session && session->GetQui()) genre = session->GetQui()->GetGenreUtilisateur();
  }
  TXMLUtils::AjouterNoeudTexte(racine, u"NUMEROCLIENT", ADonnees.NumeroClientOuVide());
  TXMLUtils::AjouterNoeudTexte(racine, u"PRODUIT", info ? info->GetCodeProduit() : QString());
  TXMLUtils::AjouterNoeudTexte(racine, u"VERSION", info ? info->GetVersion().EnChaine() : QString());
  TXMLUtils::AjouterNoeudTexte(racine, u"COMPOSANT", info ? info->GetNomApplication() : QString());
  TXMLUtils::AjouterNoeudTexte(racine, u"PROFIL", ProfilAssistance(genre));
  TXMLUtils::AjouterNoeudTexte(racine, u"PAYSDISTRIBUTION",
                               info ? CodePaysDistribution(info->GetPaysDistribution()) : QString());
  TXMLUtils::AjouterNoeudTexte(racine, u"LANGUE", CodeLangueCourante_RS_SP_CodeLangueIso639_1);
  TXMLUtils::AjouterNoeudTexte(
      racine, u"SERVEURCONNECTE",
      ADonnees.InfosServeurConnecte ? LibelleProduitTalmeo(ADonnees.InfosServeurConnecte->GetProduitServeur()) : QString());
  return TXMLUtils::DocumentEnOctets(*document, false);
}

TypeErreurAccesAssistance TypeDonneesActionAssistanceCP::DemanderInfosAssistance(const ICatalogueGlyphes& ACatalogue,
                                                                                 QList<TypeInfoImportante>& AInfos,
                                                                                 QString& AMessage) const {
  AInfos.clear();
  AMessage.clear();
  // Starts as unavailable and changes only after a 200 answer. Another status, a caught connection
  // error or an early exit therefore all count as unavailable.
  TypeErreurAccesAssistance resultat = TypeErreurAccesAssistance::eaaServiceIndisponible;
  // The Internet check runs whenever the service was not reached, an exception leaving too.
  struct TVerification {
    // References, not copies: the destructor must see the final result. The result is declared
    // before this object and so outlives it.
    const TypeDonneesActionAssistanceCP& Donnees;
    const TypeErreurAccesAssistance& Resultat;
    ~TVerification() {
      if (Resultat != TypeErreurAccesAssistance::eaaServiceIndisponible || !Donnees.SessionsHttp) return;
      // Nothing may escape a destructor: an exception thrown while another one is unwinding would
      // end the program.
      try {
        VerifierAccesInternet(Donnees.SessionsHttp, Donnees.Attente, false, {});
      } catch (...) {
      }
    }
  } verification{*this, resultat};
  // Without HTTP sessions nothing can be sent, and the check above is skipped for the same reason.
  if (!SessionsHttp) return resultat;
  const TypeUrlDecomposee url = TypeUrlDecomposee::Create(UrlInfosAssistance());
  try {
    TClientHttp client(SessionsHttp->GetSession(), url.NomServeur, url.PortTcp);
    TRequeteHttp requete(client, Attente, QStringLiteral("POST"), url.ParamUrl + url.ExtraInfo, url.Https, false,
                         QStringLiteral("HTTP/1.1"));
    requete.Executer(DocumentDemandeInfosAssistance(*this),
                     QStringLiteral("Content-Type: text/xml; charset=\"utf-8\""), true);
    if (requete.StatutReponse() == u"200") {
      if (LireInfosAssistance(requete.Reponse(), ACatalogue, AInfos)) {
        resultat = TypeErreurAccesAssistance::eaaOK;
      } else {
        resultat = TypeErreurAccesAssistance::eaaXmlIllisible;
        if (OptionsCommunProduits()->debug)
          MessageAlerte(QString(ActionsAssistanceCP_RS_XmlIllisible) + QString::fromUtf8(requete.Reponse()));
      }
    }
  } catch (const EExceptionWinhttp&) {
  }
  return resultat;
}

// ---- Glyph catalogue ----

TCatalogueGlyphesVornFont::TCatalogueGlyphesVornFont() {
  // Both lists are filled together, so one index designates the name and the code of the same
  // glyph.
  for (const TNomGlyphe& glyphe : CreerListeNomsGlyphes()) {
    FNoms << glyphe.Nom;
    FCodes << glyphe.CodePoint;
  }
}

int32_t TCatalogueGlyphesVornFont::IndexDeNom(const QString& ANom) const {
  return ANom.isEmpty() ? -1 : static_cast<int32_t>(FNoms.indexOf(ANom));
}

int32_t TCatalogueGlyphesVornFont::IndexDeCode(TypeCodeCharAssistance ACode) const {
  return static_cast<int32_t>(FCodes.indexOf(static_cast<uint32_t>(ACode)));
}

// An index out of range gives an empty name, which lets the -1 of a failed search be passed
// straight in.
QString TCatalogueGlyphesVornFont::NomA(int32_t AIndex) const {
  return AIndex >= 0 && AIndex < FNoms.size() ? FNoms.at(AIndex) : QString();
}

// ---- Actions ----

void TActionQuestion::Execute() {
  OuvrirAdresseWebAssistance(FUrl);
}

TypeGenreVisibiliteActionAssistance TAAS_AccederForumDiscussionCP::Visibilite() const {
  return OptionsCommunProduits()->DemandeAccesForum.actif ? TypeGenreVisibiliteActionAssistance::GVAA_Visible
                                                          : TypeGenreVisibiliteActionAssistance::GVAA_Invisible;
}

QString LienSiteAssistance(const TypeDonneesActionAssistanceCP& ADonnees, const QString& APage) {
  const IPtr<IInformationApplication>& info = ADonnees.InformationApplication;
  if (!info) return {};
  return ConstruireLienRedirection(info->GetProduit(), info->GetVersion(), info->GetPaysDistribution(), APage,
                                   CodeLangueCourante_RS_SP_CodeLangueIso639_1, QStringLiteral("ServiceAssistance"));
}

// A registered extension takes over the opening entirely; the redirection link is built only
// without one.
void TAAS_AccederSiteTalmeoCP::Execute() {
  if (const IPtr<IOuvertureSiteAssistance> ouverture = TSingletonDictionnaireExtensions::Get<IOuvertureSiteAssistance>(true)) {
    ouverture->OuvrirPage(FDonneesCP, FPage);
    return;
  }
  const QString lien = LienSiteAssistance(FDonneesCP, FPage);
  // The link is empty when the application information is missing; the action then does nothing
  // instead of raising.
  if (!lien.isEmpty()) OuvrirAdresseWebAssistance(lien);
}

TAAS_AccesEspaceClientCP::TAAS_AccesEspaceClientCP(const TypeDonneesActionAssistanceCP& ADonneesCP,
                                                   bool AAvecInfosNominatives)
    : TActionService(ActionsAssistanceCP_RS_TitreAccesCompteEtablissement, u'\xF2BE',
                     TypeLookBouton::lbNoFrameBottomUp),
      FDonneesCP(ADonneesCP),
      FAvecInfosNominatives(AAvecInfosNominatives) {
  // Without nominative information the name, first name and e-mail stay empty, and the request
  // later carries them so. The values are read once here, so a later change of session is not
  // reflected.
  if (!FAvecInfosNominatives || !FDonneesCP.AccesseurSessionUtilisateur) return;
  if (const auto identite = Supports<IIdentiteNominativeSession>(FDonneesCP.AccesseurSessionUtilisateur)) {
    FNom = identite->GetNom();
    FPrenom = identite->GetPrenom();
    FEmail = identite->GetEMail();
    return;
  }
  // Fallback when the accessor does not offer the nominative identity: only the name can be
  // filled.
  const IPtr<ISessionUtilisateur> session = FDonneesCP.AccesseurSessionUtilisateur->GetSessionCourante();
  if (session && session->GetQui()) FNom = session->GetQui()->GetNom(FormeNomQuiListeUtilisateurs);
}

// Shown only with a client number and application information, and for the three countries listed;
// a new country stays hidden until it is added here.
TypeGenreVisibiliteActionAssistance TAAS_AccesEspaceClientCP::Visibilite() const {
  if (!FDonneesCP.NumeroClient || !FDonneesCP.InformationApplication)
    return TypeGenreVisibiliteActionAssistance::GVAA_Invisible;
  switch (FDonneesCP.InformationApplication->GetPaysDistribution()) {
    case TypePaysDistribution::FRANCE:
    case TypePaysDistribution::ITALIE:
    case TypePaysDistribution::SUISSE: return TypeGenreVisibiliteActionAssistance::GVAA_Visible;
    default: return TypeGenreVisibiliteActionAssistance::GVAA_Invisible;
  }
}

// Does nothing when no extension provides the request. The identity sent is the one captured by
// the constructor.
void TAAS_AccesEspaceClientCP::Execute() {
  const IPtr<IDemandeAccesEspaceClient> demande = TSingletonDictionnaireExtensions::Get<IDemandeAccesEspaceClient>(true);
  if (!demande || !FDonneesCP.InformationApplication) return;
  const IPtr<IInformationApplication>& info = FDonneesCP.InformationApplication;
  TypeDemandeAccesEspaceClient d;
  d.NumeroClient = FDonneesCP.NumeroClientOuVide();
  d.CodePays = CodePaysDistribution(info->GetPaysDistribution());
  d.IdentifiantProduit = info->GetCodeProduit();
  d.Version = info->GetVersion();
  d.AvecInfosNominatives = FAvecInfosNominatives;
  d.Nom = FNom;
  d.Prenom = FPrenom;
  d.Email = FEmail;
  demande->DemanderAccesEspaceClient(FDonneesCP.SessionsHttp, d);
}

void TAAS_AccesTelechargementMiseAJour::Execute() {
  if (!FDonneesCP.InformationApplication) return;
  OuvrirAdresseWebAssistance(
      LienTelechargementMiseAJour(FDonneesCP.InformationApplication, QStringLiteral("ServiceAssistance")));
}
