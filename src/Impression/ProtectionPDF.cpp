#include "Impression/ProtectionPDF.h"

#include <QIODevice>
#include <QRandomGenerator>
#include <memory>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

QString MotDePasseProprietairePDF() {
  static const QString alphabet = QStringLiteral("23456789ABCDEFGHJKMNPQRSTUVWXYZ");
  QString motDePasse;
  for (int i = 0; i < 10; ++i)
    motDePasse += alphabet[static_cast<qsizetype>(QRandomGenerator::system()->bounded(alphabet.size()))];
  return motDePasse;
}

bool ProtegerPDF(const QByteArray& APdf, const QString& AMotDePasse, bool AImprimable, QIODevice& ASortie) {
  try {
    QPDF pdf;
    pdf.processMemoryFile("rapport.pdf", APdf.constData(), static_cast<size_t>(APdf.size()));
    QPDFWriter ecrivain(pdf);
    ecrivain.setOutputMemory();
    // The owner password is never kept, and never the user password.
    QString proprietaire;
    do proprietaire = MotDePasseProprietairePDF();
    while (proprietaire == AMotDePasse);
    ecrivain.setR6EncryptionParameters(AMotDePasse.toUtf8().constData(), proprietaire.toUtf8().constData(),
                                       /*accessibilite*/ true, /*extraction*/ false, /*assemblage*/ false,
                                       /*annotations*/ false, /*formulaires*/ false, /*modification*/ false,
                                       AImprimable ? qpdf_r3p_full : qpdf_r3p_none, /*metadonnees*/ true);
    ecrivain.write();
    const std::shared_ptr<Buffer> tampon = ecrivain.getBufferSharedPointer();
    const auto taille = static_cast<qint64>(tampon->getSize());
    return ASortie.write(reinterpret_cast<const char*>(tampon->getBuffer()), taille) == taille;
  } catch (const std::exception&) {
    return false;
  }
}
