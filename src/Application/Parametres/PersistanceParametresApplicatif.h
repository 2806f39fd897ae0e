#pragma once
// Settings files: one ".xcfg" XML file shared by several parts of the program, each keeping its settings in a
// section (a child element of the root "ROOT", with its own format number in "VERSION").
//
//   IPtr<IPersistanceParametresApplicatif> p = TPersistanceParametresApplicatif::Creer(chemin, {}, u"2026.0.2.1"_s);
//   TNoeudXml section;  bool modele;  int32_t version;
//   if (p->AtteindreNoeud(u"RechercheFichiers", section, modele, version)) … read with TXMLUtils …
//   TNoeudXml neuve = p->AjouterNoeud(u"RechercheFichiers", 1, true);   … fill …;   p->EcrireFichier();
//
// Every read and write of the file runs under a machine-wide lock named after the file, so a reader never sees a
// half-written file and two writers never interleave; the file is written to a temporary file and renamed, so a
// writer killed at any moment leaves the old file or the new one. A file that is not well-formed XML or whose
// root is not "ROOT" is moved aside under its ".corrompu" name with the error in a ".txt" beside it; a lock that
// another process keeps too long, or a file that cannot be opened, raises a clear error and moves nothing.

#include "Application/Fichiers/DossierSpecial.h"
#include "Application/InformationApplication.h"
#include "Application/Fichiers/SurveillantModificationFichier.h"
#include "Application/Version.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/DocumentXml.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Plateforme/VerrouFichier.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

ORQ_TEXTE(PersistanceParametres_RS_ErreurLecture, "Erreur lecture fichier XML")
ORQ_TEXTE(PersistanceParametres_RS_RootInvalide, "root invalide")
ORQ_TEXTE(PersistanceParametres_RS_MisDeCote_SSS,
          "Le fichier de paramètres « %s » était illisible : il a été mis de côté sous « %s » (la raison est dans "
          "« %s ») et les réglages par défaut sont utilisés à sa place.")
ORQ_TEXTE(PersistanceParametres_RS_Verrouille_SD,
          "Le fichier de paramètres \"%s\" est utilisé par un autre programme depuis plus de %d secondes.")
ORQ_TEXTE(PersistanceParametres_RS_Illisible_SS,
          "Le fichier de paramètres « %s » ne peut pas être ouvert (%s) : les réglages par défaut sont utilisés pendant "
          "cette session, et ce fichier est laissé tel quel. Rendez-le lisible, puis relancez la console.")
ORQ_TEXTE(PersistanceParametres_RS_DossierImpossible_S, "Impossible de créer le dossier \"%s\".")
ORQ_TEXTE(PersistanceParametres_RS_SuffixeInvalide_S,
          "Le suffixe du fichier de paramètres donné par -ForcerSuffixeXFCGApp n'est pas un nom de fichier : « %s ».")

// A settings file that could not be reached (lock kept by another process, file that cannot be opened).
ORQ_EXCEPTION(EPersistanceParametres, Exception)

// An optional provider: told of each write, and giving a model whose sections stand for those the file lacks.
struct IRecuperateurConfiguration : IInterface {
  ORQ_INTERFACE(IRecuperateurConfiguration, IInterface, "{7996CF15-CA62-4F5C-B7A1-F2C0826344DB}")
  virtual void SurEcriture(const TDocumentXml& document) = 0;
  // None when there is no model.
  virtual std::unique_ptr<TDocumentXml> GetDocumentModele() = 0;
};

struct IPersistanceParametresApplicatif : IInterface {
  ORQ_INTERFACE(IPersistanceParametresApplicatif, IInterface, "{35D8A1AE-589B-406F-8D03-3938F4911FAD}")
  virtual TDocumentXml& GetDocument() = 0;
  // The root's "VERSION" split at "."; empty when absent; raises EConvertError on a piece that is not a number.
  virtual TypeVersion GetVersion() = 0;
  virtual bool GetCorrompu() = 0;
  // False when a treatment of external changes is set and the file changed since the last read or write.
  virtual bool EcrireFichier() = 0;
  virtual void LireFichier() = 0;
  virtual TNoeudXml GetNodeRoot() = 0;
  // The first node that nom (an XPath relative to the root) selects, in the file or else in the model; version
  // is the node's "VERSION" (1 when absent or not a number), untouched when nothing is found.
  virtual bool AtteindreNoeud(QStringView nom, TNoeudXml& noeud, bool& modele, int32_t& version) = 0;
  // Finds or creates the section in memory; recreer drops its old content; a version of 0 leaves "VERSION".
  virtual TNoeudXml AjouterNoeud(QStringView nom, int32_t version, bool recreer) = 0;
  virtual void ReInitialiserDocument(bool conserverAncienFichier) = 0;
  virtual void EffacerCorruption() = 0;
  virtual TypeNiveauDossierSpecial GetNiveauDossierSpecial() = 0;
};

