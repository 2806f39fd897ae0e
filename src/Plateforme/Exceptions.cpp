/*
 * Builds exception messages from a format or a fixed library text, and hands them out as UTF-8
 * through a cache filled on first use.
 */
#include "Plateforme/Exceptions.h"

Exception::Exception(const QString& format, std::initializer_list<TVarRec> arguments)
    : FMessage(Format(format, arguments)) {}

const char* Exception::what() const noexcept {
  // The pointer returned stays valid until SetMessage clears the cache or the exception is
  // destroyed.
  if (FUtf8.isNull()) FUtf8 = FMessage.toUtf8();
  return FUtf8.constData();
}

EAbort::EAbort() : Exception(QString::fromUtf16(RtlTextes::OperationAbandonnee)) {}
ERangeError::ERangeError() : Exception(QString::fromUtf16(RtlTextes::ErreurVerificationEtendue)) {}
EInvalidCast::EInvalidCast() : Exception(QString::fromUtf16(RtlTextes::TranstypageIncorrect)) {}

void LeverDoublonsNonAutorises() { throw EListError(QString::fromUtf16(RtlTextes::DoublonsNonAutorises)); }
