/*
 * Gives a debugger the text of an object by running a trace formatter over a buffer in memory.
 * Each entry point pairs a way of creating the formatter, indented or XML, with the write call for
 * an interface or an object, and Texte runs the two and decodes the result.
 */
#include "Serialisation/Objets/TextesDebogage.h"

#include "Serialisation/Formateurs/FormatPourTrace.h"
#include "Serialisation/Formateurs/FormateurXml.h"

#include <QBuffer>

namespace {

// Writes with a formatter over a memory stream and answers what was written, decoded from UTF-8.
template <class TFormateur, class FCreer, class FEcrire>
QString Texte(FCreer&& creer, FEcrire&& ecrire) {
  QByteArray octets;
  // The buffer writes straight into octets, which is declared first so that it outlives the
  // buffer.
  QBuffer flux(&octets);
  flux.open(QIODevice::ReadWrite);
  try {
    // The formatter is destroyed at the end of the try block, before octets is decoded, so
    // anything it writes while closing is part of the text.
    const std::unique_ptr<TFormateur> formateur = creer(&flux);
    ecrire(formateur.get());
  } catch (const Exception& e) {
    // The message replaces whatever had been written before the failure.
    return e.Message();
  }
  return QString::fromUtf8(octets);
}

std::unique_ptr<TFormateurTexte> CreerIndente(QIODevice* flux) {
  return CreerUnique<TFormateurTexte>(QStringConverter::Utf8, flux, false, QString(), QStringLiteral("  "));
}

std::unique_ptr<TFormateurXml> CreerXml(QIODevice* flux) { return CreerUnique<TFormateurXml>(flux, false); }

}  // namespace

// Kept in the program even when nothing calls them: a debugger calls them.

[[gnu::used]] QString InterfaceEnTexteIndente(IInterface* instance) {
  return Texte<TFormateurTexte>(CreerIndente, [instance](TFormateurTexte* f) {
    f->EcrireInterface(instance, TFSPourTrace::Classe());
  });
}

[[gnu::used]] QString ObjetEnTexteIndente(TObject* objet) {
  return Texte<TFormateurTexte>(CreerIndente, [objet](TFormateurTexte* f) { f->EcrireObjet(objet, TFSPourTrace::Classe()); });
}

[[gnu::used]] QString InterfaceEnTexteXml(IInterface* instance) {
  return Texte<TFormateurXml>(CreerXml, [instance](TFormateurXml* f) { f->EcrireInterface(instance, TFSPourTrace::Classe()); });
}

[[gnu::used]] QString ObjetEnTexteXml(TObject* objet) {
  return Texte<TFormateurXml>(CreerXml, [objet](TFormateurXml* f) { f->EcrireObjet(objet, TFSPourTrace::Classe()); });
}
