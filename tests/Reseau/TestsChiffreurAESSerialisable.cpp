#include "Reseau/Chiffrement/ChaineChiffree.h"
#include "Reseau/Chiffrement/ChiffreurAESSerialisable.h"
#include "Reseau/Chiffrement/InstanciateurChiffreur.h"
#include "Reseau/Chiffrement/OffuscationMemoire.h"
#include "Serialisation/Formateurs/BinaryFormatter.h"
#include "support/MessageLeve.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// A binary formatter over a byte array.
struct TFlux {
  QByteArray FOctets;
  // Holds the address of FOctets, not a copy: what the formatter writes lands in FOctets, which
  // has to outlive the buffer, hence the declaration order.
  QBuffer Tampon{&FOctets};
  std::unique_ptr<TBinaryFormatter> Formateur;

  explicit TFlux(const QByteArray& octets = {}) : FOctets(octets) {
    Tampon.open(QIODevice::ReadWrite);
    Formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &Tampon, false);
  }
  IFormatter* operator->() { return Formateur->CommeIFormatter(); }
  IFormatter* Interface() { return Formateur->CommeIFormatter(); }
  // The formatter keeps what it writes until the device is asked for.
  const QByteArray& Octets() {
    Formateur->Synchroniser();
    return FOctets;
  }
};

const QByteArray kCle = QByteArray::fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const QByteArray kIv = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");

// The object's own fields as a server writes them.
QByteArray Champs(const QByteArray& cleOffusquee, const QByteArray& ivOffusque) {
  TFlux flux;
  flux->EcrireOctets(cleOffusquee);
  flux->EcrireOctets(ivOffusque);
  return flux.Octets();
}

IPtr<TChiffreurAESSerialisable> Lire(const QByteArray& champs) {
  TFlux flux(champs);
  IPtr<TChiffreurAESSerialisable> objet = CreerInterface<TChiffreurAESSerialisable>();
  objet->Deserialiser(flux.Interface(), TFSTout::Classe());
  return objet;
}

TEST(ChiffreurAESSerialisable, LuPuisReecritALIdentique) {
  const QByteArray champs = Champs(OffusquerOctets(kCle), OffusquerOctets(kIv));
  const IPtr<TChiffreurAESSerialisable> premier = Lire(champs);
  const IPtr<TChiffreurAESSerialisable> second = Lire(champs);
  const QByteArray message("Une valeur chiffrée par le serveur.");
  EXPECT_EQ(premier->Chiffrer(message), CreerChiffreurAesCbc(kCle, kIv)->Chiffrer(message));
  EXPECT_EQ(second->Chiffrer(message), premier->Chiffrer(message));
  EXPECT_EQ(premier->Dechiffrer(premier->Chiffrer(message)), message);
  EXPECT_FALSE(champs.contains(kCle)) << "clé en clair sur le fil";

  TFlux ecrit;
  premier->Serialiser(ecrit.Interface(), TFSTout::Classe());
  EXPECT_EQ(ecrit.Octets(), champs);
}

TEST(ChiffreurAESSerialisable, VecteurVideEgaleVecteurNul) {
  const IPtr<TChiffreurAESSerialisable> objet = Lire(Champs(OffusquerOctets(kCle), OffusquerOctets(QByteArray())));
  EXPECT_EQ(objet->Chiffrer(QByteArray("abc")), CreerChiffreurAesCbc(kCle, QByteArray(16, '\0'))->Chiffrer(QByteArray("abc")));
}

TEST(ChiffreurAESSerialisable, TraverseLeFilSousLeNomDeSaClasse) {
  // The reader below is given no object to fill: the stream has to say which class to create, so
  // the network classes are declared first.
  DeclarerMetaInfoReseau();
  TFlux flux;
  {
    const IPtr<TChiffreurAESSerialisable> objet = Lire(Champs(OffusquerOctets(kCle), OffusquerOctets(kIv)));
    flux->EcrireInterface(objet->CommeIInterface(), TFSTout::Classe());
  }
  // The same buffer is read back from its first byte.
  flux.Tampon.seek(0);
  const IPtr<IChiffreur> relu = LireInterfaceDe<IChiffreur>(flux.Interface(), TFSTout::Classe());
  ASSERT_TRUE(relu);
  EXPECT_EQ(relu->Chiffrer(QByteArray("abc")), CreerChiffreurAesCbc(kCle, kIv)->Chiffrer(QByteArray("abc")));
}

