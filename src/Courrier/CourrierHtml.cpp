/*
 * Builds an HTML mail as a tree of MIME parts and turns it, with its headers, into the text sent
 * over SMTP. The constructor lays down the skeleton; header values and recipients are stored as
 * they come and are screened for line ends when EntetesEtContenu assembles the headers. The body
 * is kept twice: as ASCII HTML, from which it is read back, and in the text/html part under the
 * transfer encoding its longest line calls for. The static helpers work without a mail: they
 * format dates, map extensions and parse typed addresses.
 */
#include "Courrier/CourrierHtml.h"

#include "Application/Fichiers/QzPath.h"
#include "Plateforme/Encodages.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Format.h"
#include "Texte/Balisage/EntiteHtml.h"
#include "Texte/Balisage/FragmentSgml.h"
#include "Texte/Coordonnees/OutilsAdresseMail.h"

#include <QHash>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

const QString EnteteCodage = QStringLiteral("Content-Transfer-Encoding: ");

QString Guillemets(const QString& ATexte) { return u'"' + ATexte + u'"'; }

// The display form of a name and address, made safe for a header. A name beyond ASCII, holding "=?" or a run too
// long for a folded line is a phrase of encoded words of its own (RFC 2047 §5): its quotes stay out of them, or a
// reader would show them. Any other name keeps its quoted form, whose blanks the folding may use.
QString FormeAffichageEncodee(const TypeNomEtAdresseEMail& ANomEtAdresse) {
  const QString& nom = ANomEtAdresse.Nom;
  bool encoder = nom.contains(QStringLiteral("=?"));
  qsizetype mot = 0;
  for (const QChar c : nom) {
    mot = c == u' ' || c == u'\t' ? 0 : mot + 1;
    if (c.unicode() >= 128 || mot > TEncodageEnteteMime::TailleMaxMotEncode) encoder = true;
  }
  if (!encoder) return TEncodageEnteteMime::EncoderEntete(static_cast<QString>(ANomEtAdresse), true);
  return TEncodageEnteteMime::EncoderEnMots(nom) + QStringLiteral(" <") + ANomEtAdresse.Adresse + u'>';
}

// The lines of one kind of recipients: "N: first,", a tab before each following one, a comma after all but the
// last.
void AjouterLignesDestinataires(QStringList& AEntetes, const QString& ANom, const TypeNomsEtAdressesEMail& AListe) {
  for (qsizetype i = 0; i < AListe.size(); ++i) {
    // A line that starts with a tab continues the header above it, so two recipients under "TO"
    // still make one header. An empty list gives no line at all, hence no bare "TO:".
    QString ligne = (i == 0 ? ANom + QStringLiteral(": ") : QStringLiteral("\t")) + FormeAffichageEncodee(AListe[i]);
    if (i + 1 < AListe.size()) ligne += u',';
    AEntetes.append(ligne);
  }
}

// A header value that holds a line end would start a header (or the body) of its own.
void VerifierSansFinDeLigne(const QString& AValeur) {
  if (AValeur.contains(u'\r') || AValeur.contains(u'\n')) {
    QString montre = AValeur;
    montre.replace(u'\r', u' ').replace(u'\n', u' ');
    throw Exception(Format(CourrierHtml_RS_FinDeLigneDansEntete_S, {montre}));
  }
}

void VerifierNomsEtAdresses(const TypeNomsEtAdressesEMail& AListe) {
  for (const TypeNomEtAdresseEMail& nomEtAdresse : AListe) {
    VerifierSansFinDeLigne(nomEtAdresse.Nom);
    VerifierSansFinDeLigne(nomEtAdresse.Adresse);
  }
}

