/*
 * Builds the certificate dialogs and the functions that run them. Each entry function creates its
 * dialog on the heap behind a QPointer, runs it through ExecuterDialogue, takes what it needs
 * while the dialog still exists and then deletes it. In the wizard, Lire turns the chosen file
 * into FLus, AllerA switches pages and Importer writes FLus to FMagasin, so Importer relies on a
 * Lire that succeeded. The chooser and the wizard both open the viewer over themselves through
 * AfficherCertificat. Exceptions raised while reading or adding certificates end as text in the
 * wizard's error label.
 */
#include "Dialogues/Internet/DialoguesCertificats.h"
#include "Dialogues/FicheModaleSkin.h"

#include "Dialogues/Messages/MessageSimple.h"
#include "Reseau/Chiffrement/Hachage.h"
#include "Reseau/Chiffrement/IdentifiantsOffusques.h"
#include "Texte/Hexa.h"
#include "Plateforme/FormatDateHeure.h"
#include "Plateforme/TickCount.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// In these format strings mm is the month and nn the minutes, so 5 March 2024 at 14:07:09 reads
// "05/03/2024 14:07:09" with avecHeure and "05/03/2024" without.
QString TexteDate(int64_t ms, bool avecHeure) {
  return FormatDateTime(avecHeure ? u"dd/mm/yyyy hh:nn:ss" : u"dd/mm/yyyy", HeureSystemeEnDateTime(ms, false));
}

QString TexteHexa(const QByteArray& octets) { return TBytesEnHexa(octets, true); }

// The name a store is shown by: its folder's name, or "en mémoire".
QString NomMagasin(IMagasinCertificats* magasin) {
  // An empty folder path marks a store without a folder. Otherwise fileName keeps what follows the
  // last slash, so a path ending in "/certs/MY" shows as "MY"; the path must come without a
  // trailing slash or the name would be empty.
  const QString dossier = magasin->Dossier();
  return dossier.isEmpty() ? DialoguesCertificats_RS_MagasinEnMemoire.Texte() : QFileInfo(dossier).fileName();
}

// What the certificate is meant for: its extended usages, else its key usages, else every use.
QStringList TextesUsages(ICertificat* certificat) {
  // The list returned is never empty: the last fallback adds one line when nothing else matched.
  // PageGenerale relies on this when it puts a bullet before the joined text.
  QStringList textes;
  const TypeUsagesEtendus etendus = certificat->UsagesEtendus();
  if (etendus & ueAuthentificationServeur) textes << DialoguesCertificats_RS_UsageServeur.Texte();
  if (etendus & ueAuthentificationClient) textes << DialoguesCertificats_RS_UsageClient.Texte();
  if (etendus & ueConnexionCarteAPuce) textes << DialoguesCertificats_RS_UsageCarteAPuce.Texte();
  // One recognised extended usage is enough to stop here, so key usages are not mixed into the
  // same list. A certificate with none of the three tested above goes on to the key usages.
  if (!textes.isEmpty()) return textes;
  const TypeUsagesCle usages = certificat->UsagesCle();
  // The order of this table is the order of the lines shown. It holds pointers to the texts, so
  // Texte() is called only for the usages that match.
  const std::pair<TypeUsagesCle, const TTexteUtilisateur*> table[] = {
      {ucSignatureNumerique, &DialoguesCertificats_RS_UsageSignature},
      {ucNonRepudiation, &DialoguesCertificats_RS_UsageNonRepudiation},
      {ucChiffrementCle, &DialoguesCertificats_RS_UsageChiffrementCle},
      {ucChiffrementDonnees, &DialoguesCertificats_RS_UsageChiffrementDonnees},
      {ucAccordCle, &DialoguesCertificats_RS_UsageAccordCle},
      {ucSignatureCertificat, &DialoguesCertificats_RS_UsageSignatureCertificat},
      {ucSignatureCrl, &DialoguesCertificats_RS_UsageSignatureCrl},
      {ucChiffrementSeul, &DialoguesCertificats_RS_UsageChiffrementSeul}};
  // Comparing with bit, rather than with zero, demands that every bit of an entry be set. With
  // ucSignatureNumerique and ucChiffrementCle set and no extended usage, the result is two lines,
  // signature first.
  for (const auto& [bit, texte] : table)
    if ((usages & bit) == bit) textes << texte->Texte();
  if (textes.isEmpty()) textes << DialoguesCertificats_RS_UsagesTous.Texte();
  return textes;
}

