#pragma once
// The postal-mail output: each document of a run is one letter, made into a PDF, whose recipient must be reachable
// by post; the user is told what will be sent and billed, then the letters go to the postal service. Once the
// letters are archived, each gets its XML description (the recipient's postal fields and the PDF). The transport
// to the service belongs to a descendant.

#include "Impression/CiblesPDF.h"

#include <QHash>
#include <QList>
#include <map>

ORQ_TEXTE(CibleMaileva_RS_CreationFichiers, "Création des fichiers en cours")
ORQ_TEXTE(CibleMaileva_RS_EchecEnvoi, "L'envoi via Maileva a échoué.")
ORQ_TEXTE(CibleMaileva_RS_VerifierAdresses,
          "Veuillez vérifier que tous les destinataires ont une adresse postale complète et que l'archivage des "
          "courriers et impressions est activé (Paramètres > Communication).")
ORQ_TEXTE(CibleMaileva_RS_AucunCourrier, "Aucun courrier à envoyer")
ORQ_TEXTE(CibleMaileva_RS_AucunDestinataire, "Il n'y a pas de destinataires pouvant être contactés par Maileva.")
ORQ_TEXTE(CibleMaileva_RS_UnePage,
          "Vous allez envoyer <strong>1</strong> page par Maileva. Cet envoi sera facturé sur la base de "
          "l'affranchissement %s.")
ORQ_TEXTE(CibleMaileva_RS_Pages,
          "Vous allez envoyer <strong>%d</strong> pages par Maileva. Cet envoi sera facturé sur la base de "
          "l'affranchissement %s.")
ORQ_TEXTE(CibleMaileva_RS_PagesPorteAdresse,
          "Certains documents sont au format paysage, Maileva ajoutera des pages porte adresses "
          "<strong>facturées</strong> pour chaque document au format paysage.")
ORQ_TEXTE(CibleMaileva_RS_Confirmez, "<br />Confirmez-vous l'envoi ?")
ORQ_TEXTE(CibleMaileva_RS_TitreEnvoi, "Envoi par Maileva")
ORQ_TEXTE(CibleMaileva_RS_UnRefus, "<strong>Le courrier de 1 destinataire ne sera pas envoyé :</strong>")
ORQ_TEXTE(CibleMaileva_RS_Refus, "<strong>Les courriers de %d destinataires ne seront pas envoyés :</strong>")
ORQ_TEXTE(CibleMaileva_RS_PaysHorsAffranchissement, "Pays hors affranchissements disponibles :")
ORQ_TEXTE(CibleMaileva_RS_UnDejaEnvoye,
          "<strong>Attention un des courriers a déjà été envoyé récemment à Maileva :</strong>")
ORQ_TEXTE(CibleMaileva_RS_DejaEnvoyes,
          "<strong>Attention certains courriers (%0:d) ont déjà été envoyés récemment à Maileva :</strong>")

// Why a letter is not sent to the postal service.
enum class TypeRefusEnvoiVersMaileva : uint8_t { RefusAucun = 100, RefusPaysHorsAffranchissement = 101 };

// What the postal service's context says of its state: 0 when letters can be sent; AMessage why not.
struct IFournisseurContexteMaileva : IInterface {
  ORQ_INTERFACE(IFournisseurContexteMaileva, IInterface, "{5B1D3C0E-8E7A-4F5B-9C61-2A4E7D90B3F1}")
  virtual int32_t GetEtat(QString& AMessage) = 0;
};

class TCibleRapportMailEva : public TCibleRapportPDF, public ICibleAvecEnvoiDiffere {
  ORQ_INTERFACES(TCibleRapportMailEva, TCibleRapportPDF, ICibleAvecEnvoiDiffere)
 public:
  explicit TCibleRapportMailEva(TRapport* ARapport);
  ~TCibleRapportMailEva() override;

  std::unique_ptr<TOptionsCible> CreerOptions() override { return std::make_unique<TOptionsCibleMaileva>(); }
  TOptionsCiblePDF& OptionsPDF() const override { return *FOptionsPDF; }
  bool Lancer() override;

