#pragma once
// The errors that end or shorten a print run, the one routine that shows them to the user, and a guard that gives
// a canvas its font back.
//
//   EAbortImpression                 silent: the run stops without a message
//     EAbortImpressionSource         one source refused; the run goes on, its message joins the refusals
//   EExceptionImpression             a print error ("Bloc verrouillé demandé pour impression" is one)
//     EExceptionImpressionInterruption   the user interrupted the run
//     EExceptionImpressionAnnoncee       shown to the user as it is
//       …ImpossibleEspace, …AucuneDonnee, …ToutesSourcesIncompatibles, …AucunDestinataireValide, …Erreur

#include "Dessin/Canevas.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QString>
#include <QStringList>
#include <cstdint>

ORQ_TEXTE(ErreursImpression_RS_Interruption, "Interruption impression utilisateur")
ORQ_TEXTE(ErreursImpression_RS_AucuneDonnee, "Aucune donnée à imprimer !")
ORQ_TEXTE(ErreursImpression_RS_AucunDestinataireValide_D,
          "Aucun destinataire valide pour le type de sortie sélectionné (0/%d)")
ORQ_TEXTE(ErreursImpression_RS_ConsultezApercu, "Consultez l'aperçu pour plus de détails")
ORQ_TEXTE(ErreursImpression_RS_EspaceTropRestreint, "Espace trop restreint sur la page.")
ORQ_TEXTE(ErreursImpression_RS_ImpressionImpossible, "Impression impossible !")
ORQ_TEXTE(ErreursImpression_RS_BlocVerrouille, "Bloc verrouillé demandé pour impression")

ORQ_EXCEPTION(EAbortImpression, EAbort)
ORQ_EXCEPTION(EAbortImpressionSource, EAbortImpression)
ORQ_EXCEPTION(EExceptionImpression, Exception)

class EExceptionImpressionInterruption : public EExceptionImpression {
 public:
  EExceptionImpressionInterruption() : EExceptionImpression(ErreursImpression_RS_Interruption.Texte()) {}
  ORQ_CORPS_EXCEPTION(EExceptionImpressionInterruption)
};

ORQ_EXCEPTION(EExceptionImpressionAnnoncee, EExceptionImpression)
ORQ_EXCEPTION(EExceptionImpressionImpossibleEspace, EExceptionImpressionAnnoncee)
ORQ_EXCEPTION(EExceptionImpressionErreur, EExceptionImpressionAnnoncee)

class EExceptionImpressionAucuneDonnee : public EExceptionImpressionAnnoncee {
 public:
  EExceptionImpressionAucuneDonnee() : EExceptionImpressionAnnoncee(ErreursImpression_RS_AucuneDonnee.Texte()) {}
  ORQ_CORPS_EXCEPTION(EExceptionImpressionAucuneDonnee)
};

// "Aucune donnée à imprimer !", then the reasons of the refusals, one per line.
class EExceptionImpressionToutesSourcesIncompatibles : public EExceptionImpressionAnnoncee {
 public:
  explicit EExceptionImpressionToutesSourcesIncompatibles(const QStringList& ARaisonsRefus);
  ORQ_CORPS_EXCEPTION(EExceptionImpressionToutesSourcesIncompatibles)
};

class EExceptionImpressionAucunDestinataireValide : public EExceptionImpressionAnnoncee {
 public:
  explicit EExceptionImpressionAucunDestinataireValide(int32_t ANombreNonValides);
  ORQ_CORPS_EXCEPTION(EExceptionImpressionAucunDestinataireValide)
};

class TExceptionImpression {
 public:
  TExceptionImpression() = delete;
  // Shows a print error that the user must see; true when the error is dealt with, false when the caller must
  // handle it. Raises nothing.
  static bool Traiter(const Exception& E);
};

// Keeps a copy of a canvas font and puts it back when it goes, also when drawing failed in between.
class TFontSauvegarde {
 public:
  explicit TFontSauvegarde(TPoliceCanevas& AFont) : FFontSauvegarde(AFont), FFontReference(&AFont) {}
  ~TFontSauvegarde() {
    if (FFontReference != nullptr) *FFontReference = FFontSauvegarde;
  }
  TFontSauvegarde(const TFontSauvegarde&) = delete;
  TFontSauvegarde& operator=(const TFontSauvegarde&) = delete;

 private:
  TPoliceCanevas FFontSauvegarde;
  TPoliceCanevas* FFontReference;
};
