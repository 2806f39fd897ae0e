#include "Listes/DefilementListe.h"

#include <algorithm>

void TSommesTailles::Construire(int32_t ANombre, int32_t ALigne, const TTailleElement& ATaille) {
  const int32_t nombre = std::max(ANombre, 0);
  FSommes.assign(static_cast<size_t>(nombre) + 1, 0);
  FLigne = ALigne;
  for (int32_t i = 0; i < nombre; ++i) {
    const int32_t taille = ATaille(i);
    FSommes[i + 1] = FSommes[i] + (taille > 0 ? int64_t{taille} + ALigne : 0);
  }
  FValide = true;
}

int64_t TSommesTailles::Somme(int32_t AIndex) const {
  return FSommes[static_cast<size_t>(std::clamp(AIndex, 0, Nombre()))];
}

int32_t TSommesTailles::PremierAuMoins(int64_t AValeur, int32_t ADebut) const {
  const auto debut = FSommes.begin() + std::clamp(ADebut, 0, Nombre() + 1);
  return static_cast<int32_t>(std::lower_bound(debut, FSommes.end(), AValeur) - FSommes.begin());
}

int32_t TSommesTailles::DernierSous(int64_t AValeur, int32_t AFin) const {
  const auto fin = FSommes.begin() + std::clamp(AFin + 1, 0, Nombre() + 1);
  return static_cast<int32_t>(std::lower_bound(FSommes.begin(), fin, AValeur) - FSommes.begin()) - 1;
}

int32_t TailleTotaleAxe(const TSommesTailles& ASommes, int32_t AFixes) {
  const int64_t total = ASommes.Somme(ASommes.Nombre()) - ASommes.Somme(AFixes);
  return total > 0 ? static_cast<int32_t>(total - ASommes.Ligne()) : 0;
}

int32_t PositionAxe(const TSommesTailles& ASommes, int32_t AFixes, int32_t APremier) {
  return static_cast<int32_t>(std::max<int64_t>(ASommes.Somme(APremier) - ASommes.Somme(AFixes), 0));
}

namespace {

// The walk of one request: every figure in pixels from the first scrollable item.
class TDefilementAxe {
 public:
  TDefilementAxe(const TAxeDefilement& AAxe, int32_t& APosition)
      : S(*AAxe.Sommes), A(AAxe), Pos(APosition), N(S.Nombre()), F(AAxe.Fixes), P(AAxe.Premier),
        H(S.Somme(F)), O(S.Somme(P) - H), Place(int64_t{AAxe.Etendue} - H) {}

  TResultatDefilement Appliquer(TScrollCode ACode) {
    switch (ACode) {
      case TScrollCode::scLineUp: LigneHaut(); break;
      case TScrollCode::scLineDown: LigneBas(); break;
      case TScrollCode::scPageUp: PageHaut(); break;
      case TScrollCode::scPageDown: PageBas(); break;
      case TScrollCode::scPosition:
      case TScrollCode::scTrack: Curseur(); break;
      case TScrollCode::scTop: Haut(); break;
      case TScrollCode::scBottom: Bas(); break;
      default: break;
    }
    return FResultat;
  }

 private:
  void Premier(int32_t AItem) { FResultat.Premier = AItem; }
  void Haut() {
    Pos = 0;
    Premier(F);
  }
  // The first item such that every following one fits in the room.
  void Bas() {
    Pos = A.Maximum + S.Ligne() - A.Page;
    const int32_t premier = S.PremierAuMoins(S.Somme(N) - std::max<int64_t>(Place, 0), F);
    Premier(std::clamp(premier, F, std::max(F, N - 1)));
  }
  void LigneHaut() {
    if (P <= F) return Haut();
    // The previous shown item: the last one whose start is below P's start.
    const int32_t d = S.DernierSous(S.Somme(P), P - 1);
    if (d < F) return Haut();
    Pos = static_cast<int32_t>(O - S.Etendue(d));
    Premier(d);
  }
  void LigneBas() {
    if (P >= N) return;
    int32_t p = P;
    if (S.Etendue(p) == 0) {
      // The next shown item: the first one that ends after P's start.
      p = S.PremierAuMoins(S.Somme(P) + 1, P + 1) - 1;
      if (p >= N) return Bas();
    }
    const int64_t o = S.Somme(p) - H;
    if (S.Somme(N) - S.Somme(p) > Place) {
      Pos = static_cast<int32_t>(o + S.Etendue(p));
      Premier(p + 1);
    } else {
      Bas();
    }
  }
  void PageHaut() {
    if (Place >= O) return Haut();
    // D: the last item before P whose inclusion passes the room.
    const int32_t d = S.DernierSous(S.Somme(P) - Place, P - 1);
    const int64_t position = S.Somme(d + 1) - H;
    if (d >= F && position > 0) {
      Pos = static_cast<int32_t>(position);
      Premier(d + 1);
    } else {
      Haut();
    }
  }
  void PageBas() {
    // C: the first item from P whose end passes the room.
    const int32_t c = S.PremierAuMoins(S.Somme(P) + Place + 1, P + 1) - 1;
    if (c >= N) return Bas();
    const int64_t somme = S.Somme(c + 1) - S.Somme(P);
    if (O + somme < int64_t{TailleTotaleAxe(S, F)} - A.Etendue) {
      Pos = static_cast<int32_t>(O + somme);
      Premier(std::max(F + 1, c));
    } else {
      Bas();
    }
  }
  void Curseur() {
    const int64_t cible = H + std::max(Pos, 0);
    if (cible >= S.Somme(N)) return;
    // C: the item holding the position.
    const int32_t c = S.PremierAuMoins(cible + 1, F + 1) - 1;
    // The thumb at the end of its track: the last item at the far edge.
    if (Pos >= A.Maximum - A.Page) return Bas();
    if (c <= F) return Haut();
    if (S.Somme(N) - S.Somme(c) > Place) {
      Pos = static_cast<int32_t>(S.Somme(c) - H);
      Premier(c);
    } else {
      Bas();
    }
  }

  const TSommesTailles& S;
  const TAxeDefilement& A;
  int32_t& Pos;
  const int32_t N, F, P;
  const int64_t H, O, Place;
  TResultatDefilement FResultat;
};

}  // namespace

TResultatDefilement GererDefilementAxe(TScrollCode ACode, int32_t& APosition, const TAxeDefilement& AAxe) {
  if (!AAxe.Sommes) return {};
  TResultatDefilement resultat = TDefilementAxe(AAxe, APosition).Appliquer(ACode);
  // A first item outside the scrollable ones (a grid shorter than its fixed part) moves nothing.
  if (resultat.Premier && (*resultat.Premier < AAxe.Fixes || *resultat.Premier > AAxe.Sommes->Nombre() - 1))
    resultat.Premier.reset();
  return resultat;
}
