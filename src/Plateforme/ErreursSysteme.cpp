/*
 * Turns system error codes and caught exceptions into French texts for the user, and sends the
 * technical details to the log. TexteErreurSysteme holds the table of codes on which the file
 * texts and the EOSError builders rest. The ExceptionDerniereErreur functions read errno
 * themselves, so they must be called straight after the failed call. MessageUtilisateur serves the
 * other end, where an exception has been caught and something must be shown.
 */
#include "Plateforme/ErreursSysteme.h"

#include "Plateforme/Format.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QtGlobal>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <new>
#include <typeinfo>

// errno belongs to the calling thread, and almost any later library call may change it: read it
// before logging, closing or formatting.
int DerniereErreurSysteme() { return errno; }

// The system's own texts follow the machine's locale, often English: the errors a user meets say it in French.
ORQ_TEXTE(ErreursSysteme_RS_ConnexionRefusee, "Connexion refusée")
ORQ_TEXTE(ErreursSysteme_RS_DelaiDepasse, "Délai de connexion dépassé")
ORQ_TEXTE(ErreursSysteme_RS_HoteInaccessible, "Hôte inaccessible")
ORQ_TEXTE(ErreursSysteme_RS_ReseauInaccessible, "Réseau inaccessible")
ORQ_TEXTE(ErreursSysteme_RS_ReseauHorsService, "Le réseau est hors service")
ORQ_TEXTE(ErreursSysteme_RS_ConnexionReinitialisee, "Connexion réinitialisée par le correspondant")
ORQ_TEXTE(ErreursSysteme_RS_ConnexionInterrompue, "Connexion interrompue")
ORQ_TEXTE(ErreursSysteme_RS_TubeRompu, "Tube rompu")
ORQ_TEXTE(ErreursSysteme_RS_OperationAnnulee, "Opération annulée")
ORQ_TEXTE(ErreursSysteme_RS_PermissionRefusee, "Permission refusée")
ORQ_TEXTE(ErreursSysteme_RS_OperationNonPermise, "Opération non permise")
ORQ_TEXTE(ErreursSysteme_RS_FichierInexistant, "Fichier ou dossier inexistant")
ORQ_TEXTE(ErreursSysteme_RS_FichierExistant, "Le fichier existe déjà")
ORQ_TEXTE(ErreursSysteme_RS_AdresseUtilisee, "Adresse déjà utilisée")
ORQ_TEXTE(ErreursSysteme_RS_AdresseIndisponible, "Adresse indisponible")
ORQ_TEXTE(ErreursSysteme_RS_DescripteurInvalide, "Descripteur de fichier invalide")
ORQ_TEXTE(ErreursSysteme_RS_ArgumentInvalide, "Argument invalide")
ORQ_TEXTE(ErreursSysteme_RS_FamilleAdresses, "Famille d'adresses non prise en charge par le protocole")
ORQ_TEXTE(ErreursSysteme_RS_NonConnecte, "Le point de connexion n'est pas connecté")
ORQ_TEXTE(ErreursSysteme_RS_MemoireInsuffisante, "Mémoire insuffisante")
ORQ_TEXTE(ErreursSysteme_RS_DisquePlein, "Plus d'espace disponible sur le disque")
ORQ_TEXTE(ErreursSysteme_RS_ErreurEntreeSortie, "Erreur d'entrée-sortie")
ORQ_TEXTE(ErreursSysteme_RS_RessourceIndisponible, "Ressource temporairement indisponible")
ORQ_TEXTE(ErreursSysteme_RS_Occupe, "Périphérique ou ressource occupé")
ORQ_TEXTE(ErreursSysteme_RS_PasUnDossier, "N'est pas un dossier")
ORQ_TEXTE(ErreursSysteme_RS_EstUnDossier, "Est un dossier")
ORQ_TEXTE(ErreursSysteme_RS_LectureSeule, "Système de fichiers en lecture seule")
ORQ_TEXTE(ErreursSysteme_RS_TropDeFichiers, "Trop de fichiers ouverts")
ORQ_TEXTE(ErreursSysteme_RS_AppelInterrompu, "Appel système interrompu")
ORQ_TEXTE(ErreursSysteme_RS_NonPrisEnCharge, "Opération non prise en charge")
ORQ_TEXTE(ErreursSysteme_RS_ProcessusInexistant, "Processus inexistant")
ORQ_TEXTE(ErreursSysteme_RS_ErreurSysteme_D, "Erreur système %d")
ORQ_TEXTE(ErreursSysteme_RS_ErreurInterne, "Une erreur interne s'est produite.")