// A list of certificates, one line each.
QTreeWidget* CreerListe(const QStringList& colonnes, const QString& nom, QWidget* parent) {
  auto* liste = new QTreeWidget(parent);
  liste->setObjectName(nom);
  liste->setHeaderLabels(colonnes);
  liste->setRootIsDecorated(false);
  // Uniform heights suit rows of a single line of text; this is why PageDetails removes line
  // breaks before it fills a cell.
  liste->setUniformRowHeights(true);
  liste->setSelectionMode(QAbstractItemView::SingleSelection);
  // Applies to all columns and keeps them fitted to their contents, which also prevents
  // setColumnWidth from having effect until the mode is changed, as PageDetails does.
  liste->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  return liste;
}

QPushButton* CreerBouton(const QString& texte, const QString& nom, QWidget* parent) {
  auto* bouton = new QPushButton(texte, parent);
  bouton->setObjectName(nom);
  // Inside a QDialog a push button is auto-default unless told otherwise, and Enter would then
  // press whichever one has the focus. With this off, the wizard decides in AllerA which button
  // Enter triggers.
  bouton->setAutoDefault(false);
  return bouton;
}

QLabel* CreerEtiquette(const QString& texte, const QString& nom, QWidget* parent) {
  auto* etiquette = new QLabel(texte, parent);
  etiquette->setObjectName(nom);
  etiquette->setWordWrap(true);
  // Lets the user select and copy names, dates and error messages from the label.
  etiquette->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return etiquette;
}

// ---- The viewer ----

class TVisionneuseCertificat : public QDialog {
 public:
  // The viewer works on its own duplicate, obtained in the initialiser list because the three page
  // builders called from the body already read FCertificat. certificat must not be null;
  // AfficherCertificat checks that before constructing.
  TVisionneuseCertificat(ICertificat* certificat, QWidget* parent) : QDialog(parent), FCertificat(certificat->Dupliquer()) {
    setObjectName(QStringLiteral("visionneuseCertificat"));
    setWindowTitle(DialoguesCertificats_RS_TitreCertificat.Texte());
    resize(480, 520);
    auto* onglets = new QTabWidget(this);
    onglets->setObjectName(QStringLiteral("onglets"));
    onglets->addTab(PageGenerale(), DialoguesCertificats_RS_OngletGeneral.Texte());
    onglets->addTab(PageDetails(), DialoguesCertificats_RS_OngletDetails.Texte());
    onglets->addTab(PageChemin(), DialoguesCertificats_RS_OngletChemin.Texte());
    auto* boutons = new QDialogButtonBox(this);
    QPushButton* ok = CreerBouton(DialoguesCertificats_RS_OK.Texte(), QStringLiteral("ok"), boutons);
    boutons->addButton(ok, QDialogButtonBox::AcceptRole);
    connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* disposition = new QVBoxLayout(this);
    disposition->addWidget(onglets);
    disposition->addWidget(boutons);
  }

 private:
  // Everything here is computed once, when the viewer is built; nothing is refreshed while it
  // stays open.
  QWidget* PageGenerale() {
    auto* page = new QWidget(this);
    auto* d = new QVBoxLayout(page);
    auto* titre = new QLabel(DialoguesCertificats_RS_InformationsCertificat.Texte(), page);
    QFont police = titre->font();
    police.setBold(true);
    titre->setFont(police);
    d->addWidget(titre);
    d->addWidget(new QLabel(DialoguesCertificats_RS_DestineA.Texte(), page));
    // The first bullet is written by hand and join supplies the others: two usages A and B give "•
    // A", a line break, then "• B".
    d->addWidget(CreerEtiquette(QStringLiteral("• ") + TextesUsages(FCertificat.get()).join(QStringLiteral("\n• ")),
                                QStringLiteral("usages"), page));
    d->addSpacing(12);
    d->addWidget(CreerEtiquette(Format(DialoguesCertificats_RS_DelivreA_S, {FCertificat->NomSujet(CERT_SIMPLE_NAME_STR)}),
                                QStringLiteral("delivreA"), page));
    d->addWidget(CreerEtiquette(
        Format(DialoguesCertificats_RS_DelivrePar_S, {FCertificat->NomEmetteur(CERT_SIMPLE_NAME_STR)}),
        QStringLiteral("delivrePar"), page));
    d->addWidget(CreerEtiquette(Format(DialoguesCertificats_RS_Validite_SS, {TexteDate(FCertificat->DebutValidite(), false),
                                                                             TexteDate(FCertificat->FinValidite(), false)}),
                                QStringLiteral("validite"), page));
    // The two optional labels below are created only when they apply, so looking up "horsValidite"
    // or "clePrivee" by object name finds nothing in the other case.
    if (!FCertificat->EstValideA(HeureSystemeMs()))
      d->addWidget(CreerEtiquette(DialoguesCertificats_RS_HorsValidite.Texte(), QStringLiteral("horsValidite"), page));
    if (FCertificat->AClePrivee())
      d->addWidget(CreerEtiquette(DialoguesCertificats_RS_ClePrivee.Texte(), QStringLiteral("clePrivee"), page));
    d->addStretch();
    return page;
  }

