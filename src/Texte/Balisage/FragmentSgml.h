#pragma once
// Text transformations built on character entities: decoding references, XML escaping, entities for the
// characters a target encoding cannot hold, and HTML tag removal. Each gives a complete result or raises.

#include "Plateforme/Encodages.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Texte/Balisage/EntiteSgml.h"

#include <QString>

ORQ_TEXTE(FragmentSgml_RS_EntiteNonTerminee_S, "Une entité n'est pas terminée dans la chaîne \"%0:s\".")
ORQ_TEXTE(FragmentSgml_RS_DifferenceNonTrouvee, "Erreur de conversion UTF-16 vers UCS-4.")

// Replaces the entity references of the text by their characters. With auDessus127, references to ASCII
// characters stay encoded (the text stays valid HTML). '&amp;' is decoded last, so '&amp;lt;' gives '&lt;'.
// Raises on a "&" without a later ";" and on an unknown name.
QString DecoderEntitesSgml(const QString& texte, const TEntitesSgml& table, bool auDessus127);
// "&", "<", ">" and, with guillemets, the double quote; the apostrophe never.
QString EchapperXml(const QString& texte, bool guillemets);
QString DesechapperXml(const QString& texte, bool guillemets);
// Every character the encoding cannot hold becomes its entity: named when the table names it, numeric otherwise.
QString EncoderCaracteresHorsEncodage(const QString& texte, const TEncoding* encodage, const TEntitesSgml& table);
// Every tag becomes a space; with compacter, double spaces are halved and the ends trimmed. Entities stay.
QString TexteSansBalisesHtml(const QString& texte, bool compacter);
