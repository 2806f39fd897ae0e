#pragma once
// The structured tracer: plain lines, attributes ("name = value") and paragraphs written to a stream, with
// optional line numbers ("[     1 ] "), optional time stamps and, in TTraceurTexte, an indentation that follows
// the nesting of paragraphs. Every operation answers the text it wrote, and a listener receives each written
// entry. The stream is a file, appended to, or a memory stream when there is no usable file; the lines are
// UTF-8, the stream starting with a byte-order mark.

#include "Plateforme/DateHeure.h"
#include "Plateforme/Format.h"

#include <QIODevice>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

class TCustomTraceur;
// Called with the tracer and the text written (its line end included, without the byte-order mark).
using TTraceChangeEvent = std::function<void(TCustomTraceur* sender, const QString& chaine)>;
// The local time of the time stamps; tests replace it.
using THorlogeTraceur = TDateTime (*)();

class TCustomTraceur {
 public:
  // A non-empty name opens the file at its end, or creates it, with writing denied to other tracers; an empty
  // name, or a file that cannot be opened or created, gives a memory stream and no error.
  explicit TCustomTraceur(const QString& nomFichier);
  virtual ~TCustomTraceur();
  TCustomTraceur(const TCustomTraceur&) = delete;
  TCustomTraceur& operator=(const TCustomTraceur&) = delete;

  virtual QString TracerDebutParagraphe(const QString& typeParagraphe, const QString& nomParagraphe);
  // One entry: nothing for an empty text or an inactive tracer.
  virtual QString TracerChaine(const QString& chaine);
  QString TracerChaine(const QString& chaine, std::initializer_list<TVarRec> arguments);
  virtual QString TracerFinParagraphe(const QString& typeParagraphe);
  virtual QString TracerAttribut(const QString& nomAttribut, const QString& valeur);

  // Empties the stream; the next entry starts it again with a byte-order mark. Line numbers go on.
  void Effacer();

  bool Actif() const { return FActif; }
  void SetActif(bool actif) { FActif = actif; }
  int32_t Indentation() const { return FIndentation; }
  // Never negative.
  void SetIndentation(int32_t indentation) { FIndentation = std::max(indentation, 0); }
  int32_t TailleIndent() const { return FTailleIndent; }
  // Between 1 and 8 spaces per level.
  void SetTailleIndent(int32_t taille) { FTailleIndent = std::clamp(taille, 1, 8); }
  QIODevice* Stream() const { return FStream.get(); }
  // The tracer owns the new stream.
  void SetStream(QIODevice* stream) { FStream.reset(stream); }
  int32_t LigneCourante() const { return FLigneCourante; }
  bool AvecNumerosDeLigne() const { return FAvecNumerosDeLigne; }
  void SetAvecNumerosDeLigne(bool avec) { FAvecNumerosDeLigne = avec; }
  bool AvecDateEtHeure() const { return FAvecDateEtHeure; }
  void SetAvecDateEtHeure(bool avec) { FAvecDateEtHeure = avec; }
  const TTraceChangeEvent& OnTraceChangeEvent() const { return FOnTraceChangeEvent; }
  void SetOnTraceChangeEvent(TTraceChangeEvent evenement) { FOnTraceChangeEvent = std::move(evenement); }

  // None restores the system's clock.
  static void DefinirHorloge(THorlogeTraceur horloge);

 private:
  bool FActif = true;
  int32_t FIndentation = 0;
  int32_t FTailleIndent = 2;
  std::unique_ptr<QIODevice> FStream;
  int32_t FLigneCourante = 0;
  bool FAvecNumerosDeLigne = false;
  bool FAvecDateEtHeure = false;
  TTraceChangeEvent FOnTraceChangeEvent;
};

// Paragraph names at the current level, their contents one level deeper.
class TTraceurTexte : public TCustomTraceur {
 public:
  using TCustomTraceur::TCustomTraceur;
  QString TracerDebutParagraphe(const QString& typeParagraphe, const QString& nomParagraphe) override;
  QString TracerFinParagraphe(const QString& typeParagraphe) override;
};