  // Fills a two-column list and shows the full value of the current row in the read-only text area
  // under it. Both views draw on the same text: flattened in the cell, intact in the item's user
  // data.
  QWidget* PageDetails() {
    auto* page = new QWidget(this);
    auto* liste = CreerListe({DialoguesCertificats_RS_Champ.Texte(), DialoguesCertificats_RS_Valeur.Texte()},
                             QStringLiteral("details"), page);
    // Undoes the automatic fitting set by CreerListe. Without it the fixed width below would be
    // ignored, and long values such as a public key would stretch the column.
    liste->header()->setSectionResizeMode(QHeaderView::Interactive);
    liste->setColumnWidth(0, 200);
    auto* valeur = new QPlainTextEdit(page);
    valeur->setObjectName(QStringLiteral("valeur"));
    valeur->setReadOnly(true);
    // Each call appends one row, so the order of the calls below is the order shown. A value such
    // as "a\nb" appears as "a b" in the cell, while the original with its line break is kept under
    // Qt::UserRole for the text area.
    const auto ajouter = [liste](const QString& champ, const QString& texte) {
      auto* ligne = new QTreeWidgetItem(liste, {champ, QString(texte).replace(u'\n', u' ')});
      ligne->setData(1, Qt::UserRole, texte);
    };
    const TypeDetailsCertificat details = DetailsCertificat(FCertificat.get());
    ajouter(DialoguesCertificats_RS_Version.Texte(), QStringLiteral("V%1").arg(details.Version));
    ajouter(DialoguesCertificats_RS_NumeroSerie.Texte(), TexteHexa(details.NumeroSerie));
    ajouter(DialoguesCertificats_RS_AlgorithmeSignature.Texte(), details.AlgorithmeSignature);
    // The issuer and the subject are given here in X.500 form, whereas the general page uses the
    // simple name.
    ajouter(DialoguesCertificats_RS_Emetteur.Texte(), FCertificat->NomEmetteur(CERT_X500_NAME_STR));
    ajouter(DialoguesCertificats_RS_ValideAPartirDu.Texte(), TexteDate(FCertificat->DebutValidite(), true));
    ajouter(DialoguesCertificats_RS_ValideJusquAu.Texte(), TexteDate(FCertificat->FinValidite(), true));
    ajouter(DialoguesCertificats_RS_Objet.Texte(), FCertificat->NomSujet(CERT_X500_NAME_STR));
    ajouter(DialoguesCertificats_RS_ClePublique.Texte(), details.ClePublique);
    for (const TypeExtensionCertificat& e : details.Extensions)
      ajouter(e.Critique ? Format(DialoguesCertificats_RS_Critique_S, {e.Nom}) : e.Nom, e.Valeur);
    const QString convivial = FCertificat->NomConvivial();
    // The friendly name is optional: an empty one gets no row, rather than a row with a blank
    // value.
    if (!convivial.isEmpty()) ajouter(DialoguesCertificats_RS_NomConvivial.Texte(), convivial);
    ajouter(DialoguesCertificats_RS_EmpreinteSha1.Texte(), TexteHexa(FCertificat->Empreinte(phSha1)));
    ajouter(DialoguesCertificats_RS_EmpreinteSha256.Texte(), TexteHexa(FCertificat->Empreinte(phSha256)));
    // ligne is null when no row is current, and the text area is then emptied. Passing valeur as
    // context ends the connection when that widget is destroyed, so the captured pointer is not
    // used after it.
    connect(liste, &QTreeWidget::currentItemChanged, valeur, [valeur](QTreeWidgetItem* ligne) {
      valeur->setPlainText(ligne ? ligne->data(1, Qt::UserRole).toString() : QString());
    });
    auto* d = new QVBoxLayout(page);
    d->addWidget(liste, 3);
    d->addWidget(valeur, 1);
    return page;
  }

