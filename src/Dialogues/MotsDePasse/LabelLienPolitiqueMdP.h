#pragma once
// The link "Comment renforcer la sécurité de mon compte ?" under the password fields: the product documentation
// page on account security, opened in the browser. Only an https address is ever opened.

#include "Application/InformationApplication.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "Objets/ClasseFinalisable.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QUrl>
#include <functional>

ORQ_TEXTE(LabelLienPolitiqueMdP_RS_CommentRenforcer, "Comment renforcer la sécurité de mon compte ?")
// The two-letter code of the current language.
ORQ_TEXTE(LabelLienPolitiqueMdP_RS_CodeLangue, "fr")

inline constexpr char16_t PageAideSecuriteCompte[] = u"comment-renforcer-securite";
inline constexpr char16_t FlagClientLourd[] = u"clientlourd";
// The maker's documentation redirector; a setting (DefinirHote) may replace it.
inline constexpr char16_t HoteDocumentationParDefaut[] = u"https://documentation.orq.invalid/";

class TLienDocumentationProduit : public TClasseNonInstanciable {
 public:
  // The address of the redirector, ending with a slash; an empty text restores the default.
  static QString Hote();
  static void DefinirHote(const QString& AHote);
  // "redirect.php" with the keys produit, page, version, distrib, lg and flag, then type=LienDocProduit.
  static QUrl Lien(IInformationApplication* AInformation, const QString& APage, const QString& ALangue,
                   const QString& AFlag);
  // Only an https address with a host.
  static bool AdresseOuvrable(const QUrl& AAdresse);
  // Opens the address in the browser (the platform's "open"); false for an address that may not be opened. A
  // test replaces the opening.
  static bool Ouvrir(const QUrl& AAdresse, QWidget* AProprietaire);
  static std::function<bool(const QUrl&)>& OuvertureRemplacee();
};

// The address of the account-security page.
QUrl LienAideSecuriteCompte(IInformationApplication* AInformation, const QString& ALangue, const QString& AFlag);

class TLabelLienPolitiqueMdP : public TQzLabel {
 public:
  TLabelLienPolitiqueMdP(QWidget* AOwner, const IPtr<IInformationApplication>& AInformationApplication);
  const QUrl& Adresse() const { return FAdresse; }

 protected:
  void mouseReleaseEvent(QMouseEvent* AEvenement) override;

 private:
  QUrl FAdresse;
};
