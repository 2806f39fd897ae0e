#pragma once
// The operations journal: events of the running program kept as XML in a rotating set of files of the local
// machine ("JournalOperations.xml", then "JournalOperations_1.xml", "_2"… for the older ones), and served back as
// pages filtered by category in the form the event-log viewer reads (ROOT, JOURNALPRECEDENT, JOURNALSUIVANT,
// EVENTS). 500 events a file, or fewer when the file passes 512000 bytes; 50 files at most. Adding an event never
// fails its caller. Main thread only.
//
// An event is written in place: its bytes go over the closing tags at the end of the file, the closing tags
// after them, then the file is synced; the file's text stays what the whole document would be laid out as. A
// roll-over, a first event after loading and anything but a plain append rewrite the whole file through a
// temporary file renamed. An append cut short by a crash leaves the earlier events whole: reading a file that
// does not parse keeps every event up to the last complete one.
//
// The names of the older files are read back from the current file: only simple file names of the journal's
// folder count; any other entry (a path, "..") is dropped from the list without touching any file.

#include "Application/Fichiers/DossierSpecial.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/DocumentXml.h"
#include "Plateforme/Interface.h"
#include "Serialisation/Objets/SerialisationXml.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

// An event object: its message, and its own content written into the event's element.
struct IEvenementJournal : IFSSerialisableXml {
  ORQ_INTERFACE(IEvenementJournal, IFSSerialisableXml, "{F31F45F0-DE67-4F49-BD61-6D4B84B04619}")
  virtual QString GetMessage() = 0;
};

// Sees each new event before it is written: first its element, then its message, which it may change.
struct IDecorateurJournalEvenement : IInterface {
  ORQ_INTERFACE(IDecorateurJournalEvenement, IInterface, "{E9D2B2CB-2CC8-498C-AE21-376E633CA320}")
  virtual void DecorerEvenement(TNoeudXml evenement) = 0;
  virtual void DecorerMessage(QString& message) = 0;
};

struct IFournisseurTexteJournal : IInterface {
  ORQ_INTERFACE(IFournisseurTexteJournal, IInterface, "{8EE3F86B-D26F-44EA-9246-54545CF4AE4A}")
  virtual QString Texte(const QString& fichierCourant, const QStringList& textes) = 0;
};

struct IAdminJournalEvenement : IInterface {
  ORQ_INTERFACE(IAdminJournalEvenement, IInterface, "{24A6FF4A-5EB8-4B68-8A9A-7972CABB2CAF}")
  virtual void AjouterEvenement(const QStringList& categories, int32_t statut, const QString& message) = 0;
  virtual void AjouterEvenementObjet(const QStringList& categories, int32_t statut,
                                     const IPtr<IEvenementJournal>& evenement) = 0;
  virtual void SetDecorateur(const IPtr<IDecorateurJournalEvenement>& decorateur) = 0;
  virtual void SetFournisseurTexte(const IPtr<IFournisseurTexteJournal>& fournisseur) = 0;
  virtual QString GetNomFichier() = 0;
  // Empty when the page does not exist.
  virtual QString GetPageXml(const QStringList& categories, int32_t page) = 0;
  virtual QString GetTexteFournisseur(const QStringList& textes) = 0;
  // The page's "ROOT" element (valid until the next consultation), none when the page does not exist.
  virtual TNoeudXml GetPage(const QStringList& categories, int32_t page) = 0;
  virtual QString MarquerTexte(const QString& texte) = 0;
};

// Where the event-log viewer reads its pages: page 0 holds the newest events, 1, 2... the older ones.
struct ISourceJournalEvenements : IInterface {
  ORQ_INTERFACE(ISourceJournalEvenements, IInterface, "{DFF49C21-9B87-4347-9238-F965F93028EA}")
  // categories: the codes asked, empty for all. None, or a document without "ROOT", when the page does not exist.
  virtual std::unique_ptr<TDocumentXml> DocumentJournal(const QStringList& categories, int32_t page) = 0;
  // The journal extracted along the descriptor, in the same form.
  virtual std::unique_ptr<TDocumentXml> DocumentExtraction(const QStringList& descripteur) = 0;

  // A source that receives its pages as text says so: the viewer then reads each page's bytes as a stream
  // (OctetsJournal, OctetsExtraction) instead of making its tree, and asks the tree of those bytes
  // (DocumentDesOctets) only for a page the stream does not read as the tree would: one that does not parse, so
  // that the source's own error stands, or one holding what the tree alone reads (event objects, names in a
  // namespace, fields holding more than a text).
  virtual bool PagesEnOctets() { return false; }
  // The UTF-8 bytes of a page, as the tree's would be read (TDocumentXml::OctetsDuTexte); none when the page does
  // not exist.
  virtual std::optional<QByteArray> OctetsJournal(const QStringList& /*categories*/, int32_t /*page*/) {
    return std::nullopt;
  }
  virtual std::optional<QByteArray> OctetsExtraction(const QStringList& /*descripteur*/) { return std::nullopt; }
  virtual std::unique_ptr<TDocumentXml> DocumentDesOctets(const QByteArray& octets) {
    return TDocumentXml::Charger(octets);
  }
};

