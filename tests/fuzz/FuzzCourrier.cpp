// The mail composition's readers of outside text: the addresses a user types, header values (a subject, names,
// custom lines) encoded into words, and the whole mail made from them. The input is cut into pieces: the typed
// addresses, the subject, a display name, a custom header line, the HTML body. The wire text of a mail must be
// ASCII, its lines ended by CR LF only and its encoded words within 75 characters; a value holding a line end
// is refused with its error and never written.

#include "OutilsFuzz.h"
#include "Courrier/CourrierHtml.h"

#include <cstdlib>

namespace {

QString MorceauFuzzCourrier(const QList<QByteArray>& AMorceaux, qsizetype AIndice) {
  return AIndice < AMorceaux.size() ? QString::fromUtf8(AMorceaux[AIndice]) : QString();
}

void VerifierLigneEncodee(const QString& ALigne) {
  for (const QChar c : ALigne)
    if (c.unicode() >= 128) std::abort();
  for (qsizetype debut = ALigne.indexOf(QStringLiteral("=?utf-8?Q?")); debut >= 0;
       debut = ALigne.indexOf(QStringLiteral("=?utf-8?Q?"), debut + 1)) {
    const qsizetype fin = ALigne.indexOf(QStringLiteral("?="), debut + 10);
    if (fin < 0 || fin + 2 - debut > TEncodageEnteteMime::TailleMaxMotEncode) std::abort();
  }
}

void VerifierTexteCourrier(const QString& ATexte) {
  for (qsizetype i = 0; i < ATexte.size(); ++i) {
    if (ATexte[i].unicode() >= 128) std::abort();
    if (ATexte[i] == u'\r' && (i + 1 >= ATexte.size() || ATexte[i + 1] != u'\n')) std::abort();
    if (ATexte[i] == u'\n' && (i == 0 || ATexte[i - 1] != u'\r')) std::abort();
  }
  const qsizetype finEntetes = ATexte.indexOf(QStringLiteral("\r\n\r\n"));
  for (const QString& ligne : ATexte.left(finEntetes).split(QStringLiteral("\r\n"))) VerifierLigneEncodee(ligne);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  TEntreeFuzz entree(donnees, taille);
  const QList<QByteArray> morceaux = MorceauxFuzz(entree.Reste());
  const QString adresses = MorceauFuzzCourrier(morceaux, 0);
  const QString objet = MorceauFuzzCourrier(morceaux, 1);
  const QString nom = MorceauFuzzCourrier(morceaux, 2);

  TypeNomsEtAdressesEMail destinataires;
  const bool accepte = TCourrierHtml::TryConstruireNomsEtAdressesEMail(nom, QString(), adresses, destinataires);
  if (!accepte && !destinataires.isEmpty()) std::abort();
  for (const bool guillemets : {false, true}) {
    const QString ligne = TEncodageEnteteMime::EncoderEntete(objet, guillemets);
    if (!objet.contains(QStringLiteral("\r")) && !objet.contains(QStringLiteral("\n"))) VerifierLigneEncodee(ligne);
  }

  TCourrierHtml courrier(QStringLiteral("NouvelleSection0"));
  courrier.AjouterDestinatairesDeGenre(destinataires, gdeDirect);
  courrier.AjouterDestinataireDeGenre(TypeNomEtAdresseEMail(nom, QStringLiteral("copie@exemple.fr")), gdeEnCopie);
  courrier.SetObjet(objet);
  if (morceaux.size() > 3) courrier.AjouterEntetePersonnalise(MorceauFuzzCourrier(morceaux, 3));
  try {
    courrier.SetContenuHtml(MorceauFuzzCourrier(morceaux, 4));
    if (morceaux.size() > 5) courrier.AjouterPieceJointe(morceaux[5], nom);
    TypeInfoExpediteurSmtp compte;
    compte.NomEtAdresse = TypeNomEtAdresseEMail(nom, QStringLiteral("envoi@exemple.fr"));
    compte.TousEnCopieCachee = false;
    VerifierTexteCourrier(courrier.EntetesEtContenu(compte));
  } catch (const Exception&) {
    // A line end in a header value, or a body that does not convert: refused with its error.
  }
  return 0;
}