QString TexteErreurSysteme(int code) {
  // The table keeps pointers to the text objects, and the text itself is asked for only when a
  // code matches. On Linux, EWOULDBLOCK is the same number as EAGAIN and ENOTSUP the same as
  // EOPNOTSUPP, so they need no rows of their own.
  static const struct {
    int Code;
    const TTexteUtilisateur* Texte;
  } textes[] = {
      {ECONNREFUSED, &ErreursSysteme_RS_ConnexionRefusee},
      {ETIMEDOUT, &ErreursSysteme_RS_DelaiDepasse},
      {EHOSTUNREACH, &ErreursSysteme_RS_HoteInaccessible},
      {EHOSTDOWN, &ErreursSysteme_RS_HoteInaccessible},
      {ENETUNREACH, &ErreursSysteme_RS_ReseauInaccessible},
      {ENETDOWN, &ErreursSysteme_RS_ReseauHorsService},
      {ECONNRESET, &ErreursSysteme_RS_ConnexionReinitialisee},
      {ECONNABORTED, &ErreursSysteme_RS_ConnexionInterrompue},
      {EPIPE, &ErreursSysteme_RS_TubeRompu},
      {ECANCELED, &ErreursSysteme_RS_OperationAnnulee},
      {EACCES, &ErreursSysteme_RS_PermissionRefusee},
      {EPERM, &ErreursSysteme_RS_OperationNonPermise},
      {ENOENT, &ErreursSysteme_RS_FichierInexistant},
      {EEXIST, &ErreursSysteme_RS_FichierExistant},
      {EADDRINUSE, &ErreursSysteme_RS_AdresseUtilisee},
      {EADDRNOTAVAIL, &ErreursSysteme_RS_AdresseIndisponible},
      {EBADF, &ErreursSysteme_RS_DescripteurInvalide},
      {EINVAL, &ErreursSysteme_RS_ArgumentInvalide},
      {EAFNOSUPPORT, &ErreursSysteme_RS_FamilleAdresses},
      {ENOTCONN, &ErreursSysteme_RS_NonConnecte},
      {ENOMEM, &ErreursSysteme_RS_MemoireInsuffisante},
      {ENOSPC, &ErreursSysteme_RS_DisquePlein},
      {EIO, &ErreursSysteme_RS_ErreurEntreeSortie},
      {EAGAIN, &ErreursSysteme_RS_RessourceIndisponible},
      {EBUSY, &ErreursSysteme_RS_Occupe},
      {ENOTDIR, &ErreursSysteme_RS_PasUnDossier},
      {EISDIR, &ErreursSysteme_RS_EstUnDossier},
      {EROFS, &ErreursSysteme_RS_LectureSeule},
      {EMFILE, &ErreursSysteme_RS_TropDeFichiers},
      {EINTR, &ErreursSysteme_RS_AppelInterrompu},
      {EOPNOTSUPP, &ErreursSysteme_RS_NonPrisEnCharge},
      {ESRCH, &ErreursSysteme_RS_ProcessusInexistant},
  };
  // The first match wins. Code 0 has no row and would read "Erreur système 0", which is why
  // TexteErreurFichier replaces it beforehand.
  for (const auto& texte : textes)
    if (texte.Code == code) return texte.Texte->Texte();
  // Any other code: its number, never the system's text in another language.
  return Format(ErreursSysteme_RS_ErreurSysteme_D, {code});
}

