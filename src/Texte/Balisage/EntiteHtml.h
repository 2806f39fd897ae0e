#pragma once
// The HTML entity table: the 252 character entity references of HTML 4.01, and its one process-wide instance.

#include "Objets/ClasseFinalisable.h"
#include "Texte/Balisage/EntiteSgml.h"

// quot, amp, lt and gt, then the other 248 HTML 4.01 names; no apos.
class TEntitesHtml : public TEntitesSgml {
  ORQ_CLASSE(TEntitesHtml, TEntitesSgml)

 public:
  TEntitesHtml();
};

// The process-wide table, created on first use and freed by the early finalisation; callers never free it.
TEntitesHtml* GetEntitesHtml();

class TEntitesHtmlParDefaut : public TClasseFinalisable {
  ORQ_CLASSE_FINALISABLE(TEntitesHtmlParDefaut)

 public:
  static void Finaliser();
};
