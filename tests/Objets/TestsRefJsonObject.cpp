/*
 * Checks a counted reference around a QJsonObject: reading it from text or bytes, writing it back,
 * and whether it owns the object. Empty input gives a null reference, unparsable text an empty
 * object, and valid JSON of another kind an exception.
 */
#include "Objets/RefJsonObject.h"
#include "Plateforme/Exceptions.h"
#include "support/Impression.h"

#include <gtest/gtest.h>

namespace {

TEST(RefJsonObject, LitUnObjetDepuisDuTexte) {
  const IPtr<IRefJsonObject> vide = RefJsonObjectDepuisTexte(QStringLiteral("{}"));
  ASSERT_TRUE(vide);
  EXPECT_TRUE(vide->GetObjetJson()->isEmpty());
  EXPECT_FALSE(RefJsonObjectDepuisTexte(QString()));
  EXPECT_FALSE(RefJsonObjectDepuisOctets(QByteArray()));
}

TEST(RefJsonObject, UnTexteQuiNEstPasDuJsonDonneUnObjetVide) {
  // Blank text is not empty text: it yields a reference to an empty object, where QString() yields
  // null.
  for (const char* texte : {"{pas du json", "   ", "\r\n", "1,2"}) {
    const IPtr<IRefJsonObject> r = RefJsonObjectDepuisTexte(QString::fromUtf8(texte));
    ASSERT_TRUE(r) << texte;
    EXPECT_TRUE(r->GetObjetJson()->isEmpty()) << texte;
  }
}

TEST(RefJsonObject, UneValeurQuiNEstPasUnObjetEstUnTranstypageIncorrect) {
  for (const char* texte : {"[1, 2]", "42", "\"texte\"", "true"}) {
    try {
      RefJsonObjectDepuisTexte(QString::fromUtf8(texte));
      ADD_FAILURE() << texte;
    } catch (const EInvalidCast& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Transtypage de classe incorrect"));
    }
  }
}

TEST(RefJsonObject, FaitLAllerRetourEnOctetsUtf8) {
  const IPtr<IRefJsonObject> r = RefJsonObjectDepuisTexte(QStringLiteral(R"({"nom": "Élève", "n": 3, "l": [1]})"));
  const QByteArray octets = RefJsonObjectEnOctets(r);
  // The output is compact with its keys in sorted order, so it differs from the input text while
  // the parsed objects stay equal.
  EXPECT_EQ(octets, QByteArray(R"({"l":[1],"n":3,"nom":"Élève"})"));
  EXPECT_EQ(*RefJsonObjectDepuisOctets(octets)->GetObjetJson(), *r->GetObjetJson());
  EXPECT_TRUE(RefJsonObjectEnOctets(nullptr).isEmpty());
}

TEST(RefJsonObject, NeLibereQueLObjetQuIlPossede) {
  QJsonObject externe{{"a", 1}};
  {
    // With false the reference only borrows the object; externe is a local variable, so freeing it
    // at the end of the block would be an error.
    const IPtr<IRefJsonObject> r = CreerRefJsonObject(&externe, false);
    EXPECT_EQ(r->GetObjetJson(), &externe);
  }
  EXPECT_EQ(externe.value("a").toInt(), 1);
  EXPECT_TRUE(CreerRefJsonObject(nullptr, false)->GetObjetJson()->isEmpty());
}

}  // namespace
