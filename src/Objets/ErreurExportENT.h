#pragma once
// Results of the automatic export of timetable data to a school's digital workspace, as the server reports them.

#include "Plateforme/TextesUtilisateur.h"

#include <QString>
#include <cstdint>

enum TypeErreurExportENT : uint8_t {
  EEE_OK = 0,
  EEE_ENTAucun = 1,
  EEE_ErreurInterneXml = 2,
  EEE_ClientNonRenseigne = 3,
  EEE_RNENonRenseigne = 4,
  EEE_EchecCommunicationSweb = 6,
  EEE_MauvaiseReponseSweb = 7,
  EEE_ENTNonAutorise = 8,
  EEE_RestrictionDepartement = 9
};

ORQ_TEXTE(ErreurExportENT_RS_ErreurInterneXml, "Erreur interne: problème XML")
ORQ_TEXTE(ErreurExportENT_RS_ClientNonRenseigne, "N° de compte non renseigné")
ORQ_TEXTE(ErreurExportENT_RS_RNENonRenseigne, "Le code RNE de l'établissement n'est pas renseigné.")
ORQ_TEXTE(ErreurExportENT_RS_EchecCommunicationSweb, "Problème d'accès à internet ou au réseau.")
ORQ_TEXTE(ErreurExportENT_RS_ENTNonAutorise, "Cet ENT n'a pas acquis de droits pour récupérer les données générées")
ORQ_TEXTE(ErreurExportENT_RS_RestrictionDepartement,
          "Votre établissement n'est pas autorisé à exporter vers le socle ENT choisi.")

// The value's message, then CR LF and the complement when there is one.
QString MessageErreurExportENT(TypeErreurExportENT erreur, const QString& complement);