struct ITraitementModifExternePersistanceApplicatif : IInterface {
  ORQ_INTERFACE(ITraitementModifExternePersistanceApplicatif, IInterface, "{606E4E89-AF22-45B3-8B7E-AF3EC9F3BFD3}")
  // ecritureEnCours: the change was found while writing, and the write did not happen.
  virtual void SurModificationExterne(const IPtr<IPersistanceParametresApplicatif>& persistance,
                                      bool ecritureEnCours) = 0;
};

struct IPersistanceParametresApplicatifPartages : IPersistanceParametresApplicatif {
  ORQ_INTERFACE(IPersistanceParametresApplicatifPartages, IPersistanceParametresApplicatif,
                "{8DD3AAD1-0445-442A-9568-B56ED674BDC6}")
  virtual IPtr<ITraitementModifExternePersistanceApplicatif> GetTraitementModifExterne() = 0;
  virtual void SetTraitementModifExterne(const IPtr<ITraitementModifExternePersistanceApplicatif>& traitement) = 0;
  // True while the file is watched: a change made by another process then reaches the treatment at idle time.
  virtual bool GetAvecServiceTalmeoSurveillance() = 0;
  virtual void SetAvecServiceTalmeoSurveillance(bool avecServiceTalmeo) = 0;
  // When a treatment is set and the file changed since the last read or write, tells the treatment.
  virtual void VerifierModifExterne() = 0;
};

// What identifies one state of a file on disk; a rename or a write changes it. All zero when the file is absent.
struct TypeEmpreinteFichier {
  uint64_t Peripherique = 0, Inode = 0;
  int64_t ModificationNs = 0, Taille = 0;
  friend bool operator==(const TypeEmpreinteFichier&, const TypeEmpreinteFichier&) = default;
  static TypeEmpreinteFichier De(const QString& fichier);
};

class TPersistanceParametresApplicatif;

// What the file watcher of a store calls: a change makes the store check the file; a watcher error does nothing.
class TTraitementModifExternePersistanceApplicatif : public TObjetInterfacable,
                                                     public ITraitementSurModificationFichier {
  ORQ_INTERFACES(TTraitementModifExternePersistanceApplicatif, TObjetInterfacable, ITraitementSurModificationFichier)

 public:
  explicit TTraitementModifExternePersistanceApplicatif(TPersistanceParametresApplicatif* persistance)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FPersistance(persistance) {}
  void SurModification(const QString& nomFichier) override;
  void SurErreur(const QString&, const Exception&) override {}

 private:
  TPersistanceParametresApplicatif* FPersistance;
};

class TPersistanceParametresApplicatif : public TObjetInterfacable, public IPersistanceParametresApplicatifPartages {
  ORQ_INTERFACES(TPersistanceParametresApplicatif, TObjetInterfacable, IPersistanceParametresApplicatifPartages,
                 IPersistanceParametresApplicatif)

 public:
  // fichier: a file path, or a folder (ending with "/") that receives the executable's name with ".xcfg", or empty
  // for the executable's own path with ".xcfg". Reads the file.
  TPersistanceParametresApplicatif(const QString& fichier, const IPtr<IRecuperateurConfiguration>& recuperateur,
                                   const QString& version, TypeNiveauDossierSpecial niveau = NDS_Societe);
  ~TPersistanceParametresApplicatif() override;

