#include "Plateforme/CommandeShell.h"
#include "Texte/Liens.h"
#include "support/Impression.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Records what would have been handed to the desktop.
class TEnregistreurShell : public TExecuteurShell {
 public:
  bool Executer(const QString& element, const QString& verbe, const QString& parametres, const QString& dossier,
                bool cache) override {
    Elements << element;
    EXPECT_TRUE(verbe.isEmpty());
    EXPECT_TRUE(parametres.isEmpty());
    EXPECT_TRUE(dossier.isEmpty());
    EXPECT_FALSE(cache);
    return Accepte;
  }
  QStringList Elements;
  bool Accepte = true;
};

class Liens : public ::testing::Test {
 protected:
  void SetUp() override { FPrecedent = DefinirExecuteurShell(&FShell); }
  void TearDown() override { EXPECT_EQ(DefinirExecuteurShell(FPrecedent), &FShell); }

  TEnregistreurShell FShell;
  TExecuteurShell* FPrecedent = nullptr;
};

TEST_F(Liens, OuvreLesLiensWebEtDeCourrier) {
  const struct {
    const char* lien;
    const char* ouvert;
  } cas[] = {
      {"https://exemple.fr/page?x=1", "https://exemple.fr/page?x=1"},
      {"  http://exemple.fr  ", "http://exemple.fr"},
      {"HTTPS://Exemple.FR/", "https://exemple.fr/"},
      {"mailto:contact@exemple.fr", "mailto:contact@exemple.fr"},
      // Only the address and the subject, cc and body fields: a field naming a local file is dropped.
      {"mailto:a@b.fr?attach=/etc/passwd&subject=x", "mailto:a@b.fr?subject=x"},
      {"mailto:a@b.fr?subject=Bonjour%20%C3%A0%20tous&cc=c@d.fr&body=Texte&attachment=C:/x.txt",
       "mailto:a@b.fr?subject=Bonjour%20%C3%A0%20tous&cc=c@d.fr&body=Texte"},
      {"mailto:a@b.fr?Attach=%2Fetc%2Fpasswd", "mailto:a@b.fr"},
      {"https://exemple.fr/mon fichier.pdf", "https://exemple.fr/mon%20fichier.pdf"},
      {"www.exemple.fr/page", "http://www.exemple.fr/page"},
  };
  for (const auto& c : cas) {
    FShell.Elements.clear();
    OuvrirUrl(QString::fromUtf8(c.lien));
    EXPECT_EQ(FShell.Elements, QStringList{QString::fromUtf8(c.ouvert)}) << c.lien;
  }
}

// Files, programs and other schemes are never handed to the desktop.
TEST_F(Liens, NOuvreRienDAutre) {
  for (const char* lien :
       {"file:///bin/sh", "/usr/bin/xterm", "javascript:alert(1)", "JavaScript:alert(1)", "javascript:",
        "ftp://exemple.fr", "data:text/html,<script>x</script>", "smb://serveur/partage", "\\\\serveur\\partage",
        "C:\\Windows\\system32\\cmd.exe", "", "   ", "http://", "http:/usr/bin/xterm", "mailto:", "-oProxyCommand=x",
        "../../etc/passwd", "~/x", "bin/sh -c x", "https://exemple.fr/\x01x"}) {
    OuvrirUrl(QString::fromUtf8(lien));
    EXPECT_EQ(LienOuvrable(QString::fromUtf8(lien)), QString()) << lien;
  }
  EXPECT_EQ(FShell.Elements, QStringList());
}

TEST_F(Liens, UnRefusDuBureauNEstPasRetente) {
  FShell.Accepte = false;
  OuvrirUrl("https://exemple.fr");
  OuvrirUrl("exemple.fr");
  EXPECT_EQ(FShell.Elements, QStringList({"https://exemple.fr", "http://exemple.fr"}));
}

// A lone word names a host: it goes to the browser as a web address, never to the shell as a program.
TEST_F(Liens, UnMotSeulEstUnNomDHote) { EXPECT_EQ(LienOuvrable("xterm"), "http://xterm"); }

}  // namespace
