#pragma once
// The exception base of the system. Every exception class derives from Exception, carries a French message and
// answers its own class name, so that handlers and the wire can name it. Classes are declared with
// ORQ_EXCEPTION (or ORQ_CORPS_EXCEPTION inside a hand-written class) so that a copy can be raised again with
// its dynamic type after being stored or read back.

#include "Plateforme/Format.h"

#include <QString>
#include <exception>
#include <initializer_list>

class Exception : public std::exception {
 public:
  Exception() = default;
  explicit Exception(const QString& message) : FMessage(message) {}
  // Delphi's CreateFmt: the message is Format(format, arguments).
  Exception(const QString& format, std::initializer_list<TVarRec> arguments);
  ~Exception() override = default;

  const QString& Message() const { return FMessage; }
  void SetMessage(const QString& message) {
    FMessage = message;
    FUtf8.clear();
  }

  virtual const char* ClassName() const { return "Exception"; }
  // A copy of the same dynamic type, owned by the caller.
  virtual Exception* Clone() const { return new Exception(*this); }
  // Raises a copy of this exception with its dynamic type.
  [[noreturn]] virtual void Raise() const { throw *this; }

  const char* what() const noexcept override;

 private:
  QString FMessage;
  mutable QByteArray FUtf8;
};

#define ORQ_CORPS_EXCEPTION(EName)                                   \
 public:                                                             \
  const char* ClassName() const override { return #EName; }         \
  EName* Clone() const override { return new EName(*this); }        \
  [[noreturn]] void Raise() const override { throw *this; }         \
                                                                     \
 private:

// Declares an exception class that adds nothing but its name.
#define ORQ_EXCEPTION(EName, EBase) \
  class EName : public EBase {      \
   public:                          \
    using EBase::EBase;             \
    ORQ_CORPS_EXCEPTION(EName)      \
  };

// The silent exception: it ends an operation without any message being shown.
class EAbort : public Exception {
 public:
  EAbort();
  using Exception::Exception;
  ORQ_CORPS_EXCEPTION(EAbort)
};

// The run-time library's own errors, with the texts of its French edition.
ORQ_EXCEPTION(EConvertError, Exception)
ORQ_EXCEPTION(EListError, Exception)
ORQ_EXCEPTION(EInvalidOperation, Exception)
ORQ_EXCEPTION(EArgumentException, Exception)
ORQ_EXCEPTION(EArgumentOutOfRangeException, EArgumentException)
ORQ_EXCEPTION(EStreamError, Exception)
ORQ_EXCEPTION(EReadError, EStreamError)
ORQ_EXCEPTION(EWriteError, EStreamError)
ORQ_EXCEPTION(EFileStreamError, EStreamError)
ORQ_EXCEPTION(EFOpenError, EFileStreamError)
ORQ_EXCEPTION(EFCreateError, EFileStreamError)
ORQ_EXCEPTION(EResNotFound, Exception)
ORQ_EXCEPTION(EAssertionFailed, Exception)
ORQ_EXCEPTION(ENotImplemented, Exception)
ORQ_EXCEPTION(ENotSupportedException, Exception)

class ERangeError : public Exception {
 public:
  ERangeError();
  using Exception::Exception;
  ORQ_CORPS_EXCEPTION(ERangeError)
};

class EInvalidCast : public Exception {
 public:
  EInvalidCast();
  using Exception::Exception;
  ORQ_CORPS_EXCEPTION(EInvalidCast)
};

// A failed system call, with its error code.
class EOSError : public Exception {
 public:
  EOSError(const QString& message, int codeErreur) : Exception(message), FCodeErreur(codeErreur) {}
  int CodeErreur() const { return FCodeErreur; }
  ORQ_CORPS_EXCEPTION(EOSError)
 private:
  int FCodeErreur = 0;
};

// Texts of the run-time library.
namespace RtlTextes {
inline constexpr char16_t DoublonsNonAutorises[] = u"Doublons non autorisés";
inline constexpr char16_t ErreurVerificationEtendue[] = u"Erreur de vérification d'étendue";
inline constexpr char16_t TranstypageIncorrect[] = u"Transtypage de classe incorrect";
inline constexpr char16_t OperationAbandonnee[] = u"Opération abandonnée";
inline constexpr char16_t IndexHorsLimites[] = u"Index de liste hors limites (%d)";
inline constexpr char16_t ErreurLectureFlux[] = u"Erreur de lecture du flux";
inline constexpr char16_t ErreurEcritureFlux[] = u"Erreur d'écriture dans le flux";
inline constexpr char16_t OuvertureFichierImpossible[] = u"Impossible d'ouvrir le fichier \"%s\". %s";
inline constexpr char16_t CreationFichierImpossible[] = u"Impossible de créer le fichier \"%s\". %s";
inline constexpr char16_t RessourceIntrouvable[] = u"Ressource %s introuvable";
inline constexpr char16_t ArgumentNonValide[] = u"Argument non valide";
}  // namespace RtlTextes

// "Doublons non autorisés", the list error of a duplicate key.
[[noreturn]] void LeverDoublonsNonAutorises();
