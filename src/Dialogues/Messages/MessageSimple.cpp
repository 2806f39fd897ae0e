/*
 * Routes each message request to the manager on top of a stack and supplies a fixed answer when
 * none can be reached. The confirmation, information and alert wrappers only fix the genre and the
 * buttons, then call the free MessageSimple. That function looks the stack up again on each call
 * and forwards its arguments unchanged, and the stack forwards them to its top entry.
 * ReponseSansMessage is the one place where the fallback answer is decided.
 */
#include "Dialogues/Messages/MessageSimple.h"

#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/Exceptions.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QThread>

namespace {

Q_LOGGING_CATEGORY(categorieMessages, "orq.messages")

using enum TypeBoutonMessageSimple;

// Compares with the thread that owns the application object. While no QCoreApplication exists the
// result is false, so such calls take the fallback path too.
bool EstThreadPrincipal() {
  const QCoreApplication* application = QCoreApplication::instance();
  return application && QThread::currentThread() == application->thread();
}

// The registered stack, or none. The thread test comes first: the dictionary belongs to the main thread.
IPtr<IPileGestionMessageSimple> ServiceMessages() {
  if (!EstThreadPrincipal()) return nullptr;
  IPtr<IInterface> service;
  if (!TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGetNonType(IPileGestionMessageSimple::IID,
                                                                                  service))
    return nullptr;
  return Supports<IPileGestionMessageSimple>(service);
}

// Traces the message and returns the fallback answer. The thread is tested again here to name the
// reason. On the main thread, "Aucun service" also covers a registered stack whose top entry is
// none.
int32_t SansService(TypeGenreMessageSimple AGenre, TypeBoutonsMessageSimple ABoutons, const QString& AMessage) {
  const int32_t reponse = ReponseSansMessage(AGenre, ABoutons);
  qCInfo(categorieMessages).noquote() << (EstThreadPrincipal() ? "Aucun service de messages" : "Message hors du thread principal")
                                      << "- genre" << static_cast<int>(AGenre) << "- réponse" << reponse << ":"
                                      << AMessage;
  return reponse;
}

}  // namespace

// A confirmation with {bmsOui, bmsNon} gives mrNo (7), and a question with {bmsAnnuler, bmsOK}
// gives mrCancel (2). Cancel is also the answer when the box offers neither No nor Cancel.
int32_t ReponseSansMessage(TypeGenreMessageSimple AGenre, TypeBoutonsMessageSimple ABoutons) {
  if (AGenre == TypeGenreMessageSimple::gmsInformation || AGenre == TypeGenreMessageSimple::gmsAlerte) return mrOk;
  if (ABoutons.Contient(bmsNon)) return mrNo;
  return mrCancel;
}

TPileGestionMessageSimple::TPileGestionMessageSimple(const IPtr<IGestionMessageSimple>& AGestion)
    : TObjetInterfacable(TLiberation::AuDernierRelease) {
  // A none reference is skipped here, whereas Empiler would push it. The stack then starts empty
  // and its message calls raise until a manager is pushed.
  if (AGestion) FPile.append(AGestion);
}

// Returns a reference into the list, valid only until FPile next changes. The test is needed
// because constLast requires a non-empty list.
const IPtr<IGestionMessageSimple>& TPileGestionMessageSimple::Sommet() const {
  if (FPile.isEmpty()) throw EListError(MessageSimple_RS_PileDesequilibree);
  return FPile.constLast();
}

int32_t TPileGestionMessageSimple::MessageSimple(bool AAfficher, const QString& AMessage, const QString& ATitre,
                                                 TypeGenreMessageSimple AGenre, TypeBoutonsMessageSimple ABoutons,
                                                 QWidget* AControle, bool AAjusterLargeur, bool ALiberer,
                                                 uint8_t AModeMiseEnAttente, TypeOptionsMessageSimple AOptions) {
  const IPtr<IGestionMessageSimple> gestion = Sommet();  // held for the call
  // A none entry on top hides the managers below it: the fallback answers, not the next entry
  // down.
  if (!gestion) return SansService(AGenre, ABoutons, AMessage);
  return gestion->MessageSimple(AAfficher, AMessage, ATitre, AGenre, ABoutons, AControle, AAjusterLargeur, ALiberer,
                                AModeMiseEnAttente, AOptions);
}

