#pragma once
// The editing record of one list of IP address blocks, as every block list of the console edits it (the security
// page's nine lists, the remote administration's list): the blocks, their line texts and hints, and the dialog
// that adds or changes one block or one range, merged with the others into the fewest blocks.

#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Sockets/AdresseIp.h"

#include <QStringList>
#include <cstdint>
#include <functional>

class QWidget;
class TFicheAjoutePlageIP;

ORQ_TEXTE(EditionBlocsIp_RS_AjouterBlocIp, "Ajouter un bloc d'adresses IP")
ORQ_TEXTE(EditionBlocsIp_RS_BlocsIp, "Bloc d'adresses IP")
ORQ_TEXTE(EditionBlocsIp_RS_UniquementAdresse_S, "Uniquement l'adresse IP %s")
ORQ_TEXTE(EditionBlocsIp_RS_Adresses_SS, "Adresses IP de %0:s à %1:s")

// The line of a block: "192.168.1.0/24" (IPv6 shortened); a block whose addresses are of no family, as a server
// may send, reads "Adresse IP invalide.".
QString NomBlocIp(const TypeBlocIp& ABloc);
// Its hint: "Uniquement l'adresse IP %s" for a single address, else "Adresses IP de %0:s à %1:s" (IPv6 in full);
// empty for a block of no family.
QString TexteBlocIp(const TypeBlocIp& ABloc);

struct TypeEditionBlocsIp {
  TypeBlocsIp BlocsIp;
  int32_t NombreBlocsIp = 0;
  QStringList NomsBlocsIp;
  QStringList HintsBlocsIp;

  // The count and both texts of every block, from BlocsIp.
  void ConstruireDonneesAffichage();
  // Edits the block of that index, or adds when the index is outside the blocks, through the dialog over AOwner;
  // true when accepted (the blocks merged and the texts built again). A merge that fails is told and changes
  // nothing.
  bool EditerBlocIp(QWidget* AOwner, int32_t AIndiceBloc);
  // Nothing outside 0 .. NombreBlocsIp - 1.
  void SupprimerBlocIp(int32_t AIndiceBloc);
};

// How EditerBlocIp runs its dialog: modally on screen, unless a test has set its own runner (which drives the
// dialog and answers its modal result). An empty function restores the screen.
using TypeExecutionFicheAjoutePlageIP = std::function<int32_t(TFicheAjoutePlageIP& AFiche)>;
void DefinirExecutionFicheAjoutePlageIP(const TypeExecutionFicheAjoutePlageIP& AExecution);
