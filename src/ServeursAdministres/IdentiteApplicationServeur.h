#pragma once
// The application information that a server carries in its interlocutor's identity, under "application": code,
// product, kind, version ("2025.1.0.3"), platform and country (the last four as numbers, the version as text).
// The server writes it and the console reads it, through this one unit.

#include "Application/InformationApplication.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QJsonObject>

ORQ_TEXTE(IdentiteApplicationServeur_RS_Illisible_S, "L'identité du serveur ne décrit pas son application (%s).")

inline const QString CleIdentiteApplication = QStringLiteral("application");

void EcrireInformationApplicationIdentite(QJsonObject& AIdentite, const IPtr<IInformationApplication>& AInformation);
// Raises an Exception with the French text above for a missing or malformed member; never trusts a value out of
// its range.
IPtr<IInformationApplication> LireInformationApplicationIdentite(const QJsonObject& AIdentite);
