#pragma once
// The length limit of the multi-line text field, kept apart from the widget so that it is tested and fuzzed
// without a window. Texts here break paragraphs with one LF: a paragraph end counts as one character, as the
// field counts it. A cut never splits a surrogate pair: the pair goes whole or not at all.

#include <QString>
#include <cstdint>

// The largest length not above ALongueur (clamped to the text) that does not end inside a surrogate pair.
int32_t LongueurSansScinderPaire(const QString& ATexte, int32_t ALongueur);
// The text cut to ALimite characters; ALimite <= 0 keeps it whole.
QString CouperALaLimite(const QString& ATexte, int32_t ALimite);
// Every CR LF pair and lone CR becomes one LF.
QString SautsDeParagrapheLF(const QString& ATexte);

// What a paste inserts: the clipboard text with its breaks as single LF, cut to the room the limit leaves
// (ALimite - ACompte + ALongueurSelection; ALimite <= 0: no limit). ATronque tells that part of it was left out.
struct TCollageLimite {
  QString Texte;
  bool Tronque = false;
};
TCollageLimite TexteAColler(const QString& APressePapier, int32_t ACompte, int32_t ALongueurSelection,
                            int32_t ALimite);
