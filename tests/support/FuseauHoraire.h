#pragma once
// Puts a time zone (the TZ variable) in place for the life of the object and restores the previous one.

#include <QByteArray>
#include <cstdlib>
#include <ctime>

class TFuseauHoraireTemporaire {
 public:
  explicit TFuseauHoraireTemporaire(const char* fuseau) {
    const char* ancien = std::getenv("TZ");
    FAvait = ancien != nullptr;
    if (FAvait) FAncien = ancien;
    setenv("TZ", fuseau, 1);
    tzset();
  }
  ~TFuseauHoraireTemporaire() {
    if (FAvait)
      setenv("TZ", FAncien.constData(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  TFuseauHoraireTemporaire(const TFuseauHoraireTemporaire&) = delete;
  TFuseauHoraireTemporaire& operator=(const TFuseauHoraireTemporaire&) = delete;

 private:
  bool FAvait = false;
  QByteArray FAncien;
};
