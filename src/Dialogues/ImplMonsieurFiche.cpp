/*
 * Shows an information sheet modally through a temporary editor and turns the button pressed into
 * a modal result, or reads just the title of a sheet. Exceptions raised while a sheet is loaded or
 * shown stop here and become a result of 0.
 */
#include "Dialogues/ImplMonsieurFiche.h"

#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "Dialogues/Saisies/QzCadreTraductionEditeur.h"
#include "Objets/DictionnaireExtensions.h"
#include "Texte/Traces/TraceSimple.h"

#include <QPointer>

namespace {
const QString NomTraceFiches = QStringLiteral("FichesInformation");
}  // namespace

int32_t TMonsieurFiche::AfficherFiche(const QString& AFiche) {
  if (AFiche.isEmpty()) return 0;
  QPointer<TQzTraductionEditeur> editeur = new TQzTraductionEditeur(qobject_cast<QWidget*>(FicheParenteParDefaut()));
  int32_t resultat = 0;
  try {
    editeur->ChargerFiche(AFiche);
    // A sheet may load without giving a box; the result then stays 0. The QPointer turns null if
    // the box is destroyed while shown, hence the second test before its button is read.
    if (QPointer<TQzCustomBoiteDeDialogue> boite = editeur->Boite()) {
      boite->Afficher(true);
      if (boite) resultat = TQzCustomBoiteDeDialogue::ModalResultDuBouton(boite->BoutonPresse());
    }
  } catch (const Exception& e) {
    TTraceSimple::Tracer(NomTraceFiches, AFiche + QStringLiteral(" : ") + e.Message(), 1);
    resultat = 0;
  } catch (...) {
    resultat = 0;
  }
  // Reached on each path, since both handlers swallow the exception. If the editor was already
  // destroyed during the display, the QPointer gives null and the delete does nothing.
  delete editeur.data();
  return resultat;
}

QString TMonsieurFiche::GetTitreFiche(const QString& AFiche) {
  QByteArray octets;
  if (!TrouverFicheInformation(AFiche, octets)) {
    TTraceSimple::Tracer(NomTraceFiches, QStringLiteral("Fiche introuvable : ") + AFiche, 1);
    return {};
  }
  return LireFicheInformation(TexteFicheInformation(octets)).Titre;
}
