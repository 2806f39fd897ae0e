#pragma once
// The developers' evaluation buffer: long texts (a dump of an article table, for instance) kept under integer
// identifiers for the whole run, so that code can hand out an identifier and a developer read the text back
// from a debugger's expression evaluator. Usable from any thread; created at the program's start, freed with the
// early finalisation, after which every call raises.
//
//   const uint32_t id = TTamponEvaluationsDebogueur::AjouterEvaluation(texte);
//   … TTamponEvaluationsDebogueur::GetEvaluation(id)

#include "Objets/ClasseFinalisable.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QString>
#include <cstdint>

ORQ_TEXTE(TamponEvaluations_RS_DejaDetruit, "Le tampon d'évaluations a déjà été détruit.")
ORQ_TEXTE(TamponEvaluations_RS_Introuvable, "Élément introuvable")

class TTamponEvaluationsDebogueur : public TClasseFinalisable {
  ORQ_CLASSE_FINALISABLE(TTamponEvaluationsDebogueur)
 public:
  // Stores a text and answers its identifier (1, 2, …); an empty text is not stored and answers 0.
  static uint32_t AjouterEvaluation(const QString& AEvaluation);
  // 0 answers an empty text; an identifier never given raises EListError.
  static QString GetEvaluation(uint32_t AIndice);
  // The length in UTF-16 units of the text written as a quoted literal (quotes doubled, two around it).
  static int32_t TailleEvaluation(uint32_t AIndice);
  // The program's start creates the buffer (once in a process: a later start finds it freed, as every call does).
  static void CreerAuDemarrage();
  static void Finaliser();
};