// Built once, at the first call, then shared. Keys are lower case and compared exactly: "png" is
// found, "PNG" is not.
const QHash<QString, QString>& TableTypesMedia() {
  static const QHash<QString, QString> table = {
      {u"txt"_s, u"text/plain"_s},           {u"htm"_s, u"text/html"_s},
      {u"html"_s, u"text/html"_s},           {u"css"_s, u"text/css"_s},
      {u"png"_s, u"image/png"_s},            {u"gif"_s, u"image/gif"_s},
      {u"jpg"_s, u"image/jpeg"_s},           {u"jpeg"_s, u"image/jpeg"_s},
      {u"bmp"_s, u"image/bmp"_s},            {u"tif"_s, u"image/tiff"_s},
      {u"bz2"_s, u"application/x-bzip"_s},   {u"gz"_s, u"application/x-gzip"_s},
      {u"tar"_s, u"application/x-tar"_s},    {u"zip"_s, u"application/zip"_s},
      {u"aif"_s, u"audio/aiff"_s},           {u"aiff"_s, u"audio/aiff"_s},
      {u"mid"_s, u"audio/mid"_s},            {u"midi"_s, u"audio/mid"_s},
      {u"mp3"_s, u"audio/mpeg"_s},           {u"ogg"_s, u"audio/ogg"_s},
      {u"wav"_s, u"audio/wav"_s},            {u"wma"_s, u"audio/x-ms-wma"_s},
      {u"asf"_s, u"video/x-ms-asf"_s},       {u"asx"_s, u"video/x-ms-asf"_s},
      {u"avi"_s, u"video/avi"_s},            {u"mpg"_s, u"video/mpeg"_s},
      {u"mpeg"_s, u"video/mpeg"_s},          {u"wmv"_s, u"video/x-ms-wmv"_s},
      {u"wmx"_s, u"video/x-ms-wmx"_s},       {u"xml"_s, u"application/xml"_s},
      {u"xsl"_s, u"application/xslt+xml"_s}, {u"doc"_s, u"application/msword"_s},
      {u"rtf"_s, u"application/msword"_s},   {u"xls"_s, u"application/excel"_s},
      {u"pps"_s, u"application/vnd.ms-powerpoint"_s}, {u"ppt"_s, u"application/vnd.ms-powerpoint"_s},
      {u"pdf"_s, u"application/pdf"_s},      {u"ai"_s, u"application/postscript"_s},
      {u"eps"_s, u"application/postscript"_s}, {u"psd"_s, u"image/psd"_s},
      {u"swf"_s, u"application/x-shockwave-flash"_s}, {u"ra"_s, u"audio/vnd.rn-realaudio"_s},
      {u"ram"_s, u"audio/x-pn-realaudio"_s}, {u"rm"_s, u"application/vnd.rn-realmedia"_s},
      {u"rv"_s, u"video/vnd.rn-realvideo"_s}, {u"exe"_s, u"application/x-msdownload"_s},
  };
  return table;
}

// Counts characters, which equal octets only because SetContenuHtml passes text already reduced to
// ASCII. A line of 998 characters passes, a 999th makes the answer true; CR and LF restart the
// count and are not counted themselves.
bool LigneTropLongue(const QString& ATexte) {
  qsizetype largeur = 0;
  for (const QChar c : ATexte) {
    if (c == u'\n' || c == u'\r') largeur = 0;
    else if (++largeur > TCourrierHtml::TailleMaxLigne7bit) return true;
  }
  return false;
}

}  // namespace

// The order of sections matters: the multipart/related part is section 0 of the mail and the HTML
// part section 0 of that one, which is how Corps() and SectionHtml() find them. Attachments come
// after.
TCourrierHtml::TCourrierHtml(const QString& ASeparateur)
    : TObjetMime(QStringLiteral("multipart/mixed; boundary=") + Guillemets(ASeparateur), QString()) {
  SetSeparateur(ASeparateur);
  // Without attachment this container holds only the related part, which itself holds only the
  // HTML, so both need the flag for the mail to go out as a single part.
  SetReduireSiUneSeuleSection(true);
  const QString separateurCorps = ASeparateur + QStringLiteral("_Corps");
  TObjetMime* corps = AjouterSection(QStringLiteral("multipart/related; type=") + Guillemets(u"text/html"_s) +
                                         QStringLiteral("; boundary=") + Guillemets(separateurCorps),
                                     QString());
  corps->SetSeparateur(separateurCorps);
  corps->SetReduireSiUneSeuleSection(true);
  // US-ASCII fits any HTML set later, since SetContenuHtml writes other characters as entities.
  // The 7bit given here is only a start, replaced with each body.
  corps->AjouterSection(QStringLiteral("text/html; charset=") + Guillemets(u"us-ascii"_s), QStringLiteral("7bit"));
}