  // Shows the chain as a tree in which each certificate is the only child of the one above it,
  // with the verdict of the same chain check underneath.
  QWidget* PageChemin() {
    auto* page = new QWidget(this);
    auto* arbre = new QTreeWidget(page);
    arbre->setObjectName(QStringLiteral("chaine"));
    arbre->setHeaderHidden(true);
    // The root first, the certificate itself last, each under its issuer.
    const TypeChaineCertificat chaine = ChaineCertificat(FCertificat.get(), HeureSystemeMs());
    QTreeWidgetItem* parent = nullptr;
    // The chain starts with the certificate itself, hence the backward walk. With {site,
    // intermediate, root}, i goes 2, 1, 0: root becomes the top-level item because parent is still
    // null, intermediate goes under it and site under intermediate. An empty chain leaves the tree
    // empty.
    for (qsizetype i = chaine.Certificats.size() - 1; i >= 0; --i) {
      const QString nom = chaine.Certificats[i]->NomSujet(CERT_SIMPLE_NAME_STR);
      parent = parent ? new QTreeWidgetItem(parent, {nom}) : new QTreeWidgetItem(arbre, {nom});
    }
    arbre->expandAll();
    auto* d = new QVBoxLayout(page);
    d->addWidget(arbre);
    d->addWidget(new QLabel(DialoguesCertificats_RS_EtatCertificat.Texte(), page));
    // An empty Erreur stands for a valid chain; any other text is shown as it is.
    d->addWidget(CreerEtiquette(chaine.Erreur.isEmpty() ? DialoguesCertificats_RS_CertificatValide.Texte() : chaine.Erreur,
                                QStringLiteral("etatChaine"), page));
    return page;
  }

  // Read by the page builders during construction; the widgets then hold copies of the texts.
  IPtr<ICertificat> FCertificat;
};

// ---- The chooser ----

class TChoixCertificat : public QDialog {
 public:
  // Accepts a null store, which gives an empty list in which OK can never be enabled. The
  // certificates are read once, so later changes to the store do not appear in an open chooser.
  TChoixCertificat(IMagasinCertificats* magasin, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("choixCertificat"));
    setWindowTitle(DialoguesCertificats_RS_TitreChoix.Texte());
    resize(560, 320);
    if (magasin) FCertificats = magasin->Certificats();
    FListe = CreerListe({DialoguesCertificats_RS_ColonneDelivreA.Texte(), DialoguesCertificats_RS_ColonneDelivrePar.Texte(),
                         DialoguesCertificats_RS_ColonneExpiration.Texte(),
                         DialoguesCertificats_RS_ColonneNomConvivial.Texte()},
                        QStringLiteral("certificats"), this);
    for (qsizetype i = 0; i < FCertificats.size(); ++i) {
      ICertificat* c = FCertificats[i].get();
      auto* ligne = new QTreeWidgetItem(FListe, {c->NomSujet(CERT_SIMPLE_NAME_STR), c->NomEmetteur(CERT_SIMPLE_NAME_STR),
                                                 TexteDate(c->FinValidite(), false), c->NomConvivial()});
      // Ties the row to its position in FCertificats. Choisi reads this number rather than the
      // row's place on screen, so the link would survive a reordering of the rows.
      ligne->setData(0, Qt::UserRole, static_cast<qlonglong>(i));
    }
    auto* boutons = new QDialogButtonBox(this);
    FOk = CreerBouton(DialoguesCertificats_RS_OK.Texte(), QStringLiteral("ok"), boutons);
    FAfficher = CreerBouton(DialoguesCertificats_RS_AfficherCertificat.Texte(), QStringLiteral("afficher"), boutons);
    boutons->addButton(FOk, QDialogButtonBox::AcceptRole);
    boutons->addButton(CreerBouton(DialoguesCertificats_RS_Annuler.Texte(), QStringLiteral("annuler"), boutons),
                       QDialogButtonBox::RejectRole);
    boutons->addButton(FAfficher, QDialogButtonBox::ActionRole);
    // Nothing is selected at first; the selection handler below enables both buttons as soon as
    // Choisi finds a certificate and disables them if the selection is lost.
    FOk->setEnabled(false);
    FAfficher->setEnabled(false);
    connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(FListe, &QTreeWidget::itemSelectionChanged, this, [this] {
      const bool choisi = Choisi() != nullptr;
      FOk->setEnabled(choisi);
      FAfficher->setEnabled(choisi);
    });
    // A double click counts as choosing and pressing OK, with the same condition that a
    // certificate is selected.
    connect(FListe, &QTreeWidget::itemDoubleClicked, this, [this] {
      if (Choisi()) accept();
    });
    connect(FAfficher, &QPushButton::clicked, this, [this] {
      if (ICertificat* c = Choisi()) AfficherCertificat(c, this);
    });
    auto* d = new QVBoxLayout(this);
    d->addWidget(CreerEtiquette(DialoguesCertificats_RS_ChoixCertificat.Texte(), QStringLiteral("consigne"), this));
    d->addWidget(FListe);
    d->addWidget(boutons);
  }

  // The pointer returned belongs to FCertificats and is good only while the dialog lives; a caller
  // that needs it longer must duplicate it, as ChoisirCertificatDansMagasin does. Null means no
  // selection or an index out of range.
  ICertificat* Choisi() const {
    const QList<QTreeWidgetItem*> lignes = FListe->selectedItems();
    if (lignes.isEmpty()) return nullptr;
    const qsizetype i = lignes.first()->data(0, Qt::UserRole).toLongLong();
    return i >= 0 && i < FCertificats.size() ? FCertificats[i].get() : nullptr;
  }

 private:
  // Keeps the listed certificates alive for as long as rows refer to them by index. It must not be
  // changed once the rows exist, or the stored indexes would point to other certificates.
  QList<IPtr<ICertificat>> FCertificats;
  QTreeWidget* FListe;
  QPushButton* FOk;
  QPushButton* FAfficher;
};