// The folder test comes first and overrides the code: an existing folder given with EACCES reads
// "Est un dossier", not "Permission refusée". As the code arrives by value, the file system query
// made here cannot disturb it.
QString TexteErreurFichier(const QString& chemin, int code) {
  if (!chemin.isEmpty() && QFileInfo(chemin).isDir()) return TexteErreurSysteme(EISDIR);
  // A file operation can fail without leaving a code; 0 then becomes the general input-output
  // error.
  return TexteErreurSysteme(code != 0 ? code : EIO);
}

namespace {

// The QtWarningMsg threshold keeps information messages off by default: the trace in
// ExceptionErreurSysteme appears only when a logging rule enables "orq.systeme" at that level.
Q_LOGGING_CATEGORY(categorieSysteme, "orq.systeme", QtWarningMsg)

}  // namespace

// What a user reads of an internal error: its meaning, never the failed call nor its code.
ORQ_TEXTE(ErreursSysteme_RS_ErreurInterneSens_S, "Erreur interne : %s")

EOSError ExceptionErreurSysteme(const QString& message, int code, const QString& nom) {
  // The failed call and its code go to the trace only.
  qCInfo(categorieSysteme, "%s (%s, %d)", qUtf8Printable(Format(message, {code, TexteErreurSysteme(code), nom})),
         qUtf8Printable(nom), code);
  // The template is recognised by its text, since only a QString reaches this function. With
  // ENOENT (2 on Linux) and the name "open", the user reads "Erreur interne : Fichier ou dossier
  // inexistant", while the trace ends with "(open, 2)".
  if (message == ExceptionSysteme_RS_ErreurInterne_DSS.Texte())
    return EOSError(Format(ErreursSysteme_RS_ErreurInterneSens_S, {TexteErreurSysteme(code)}), code);
  // Any other template receives the number, the system text and the name, in that order, so its
  // placeholders must suit that order. The code is also handed to the exception as a number.
  return EOSError(Format(message, {code, TexteErreurSysteme(code), nom}), code);
}

// errno is read while the arguments are prepared, before ExceptionErreurSysteme formats or logs
// anything that could change it.
EOSError ExceptionDerniereErreur(const QString& message, const QString& nom) {
  return ExceptionErreurSysteme(message, DerniereErreurSysteme(), nom);
}

// errno is read only in the function called here, after message.Texte() has run, so fetching the
// text must leave errno untouched.
EOSError ExceptionDerniereErreurRes(const TTexteUtilisateur& message, const QString& nom) {
  return ExceptionDerniereErreur(message.Texte(), nom);
}

// Classes derived from Exception give their own name; for the others it comes from the run-time
// type, so an std::out_of_range caught as std::exception is still named "std::out_of_range".
QString NomClasseException(const std::exception& e) {
  if (const auto* exception = dynamic_cast<const Exception*>(&e)) return QString::fromLatin1(exception->ClassName());
  int statut = 0;
  // With a null buffer, __cxa_demangle allocates the result with malloc, so it must be released
  // with free, not delete.
  char* nom = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &statut);
  // The text is copied into the QString before the buffer is freed. When demangling fails, the raw
  // type name is used instead.
  const QString resultat = QString::fromLatin1(statut == 0 && nom ? nom : typeid(e).name());
  // free accepts null, so the failed case needs no test.
  std::free(nom);
  return resultat;
}

// Only an Exception's own message reaches the user as it stands. For any other class the text of
// what() goes to the log and the user gets a general French sentence.
QString MessageUtilisateur(const std::exception& e) {
  if (const auto* exception = dynamic_cast<const Exception*>(&e)) return exception->Message();
  // This is the only trace of the original what() text, as neither answer below contains it. It
  // goes to Qt's default category, so the "orq.systeme" threshold does not hide it.
  qWarning("%s : %s", qUtf8Printable(NomClasseException(e)), e.what());
  // The cast also accepts classes derived from bad_alloc, such as std::bad_array_new_length, which
  // then read "Mémoire insuffisante" too.
  if (dynamic_cast<const std::bad_alloc*>(&e)) return TexteErreurSysteme(ENOMEM);
  return ErreursSysteme_RS_ErreurInterne.Texte();
}
