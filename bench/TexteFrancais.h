/*
 * Repeats six fixed sentences in turn until the text reaches its size; the content is the same at
 * each call, but every call builds a new string.
 */
#pragma once
// A French text of 100 KB with a few misspelt words in every paragraph, the spelling benchmarks' input.

#include <QString>
#include <iterator>

inline QString TexteFrancais100Ko() {
  static const char* const phrases[] = {
      "Le serveur d'emploi du temps démarre chaque matin avant l'arrivée des professeurs. ",
      "L'administrateur vérifie que la sauvegarde s'est bien déroulée et que les sessions sont fermées.\r\n",
      "Peut-être faudra-t-il redémarer le servuer si la mémoire manque ; les utilisateurs recevront un mesage. ",
      "Les emplois du temps des classes sont publiés sur l'espace numérique de travail chaque semainne.\r\n",
      "Quelqu'un a modifié la configuraton du réseau hier soir, et personne n'a noté l'heure exacte. ",
      "Les salles de sciences restent réservées aux groupes de travaux pratiques le jeudi après-midi.\r\n"};
  QString texte;
  // The limit is in UTF-8 bytes, where an accented letter takes two. Whole sentences are added, so
  // the result passes 102,400 bytes by less than one sentence.
  for (size_t i = 0; texte.toUtf8().size() < 100 * 1024; ++i) texte += QString::fromUtf8(phrases[i % std::size(phrases)]);
  return texte;
}