void TCourrierHtml::Finaliser(const QString& ADateRfc822) { FDateRfc822 = ADateRfc822; }

// Reads the stored ASCII form, not the section, whose content may be quoted-printable. Line ends
// come back as CR LF, whatever the caller had given.
QString TCourrierHtml::ContenuHtml() const { return DecoderEntitesSgml(FHtmlAscii, *GetEntitesHtml(), true); }

void TCourrierHtml::SetContenuHtml(const QString& AHtml) {
  // Entities first: from here on one character is one octet, which the line length test and
  // toLatin1 below both rely on.
  FHtmlAscii = EncoderCaracteresHorsEncodage(AHtml, TEncoding::ASCII(), *GetEntitesHtml());
  // SMTP lines end with CR LF: a bare CR or LF would reach the server as a line end of another kind.
  FHtmlAscii.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  // The step above left LF as the only line end: "a CR LF b CR c" has become "a LF b LF c".
  // Applied directly to a CR LF, this replacement would give CR CR LF.
  FHtmlAscii.replace(u'\n', QStringLiteral("\r\n"));
  // SMTP refuses lines beyond 998 octets: such a body goes quoted-printable, which keeps every line short.
  if (LigneTropLongue(FHtmlAscii)) {
    SectionHtml()->RemplacerEntete(EnteteCodage, EnteteCodage + QStringLiteral("quoted-printable"));
    SectionHtml()->SetContenu(EncoderEnQuotedPrintable(FHtmlAscii.toLatin1()));
  } else {
    // Set in this branch too, since an earlier body with longer lines may have left the part
    // quoted-printable.
    SectionHtml()->RemplacerEntete(EnteteCodage, EnteteCodage + QStringLiteral("7bit"));
    SectionHtml()->SetContenu(FHtmlAscii);
  }
}

void TCourrierHtml::AjouterDestinataireDeGenre(const TypeNomEtAdresseEMail& ANomEtAdresse,
                                               TypeGenreDestinataireEMail AGenre) {
  FDestinataires[AGenre].append(ANomEtAdresse);
}

void TCourrierHtml::AjouterDestinatairesDeGenre(const TypeNomsEtAdressesEMail& ANomsEtAdresses,
                                                TypeGenreDestinataireEMail AGenre) {
  FDestinataires[AGenre].append(ANomsEtAdresses);
}

void TCourrierHtml::AjouterEntetePersonnalise(const QString& AEntete) { FEntetesSup.append(AEntete); }

TObjetMime* TCourrierHtml::AjouterPieceJointe(const QByteArray& APieceJointe, const QString& ANomPieceJointe) {
  const QString typeMedia = TypeMediaExtension(ExtraireExtension(ANomPieceJointe));
  // The safe file name holds no quote, no control character and no blank.
  const QString nomFichier = NomFichierPieceJointe(ANomPieceJointe);
  TObjetMime* piece =
      AjouterSection(typeMedia + QStringLiteral("; name=") + Guillemets(nomFichier), QStringLiteral("base64"));
  piece->AjouterEntete(QStringLiteral("Content-Description: ") + nomFichier);
  piece->AjouterEntete(QStringLiteral("Content-Disposition: attachment; filename=") + Guillemets(nomFichier));
  // An empty file still makes a part, with its headers and no content, and still counts as an
  // attachment.
  if (!APieceJointe.isEmpty()) piece->SetContenu(EncoderEnBase64(APieceJointe));
  FAvecAttachement = true;
  return piece;
}