// ---- The import wizard ----

enum class TypeContenuFichier { Pem, Der, Pkcs12 };

// PEM by its armour; otherwise a DER SEQUENCE whose first element is an INTEGER (the version of PKCS#12 data)
// rather than a SEQUENCE (the body of a certificate).
TypeContenuFichier ContenuFichier(const QByteArray& octets) {
  // trimmed() lets blanks and line breaks precede the armour.
  if (octets.trimmed().startsWith("-----BEGIN")) return TypeContenuFichier::Pem;
  // 0x30 is the DER tag of a SEQUENCE. Data that is too short or starts otherwise is still called
  // Der, so that the DER loader is the one to judge it; an empty file takes this path.
  if (octets.size() < 2 || static_cast<uint8_t>(octets[0]) != 0x30) return TypeContenuFichier::Der;
  const uint8_t longueur = static_cast<uint8_t>(octets[1]);
  // Finds where the content of the SEQUENCE starts. Below 0x80 the second byte is the length
  // itself; from 0x80 its low seven bits count the length bytes that follow. For 30 82 0A 1B 02 01
  // 03, 0x82 gives 2 + 2 = 4 and byte 4 is 02, an INTEGER, so the answer is Pkcs12; a certificate
  // has 30 there.
  const qsizetype entete = longueur < 0x80 ? 2 : 2 + (longueur & 0x7F);
  // The size test comes first because a header may announce more length bytes than the file holds.
  return octets.size() > entete && static_cast<uint8_t>(octets[entete]) == 0x02 ? TypeContenuFichier::Pkcs12
                                                                               : TypeContenuFichier::Der;
}

// Every "CERTIFICATE" block of a PEM text; other blocks (keys, requests) are passed over.
QList<IPtr<ICertificat>> CertificatsPem(const QByteArray& texte) {
  // The closing dashes are part of the marker, so "-----BEGIN CERTIFICATE REQUEST-----" does not
  // match. A text without any certificate block gives an empty list, which Lire reports as an
  // error.
  static const QByteArray debut("-----BEGIN CERTIFICATE-----");
  static const QByteArray fin("-----END CERTIFICATE-----");
  QList<IPtr<ICertificat>> certificats;
  qsizetype position = 0;
  for (;;) {
    const qsizetype d = texte.indexOf(debut, position);
    if (d < 0) break;
    const qsizetype f = texte.indexOf(fin, d);
    if (f < 0) {
      certificats << ChargerCertificatPem(texte.mid(d));  // raises on the unfinished block
      break;
    }
    // The piece passed on includes both markers: f + fin.size() is the position just after the end
    // marker. The search resumes there, so blocks come out in file order and none is read twice.
    certificats << ChargerCertificatPem(texte.mid(d, f + fin.size() - d));
    position = f + fin.size();
  }
  return certificats;
}

