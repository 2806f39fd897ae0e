/*
 * Checks how a result and its details become one text, and when a trace display shows a trace or
 * holds it back. The display is subclassed so that its calls to the protected Montrer land in a
 * list that the tests read. Within a test the calls build on each other: the text last shown under
 * a key decides whether the next one is a repeat.
 */
#include "Serialisation/Objets/AfficheurTrace.h"

#include <gtest/gtest.h>

namespace {

class TAfficheurEnregistreur : public TAfficheurTrace {
 public:
  struct Vue {
    QString Titre, Trace, Precedente;
    uint8_t Mode;
  };
  QList<Vue> Vues;

 protected:
  void Montrer(const QString& t, const QString& x, const QString& p, uint8_t m) override { Vues.append({t, x, p, m}); }
};

// A result with a text of its own.
class TResultatTexte : public TResultat {
 public:
  explicit TResultatTexte(const QString& texte) : FTexte(texte) {}
  QString GetTexte() override { return FTexte; }

 private:
  QString FTexte;
};

// The details become sub-results in list order, the order in which the joined text gives them.
IPtr<IResultat> Resultat(const QString& texte, const QStringList& details = {}) {
  IPtr<TResultatTexte> r = CreerInterface<TResultatTexte>(texte);
  for (const QString& d : details) r->AjouterSousResultat(IPtr<IResultat>(CreerInterface<TResultatTexte>(d)));
  return IPtr<IResultat>(r);
}

TEST(ResultatEnChaine, FormesCompacteEtSurPlusieursLignes) {
  const IPtr<IResultat> r = Resultat(QStringLiteral("Échec"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
  EXPECT_EQ(ResultatEnChaine(r, orcCompact), QStringLiteral("Échec (Détail : a - b - c)"));
  EXPECT_EQ(ResultatEnChaine(r, 0), QStringLiteral("Échec\r\n\r\nDétail :\r\n\r\na\r\nb\r\nc"));
  // With no sub-result the heading disappears too, in both forms.
  const IPtr<IResultat> seul = Resultat(QStringLiteral("Seul"));
  EXPECT_EQ(ResultatEnChaine(seul, orcCompact), QStringLiteral("Seul"));
  EXPECT_EQ(ResultatEnChaine(seul, 0), QStringLiteral("Seul"));
}

TEST(AfficheurTrace, ComparerSauteLeTexteIdentiqueDeLaCle) {
  IPtr<TAfficheurEnregistreur> a = CreerInterface<TAfficheurEnregistreur>();
  a->AfficherTrace(QStringLiteral("T"), QStringLiteral("x"), QStringLiteral("k"), true, 1);
  // Same key and same text with comparison on: Montrer is not called again, so the list stays at
  // one view.
  a->AfficherTrace(QStringLiteral("T"), QStringLiteral("x"), QStringLiteral("k"), true, 1);
  ASSERT_EQ(a->Vues.size(), 1);
  a->AfficherTrace(QStringLiteral("T"), QStringLiteral("y"), QStringLiteral("k"), true, 2);
  ASSERT_EQ(a->Vues.size(), 2);
  EXPECT_EQ(a->Vues[1].Precedente, QStringLiteral("x"));
  EXPECT_EQ(a->Vues[1].Mode, 2);
  // With comparison off a repeat is shown both times, and no previous text is passed with it.
  a->AfficherTrace(QStringLiteral("T"), QStringLiteral("y"), QStringLiteral("k"), false, 1);
  a->AfficherTrace(QStringLiteral("T"), QStringLiteral("y"), QStringLiteral("k"), false, 1);
  ASSERT_EQ(a->Vues.size(), 4);
  EXPECT_EQ(a->Vues[3].Precedente, QString());
  // Once the key is forgotten, the same "y" counts as new even with comparison on.
  a->OublierTrace(QStringLiteral("k"));
  a->AfficherTrace(QStringLiteral("T"), QStringLiteral("y"), QStringLiteral("k"), true, 1);
  EXPECT_EQ(a->Vues.size(), 5);
  EXPECT_EQ(a->Vues[4].Precedente, QString());
}

TEST(AfficheurTrace, SuspendreImbrique) {
  IPtr<TAfficheurEnregistreur> a = CreerInterface<TAfficheurEnregistreur>();
  a->Suspendre();
  a->Suspendre();
  a->AfficherTrace(QStringLiteral("T"), QStringLiteral("x"), QStringLiteral("k"), true, 1);
  // Two suspensions need two resumptions: after this first one the display is still silent.
  a->Reprendre();
  a->AfficherTrace(QStringLiteral("T"), QStringLiteral("x"), QStringLiteral("k"), true, 1);
  EXPECT_TRUE(a->Vues.isEmpty());
  // A trace held back is not remembered either, so it cannot pass later for the text last shown.
  EXPECT_EQ(a->NbCles(), 0);
  a->Reprendre();
  a->AfficherResultat(QStringLiteral("R"), Resultat(QStringLiteral("r"), {QStringLiteral("d")}), QStringLiteral("k"), true, 1);
  ASSERT_EQ(a->Vues.size(), 1);
  EXPECT_EQ(a->Vues[0].Trace, QStringLiteral("r\r\n\r\nDétail :\r\n\r\nd"));
}

}  // namespace