TEST(ChiffreurAESSerialisable, OctetsIllisiblesRefusesSansPerdreLeChiffreurEnPlace) {
  const QString desoffuscation = QStringLiteral("Erreur de déssoffuscation.");
  const QString chiffrement = QStringLiteral("Échec de l'opération de chiffrement");
  struct Cas {
    QByteArray Champs;
    QString Message;
  };
  const Cas cas[] = {
      {Champs(kCle, OffusquerOctets(kIv)), desoffuscation},                      // key not obfuscated
      {Champs(OffusquerOctets(kCle), QByteArray(19, 'x')), desoffuscation},      // vector not obfuscated
      {Champs(OffusquerOctets(QByteArray(20, 'k')), OffusquerOctets(kIv)), chiffrement},
      {Champs(OffusquerOctets(kCle), OffusquerOctets(kIv.left(15))), chiffrement},
      {Champs(OffusquerOctets(kCle), OffusquerOctets(kIv)).left(30), QStringLiteral("Erreur de lecture du flux")},
      {QByteArray::fromHex("ffffff7f"), QStringLiteral("Erreur de lecture du flux")},  // a forged length
  };
  // One object goes through the whole list, so damage left by a failed read would show in the
  // comparison that follows it. The cipher in place may be replaced only once the new fields have
  // proved usable.
  const IPtr<TChiffreurAESSerialisable> objet = Lire(Champs(OffusquerOctets(kCle), OffusquerOctets(kIv)));
  const QByteArray attendu = objet->Chiffrer(QByteArray("abc"));
  for (const Cas& c : cas) {
    TFlux flux(c.Champs);
    EXPECT_EQ(MessageLeve<Exception>([&] { objet->Deserialiser(flux.Interface(), TFSTout::Classe()); }), c.Message)
        << c.Champs.toHex().toStdString();
    EXPECT_EQ(objet->Chiffrer(QByteArray("abc")), attendu);
  }
}

TEST(ChiffreurAESSerialisable, NonLuIlLeDitAuLieuDePlanter) {
  const IPtr<TChiffreurAESSerialisable> objet = CreerInterface<TChiffreurAESSerialisable>();
  EXPECT_EQ(MessageLeve<EExceptionChiffrement>([&] { objet->Chiffrer(QByteArray("abc")); }),
            QStringLiteral("Erreur interne : le chiffreur AES n'a pas été lu."));
  TFlux ecrit;
  // Writing an unread object raises no error, unlike encrypting with it; an empty array takes four
  // zero bytes.
  objet->Serialiser(ecrit.Interface(), TFSTout::Classe());
  EXPECT_EQ(ecrit.Octets(), QByteArray(8, '\0'));  // two empty arrays
}

TEST(ChaineChiffree, ChangementDeChiffreur) {
  const IPtr<IChiffreur> ancien = CreerChiffreurAesDepuisTexte(QStringLiteral("ancien"));
  const IPtr<IChiffreur> nouveau = CreerChiffreurAesDepuisTexte(QStringLiteral("nouveau"));
  auto valeur = TypeChaineChiffree::CreateValChiffree(ancien->Chiffrer(QByteArray("valeur")));
  valeur.ModifierChiffrement(ancien.get(), nouveau.get());
  EXPECT_EQ(nouveau->Dechiffrer(valeur.FValeurChiffree), QByteArray("valeur"));
  const QByteArray avant = valeur.FValeurChiffree;
  // The value is already under the new cipher, so decrypting it with the old one fails and the
  // stored bytes stay as they were. The secrets are fixed texts, which makes the outcome the same
  // at each run.
  EXPECT_EQ(MessageLeve<EExceptionChiffrement>([&] { valeur.ModifierChiffrement(ancien.get(), nouveau.get()); }),
            QStringLiteral("Échec de l'opération de chiffrement"));
  EXPECT_EQ(valeur.FValeurChiffree, avant);
  TypeChaineChiffreeSensible vide;
  // An empty value has nothing to convert and must not be handed to the cipher, which refuses to
  // decrypt zero bytes.
  vide.ModifierChiffrement(ancien.get(), nouveau.get());
  EXPECT_TRUE(vide.IsEmpty());
}

}  // namespace