int32_t TPileGestionMessageSimple::MessageSimpleAvecDelai(const QString& AMessage, const QString& ATitre,
                                                          int32_t ADelai, TypeGenreMessageSimple AGenre,
                                                          TypeBoutonsMessageSimple ABoutons, bool ALiberer,
                                                          uint8_t AModeMiseEnAttente,
                                                          TypeOptionsMessageSimple AOptions) {
  const IPtr<IGestionMessageSimple> gestion = Sommet();
  // Unlike MessageSimple, a none entry on top gives mrNone here, with no trace.
  if (!gestion) return mrNone;
  return gestion->MessageSimpleAvecDelai(AMessage, ATitre, ADelai, AGenre, ABoutons, ALiberer, AModeMiseEnAttente,
                                         AOptions);
}

void TPileGestionMessageSimple::Empiler(const IPtr<IGestionMessageSimple>& AGestion) { FPile.append(AGestion); }

void TPileGestionMessageSimple::Depiler() {
  // Called only for its exception: removeLast must not run on an empty list.
  Sommet();
  FPile.removeLast();
}

int32_t MessageSimple(bool AAfficher, const QString& AMessage, const QString& ATitre, TypeGenreMessageSimple AGenre,
                      TypeBoutonsMessageSimple ABoutons, QWidget* AControle, bool AAjusterLargeur, bool ALiberer,
                      uint8_t AModeMiseEnAttente, TypeOptionsMessageSimple AOptions) {
  // The local reference holds the service until the call returns. A call from another thread is
  // not passed on to the main thread; it gets the fallback answer at once.
  const IPtr<IPileGestionMessageSimple> service = ServiceMessages();
  if (!service) return SansService(AGenre, ABoutons, AMessage);
  return service->MessageSimple(AAfficher, AMessage, ATitre, AGenre, ABoutons, AControle, AAjusterLargeur, ALiberer,
                                AModeMiseEnAttente, AOptions);
}

int32_t MessageSimpleAvecDelai(const QString& AMessage, const QString& ATitre, int32_t ADelai,
                               TypeGenreMessageSimple AGenre, TypeBoutonsMessageSimple ABoutons, bool ALiberer,
                               uint8_t AModeMiseEnAttente, TypeOptionsMessageSimple AOptions) {
  const IPtr<IPileGestionMessageSimple> service = ServiceMessages();
  if (!service) return SansService(AGenre, ABoutons, AMessage);
  return service->MessageSimpleAvecDelai(AMessage, ATitre, ADelai, AGenre, ABoutons, ALiberer, AModeMiseEnAttente,
                                         AOptions);
}

// With no service the answer is mrNo, so a caller testing for mrYes treats a box that was not
// shown as a refusal.
int32_t MessageConfirmation(const QString& AMessage, const QString& ATitre, TypeOptionsMessageSimple AOptions) {
  return MessageSimple(true, AMessage, ATitre, TypeGenreMessageSimple::gmsConfirmation, {bmsOui, bmsNon}, nullptr,
                       false, true, 0, AOptions);
}

// The result is mrOk when nothing could be shown, so a caller cannot use it as proof that the user
// saw the text.
int32_t MessageInformation(const QString& AMessage, const QString& ATitre, TypeOptionsMessageSimple AOptions) {
  return MessageSimple(true, AMessage, ATitre, TypeGenreMessageSimple::gmsInformation, {bmsOK}, nullptr, false, true,
                       0, AOptions);
}

int32_t MessageAlerte(const QString& AMessage, TypeOptionsMessageSimple AOptions) {
  return MessageSimple(true, AMessage, QString(), TypeGenreMessageSimple::gmsAlerte, {bmsOK}, nullptr, false, true, 0,
                       AOptions);
}

int32_t MessageAlerteAvecTitre(const QString& AMessage, const QString& ATitre, TypeOptionsMessageSimple AOptions) {
  return MessageSimple(true, AMessage, ATitre, TypeGenreMessageSimple::gmsAlerte, {bmsOK}, nullptr, false, true, 0,
                       AOptions);
}