  // The postal service, given by the descendant.
  virtual QString GetIdPliProduit(const TLettreArchivee& ALettre, const TypeDestinataireMaileva& AChamps) = 0;
  virtual void EnregistrerRefusPli(const QString& AIdPli, TypeRefusEnvoiVersMaileva ACode) = 0;
  // The XML descriptions of a batch, by item identifier.
  virtual void TraiterDescriptionsXml(const std::map<QString, QByteArray>& ADescriptions) = 0;
  virtual bool Envoyer() = 0;
  virtual uint32_t GetIdLettreEnvoyee(const TLettreArchivee& ALettre) = 0;
  // Empty: the job's name.
  virtual QString GetNomLettre(const TLettreArchivee& ALettre) = 0;
  virtual IPtr<IFournisseurContexteMaileva> GetFournisseurContexte() = 0;
  virtual bool EstPretPourEnvoi();
  virtual QList<TypeDestinataireImpressionCourrier> GetDestinatairesDejaEnvoyes() = 0;
  void EnvoyerDiffere(IProgression* AProgression) override = 0;
  // When true, nothing is shown when no letter can be sent.
  virtual bool EstModeSilencieux() { return false; }

  void PreparerEnvoi(const QString& AUtilisateur, const QList<TLettreArchivee>& AArchives) override;
  // One description into AFlux: the item, the letter, the time of sending, the user, the recipient and the PDF.
  void ConstruireXmlMaileva(const TypeDestinataireMaileva& AChamps, const QString& AIdPli, uint32_t ANumeroLettre,
                            const QString& ANomLettre, const QString& AUtilisateur, QIODevice& AFlux,
                            const QString& APdfBase64);
  // The time of sending written in the descriptions, the same whatever the workstation's locale.
  static QString DateTimeEnvoi(const QDateTime& AMoment);

  // Recipients in France, its overseas departments, Andorra and Monaco, or without country.
  bool VerifierPays(const TypeDestinataireImpressionCourrier& ADestinataire, TypeRefusEnvoiVersMaileva& ACode) const;
  void AjouterRefus(const TypeDestinataireImpressionCourrier& ADestinataire, TypeRefusEnvoiVersMaileva ACode);
  bool ChercherRefus(const TypeDestinataireImpressionCourrier& ADestinataire, TypeRefusEnvoiVersMaileva& ACode,
                     TypeDestinataireImpressionCourrier& AStocke) const;
  QList<TypeDestinataireImpressionCourrier> GetDestinatairesRefuses(TypeRefusEnvoiVersMaileva ACode) const;
  void ViderRefus() { FDestinatairesRefuses.clear(); }
  int32_t NombreDestinatairesRefuses() const;
  int32_t NombrePagesDeGarde() const;
  int32_t NombreFormatsPaysage() const;
  QString GetChaineDestinatairesRefuses() const;
  static QString GetChaineDestinatairesDejaEnvoyes(QList<TypeDestinataireImpressionCourrier> ADestinataires);
  const QList<TypeDestinataireImpressionCourrier>& DestinatairesAcceptes() const { return FDestinatairesAcceptes; }
  // The PDFs kept for the letters of the last confirmed run.
  int32_t NombrePDFsPrepares() const { return static_cast<int32_t>(FPDFsParDocument.size()); }

  // The sending options.
  bool FEnCouleur = false;
  bool FRectoVerso = true;
  bool FPND = false;
  TypeAffranchissementMailevaTalmeo FAffranchissement = AffranchissementMailevaParDefaut();
  bool FAjusterAffranchissement = true;
  bool FMasquerCadreMaileva = false;
  // The clock of the descriptions.
  std::function<QDateTime()> Horloge = [] { return QDateTime::currentDateTime(); };

 private:
  // The PDF of one letter, kept under its document: two letters to one person stay two letters.
  struct TPDFLettre {
    QVarLengthArray<TGUID, 1> IdsSource;
    QString NomDocument;
    TypeDestinataireImpressionCourrier Destinataire;
    QString PdfBase64;
  };
  const TPDFLettre* ChercherPDF(const TDocument& ADocument) const;

  std::unique_ptr<TOptionsCiblePDF> FOptionsPDF;
  QList<TypeDestinataireImpressionCourrier> FDestinatairesAcceptes;
  // By refusal code, in the order the recipients were refused.
  std::map<TypeRefusEnvoiVersMaileva, QList<TypeDestinataireImpressionCourrier>> FDestinatairesRefuses;
  std::vector<TPDFLettre> FPDFsParDocument;
};
