/*
 * Writes lines to named trace files, filtered by an activation level. A trace enters the shared
 * list in its constructor and leaves it in its destructor; the operations that take a name search
 * this list, then call the instance operation. Lines that pass the level test, and the control
 * lines, end in EcrireLigne, which opens, locks, appends and closes the file each time. The late
 * finalisation destroys the remaining traces, then the list.
 */
#include "Texte/Traces/TraceSimple.h"

#include "Objets/ClasseFinalisable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/file.h>

namespace {

// The program-wide list of live traces; it does not own them.
class TListeTraces : public TClasseFinalisable {
  ORQ_CLASSE_FINALISABLE(TListeTraces)
 public:
  static QList<TTraceSimple*>*& Liste() {
    static QList<TTraceSimple*>* liste = nullptr;
    return liste;
  }
  static QList<TTraceSimple*>& Obtenir() {
    QList<TTraceSimple*>*& l = Liste();
    if (!l) {
      l = new QList<TTraceSimple*>();
      TClasseFinalisable::Enregistrer(Classe(), cfFinalisationTardive);
    }
    return *l;
  }
  static void Finaliser() {
    // The traces go first, while the list still exists, because each destructor takes its own
    // trace out of it.
    TTraceSimple::DetruireToutes();
    delete Liste();
    Liste() = nullptr;
  }
};

// An empty function stands for the system clock.
std::function<QDateTime()>& Horloge() {
  static std::function<QDateTime()> horloge;
  return horloge;
}

QDateTime MaintenantTrace() { return Horloge() ? Horloge()() : QDateTime::currentDateTime(); }

}  // namespace

TTraceSimple::TTraceSimple(const QString& aNomTrace, const QString& aNomFichier, bool aTraceDatee,
                           int32_t aNbNiveaux, bool aTracesDeControle)
    : FNomTrace(aNomTrace),
      FNomFichierTrace(aNomFichier),
      FNbNiveaux(aNbNiveaux),
      FTraceDatee(aTraceDatee),
      FTracesControle(aTracesDeControle) {
  // Appending keeps creation order, which is why Trouver meets the oldest trace of a name first.
  TListeTraces::Obtenir().append(this);
}

TTraceSimple::~TTraceSimple() {
  Desactiver();
  // Reads the pointer rather than calling Obtenir, so that a trace destroyed after the list does
  // not create it again.
  if (QList<TTraceSimple*>* l = TListeTraces::Liste()) l->removeOne(this);
}

void TTraceSimple::Activer(int32_t aNiveau) {
  const int32_t ancien = FNiveauActivation;
  FNiveauActivation = aNiveau;
  // The new level is already in place here, so an override that reads Niveau sees it.
  ActivationModifiee(ancien, aNiveau);
}

void TTraceSimple::ActivationModifiee(int32_t AAncienNiveau, int32_t ANouveauNiveau) {
  // Going from 1 to 3 writes the activation line with 3, going from 3 to 0 writes the deactivation
  // line, and going from 3 to 3 writes nothing. These lines go straight to EcrireLigne, without a
  // level test, since the level may already be 0.
  if (!FTracesControle || AAncienNiveau == ANouveauNiveau) return;
  if (ANouveauNiveau <= 0)
    EcrireLigne(TraceSimple_RS_TraceDesactivee);
  else
    EcrireLigne(Format(TraceSimple_RS_TraceActivee_D, {ANouveauNiveau}));
}

void TTraceSimple::Desactiver() {
  // A second call does nothing, so a derived destructor can call this before the base destructor
  // does without a second control line.
  if (FNiveauActivation == 0) return;
  // Written directly, without passing through ActivationModifiee.
  if (FTracesControle && FNiveauActivation >= 1) EcrireLigne(TraceSimple_RS_TraceDesactivee);
  FNiveauActivation = 0;
}

void TTraceSimple::Tracer(const QString& aTrace, int32_t aNiveau) {
  // A higher level lets more through: at level 2, lines of levels 1 and 2 are written and those of
  // level 3 are dropped.
  if (FNiveauActivation >= aNiveau) EcrireLigne(aTrace);
}

void TTraceSimple::FormatterEtTracer(const QString& aFormatTrace, std::initializer_list<TVarRec> aArgs,
                                     int32_t aNiveau) {
  if (FNiveauActivation < aNiveau) return;
  QString ligne;
  try {
    ligne = Format(aFormatTrace, aArgs);
  } catch (...) {
    return;  // a trace never disturbs its caller
  }
  EcrireLigne(ligne);
}

void TTraceSimple::TracerSi(const QString& aTrace, bool aCond, int32_t aNiveau) {
  if (aCond && FNiveauActivation >= aNiveau) EcrireLigne(aTrace);
}