QString TCourrierHtml::EntetesEtContenu(const TypeInfoExpediteurSmtp& AInfoExpediteur) const {
  // Encoding does not replace these checks: Reply-To, Sender, Date, X-Mailer and the identifier
  // are put into their lines as they stand.
  VerifierNomsEtAdresses({AInfoExpediteur.NomEtAdresse});
  for (const QString* valeur : {&AInfoExpediteur.AdresseReponse, &FDeLaPartDe, &FObjet, &FDateRfc822, &FNomMailer,
                                &FIdentifiant})
    VerifierSansFinDeLigne(*valeur);
  for (const TypeNomsEtAdressesEMail& liste : FDestinataires) VerifierNomsEtAdresses(liste);
  for (const QString& entete : FEntetesSup) VerifierSansFinDeLigne(entete);

  QStringList entetes;
  entetes.append(QStringLiteral("From: ") + FormeAffichageEncodee(AInfoExpediteur.NomEtAdresse));
  if (!AInfoExpediteur.AdresseReponse.isEmpty())
    entetes.append(QStringLiteral("Reply-To: ") + AInfoExpediteur.AdresseReponse);
  if (!FDeLaPartDe.isEmpty()) entetes.append(QStringLiteral("Sender: ") + FDeLaPartDe);
  // In blind copy for all, the recipients are in the envelope alone: the user asked that their addresses be hidden.
  if (!AInfoExpediteur.TousEnCopieCachee) {
    // Recipients of a kind other than these two are written in no header, although their names and
    // addresses were checked above.
    AjouterLignesDestinataires(entetes, QStringLiteral("TO"), FDestinataires[gdeDirect]);
    AjouterLignesDestinataires(entetes, QStringLiteral("CC"), FDestinataires[gdeEnCopie]);
  }
  // The subject is the writer's text: encoded here, where nothing in it is ours already.
  entetes.append(TEncodageEnteteMime::EncoderEntete(QStringLiteral("Subject: ") + FObjet, false, true));
  entetes.append(QStringLiteral("Date: ") + FDateRfc822);
  entetes.append(QStringLiteral("X-Mailer: ") + FNomMailer);
  // The brackets are added here, so the identifier has to be stored without them.
  entetes.append(QStringLiteral("Message-ID: <") + FIdentifiant + u'>');
  entetes.append(FEntetesSup);
  return EnChaine(entetes, true);
}

QString TCourrierHtml::GetDateRfc822() { return GetDateRfc822(QDateTime::currentDateTime()); }

