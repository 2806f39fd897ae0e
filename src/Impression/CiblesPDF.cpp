#include "Impression/CiblesPDF.h"

#include "Application/QzPath.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cmath>

TCibleRapportImage::TCibleRapportImage(TRapport* ARapport) : TCibleRapport(ARapport) { InitialiserOptions(); }

QSize TCibleRapportImage::GetTaillePage() {
  const int32_t resolution = GetResolution();
  const QSize a4(resolution * 2100 / 254, resolution * 2970 / 254);
  return FRapport->Options().Orientation == QPageLayout::Landscape ? a4.transposed() : a4;
}

void TCibleRapportImage::GetTaillePapier(QSize& ATaillePapier) {
  FRapport->SetTaillePage(GetTaillePage());
  ATaillePapier = GetTaillePage();
}

bool TCibleRapportGenerationPDF::Lancer() { throw EExceptionImpression(CiblesPDF_RS_PasDeLancer.Texte()); }

bool TCibleRapportGenerationPDF::GenererPDFDocument(const TDocument& ADocument, QIODevice& ASortie) {
  QPdfWriter pdf(&ASortie);
  pdf.setResolution(72);
  pdf.setCreator(QStringLiteral("Talmeo"));
  pdf.setTitle(ADocument.Nom);
  const double ppp = GetResolution();
  std::unique_ptr<QPainter> peintre;
  bool complet = true;
  for (const TPage& descripteur : ADocument.Pages()) {
    TPageRapport* page = FRapport->GetPage(descripteur.FNumeroPage);
    if (page == nullptr) {
      complet = false;
      continue;
    }
    // Points from the page's pixels at the screen resolution, rounded down.
    const QSize pixels = page->Taille;
    const int32_t largeur = static_cast<int32_t>(std::floor(72.0 * pixels.width() / ppp));
    const int32_t hauteur = static_cast<int32_t>(std::floor(72.0 * pixels.height() / ppp));
    const bool paysage = largeur > hauteur;
    const QPageLayout disposition(QPageSize(QSizeF(std::min(largeur, hauteur), std::max(largeur, hauteur)),
                                            QPageSize::Point, QString(), QPageSize::ExactMatch),
                                  paysage ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
    if (!peintre) {
      pdf.setPageLayout(disposition);
      peintre = std::make_unique<QPainter>(&pdf);
      if (!peintre->isActive()) return false;
    } else {
      pdf.setPageLayout(disposition);
      if (!pdf.newPage()) complet = false;
    }
    peintre->save();
    peintre->scale(largeur / static_cast<double>(pixels.width()), hauteur / static_cast<double>(pixels.height()));
    peintre->drawPicture(0, 0, page->Picture);
    peintre->restore();
  }
  if (!peintre) return false;
  return peintre->end() && complet;
}

TCibleRapportPDF::TCibleRapportPDF(TRapport* ARapport) : TCibleRapportGenerationPDF(ARapport) { InitialiserOptions(); }

bool TCibleRapportPDF::Lancer() {
  const TOptionsCiblePDF& options = OptionsPDF();
  if (ListeDocuments().DocumentUnique().Pages().Count() == 0) return false;
  const QString jobValide = NomFichierValide(FRapport->Options().NomDuJob);
  const QString chemin = QDir(options.Repertoire).filePath(jobValide);
  if (!options.UnDocumentParRessource) return EcrireDocument(ListeDocuments().DocumentUnique(), chemin + QStringLiteral(".pdf"));
  bool resultat = true;
  const QString base = QFileInfo(chemin).fileName().trimmed();
  for (int32_t i = 0; i < ListeDocuments().Count(); ++i) {
    const TDocument& document = *ListeDocuments()[i];
    const QString nom = document.NomEnAscii();
    QString fichier;
    if (!jobValide.isEmpty() && base.contains(jobValide) && nom.contains(jobValide))
      fichier = chemin + QString(nom).remove(jobValide);
    else
      fichier = chemin + (base.isEmpty() ? QString() : QStringLiteral("_")) + nom;
    if (!EcrireDocument(document, fichier + QStringLiteral(".pdf"))) resultat = false;
  }
  return resultat;
}

bool TCibleRapportPDF::EcrireDocument(const TDocument& ADocument, const QString& AFichier) {
  const TOptionsCiblePDF& options = OptionsPDF();
  QByteArray brut;
  {
    QBuffer tampon(&brut);
    tampon.open(QIODevice::WriteOnly);
    if (!GenererPDFDocument(ADocument, tampon)) return false;
  }
  // Written whole or not at all: a failed document leaves no partial file.
  QSaveFile fichier(AFichier);
  if (!fichier.open(QIODevice::WriteOnly)) return false;
  // A requested password always encrypts; "modifiable" changes nothing but the permissions.
  if (options.PDFProtegeParMdp && !options.PDFMotDePasse.isEmpty()) {
    if (!ProtegerPDF(brut, options.PDFMotDePasse, options.PDFImprimable && options.AutorisePDFImprimable, fichier))
      return false;
  } else if (fichier.write(brut) != brut.size()) {
    return false;
  }
  return fichier.commit();
}
