/*
 * Shows an export's settings in a modal dialog and reports whether it was closed with OK. The
 * console command first makes the settings object from the server, then the kind of export selects
 * the frame. Each opener puts that frame in a new form, has it load the settings, and shows the
 * form once the loading has succeeded; otherwise the user gets an alert and false is returned.
 */
#include "Exports/OuvertureExport.h"

#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Console/ErreursUtilisateur.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Exports/FicheDialogueExport.h"
#include "Exports/FrameBvk_ExportOrqVersENT.h"
#include "Exports/Frame_ExportMerlune.h"

#include <memory>

namespace {

// The frame leaves its form before either goes.
template <class TFrame>
struct TFicheEtFrame {
  std::unique_ptr<TFicheDialogueExport> Fiche = std::make_unique<TFicheDialogueExport>(FichePrincipale());
  // Declared after Fiche because its initialiser needs the form as parent.
  TFrame* Frame = new TFrame(Fiche.get());
  ~TFicheEtFrame() {
    // This body runs before the members are destroyed, so the form is still alive here and, once
    // detached, no longer owns the frame.
    Frame->setParent(nullptr);
    delete Frame;
  }
};

}  // namespace

bool OuvrirExportAutomatise(const IPtr<IExportOrqVersENT_Bvk>& AExport, TypeExportGenre AGenre) {
  if (AGenre == TypeExportGenre::Merlune || AGenre == TypeExportGenre::MerluneHeberge)
    return OuvrirExportVersMerlune(AExport, AGenre);
  return OuvrirExportVersENT(AExport);
}

bool OuvrirExportVersENT(const IPtr<IExportOrqVersENT_Bvk>& AExport) {
  TFicheEtFrame<TFrameExportOrqVersENT> dialogue;
  TypeRetourConfiguration retour;
  dialogue.Frame->Initialiser(retour, AExport, true);
  if (retour.RetourErreur != TypeErreurConfiguration::tec_Ok) {
    MessageAlerteAvecTitre(retour.Explication, retour.Titre);
    return false;
  }
  dialogue.Fiche->setWindowTitle(dialogue.Frame->Titre());
  // The size is taken while it is still the frame's own; once aligned, the frame follows the form
  // instead.
  dialogue.Fiche->resize(dialogue.Frame->width(), dialogue.Frame->height());
  DefinirAlignement(dialogue.Frame, TAlign::alClient);
  dialogue.Fiche->CentrerSur(FichePrincipale());
  return dialogue.Fiche->ShowModal() == mrOk;
}

bool OuvrirExportVersMerlune(const IPtr<IExportOrqVersENT_Bvk>& AExport, TypeExportGenre AGenre) {
  TFicheEtFrame<TFrame_ExportMerlune> dialogue;
  if (!dialogue.Frame->Initialiser(AExport, AGenre)) {
    MessageAlerteAvecTitre(FrameBvk_ExportOrqVersENT_RS_RemplirNumeroEtablissement,
                           FrameBvk_ExportOrqVersENT_RS_ParametresIncomplets);
    return false;
  }
  dialogue.Fiche->setWindowTitle(Frame_ExportMerlune_RS_Titre.Texte());
  dialogue.Fiche->resize(dialogue.Frame->width(), dialogue.Frame->HauteurNecessaire());
  DefinirAlignement(dialogue.Frame, TAlign::alClient);
  dialogue.Fiche->CentrerSur(FichePrincipale());
  return dialogue.Fiche->ShowModal() == mrOk;
}

bool TCommandeExportServeur::OuvrirDialogueExport(TGestionServeurAdministre* AServeur, TypeExportGenre AGenre) {
  IPtr<IExportOrqVersENT_Bvk> infos;
  try {
    // Creation alone stands in the try: an exception thrown later by the dialog is not reported as
    // an impossible export.
    infos = IPtr<IExportOrqVersENT_Bvk>(CreerInterface<TInfosExportOrqVersENTAS>(AServeur, AGenre).get());
  } catch (const Exception& erreur) {
    // A server without the automatic-task service says so, without the service's GUID.
    MessageAlerteAvecTitre(TexteErreurUtilisateur(erreur), OuvertureExport_RS_ExportImpossible);
    return false;
  }
  return OuvrirExportAutomatise(infos, AGenre);
}