// A wizard of two pages, file then contents, sharing one error label and one row of buttons below
// them. Nothing is written to the store before Importer, and the dialog is accepted only after a
// complete import; leaving it in another way reports none.
class TAssistantImportCertificat : public QDialog {
 public:
  TAssistantImportCertificat(QWidget* parent, const QString& titre, const IPtr<IMagasinCertificats>& magasin,
                             bool machine)
      : QDialog(parent), FMagasin(magasin), FMachine(machine) {
    setObjectName(QStringLiteral("assistantImportCertificat"));
    setWindowTitle(titre.isEmpty() ? DialoguesCertificats_RS_TitreImport.Texte() : titre);
    resize(560, 360);
    // The order of insertion fixes the page numbers used by AllerA: 0 for the file, 1 for the
    // contents.
    FPages = new QStackedWidget(this);
    FPages->addWidget(PageFichier());
    FPages->addWidget(PageContenu());
    FPrecedent = CreerBouton(DialoguesCertificats_RS_Precedent.Texte(), QStringLiteral("precedent"), this);
    FSuivant = CreerBouton(DialoguesCertificats_RS_Suivant.Texte(), QStringLiteral("suivant"), this);
    FImporter = CreerBouton(DialoguesCertificats_RS_Importer.Texte(), QStringLiteral("importer"), this);
    QPushButton* annuler = CreerBouton(DialoguesCertificats_RS_Annuler.Texte(), QStringLiteral("annuler"), this);
    connect(FPrecedent, &QPushButton::clicked, this, [this] { AllerA(0); });
    // The contents page is reached only through a successful Lire; on failure the wizard stays on
    // the file page with the error visible.
    connect(FSuivant, &QPushButton::clicked, this, [this] {
      if (Lire()) AllerA(1);
    });
    connect(FImporter, &QPushButton::clicked, this, [this] { Importer(); });
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(FPrecedent);
    boutons->addWidget(FSuivant);
    boutons->addWidget(FImporter);
    boutons->addWidget(annuler);
    auto* d = new QVBoxLayout(this);
    d->addWidget(FPages);
    d->addWidget(FErreur = CreerEtiquette(QString(), QStringLiteral("erreur"), this));
    FErreur->setStyleSheet(QStringLiteral("color: #C00000"));
    d->addLayout(boutons);
    // Comes last because AllerA uses the page stack and all three navigation buttons, which must
    // exist by then.
    AllerA(0);
  }
  // Empties the password field. The child widgets are destroyed later, by the base class, so
  // FMotDePasse is still usable here.
  ~TAssistantImportCertificat() override { FMotDePasse->clear(); }

  // Meaningful once the dialog has been accepted; 0 until then.
  int Importes() const { return FImportes; }

 private:
  QWidget* PageFichier() {
    auto* page = new QWidget(this);
    FFichier = new QLineEdit(page);
    FFichier->setObjectName(QStringLiteral("fichier"));
    FMotDePasse = new QLineEdit(page);
    FMotDePasse->setObjectName(QStringLiteral("motDePasse"));
    FMotDePasse->setEchoMode(QLineEdit::Password);
    QPushButton* parcourir = CreerBouton(DialoguesCertificats_RS_Parcourir.Texte(), QStringLiteral("parcourir"), page);
    connect(parcourir, &QPushButton::clicked, this, [this] {
      QFileDialog dialogue(this, windowTitle(), FFichier->text(), DialoguesCertificats_RS_FiltreFichiers.Texte());
      dialogue.setFileMode(QFileDialog::ExistingFile);
      // value(0) yields an empty string if the list has no entry, and cancelling yields one too;
      // in both cases the path already typed is kept.
      const QString chemin =
          ExecuterDialogue(dialogue) == QDialog::Accepted ? dialogue.selectedFiles().value(0) : QString();
      // Qt returns paths with forward slashes; this shows them in the platform's own form, with
      // backslashes on Windows.
      if (!chemin.isEmpty()) FFichier->setText(QDir::toNativeSeparators(chemin));
    });
    auto* ligneFichier = new QHBoxLayout;
    ligneFichier->addWidget(FFichier);
    ligneFichier->addWidget(parcourir);
    auto* d = new QVBoxLayout(page);
    d->addWidget(CreerEtiquette(DialoguesCertificats_RS_ChoixFichier.Texte(), QStringLiteral("consigne"), page));
    d->addSpacing(8);
    d->addWidget(new QLabel(DialoguesCertificats_RS_NomFichier.Texte(), page));
    d->addLayout(ligneFichier);
    d->addWidget(new QLabel(DialoguesCertificats_RS_MotDePasse.Texte(), page));
    d->addWidget(FMotDePasse);
    d->addStretch();
    return page;
  }