// Day and month names come from fixed English tables, as the mail date format wants, whatever the
// user's locale. AMoment must be valid, since its month serves as an index.
QString TCourrierHtml::GetDateRfc822(const QDateTime& AMoment) {
  static const char* const jours[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const mois[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const QDate date = AMoment.date();
  const QTime heure = AMoment.time();
  // dayOfWeek() runs from 1 for Monday to 7 for Sunday; the remainder by 7 sends Sunday to 0, the
  // head of the table, and leaves the other days in place.
  QString texte = Format(u"%0:s, %1:.2d %2:s %3:.4d %4:.2d:%5:.2d:%6:.2d",
                         {QString::fromLatin1(jours[date.dayOfWeek() % 7]), date.day(),
                          QString::fromLatin1(mois[date.month() - 1]), date.year(), heure.hour(), heure.minute(),
                          heure.second()});
  // The bias is UTC minus local time, in minutes.
  const int biais = -AMoment.offsetFromUtc() / 60;
  // The sign is written apart, so hours and minutes are split from a positive number. Five and a
  // half hours ahead of UTC give a bias of -330, hence 330 / 60 = 5 and 330 % 60 = 30: "+0530".
  // UTC itself gives "+0000".
  const int ecart = biais <= 0 ? -biais : biais;
  texte += biais <= 0 ? QStringLiteral(" +") : QStringLiteral(" -");
  return texte + Format(u"%0:.2d%1:.2d", {ecart / 60, ecart % 60});
}

QString TCourrierHtml::ExtraireExtension(const QString& ANomCompletFichier) {
  // The first point counts, not the last: "photo.png" gives "png", while "archive.tar.gz" gives
  // "tar.gz", which the media type table does not hold.
  const qsizetype point = ANomCompletFichier.indexOf(u'.');
  return point < 0 ? QString() : ANomCompletFichier.mid(point + 1);
}

QString TCourrierHtml::TypeMediaExtension(const QString& AExtension) {
  return TableTypesMedia().value(AExtension, QStringLiteral("application/octet-stream"));
}

// Reads the text one character at a time in three states: plain, between quotes, between angle
// brackets. A bare address ends at a separator or at the end of the text, a bracketed one at ">".
// The first malformed piece refuses the whole text, even after good addresses.
bool TCourrierHtml::TryConstruireNomsEtAdressesEMail(const QString& APrenom, const QString& ANom,
                                                     const QString& AEmail,
                                                     TypeNomsEtAdressesEMail& ANomsEtAdresses) {
  ANomsEtAdresses.clear();
  const QString prenom = APrenom.trimmed();
  const QString nom = ANom.trimmed();
  const QString nomComplet = prenom.isEmpty() ? nom : nom.isEmpty() ? prenom : prenom + u' ' + nom;
  TypeNomsEtAdressesEMail resultat;
  bool entreGuillemets = false;
  bool entreChevrons = false;
  QString accumulateur;
  const auto prendre = [&](const QString& AAdresse) {
    if (!TOutilsAdresseMail::EstCorrectementFormee(AAdresse)) return false;
    resultat.append(TypeNomEtAdresseEMail(nomComplet, AAdresse));
    return true;
  };
  for (const QChar c : AEmail) {
    if (c == u'"') {
      if (entreChevrons) return false;
      entreGuillemets = !entreGuillemets;
    } else if (entreGuillemets) {
      // Separators between quotes do not count, so the comma of a quoted "Last, First" before a
      // bracketed address does not split it. The quoted text itself is dropped.
      continue;
    } else if (c == u',' || c == u'/' || c == u';') {
      if (entreChevrons) return false;
      const QString adresse = accumulateur.trimmed();
      // Empty pieces are skipped: "A;;B;" gives two addresses and no error.
      if (!adresse.isEmpty() && !prendre(adresse)) return false;
      accumulateur.clear();
    } else if (c == u'<') {
      if (entreChevrons) return false;
      // A display name written before the brackets is not an address: names come from the first and last names.
      accumulateur.clear();
      entreChevrons = true;
    } else if (c == u'>') {
      if (!entreChevrons) return false;
      if (!prendre(accumulateur)) return false;
      // Emptied so that the separator after ">" finds nothing to take: in "<A>, B" the comma does
      // not add A a second time.
      accumulateur.clear();
      entreChevrons = false;
    } else {
      accumulateur += c;
    }
  }
  if (entreGuillemets || entreChevrons) return false;
  const QString adresse = accumulateur.trimmed();
  // The last address has no separator after it. A blank text arrives here with nothing to take and
  // returns true with an empty list.
  if (!adresse.isEmpty() && !prendre(adresse)) return false;
  // The caller's list is filled only here, so any refusal on the way leaves it empty.
  ANomsEtAdresses = resultat;
  return true;
}

TypeNomsEtAdressesEMail TCourrierHtml::ConstruireNomsEtAdressesEMail(const QString& APrenom, const QString& ANom,
                                                                    const QString& AEmail) {
  TypeNomsEtAdressesEMail resultat;
  // The message quotes the whole typed text, not the faulty piece. A blank text does not raise: it
  // returns an empty list.
  if (!TryConstruireNomsEtAdressesEMail(APrenom, ANom, AEmail, resultat))
    throw Exception(Format(CourrierHtml_RS_AdresseMailMalFormee_S, {AEmail}));
  return resultat;
}