void TTraceSimple::Effacer() {
  QFile fichier(NomFichier());
  // Opening in ReadWrite would create a missing file, hence the test for existence first.
  if (fichier.exists() && fichier.open(QIODevice::ReadWrite)) {
    // The lock is tried without waiting; a file locked elsewhere keeps its contents.
    if (::flock(fichier.handle(), LOCK_EX | LOCK_NB) == 0) fichier.resize(0);
  }
}

void TTraceSimple::EcrireLigne(const QString& ATexte) {
  try {
    const QString chemin = NomFichier();
    QFile fichier(chemin);
    if (!fichier.exists()) {
      const QString dossier = QFileInfo(chemin).absolutePath();
      // Folders are created only when the file is missing, so the usual write skips this step.
      if (!QDir().mkpath(dossier)) return;
    }
    // ReadWrite creates the file if needed but, unlike WriteOnly alone, does not truncate it.
    if (!fichier.open(QIODevice::ReadWrite)) return;
    // Other writers are refused while the line is written; a file held by one loses the line.
    if (::flock(fichier.handle(), LOCK_EX | LOCK_NB) != 0) return;
    // The size is read once the lock is held, so the line lands after whatever the previous holder
    // appended.
    if (!fichier.seek(fichier.size())) return;
    // FNiveauIndentation counts spaces, not levels: two calls of Indenter give 4. They come after
    // the time stamp, which keeps the stamps aligned.
    const QString espaces(FNiveauIndentation, QLatin1Char(' '));
    QString ligne;
    if (FTraceDatee)
      ligne = MaintenantTrace().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss:zzz")) + QStringLiteral(" : ") + espaces +
              ATexte + QStringLiteral("\r\n");
    else
      ligne = espaces + ATexte + QStringLiteral("\r\n");
    // The destructor of fichier flushes and closes it, which also releases the lock, so the lock
    // covers the whole write.
    fichier.write(ligne.toUtf8());
  } catch (...) {
    // the line is lost
  }
}

TTraceSimple* TTraceSimple::Trouver(const QString& aNomTrace) {
  QList<TTraceSimple*>* l = TListeTraces::Liste();
  if (!l) return nullptr;
  for (TTraceSimple* t : *l)
    if (t->FNomTrace == aNomTrace) return t;
  return nullptr;
}

void TTraceSimple::Activer(const QString& aNomTrace, int32_t aNiveau) {
  if (TTraceSimple* t = Trouver(aNomTrace)) t->Activer(aNiveau);
}

void TTraceSimple::Desactiver(const QString& aNomTrace) {
  if (TTraceSimple* t = Trouver(aNomTrace)) t->Desactiver();
}

void TTraceSimple::Tracer(const QString& aNomTrace, const QString& aTrace, int32_t aNiveau) {
  if (TTraceSimple* t = Trouver(aNomTrace)) t->Tracer(aTrace, aNiveau);
}

void TTraceSimple::FormatterEtTracer(const QString& aNomTrace, const QString& aFormatTrace,
                                     std::initializer_list<TVarRec> aArgs, int32_t aNiveau) {
  if (TTraceSimple* t = Trouver(aNomTrace)) t->FormatterEtTracer(aFormatTrace, aArgs, aNiveau);
}

void TTraceSimple::TracerSi(const QString& aNomTrace, const QString& aTrace, bool aCond, int32_t aNiveau) {
  if (TTraceSimple* t = Trouver(aNomTrace)) t->TracerSi(aTrace, aCond, aNiveau);
}

bool TTraceSimple::EstActive(const QString& aNomTrace, int32_t aNiveau) {
  TTraceSimple* t = Trouver(aNomTrace);
  // An unknown name counts as inactive.
  return t && t->EstActive(aNiveau);
}

void TTraceSimple::Effacer(const QString& aNomTrace) {
  if (TTraceSimple* t = Trouver(aNomTrace)) t->Effacer();
}

void TTraceSimple::Indenter(const QString& aNomTrace) {
  if (TTraceSimple* t = Trouver(aNomTrace)) t->Indenter();
}

void TTraceSimple::Desindenter(const QString& aNomTrace) {
  if (TTraceSimple* t = Trouver(aNomTrace)) t->Desindenter();
}

QList<TTraceSimple*> TTraceSimple::Traces() {
  QList<TTraceSimple*>* l = TListeTraces::Liste();
  // The caller gets a copy of the list, which stays iterable if traces are created or destroyed
  // meanwhile; its pointers to destroyed traces are no longer valid.
  return l ? *l : QList<TTraceSimple*>();
}

void TTraceSimple::DetruireToutes() {
  QList<TTraceSimple*>* l = TListeTraces::Liste();
  while (l && !l->isEmpty()) delete l->first();  // the destructor removes the trace from the list
}

void TTraceSimple::DefinirHorloge(std::function<QDateTime()> AHorloge) { Horloge() = std::move(AHorloge); }
