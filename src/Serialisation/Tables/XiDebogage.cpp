/*
 * Renders a table's field list and chosen articles as text for a developer. The array forms catch
 * library exceptions instead of passing them on. The buffer forms join such texts with semicolons,
 * escaping with backslashes, and return the number that the evaluation buffer gives for the stored
 * string.
 */
#include "Serialisation/Tables/XiDebogage.h"

#include "Texte/Chaine.h"
#include "Texte/Traces/TamponEvaluationsDebogueur.h"

QStringList TDbgXi::NomsChamps(TCustomXi* ATable) {
  try {
    QStringList noms{QStringLiteral("Numero @0 : tkInteger")};
    if (ATable) noms << ATable->InfosChamps()->NomsChamps(mfStd);
    return noms;
  } catch (const Exception&) {
    return {};
  }
}

QList<TValueAffichable> TDbgXi::ValeursAffichables(TCustomXi* ATable, const std::vector<uint32_t>& ANumeros) {
  QList<TValueAffichable> valeurs;
  if (!ATable) return valeurs;
  try {
    // The number goes in before its article is read, so a failure shows by its place: with {4, 7}
    // and 7 failing, the list ends with a bare 7.
    for (uint32_t n : ANumeros) {
      valeurs << TValueAffichable{QString::number(n), QVariant(n)};
      if (const void* contenu = ATable->Contenu(n))
        valeurs << ATable->InfosChamps()->GetValuesAffichables(contenu, mfStd);
    }
  } catch (const Exception&) {
  }
  return valeurs;
}

QStringList TDbgXi::Contenus(TCustomXi* ATable, const std::vector<uint32_t>& ANumeros) {
  QStringList textes;
  if (!ATable) return textes;
  try {
    for (uint32_t n : ANumeros) {
      textes << QString::number(n);
      if (const void* contenu = ATable->Contenu(n))
        textes << ATable->InfosChamps()->StrContenuSimple(contenu, mfStd);
      else
        textes << ATable->InfosChamps()->ContenuInexistant(mfStd);
    }
  } catch (const Exception&) {
  }
  return textes;
}

uint32_t TDbgXi::EvaluationNomsChamps(TCustomXi* ATable) {
  if (!ATable) return 0;
  const QStringList noms = ATable->InfosChamps()->NomsChamps(mfStd);
  return TTamponEvaluationsDebogueur::AjouterEvaluation(JoindreChainesAvecEchappement(noms, u';', u'\\'));
}

uint32_t TDbgXi::EvaluationContenus(TCustomXi* ATable, TIndexXi* AIndex, int32_t APosition, int32_t ANombre) {
  if (!ATable || ANombre <= 0) return 0;
  TIndexXi* index = AIndex ? AIndex : ATable->IndexCreation();
  std::vector<uint32_t> numeros;
  // Position 3 with a count of 2 reads places 3 and 4. An exception from the index reaches the
  // caller, unlike one from reading the articles.
  for (int32_t i = 0; i < ANombre; ++i) numeros.push_back(index->NumeroA(APosition + i));
  return TTamponEvaluationsDebogueur::AjouterEvaluation(
      JoindreChainesAvecEchappement(Contenus(ATable, numeros), u';', u'\\'));
}