  static IPtr<IPersistanceParametresApplicatifPartages> Creer(
      const QString& fichier, const IPtr<IRecuperateurConfiguration>& recuperateur, const QString& version,
      TypeNiveauDossierSpecial niveau = NDS_Societe);
  // As Creer, the version written being the application's, its numbers joined by ".".
  static IPtr<IPersistanceParametresApplicatifPartages> CreateFichier(
      const IPtr<IInformationApplication>& informationApplication, const QString& fichier,
      const IPtr<IRecuperateurConfiguration>& recuperateur, TypeNiveauDossierSpecial niveau = NDS_Societe);
  // "config.xcfg" in the common data folder of that level, by country, with the sub-folder (created when missing);
  // the store is kept at that level.
  static IPtr<IPersistanceParametresApplicatifPartages> CreateConfig(
      const IPtr<IInformationApplication>& informationApplication, const IPtr<IDossierSpecial>& dossierSpecial,
      TypeNiveauDossierSpecial niveau, const QString& sousDossier, const IPtr<IRecuperateurConfiguration>& recuperateur);
  // The module's store: the executable's name without extension, "_" and the value of the switch
  // "ForcerSuffixeXFCGApp" when it has one, then ".xcfg", in the application's data folder; kept at the level
  // NDS_Application. A suffix that would not leave a simple file name raises PersistanceParametres_RS_SuffixeInvalide_S.
  static IPtr<IPersistanceParametresApplicatifPartages> CreateModule(
      const IPtr<IInformationApplication>& informationApplication, const IPtr<IDossierSpecial>& dossierSpecial,
      const IPtr<IRecuperateurConfiguration>& recuperateur);
  // The file name of the module's store (see CreateModule).
  static QString NomFichierModule();

  // The lock's name: "Global\" and the MD5 of the lower-cased path in 32 upper-case hexadecimal digits.
  static QString NomVerrou(const QString& fichier);
  // The corrupted copy: ".corrompu" before the extension (config.xcfg: config.corrompu.xcfg).
  static QString NomFichierCorrompu(const QString& fichier);
  // How long a read or write waits for another process's lock before raising, in milliseconds.
  static uint32_t DelaiVerrouMs();
  static void DefinirDelaiVerrouMs(uint32_t delai);

  QString Fichier() const { return FFichier; }

  TDocumentXml& GetDocument() override { return *FDocument; }
  TypeVersion GetVersion() override;
  bool GetCorrompu() override { return FCorrompu; }
  bool EcrireFichier() override;
  void LireFichier() override;
  TNoeudXml GetNodeRoot() override { return FDocument ? FDocument->Racine() : TNoeudXml(); }
  bool AtteindreNoeud(QStringView nom, TNoeudXml& noeud, bool& modele, int32_t& version) override;
  TNoeudXml AjouterNoeud(QStringView nom, int32_t version, bool recreer) override;
  void ReInitialiserDocument(bool conserverAncienFichier) override;
  void EffacerCorruption() override;
  TypeNiveauDossierSpecial GetNiveauDossierSpecial() override { return FNiveauDossierSpecial; }

  IPtr<ITraitementModifExternePersistanceApplicatif> GetTraitementModifExterne() override {
    return FTraitementModifExterne;
  }
  void SetTraitementModifExterne(const IPtr<ITraitementModifExternePersistanceApplicatif>& traitement) override {
    FTraitementModifExterne = traitement;
  }
  bool GetAvecServiceTalmeoSurveillance() override { return bool(FServiceSurveillance); }
  void SetAvecServiceTalmeoSurveillance(bool avecServiceTalmeo) override;
  void VerifierModifExterne() override;

 private:
  void Verrouiller();
  bool FichierModifie();
  void NouveauDocumentVide();
  void MettreDeCote(const QString& erreur);

  IPtr<IRecuperateurConfiguration> FRecuperateur;
  TypeNiveauDossierSpecial FNiveauDossierSpecial;
  std::unique_ptr<TDocumentXml> FDocument;
  std::unique_ptr<TDocumentXml> FDocumentModele;
  QString FFichier;
  QString FVersion;
  std::unique_ptr<TVerrouNomme> FVerrou;
  IPtr<ITraitementModifExternePersistanceApplicatif> FTraitementModifExterne;
  IPtr<IServiceTalmeoSurveillantModificationFichier> FServiceSurveillance;
  TypeEmpreinteFichier FEmpreinte;
  bool FCorrompu = false;
  bool FIllisible = false;  // could not be opened: left as it is, never written
};