  QWidget* PageContenu() {
    auto* page = new QWidget(this);
    FContenu = CreerListe({DialoguesCertificats_RS_ColonneDelivreA.Texte(), DialoguesCertificats_RS_ColonneDelivrePar.Texte(),
                           DialoguesCertificats_RS_ColonneExpiration.Texte(),
                           DialoguesCertificats_RS_ColonneClePrivee.Texte()},
                          QStringLiteral("contenu"), page);
    connect(FContenu, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* ligne) {
      // The row number is used directly as an index into FLus, so the rows must stay in the order
      // in which Lire added them. Sorting this list would open the wrong certificate.
      const qsizetype i = FContenu->indexOfTopLevelItem(ligne);
      if (i >= 0 && i < FLus.size()) AfficherCertificat(FLus[i].get(), this);
    });
    // Written once, since the destination does not change while the wizard is open. FMagasin must
    // not be null here; ImporterCertificatAvecAssistant opens a store when it was given none.
    const QString destination =
        Format(DialoguesCertificats_RS_Destination_SS,
               {NomMagasin(FMagasin.get()), FMachine ? DialoguesCertificats_RS_DeLOrdinateur.Texte()
                                                     : DialoguesCertificats_RS_DeLUtilisateur.Texte()});
    auto* d = new QVBoxLayout(page);
    d->addWidget(new QLabel(DialoguesCertificats_RS_Contenu.Texte(), page));
    d->addWidget(FContenu);
    d->addWidget(CreerEtiquette(destination, QStringLiteral("destination"), page));
    return page;
  }

  // The single place where the page and the state of the buttons change, which keeps them in step.
  // Suivant and Importer replace each other in the row, and the default moves with them so that
  // Enter triggers the visible one.
  void AllerA(int page) {
    FPages->setCurrentIndex(page);
    FPrecedent->setEnabled(page > 0);
    FSuivant->setVisible(page == 0);
    FImporter->setVisible(page == 1);
    FSuivant->setDefault(page == 0);
    FImporter->setDefault(page == 1);
    if (page == 1) FErreur->clear();
  }

  void Erreur(const QString& texte) { FErreur->setText(texte); }

  // Reads the chosen file into FLus and lists it; false, with the error shown, when it cannot.
  bool Lire() {
    // Clears the previous reading first. The user can go back and press Suivant again, and without
    // this the earlier certificates would be listed and imported along with the new ones.
    FLus.clear();
    FContenu->clear();
    Erreur(QString());
    const QString chemin = FFichier->text().trimmed();
    if (chemin.isEmpty()) {
      Erreur(DialoguesCertificats_RS_FichierAbsent.Texte());
      return false;
    }
    const QString nom = QFileInfo(chemin).fileName();
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly)) {
      Erreur(Format(DialoguesCertificats_RS_FichierIllisible_SS, {nom, fichier.errorString()}));
      return false;
    }
    const QByteArray octets = fichier.readAll();
    // The exceptions raised inside this block, the empty-result one included, reach the user
    // through the handler at its end, which puts the file name in front. A file a.pem without
    // certificates gives "Le fichier « a.pem » ne peut pas être importé : il ne contient aucun
    // certificat."
    try {
      switch (ContenuFichier(octets)) {
        case TypeContenuFichier::Pem: FLus = CertificatsPem(octets); break;
        case TypeContenuFichier::Der: FLus << ChargerCertificatDer(octets); break;
        case TypeContenuFichier::Pkcs12: {
          // The password is read only for PKCS#12 data; for the other two kinds the field is
          // ignored, whatever it contains.
          const TypeMotDePasseOffusque motDePasse = TypeMotDePasseOffusque::Create(FMotDePasse->text());
          try {
            FLus = OuvrirPfx(octets, motDePasse,
                             FMachine ? TypeOptionStockageClesPriveesPfx::oscOrdinateur
                                      : TypeOptionStockageClesPriveesPfx::oscUtilisateur,
                             false)
                       ->Certificats();
          } catch (const Exception& e) {
            // Adds the hint about the password, then goes on to the outer handler, which adds the
            // file name. The message therefore nests twice, with the original cause in
            // parentheses.
            throw Exception(Format(DialoguesCertificats_RS_EchecPfx_S, {e.Message()}));
          }
          break;
        }
      }
      if (FLus.isEmpty()) throw Exception(DialoguesCertificats_RS_AucunCertificat.Texte());
    } catch (const Exception& e) {
      // A failure leaves nothing half read in FLus.
      FLus.clear();
      Erreur(Format(DialoguesCertificats_RS_FichierIncorrect_SS, {nom, e.Message()}));
      return false;
    }
    // One row per entry, in the order of FLus, as the double click on this list requires.
    for (const IPtr<ICertificat>& c : FLus)
      new QTreeWidgetItem(FContenu, {c->NomSujet(CERT_SIMPLE_NAME_STR), c->NomEmetteur(CERT_SIMPLE_NAME_STR),
                                     TexteDate(c->FinValidite(), false),
                                     c->AClePrivee() ? DialoguesCertificats_RS_Oui.Texte() : DialoguesCertificats_RS_Non.Texte()});
    return true;
  }

  // Adds what was read; each root only on the user's word. A failure takes back what this import added.
  void Importer() {
    // Works in two passes: first every question to the user, then the writing. No certificate is
    // added while a confirmation is still to come.
    QList<IPtr<ICertificat>> aAjouter;
    for (const IPtr<ICertificat>& c : FLus) {
      if (EstAutoSigne(c.get())) {
        // The confirmation box lets events run, and the wizard may be destroyed meanwhile. When
        // that happens the function must return at once, because FLus, c and every other member
        // are gone.
        const QPointer<QDialog> moi(this);
        const int32_t reponse = MessageConfirmation(
            Format(DialoguesCertificats_RS_ConfirmerRacine_SS, {c->NomSujet(CERT_SIMPLE_NAME_STR), NomMagasin(FMagasin.get())}),
            windowTitle());
        if (!moi) return;
        // Only an explicit yes keeps a root; any other answer leaves it out and the loop continues
        // with the next certificate.
        if (reponse != mrYes) continue;
      }
      aAjouter << c;
    }
    // Reached when each certificate read was a refused root. The wizard stays open, so the user
    // can try again or pick another file.
    if (aAjouter.isEmpty()) {
      Erreur(DialoguesCertificats_RS_RienImporte.Texte());
      return;
    }
    QList<IPtr<ICertificat>> ajoutes;
    try {
      for (const IPtr<ICertificat>& c : aAjouter) {
        // Must be asked before Ajouter, which would make the answer always yes. Only certificates
        // that were absent are noted for removal: if A was already stored, B is added and C fails,
        // ajoutes holds B alone, and A stays in the store.
        const bool nouveau = !FMagasin->ChercherParEmpreinte(c->Empreinte(phSha1));
        IPtr<ICertificat> stocke = FMagasin->Ajouter(c.get());
        if (nouveau) ajoutes << stocke;
      }
    } catch (const Exception& e) {
      // Each removal has its own handler, so one that fails does not prevent the following ones.
      for (const IPtr<ICertificat>& c : ajoutes) {
        try {
          FMagasin->Supprimer(c.get());
        } catch (const Exception&) {
          // What cannot be taken back stays; the error below is what the user must know.
        }
      }
      Erreur(Format(DialoguesCertificats_RS_EchecImport_S, {e.Message()}));
      return;
    }
    // Counts the certificates accepted for import, including any that the store already had: three
    // read and one root refused give 2. It is set before accept() so that the caller finds it
    // ready.
    FImportes = static_cast<int>(aAjouter.size());
    accept();
  }

  IPtr<IMagasinCertificats> FMagasin;
  bool FMachine;
  QStackedWidget* FPages;
  QLineEdit* FFichier = nullptr;
  QLineEdit* FMotDePasse = nullptr;
  QTreeWidget* FContenu = nullptr;
  QLabel* FErreur = nullptr;
  QPushButton* FPrecedent;
  QPushButton* FSuivant;
  QPushButton* FImporter;
  // What the last successful Lire found, and the only source Importer uses; empty before the first
  // reading and after a failed one.
  QList<IPtr<ICertificat>> FLus;
  int FImportes = 0;
};

}  // namespace

