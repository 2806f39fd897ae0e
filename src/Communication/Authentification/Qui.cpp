/*
 * Answers with the same fixed name for every display form, since the form argument is ignored.
 */
#include "Communication/Authentification/Qui.h"

QString TQuiAdminServeur::GetNom(uint8_t /*AForme*/) { return QStringLiteral("Admin"); }

TypeLoginOffusque TQuiAdminServeur::GetLogin() { return TypeLoginOffusque::Create(QString()); }

TypeMotDePasseOffusque TQuiAdminServeur::GetMotDePasse() { return TypeMotDePasseOffusque::Create(QString()); }