class TAdminServeurJournalEvenement : public TObjetInterfacable,
                                      public IAdminJournalEvenement,
                                      public ISourceJournalEvenements {
  ORQ_INTERFACES(TAdminServeurJournalEvenement, TObjetInterfacable, IAdminJournalEvenement, ISourceJournalEvenements)

 public:
  // The application's journal: the folder "Journaux" of the application's data folder, no first message.
  explicit TAdminServeurJournalEvenement(const IPtr<IDossierSpecial>& dossierSpecial);
  // dossier: the folder that receives the sub-folder sousDossier ("JournalOperations"). A first message, when given,
  // is added as an event of category "HIST", status 0. Errors while creating the first file reach the caller.
  explicit TAdminServeurJournalEvenement(const QString& dossier, const QString& premierMessage = {},
                                         const QString& sousDossier = QStringLiteral("JournalOperations"),
                                         const QString& modelePrecedents = QStringLiteral("JournalOperations_%d.xml"),
                                         const QString& nomFichier = QStringLiteral("JournalOperations.xml"),
                                         int32_t evenementsParFichier = 500, int32_t fichiersConserves = 50,
                                         int64_t tailleMaximale = 512000);

  void AjouterEvenement(const QStringList& categories, int32_t statut, const QString& message) override;
  void AjouterEvenementObjet(const QStringList& categories, int32_t statut,
                             const IPtr<IEvenementJournal>& evenement) override;
  void SetDecorateur(const IPtr<IDecorateurJournalEvenement>& decorateur) override { FDecorateur = decorateur; }
  void SetFournisseurTexte(const IPtr<IFournisseurTexteJournal>& fournisseur) override { FFournisseur = fournisseur; }
  QString GetNomFichier() override { return FFichier; }
  QString GetPageXml(const QStringList& categories, int32_t page) override;
  QString GetTexteFournisseur(const QStringList& textes) override;
  TNoeudXml GetPage(const QStringList& categories, int32_t page) override;
  QString MarquerTexte(const QString& texte) override { return QStringLiteral("<*") + texte + QStringLiteral("*>"); }

  std::unique_ptr<TDocumentXml> DocumentJournal(const QStringList& categories, int32_t page) override;
  std::unique_ptr<TDocumentXml> DocumentExtraction(const QStringList& textes) override;

  QString Dossier() const { return FDossier; }

 private:
  void ChargerOuCreer();
  // The document of a cut file, up to its last complete event; none when there is none.
  static std::unique_ptr<TDocumentXml> Recuperer(const QByteArray& octets);
  bool Adopter(std::unique_ptr<TDocumentXml>& document);
  void Sauver();
  // Writes the last event over the closing tags; false when the file must be rewritten whole instead.
  bool AjouterEnPlace();
  void Ajouter(const QStringList& categories, int32_t statut, QString message, IEvenementJournal* objet);
  void Basculer();
  // The list of older files added to a journal that has none, before its events; answers it.
  TNoeudXml AjouterPrecedentsAvantEvenements();
  // Saves the events, the oldest ones, as the document of an older file.
  void SauverAncien(const QList<TNoeudXml>& evenements, const QString& fichier);
  bool SupprimerAnciens(int32_t conserves);
  QList<TNoeudXml> Journaux() const;
  // The path of a listed older file; empty for an entry that is not a simple file name.
  QString CheminJournal(TNoeudXml journal) const;
  bool PageExiste(int32_t page) const;
  std::unique_ptr<TDocumentXml> ConstruirePage(const QStringList& categories, int32_t page);

  QString FModelePrecedents;
  int32_t FEvenementsParFichier;
  int32_t FFichiersConserves;
  int64_t FTailleMaximale;
  std::unique_ptr<TDocumentXml> FDocument;
  TNoeudXml FEvenements;
  QString FFichier;
  // The file's path as the system takes it.
  QByteArray FCheminFichier;
  QString FDossier;
  int64_t FTailleFichier = 0;
  // The file could not be read (a device or a pipe in its place): kept as it is, never written this session.
  bool FIllisible = false;
  // Where the closing tags start in the file, when the file is the document's layout and its last event ends
  // there; -1 when the next save rewrites the whole file.
  int64_t FFinEvenements = -1;
  // The "EVENT" elements of the document, -1 when they must be counted again.
  int32_t FNombreEvenements = -1;
  std::unique_ptr<TDocumentXml> FDocumentConsultation;
  IPtr<IDecorateurJournalEvenement> FDecorateur;
  IPtr<IFournisseurTexteJournal> FFournisseur;
};
