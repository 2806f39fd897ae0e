#pragma once
// The layer common to the maker's programs with windows. Its Initialiser refuses to start when:
// - the program runs under a Wine older than 10;
// - the system is older than the one the program needs (the Linux kernel that gives the process descriptors the
//   external processes wait on);
// - the XML engine fails its self-test (a namespaced document saved with its declaration, then selected through
//   a prefix and by name);
// - the application's version is above 2025 and the ICU library is not loaded;
// - the distribution-country file could not be read ("Installation incorrecte.").
// Then it registers the interlocutor registry (given by the remote-call layer through
// CreerGestionnaireInterlocuteurs), the operations journal and the system's event journal, and its Terminer
// removes them in the reverse order.

#include "Application/ApplicationTalmeoVcl.h"
#include "Application/Version.h"
#include "Texte/Traces/EventLogger.h"

#include <QByteArray>
#include <QPair>
#include <memory>

ORQ_TEXTE(ApplicationCommuneTalmeo_RS_WineTropAncien_SS,
          "Ce programme nécessite au minimum Wine %0:s (Version détectée : %1:s).")
ORQ_TEXTE(ApplicationCommuneTalmeo_RS_SystemeTropAncien_SS,
          "Ce programme nécessite au minimum Linux %0:s (Version détectée : %1:s).")
ORQ_TEXTE(ApplicationCommuneTalmeo_RS_EchecLecturePaysDistribution, "Installation incorrecte.")
ORQ_TEXTE(ApplicationCommuneTalmeo_RS_PaysDistributionAbsent_S, "Le fichier du pays de distribution « %s » est absent.")
ORQ_TEXTE(ApplicationCommuneTalmeo_RS_PaysDistributionIllisible_SS,
          "Le fichier du pays de distribution « %s » ne peut pas être lu (%s).")
ORQ_TEXTE(ApplicationCommuneTalmeo_RS_PaysDistributionInvalide_S,
          "Le fichier du pays de distribution « %s » ne contient pas « PAYSDISTRIBUTION= » suivi du nom d'un pays "
          "connu.")
ORQ_TEXTE(ApplicationCommuneTalmeo_RS_CapacitesMsXmlInsuffisantes,
          "Le moteur XML (libxml2) est introuvable ou trop ancien.\r\n"
          "Veuillez installer les mises à jour du système, y compris les mises à jour facultatives.")
ORQ_TEXTE(ApplicationCommuneTalmeo_RS_CodeEtape_D, "Code = %d")

// The engine that the XML self-test exercises; tests give faulty ones.
class TMoteurXmlEssai {
 public:
  virtual ~TMoteurXmlEssai() = default;
  // The document "racine" holding "element" in the namespace, holding the text "valeur", as saved.
  virtual QByteArray CreerDocument(const QString& uriEspace);
  // Reads the saved bytes back and declares the prefixes of the selections.
  virtual void Charger(const QByteArray& octets, const QString& espacesNoms);
  // The value of the first node selected; false when nothing is.
  virtual bool Selectionner(const QString& xpath, QString& valeur);
  // Reads the attributes of the first node selected and their first item.
  virtual void LireAttributs(const QString& xpath);

 private:
  std::shared_ptr<void> FDocument;
};

// Raises, with the step reached ("Code = n"), when the engine fails one of the steps.
void VerifierMoteurXml(TMoteurXmlEssai& moteur);

// What the start-up checks look at.
struct TypeEtatDemarrage {
  QString VersionWine;     // empty outside Wine
  QString VersionSysteme;  // the kernel's release
  TypeVersion VersionApplication;
  bool IcuChargee = false;
  bool PaysDistributionParDefaut = false;
  QString FichierPaysDistribution;  // the file looked for, named in the message when it failed
};
// What is wrong with the distribution-country file at AFichier, after "Installation incorrecte.".
QString CauseEchecPaysDistribution(const QString& AFichier);
// Raises the message of the first check that fails, in the order given above.
void VerifierConditionsDemarrage(const TypeEtatDemarrage& etat, TMoteurXmlEssai& moteur);

class TApplicationCommuneTalmeo : public TApplicationTalmeoVcl {
  ORQ_CLASSE(TApplicationCommuneTalmeo, TApplicationTalmeoVcl)

 public:
  using TApplicationTalmeoVcl::TApplicationTalmeoVcl;

  virtual QString ChaineSupplementaire() { return {}; }

 protected:
  void Initialiser() override;
  void Terminer() override;

  // What the checks read; tests give others.
  virtual QString VersionSysteme();
  virtual std::unique_ptr<TMoteurXmlEssai> CreerMoteurXml();
  // The interlocutor registry, under its interface's GUID: the remote-call layer builds it, none here.
  virtual QPair<TGUID, IPtr<IInterface>> CreerGestionnaireInterlocuteurs() { return {}; }
  // The system's event journal (none: the systemd journal).
  virtual IPtr<ISortieEvenementsSysteme> CreerSortieEvenements() { return nullptr; }

 private:
  TGUID FGuidGestionnaireInterlocuteurs{};
};