// Returns 0 for a cancelled wizard and also for one destroyed while it was running.
int ImporterCertificatAvecAssistant(QWidget* parent, const QString& titre, IMagasinCertificats* magasin, bool machine) {
  const IPtr<IMagasinCertificats> destination =
      magasin ? IPtr<IMagasinCertificats>(magasin) : OuvrirMagasinCertificats(QStringLiteral("MY"), machine);
  QPointer<TAssistantImportCertificat> assistant = new TAssistantImportCertificat(parent, titre, destination, machine);
  ExecuterDialogue(*assistant);
  // The parent may have deleted the wizard during ExecuterDialogue; the QPointer is then null and
  // there is no result to read.
  if (!assistant) return 0;
  // Read before the delete, and only when accepted. The success message comes after it, once the
  // wizard has disappeared.
  const int importes = assistant->result() == QDialog::Accepted ? assistant->Importes() : 0;
  delete assistant;
  if (importes > 0) MessageInformation(DialoguesCertificats_RS_ImportReussi.Texte(), titre);
  return importes;
}

void AfficherCertificat(ICertificat* certificat, QWidget* parent) {
  // A null certificate is ignored: no window opens.
  if (!certificat) return;
  QPointer<TVisionneuseCertificat> visionneuse = new TVisionneuseCertificat(certificat, parent);
  ExecuterDialogue(*visionneuse);
  // If the parent already destroyed the viewer, the QPointer is null and this delete does nothing.
  delete visionneuse;
}

// A null store is passed on and shows an empty list. The result is null on cancel, or if the
// dialog was destroyed while running.
IPtr<ICertificat> ChoisirCertificatDansMagasin(IMagasinCertificats* magasin, QWidget* parent) {
  QPointer<TChoixCertificat> choix = new TChoixCertificat(magasin, parent);
  ExecuterDialogue(*choix);
  if (!choix) return IPtr<ICertificat>();
  IPtr<ICertificat> resultat;
  // Duplicated before the dialog is deleted, because the pointer from Choisi belongs to the
  // dialog's own list.
  if (choix->result() == QDialog::Accepted)
    if (ICertificat* c = choix->Choisi()) resultat = c->Dupliquer();
  delete choix;
  return resultat;
}
