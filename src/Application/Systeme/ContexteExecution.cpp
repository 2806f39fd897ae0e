/*
 * Creates execution contexts and derives the default identifier from the executable's path. An
 * identifier passed by the caller skips the command line, and the path is hashed only when the
 * switch gives nothing.
 */
#include "Application/Systeme/ContexteExecution.h"

#include "Application/LigneDeCommande.h"
#include "Application/Fichiers/QzPath.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Guid.h"

#include <QCryptographicHash>
#include <QLocale>

IPtr<IContexteExecution> CreerContexteExecution(const QString& ACommutateur, uint8_t AGenre,
                                                const QString& AIdentifiant, bool AIdentifiantParDefaut,
                                                bool AAutoriserAbsence) {
  QString identifiant = AIdentifiant;
  if (identifiant.isEmpty() && !TLigneDeCommande::ValeurParam(ACommutateur, identifiant)) {
    identifiant.clear();
    if (AIdentifiantParDefaut) {
      identifiant = IdentifiantParDefaut();
    } else {
      // The caller gets a null pointer here and has to test for it.
      if (AAutoriserAbsence) return IPtr<IContexteExecution>();
      throw Exception(ContexteExecution_RS_ParametresAbsents.Texte());
    }
  }
  return IPtr<IContexteExecution>(CreerInterface<TContexteExecution>(AGenre, identifiant));
}

QString IdentifiantParDefautDe(const QString& ACheminExecutable) {
  // The C locale keeps the digest independent of the user's language: Turkish rules would turn i
  // into a dotted capital.
  const QByteArray empreinte =
      QCryptographicHash::hash(QLocale::c().toUpper(ACheminExecutable).toUtf8(), QCryptographicHash::Md5);
  // An MD5 digest is 16 bytes, exactly the size of a GUID.
  return TGUID::DepuisOctets(empreinte.constData()).EnChaine();
}

QString IdentifiantParDefaut() { return IdentifiantParDefautDe(TLigneDeCommande::ParamStr(0)); }
