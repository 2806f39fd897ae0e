/*
 * Turns the password rules into an HTML list and displays it in a read-only viewer. Both entry
 * points build a map of the lines that apply: CreateViewerInitialiseSansCoches does it before
 * anything is typed, and VerifContraintesUpdateFrame does it again with the outcome of
 * VerifContrainte. HTMLContraintes then renders the map and the viewer lays it out. In the map, an
 * absent key means the rule does not apply, while false means it is not met.
 */
#include "Dialogues/MotsDePasse/ViewerContraintesMotDePasse.h"

#include "Plateforme/Format.h"
#include "Dessin/HtmlUtils.h"

#include <algorithm>

namespace {

// Leaves the height practically free, so the width alone constrains the layout.
constexpr int32_t HauteurMaxViewerContraintes = 65535;

// HTMLContraintes walks this table, so it sets the display order, and a line left out of it would
// not appear even if the map held it.
constexpr TLigneAAfficher LignesContraintes[] = {TLigneAAfficher::Taille,  TLigneAAfficher::Chiffre,
                                                 TLigneAAfficher::Lettre,  TLigneAAfficher::Special,
                                                 TLigneAAfficher::MajMin,  TLigneAAfficher::Login,
                                                 TLigneAAfficher::NouveauMDP};

// Accepts a null viewer, so VerifContraintesUpdateFrame can check a password without displaying
// anything.
void AfficherContraintes(TViewerContraintesMDP* AViewer, int32_t ATailleMin, const TLignesAAfficher& ALignes,
                         bool AAvecCoches) {
  if (AViewer) AViewer->Afficher(TUtilitaireMotDePasseFrame::HTMLContraintes(ATailleMin, ALignes, AAvecCoches));
}

}  // namespace

TViewerContraintesMDP::TViewerContraintesMDP(QWidget* AParent) : TQzHTMLViewer(AParent) {
  SetEditable(false);
  SetSelectText(false);
}

void TViewerContraintesMDP::Afficher(const QString& AHTML) {
  FHTML = AHTML;
  // Uses the parent's width at the time of the call, or the viewer's own without a parent. The
  // size limit is set before the text that has to fit in it.
  SetTailleMaximale(parentWidget() ? parentWidget()->width() : width(), HauteurMaxViewerContraintes);
  SetHTMLString(AHTML);
}

// Only the Taille line uses the minimum: with 8, its %d becomes 8. A value outside the enumeration
// gives an empty text.
QString TUtilitaireMotDePasseFrame::TexteLigne(TLigneAAfficher ALigne, int32_t ATailleMinMotDePasse) {
  switch (ALigne) {
    case TLigneAAfficher::Taille:
      return Format(ViewerContraintesMotDePasse_RS_Taille_D, {ATailleMinMotDePasse});
    case TLigneAAfficher::Chiffre:
      return ViewerContraintesMotDePasse_RS_Chiffre.Texte();
    case TLigneAAfficher::Lettre:
      return ViewerContraintesMotDePasse_RS_Lettre.Texte();
    case TLigneAAfficher::Special:
      return ViewerContraintesMotDePasse_RS_Special.Texte();
    case TLigneAAfficher::MajMin:
      return ViewerContraintesMotDePasse_RS_MajMin.Texte();
    case TLigneAAfficher::Login:
      return ViewerContraintesMotDePasse_RS_Login.Texte();
    case TLigneAAfficher::NouveauMDP:
      return ViewerContraintesMotDePasse_RS_NouveauMDP.Texte();
  }
  return {};
}

// With a minimum of 8, Taille true and Login false, the table has two rows when marks are asked
// for: a green tick beside the length, then a red cross beside the login sentence. Without marks,
// an empty cell 22 pixels wide indents the texts instead.
QString TUtilitaireMotDePasseFrame::HTMLContraintes(int32_t ATailleMinMotDePasse, const TLignesAAfficher& ALignes,
                                                    bool AAvecCoches) {
  QString html = Format(u"<div>%s</div>", {ViewerContraintesMotDePasse_RS_LeMotDePasseDoit.Texte()}) +
                 QStringLiteral("<table>");
  for (const TLigneAAfficher ligne : LignesContraintes) {
    // Tested with contains, because value() would return false for an absent line and so confuse a
    // rule that does not apply with one that is not met.
    if (!ALignes.contains(ligne)) continue;
    // The texts are the program's own; the line break of the special-character line stays a line break.
    const QString texte = TexteVersHtml(TexteLigne(ligne, ATailleMinMotDePasse));
    if (AAvecCoches)
      html += QStringLiteral("<tr><td style=\"vertical-align: top;\">") +
              Format(u"<img style=\"margin-left: 3px; margin-right: 3px;\" resourceid=\"%s\"/>",
                     {QString::fromUtf16(ALignes.value(ligne) ? RessourceCocheVerte : RessourceCocheCroixRouge)}) +
              QStringLiteral("</td><td>") + texte + QStringLiteral("</td></tr>");
    else
      html += QStringLiteral("<tr><td style=\"width: 22px;\"></td><td>") + texte + QStringLiteral("</td></tr>");
  }
  return html + QStringLiteral("</table>");
}

