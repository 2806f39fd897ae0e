/*
 * Turns IP blocks into the lines and hints of a list, and adds, changes or removes one block at a
 * time. EditerBlocIp runs the dialog, lets it merge its result into BlocsIp, then rebuilds the
 * count and both text lists from the blocks. SupprimerBlocIp trims the same lists in place
 * instead. The index of a block is thus also the index of its line and of its hint, so code that
 * changes BlocsIp by itself must call ConstruireDonneesAffichage afterwards.
 */
#include "Console/Pages/EditionBlocsIp.h"

#include "Console/Pages/Fiche_AjoutPlageIP.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Plateforme/Format.h"

#include <algorithm>
#include <memory>

namespace {

// Addresses of neither 4 nor 16 bytes, or of two lengths: the text functions would raise on them.
bool EstBlocIpIllisible(const TypeBlocIp& ABloc) {
  const qsizetype longueur = ABloc.Plage.Debut.size();
  return (longueur != 4 && longueur != 16) || ABloc.Plage.Fin.size() != longueur;
}

TypeExecutionFicheAjoutePlageIP& ExecutionFicheAjoutePlageIP() {
  // Built at the first call and handed out by reference, so that
  // DefinirExecutionFicheAjoutePlageIP replaces the very function EditerBlocIp reads.
  static TypeExecutionFicheAjoutePlageIP execution;
  return execution;
}

bool AvantBlocIp(const TypeBlocIp& A, const TypeBlocIp& B) {
  return ComparerAdressesIp(A.Plage.Debut, B.Plage.Debut) < 0;
}

}  // namespace

QString NomBlocIp(const TypeBlocIp& ABloc) {
  if (EstBlocIpIllisible(ABloc)) return AdresseIp_RS_AdresseIpInvalide.Texte();
  return BlocIpVersChaine(ABloc, 2);
}

QString TexteBlocIp(const TypeBlocIp& ABloc) {
  if (EstBlocIpIllisible(ABloc)) return {};
  // A prefix as long as the address leaves a single address: 4 bytes make 32 bits, 16 bytes make
  // 128.
  if (ABloc.NombreBits == 8 * ABloc.Plage.Debut.size())
    return Format(EditionBlocsIp_RS_UniquementAdresse_S, {AdresseIpVersChaine(ABloc.Plage.Debut, 0)});
  return Format(EditionBlocsIp_RS_Adresses_SS,
                {AdresseIpVersChaine(ABloc.Plage.Debut, 0), AdresseIpVersChaine(ABloc.Plage.Fin, 0)});
}

void TypeEditionBlocsIp::ConstruireDonneesAffichage() {
  NombreBlocsIp = static_cast<int32_t>(BlocsIp.size());
  NomsBlocsIp.clear();
  HintsBlocsIp.clear();
  for (const TypeBlocIp& bloc : BlocsIp) {
    NomsBlocsIp << NomBlocIp(bloc);
    HintsBlocsIp << TexteBlocIp(bloc);
  }
}

bool TypeEditionBlocsIp::EditerBlocIp(QWidget* AOwner, int32_t AIndiceBloc) {
  const bool edition = AIndiceBloc >= 0 && AIndiceBloc < NombreBlocsIp && AIndiceBloc < BlocsIp.size();
  const auto fiche = std::make_unique<TFicheAjoutePlageIP>(AOwner);
  if (edition) fiche->ChargerBloc(BlocsIp.at(AIndiceBloc));
  const TypeExecutionFicheAjoutePlageIP& execution = ExecutionFicheAjoutePlageIP();
  if ((execution ? execution(*fiche) : fiche->ShowModal()) != mrOk) return false;
  // Kept whole, since the removal and the sort have already altered the list when the merge
  // raises.
  const TypeBlocsIp avant = BlocsIp;
  try {
    if (edition) BlocsIp.removeAt(AIndiceBloc);
    // The merge walks both lists in increasing order; a server's list may come in any order.
    std::stable_sort(BlocsIp.begin(), BlocsIp.end(), AvantBlocIp);
    fiche->AjouterBlocs(*this);
  } catch (const Exception& erreur) {
    BlocsIp = avant;
    MessageAlerte(erreur.Message());
    return false;
  }
  ConstruireDonneesAffichage();
  return true;
}

void TypeEditionBlocsIp::SupprimerBlocIp(int32_t AIndiceBloc) {
  if (AIndiceBloc < 0 || AIndiceBloc >= NombreBlocsIp) return;
  if (AIndiceBloc < BlocsIp.size()) BlocsIp.removeAt(AIndiceBloc);
  if (AIndiceBloc < NomsBlocsIp.size()) NomsBlocsIp.removeAt(AIndiceBloc);
  if (AIndiceBloc < HintsBlocsIp.size()) HintsBlocsIp.removeAt(AIndiceBloc);
  --NombreBlocsIp;
}

void DefinirExecutionFicheAjoutePlageIP(const TypeExecutionFicheAjoutePlageIP& AExecution) {
  ExecutionFicheAjoutePlageIP() = AExecution;
}
