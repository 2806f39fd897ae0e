#pragma once
// Obfuscation in memory: credentials and built-in secrets are held as bytes that do not show their clear value,
// and turned to clear text for one operation only.
//
// An obfuscated array of a clear sequence P of n bytes is 4 + m bytes: a 32-bit header drawn at random (little
// endian), then P followed by m - n padding bytes of value m - n (m = (n OR 15) + 1, the multiple of 16 strictly
// above n), the whole XORed with m bytes of a key stream seeded by the four header bytes. The same text
// obfuscated twice gives different arrays. The key stream's constants are fixed: stored texts written by one
// build are read by every other.
//
// This is not encryption: it keeps clear values out of memory dumps and files, nothing more.

#include "Plateforme/TextesUtilisateur.h"
#include "Texte/Chaine.h"

#include <QByteArray>
#include <QString>

ORQ_TEXTE(OffuscationMemoire_RS_ErreurDesoffuscation, "Erreur de déssoffuscation.")

// The key stream of taille bytes seeded by graine.
QByteArray FluxCleOffuscation(const QByteArray& graine, int taille);

QByteArray OffusquerOctets(const QByteArray& clair);
// False (clair empty) when the array is not a valid obfuscated array.
bool EssayerDesoffusquerOctets(const QByteArray& offusque, QByteArray& clair);
// Raises "Erreur de déssoffuscation." for an invalid array.
QByteArray DesoffusquerOctets(const QByteArray& offusque);
QByteArray OffusquerChaine(const QString& texte);
// De-obfuscation then strict UTF-8 decoding: bytes that are not UTF-8 fail too.
bool EssayerDesoffusquerChaine(const QByteArray& offusque, QString& texte);
QString DesoffusquerChaine(const QByteArray& offusque);
// -1, 0 or 1. 0 at once for the same bytes; otherwise both are de-obfuscated (raising on failure) and compared
// under the options (ignore case, ignore accents), locale-aware; the clear texts are wiped before return.
int ComparerOffusques(const QByteArray& a, const QByteArray& b, TCompareOptions options);

// Overwrite with zeros the bytes or characters that only this variable holds, then empty it. Shared data is left
// to its last holder.
void EffacerOctets(QByteArray& octets);
void EffacerTexte(QString& texte);

// Wipes a variable when the scope ends, normally or by an exception:
//   QString clair = login.EnClair();
//   const TEffacementEnFin effacement(clair);
class TEffacementEnFin {
 public:
  explicit TEffacementEnFin(QByteArray& octets) : FOctets(&octets) {}
  explicit TEffacementEnFin(QString& texte) : FTexte(&texte) {}
  TEffacementEnFin(const TEffacementEnFin&) = delete;
  TEffacementEnFin& operator=(const TEffacementEnFin&) = delete;
  ~TEffacementEnFin() {
    if (FOctets) EffacerOctets(*FOctets);
    if (FTexte) EffacerTexte(*FTexte);
  }

 private:
  QByteArray* FOctets = nullptr;
  QString* FTexte = nullptr;
};
