/*
 * Builds each trace entry as text, writes it in UTF-8 to the stream the tracer owns, then tells
 * the listener. Attributes, paragraph names and formatted texts all end in the one-argument
 * TracerChaine, which alone handles numbering, time stamps, indentation and the byte-order mark.
 * TTraceurTexte only moves the indentation around it.
 */
#include "Texte/Traces/Traceur.h"

#include "Plateforme/TickCount.h"
#include "Plateforme/VerrouFichier.h"

#include <QBuffer>
#include <QFile>
#include <algorithm>
#include <atomic>

namespace {

TDateTime MaintenantLocal() { return HeureSystemeEnDateTime(HeureSystemeMs(), false); }

// Atomic, so the clock can be replaced while another thread is tracing.
std::atomic<THorlogeTraceur> HorlogeTraceur{&MaintenantLocal};

QIODevice* FluxMemoire() {
  auto* memoire = new QBuffer;
  memoire->open(QIODevice::ReadWrite);
  return memoire;
}

QIODevice* OuvrirFichier(const QString& nomFichier) {
  if (nomFichier.isEmpty()) return FluxMemoire();
  auto fichier = std::make_unique<QFile>(nomFichier);
  // The order matters: open, then lock, then move to the end. If one step fails, the unique_ptr
  // closes the file and memory takes its place.
  if (!fichier->open(QIODevice::ReadWrite) || !VerrouillerFichierEnEcriture(*fichier) || !fichier->seek(fichier->size()))
    return FluxMemoire();
  return fichier.release();
}

// "dd/mm/yy hh:nn:ss" with the separators of the user's settings.
QString Horodatage(TDateTime maintenant) {
  int annee, mois, jour, heure, minute, seconde, ms;
  DecodeDate(maintenant, annee, mois, jour);
  DecodeTime(maintenant, heure, minute, seconde, ms);
  const TFormatSettings& reglages = FormatSettings();
  const auto deuxChiffres = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')); };
  return deuxChiffres(jour) + reglages.DateSeparator + deuxChiffres(mois) + reglages.DateSeparator +
         deuxChiffres(annee % 100) + u' ' + deuxChiffres(heure) + reglages.TimeSeparator + deuxChiffres(minute) +
         reglages.TimeSeparator + deuxChiffres(seconde);
}

}  // namespace

TCustomTraceur::TCustomTraceur(const QString& nomFichier) : FStream(OuvrirFichier(nomFichier)) {}

TCustomTraceur::~TCustomTraceur() = default;

void TCustomTraceur::DefinirHorloge(THorlogeTraceur horloge) { HorlogeTraceur = horloge ? horloge : &MaintenantLocal; }

QString TCustomTraceur::TracerChaine(const QString& chaine) {
  // Refused entries return before the counter moves, so they leave no gap in the numbers.
  if (!FActif || chaine.isEmpty()) return {};
  // Counts entries, not lines of text: an entry holding several lines gets one number.
  ++FLigneCourante;
  QString texte;
  if (FAvecNumerosDeLigne) texte += Format(u"[ %5d ] ", {FLigneCourante});
  if (FAvecDateEtHeure) texte += Horodatage(HorlogeTraceur.load()()) + QStringLiteral(" | ");
  static const QString FinDeLigne = QStringLiteral("\r\n");
  if (FIndentation != 0) {
    const QString marge(FIndentation * FTailleIndent, u' ');
    // Level 2 with 2 spaces per level gives a margin of 4, repeated after each inner CR LF; a lone
    // line feed gets none.
    texte += marge + QString(chaine).replace(FinDeLigne, FinDeLigne + marge) + FinDeLigne;
  } else {
    texte += chaine + FinDeLigne;
  }
  // Without a stream the text is still numbered and returned, but the listener is not called.
  if (FStream) {
    QByteArray octets = texte.toUtf8();
    // Position 0 means an empty stream, since OuvrirFichier places an existing file at its end.
    if (FStream->pos() == 0) octets.prepend("\xEF\xBB\xBF");
    FStream->write(octets);
    if (FOnTraceChangeEvent) FOnTraceChangeEvent(this, texte);
  }
  return texte;
}

QString TCustomTraceur::TracerChaine(const QString& chaine, std::initializer_list<TVarRec> arguments) {
  // The formatting runs even when the tracer is inactive, and its exceptions reach the caller.
  return TracerChaine(Format(chaine, arguments));
}

QString TCustomTraceur::TracerAttribut(const QString& nomAttribut, const QString& valeur) {
  return TracerChaine(nomAttribut + QStringLiteral(" = ") + valeur);
}

QString TCustomTraceur::TracerDebutParagraphe(const QString& /*typeParagraphe*/, const QString& nomParagraphe) {
  return TracerChaine(nomParagraphe);
}

QString TCustomTraceur::TracerFinParagraphe(const QString& /*typeParagraphe*/) { return {}; }

void TCustomTraceur::Effacer() {
  if (!FStream) return;
  if (auto* fichier = qobject_cast<QFile*>(FStream.get())) {
    fichier->resize(0);
  } else if (auto* memoire = qobject_cast<QBuffer*>(FStream.get())) {
    memoire->buffer().clear();
  }
  // Back to position 0, which makes TracerChaine write the byte-order mark again.
  FStream->seek(0);
}

QString TTraceurTexte::TracerDebutParagraphe(const QString& typeParagraphe, const QString& nomParagraphe) {
  const QString texte = TCustomTraceur::TracerDebutParagraphe(typeParagraphe, nomParagraphe);
  // Raised after the name is written, and even when the tracer is inactive, so that beginnings and
  // ends stay paired if it is switched meanwhile.
  SetIndentation(Indentation() + 1);
  return texte;
}

QString TTraceurTexte::TracerFinParagraphe(const QString& typeParagraphe) {
  SetIndentation(Indentation() - 1);
  return TCustomTraceur::TracerFinParagraphe(typeParagraphe);
}