// The false values are placeholders: the list is drawn without marks, so only the presence of a
// key counts. The options should be the ones later given to VerifContraintesUpdateFrame, or lines
// would appear or vanish at the first check.
TViewerContraintesMDP* TUtilitaireMotDePasseFrame::CreateViewerInitialiseSansCoches(
    QWidget* AParent, int32_t ATailleMinMotDePasse, TypeOptionsGenerationMotDePasse AOptions,
    bool AChaineInterditesPresente, bool AInterdireMDPIdentique) {
  auto* viewer = new TViewerContraintesMDP(AParent);
  TLignesAAfficher lignes;
  if (ATailleMinMotDePasse > 0) lignes.insert(TLigneAAfficher::Taille, false);
  if (AOptions.Contient(OGMDP_AvecAuMoinsUnChiffre)) lignes.insert(TLigneAAfficher::Chiffre, false);
  if (AOptions.Contient(OGMDP_AvecAuMoinsUneLettre)) lignes.insert(TLigneAAfficher::Lettre, false);
  if (AOptions.Contient(OGMDP_AvecAuMoinsUnCaractereSpecial)) lignes.insert(TLigneAAfficher::Special, false);
  if (AOptions.Contient(OGMDP_AvecMelangeMinusculeMajuscule)) lignes.insert(TLigneAAfficher::MajMin, false);
  if (AChaineInterditesPresente) lignes.insert(TLigneAAfficher::Login, false);
  if (AInterdireMDPIdentique) lignes.insert(TLigneAAfficher::NouveauMDP, false);
  AfficherContraintes(viewer, ATailleMinMotDePasse, lignes, false);
  return viewer;
}

bool TUtilitaireMotDePasseFrame::VerifContraintesUpdateFrame(
    int32_t ATailleMinMotDePasse, TypeOptionsGenerationMotDePasse AOptions, const QString& AMotDePasse,
    const QStringList& AChainesInterdites, bool AInterdireMDPIdentique, bool AMotDePasseIdentique,
    TViewerContraintesMDP* AFrame) {
  TypesPwdChar manquants;
  bool tropCourt = false, repetitions = false, chaines = false;
  // Fills the missing character types and the flags from which the marks below are derived. The
  // overall answer is returned as it stands and is not recomputed from the lines; repetitions has
  // no line of its own in the viewer.
  const bool ok = VerifContrainte(ATailleMinMotDePasse, AOptions, AMotDePasse, AChainesInterdites,
                                  AInterdireMDPIdentique, AMotDePasseIdentique, manquants, tropCourt, repetitions,
                                  chaines);
  TLignesAAfficher lignes;
  // The flags report failures and the map stores successes, hence the negations: tropCourt true
  // gives false, which is a cross.
  if (ATailleMinMotDePasse != 0) lignes.insert(TLigneAAfficher::Taille, !tropCourt);
  if (AOptions.Contient(OGMDP_AvecAuMoinsUnChiffre)) lignes.insert(TLigneAAfficher::Chiffre, !manquants.Contient(tcNum));
  if (AOptions.Contient(OGMDP_AvecAuMoinsUneLettre)) lignes.insert(TLigneAAfficher::Lettre, !manquants.Contient(tcLet));
  if (AOptions.Contient(OGMDP_AvecAuMoinsUnCaractereSpecial))
    lignes.insert(TLigneAAfficher::Special, !manquants.Contient(tcSpe));
  // One line covers two character types: if either tcMin or tcMaj is missing, it gets a cross.
  if (AOptions.Contient(OGMDP_AvecMelangeMinusculeMajuscule))
    lignes.insert(TLigneAAfficher::MajMin, !manquants.Contient(tcMin) && !manquants.Contient(tcMaj));
  // The line appears only if the caller gave forbidden strings, whatever the options say.
  if (!AChainesInterdites.isEmpty()) lignes.insert(TLigneAAfficher::Login, !chaines);
  // The comparison with the current password is the caller's; this method only displays its result
  // and passes it to the check.
  if (AInterdireMDPIdentique) lignes.insert(TLigneAAfficher::NouveauMDP, !AMotDePasseIdentique);
  AfficherContraintes(AFrame, ATailleMinMotDePasse, lignes, true);
  return ok;
}
