/*
 * Builds the address of a product documentation page and opens it in the browser when the label is
 * clicked. The host is a process-wide setting behind a mutex; Lien joins it to the query that
 * describes the product, and Ouvrir filters the address before handing it to the platform. The
 * label computes its address once, in its constructor, so a host set by DefinirHote later does not
 * change labels that already exist.
 */
#include "Dialogues/MotsDePasse/LabelLienPolitiqueMdP.h"

#include "Objets/PaysDistribution.h"
#include "Texte/Liens.h"

#include <QMouseEvent>
#include <QMutex>
#include <QStringList>
#include <QUrlQuery>

namespace {

// Verrou guards Hote; an empty Hote means the default host applies.
struct THoteDocumentation {
  QMutex Verrou;
  QString Hote;
};

// A local static is built at the first call, so it is ready even for code that runs during static
// initialisation.
THoteDocumentation& HoteDocumentation() {
  static THoteDocumentation hote;
  return hote;
}

// Joins the numbers in order: 1, 4 and 2 give "1.4.2".
QString VersionEnTexte(const TypeVersion& AVersion) {
  QStringList numeros;
  for (const uint32_t n : AVersion.Numeros) numeros.append(QString::number(n));
  return numeros.join(u'.');
}

}  // namespace

// Returns a copy made under the lock, so the caller keeps no reference to the shared text.
QString TLienDocumentationProduit::Hote() {
  QMutexLocker verrou(&HoteDocumentation().Verrou);
  return HoteDocumentation().Hote.isEmpty() ? QString::fromUtf16(HoteDocumentationParDefaut)
                                            : HoteDocumentation().Hote;
}

// The text is normalised before the lock is taken. Lien appends the page name directly, hence the
// final slash: "doc" is stored as "doc/". Blank text stays empty and brings the default back.
void TLienDocumentationProduit::DefinirHote(const QString& AHote) {
  QString hote = AHote.trimmed();
  if (!hote.isEmpty() && !hote.endsWith(u'/')) hote += u'/';
  QMutexLocker verrou(&HoteDocumentation().Verrou);
  HoteDocumentation().Hote = hote;
}

QUrl TLienDocumentationProduit::Lien(IInformationApplication* AInformation, const QString& APage,
                                     const QString& ALangue, const QString& AFlag) {
  QUrl adresse(Hote() + QStringLiteral("redirect.php"));
  QUrlQuery requete;
  // Without AInformation the product keys are still written, with empty values, so the query keeps
  // the same keys in the same order.
  requete.addQueryItem(QStringLiteral("produit"), AInformation ? AInformation->GetCodeProduit() : QString());
  requete.addQueryItem(QStringLiteral("page"), APage);
  requete.addQueryItem(QStringLiteral("version"), AInformation ? VersionEnTexte(AInformation->GetVersion()) : QString());
  requete.addQueryItem(QStringLiteral("distrib"),
                       AInformation ? CodePaysDistribution(AInformation->GetPaysDistribution()) : QString());
  requete.addQueryItem(QStringLiteral("lg"), ALangue);
  requete.addQueryItem(QStringLiteral("flag"), AFlag);
  requete.addQueryItem(QStringLiteral("type"), QStringLiteral("LienDocProduit"));
  adresse.setQuery(requete);
  return adresse;
}

bool TLienDocumentationProduit::AdresseOuvrable(const QUrl& AAdresse) {
  return AAdresse.isValid() && AAdresse.scheme() == u"https" && !AAdresse.host().isEmpty();
}

// Returned by reference so that a caller can assign or reset it; an empty function means the
// normal opening.
std::function<bool(const QUrl&)>& TLienDocumentationProduit::OuvertureRemplacee() {
  static std::function<bool(const QUrl&)> ouverture;
  return ouverture;
}

bool TLienDocumentationProduit::Ouvrir(const QUrl& AAdresse, QWidget*) {
  // Tested before the replacement, so a substituted opening receives only addresses that passed
  // the same filter.
  if (!AdresseOuvrable(AAdresse)) return false;
  if (OuvertureRemplacee()) return OuvertureRemplacee()(AAdresse);
  OuvrirUrl(AAdresse.toString(QUrl::FullyEncoded));
  return true;
}

QUrl LienAideSecuriteCompte(IInformationApplication* AInformation, const QString& ALangue, const QString& AFlag) {
  return TLienDocumentationProduit::Lien(AInformation, QString::fromUtf16(PageAideSecuriteCompte), ALangue, AFlag);
}

TLabelLienPolitiqueMdP::TLabelLienPolitiqueMdP(QWidget* AOwner,
                                               const IPtr<IInformationApplication>& AInformationApplication)
    : TQzLabel(AOwner) {
  setObjectName(QStringLiteral("LabelLienPolitiqueMdP"));
  SetLblStyle(TypeLblStyle::lHyperText);
  SetAutoSize(true);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  SetCaption(LabelLienPolitiqueMdP_RS_CommentRenforcer.Texte());
  FAdresse = LienAideSecuriteCompte(AInformationApplication.get(), LabelLienPolitiqueMdP_RS_CodeLangue.Texte(),
                                    QString::fromUtf16(FlagClientLourd));
}

void TLabelLienPolitiqueMdP::mouseReleaseEvent(QMouseEvent* AEvenement) {
  TQzLabel::mouseReleaseEvent(AEvenement);
  // Qt sends the release to the widget that was pressed even if the pointer has left it. The
  // rectangle test lets the user cancel by sliding off the link.
  if (AEvenement->button() == Qt::LeftButton && isEnabled() && rect().contains(AEvenement->pos()))
    TLienDocumentationProduit::Ouvrir(FAdresse, window());
}
