#pragma once
// TTraceSimple: a named plain-text trace file switched on and off at run time by an activation level. Each line
// is written on its own: the file is opened, the line's UTF-8 bytes appended and the file closed, so that no
// handle stays open and every written line is on disk. A file held by another writer, or one that cannot be
// opened, loses the line without any error; the next line is written once the file can be opened again.
//
// Every live trace is in one program-wide list, so that a module creates its trace once and any code writes to
// it by name through the class-level operations (a name that no trace has does nothing). Traces still alive at
// the end of the program are destroyed by the late finalisation list.

#include "Plateforme/Format.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>


ORQ_TEXTE(TraceSimple_RS_TraceActivee_D, "Trace activée (%d).")
ORQ_TEXTE(TraceSimple_RS_TraceDesactivee, "Trace désactivée.")

class TTraceSimple {
 public:
  TTraceSimple(const QString& aNomTrace, const QString& aNomFichier, bool aTraceDatee, int32_t aNbNiveaux,
               bool aTracesDeControle);
  // Deactivates the trace (with its control line) and leaves the list. The control line goes to the base's
  // file: a class that sends lines elsewhere calls Desactiver in its own destructor.
  virtual ~TTraceSimple();
  TTraceSimple(const TTraceSimple&) = delete;
  TTraceSimple& operator=(const TTraceSimple&) = delete;

  const QString& NomTrace() const { return FNomTrace; }
  int32_t Niveau() const { return FNiveauActivation; }
  int32_t NbNiveaux() const { return FNbNiveaux; }
  int32_t NiveauIndentation() const { return FNiveauIndentation; }
  bool TraceDatee() const { return FTraceDatee; }
  void SetTraceDatee(bool AValeur) { FTraceDatee = AValeur; }
  // The path of every line; a derived class may send lines to another file.
  virtual QString NomFichier() const { return FNomFichierTrace; }

  // Instance operations; the class-level forms below call them on a trace found by name, or do nothing.
  void Activer(int32_t aNiveau);
  void Desactiver();
  void Tracer(const QString& aTrace, int32_t aNiveau = 1);
  // Formats nothing when the line is not written.
  void FormatterEtTracer(const QString& aFormatTrace, std::initializer_list<TVarRec> aArgs, int32_t aNiveau = 1);
  void TracerSi(const QString& aTrace, bool aCond, int32_t aNiveau = 1);
  bool EstActive(int32_t aNiveau = 1) const { return FNiveauActivation >= aNiveau; }
  // Empties the file.
  void Effacer();
  void Indenter() { FNiveauIndentation += 2; }
  void Desindenter() {
    if (FNiveauIndentation >= 2) FNiveauIndentation -= 2;
  }

  // By name: the oldest trace of that name (exact, case-sensitive comparison).
  static TTraceSimple* Trouver(const QString& aNomTrace);
  static void Activer(const QString& aNomTrace, int32_t aNiveau);
  static void Desactiver(const QString& aNomTrace);
  static void Tracer(const QString& aNomTrace, const QString& aTrace, int32_t aNiveau);
  static void FormatterEtTracer(const QString& aNomTrace, const QString& aFormatTrace,
                                std::initializer_list<TVarRec> aArgs, int32_t aNiveau);
  static void TracerSi(const QString& aNomTrace, const QString& aTrace, bool aCond, int32_t aNiveau);
  static bool EstActive(const QString& aNomTrace, int32_t aNiveau);
  static void Effacer(const QString& aNomTrace);
  static void Indenter(const QString& aNomTrace);
  static void Desindenter(const QString& aNomTrace);

  // The live traces, in creation order.
  static QList<TTraceSimple*> Traces();
  // Destroys every trace still alive (the end-of-program clean-up).
  static void DetruireToutes();
  // The clock of the time stamps (local time); empty restores the system clock.
  static void DefinirHorloge(std::function<QDateTime()> AHorloge);

 protected:
  // Called by Activer after the level has changed; writes the control line.
  virtual void ActivationModifiee(int32_t AAncienNiveau, int32_t ANouveauNiveau);
  // Writes one line; any failure loses it silently.
  void EcrireLigne(const QString& ATexte);

 private:
  QString FNomTrace;
  QString FNomFichierTrace;
  int32_t FNbNiveaux;
  int32_t FNiveauActivation = 0;
  int32_t FNiveauIndentation = 0;
  bool FTraceDatee;
  bool FTracesControle;
};
