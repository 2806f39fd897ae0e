#pragma once
// Sizes as text, write access to a folder, unique temporary files.

#include "Plateforme/TextesUtilisateur.h"

#include <QString>
#include <cstdint>

class QFile;

ORQ_TEXTE(QzFile_RS_TailleOctet, "o.")
ORQ_TEXTE(QzFile_RS_TailleKiloActet, "Ko")
ORQ_TEXTE(QzFile_RS_TailleMegaOctet, "Mo")
ORQ_TEXTE(QzFile_RS_TailleGigaOctet, "Go")
ORQ_TEXTE(QzFile_RS_TailleTeraOctet, "To")
ORQ_TEXTE(QzFile_RS_CreationFichierTemporaireImpossible, "Création fichier temporaire impossible")

// 512 gives "512o.", 1536 "1,50Ko" (the decimal separator in force), 15728640 "15,0Mo": two decimals below 10,
// one below 100, none above, and none for bytes (0 gives "0o."); units up to the tera-byte.
QString TailleEnTexte(int64_t ATaille);
// Where a file the user makes is proposed: the user's documents folder, or the home folder of a user who has none
// (a missing folder would send a file dialog to the working folder); empty without either.
QString DossierDocumentsUtilisateur();
// True when a new file can be created in the folder and then deleted; never raises.
bool DossierAccessibleEnEcriture(const QString& ADossier);
// A name that does not exist yet: in the folder (the system's temporary folder when empty), the prefix, "_", a new
// GUID's text and the extension. Raises QzFile_RS_CreationFichierTemporaireImpossible after five taken names.
QString NomFichierTemporaire(const QString& ADossier, const QString& APrefixe, const QString& AExtension);
// The same name, created empty; answers it.
QString CreerFichierTemporaire(const QString& ADossier, const QString& APrefixe, const QString& AExtension);
// The folder (made with mode 0700 when missing) is a real folder, not a link, of this user's, that nobody else may
// enter.
bool DossierPriveUtilisateur(const QString& ADossier);
// A new folder of the user's alone for the files of one task, which its owner removes when the task ends: in
// "orq-temporaire" of the user's cache folder (ARacine instead when given; never a folder others may write to),
// named APrefixe, "-" and random characters, made with mode 0700. Raises GestionInstancesApplication_RS_DossierNonPrive_S
// when the folder that holds it is not the user's alone.
QString CreerDossierTemporairePrive(const QString& APrefixe, const QString& ARacine = QString());
// The folder under which CreerDossierTemporairePrive makes its folders when it is given none: "orq-temporaire" in
// the user's cache folder, made of the user's alone when it is missing. Raises Exception when it cannot be.
QString RacineDossiersTemporairesPrives();
// Creates the file, never an existing one nor through a link, readable and writable by its owner only (0600) from
// its creation, and leaves it open for writing; false when it cannot.
bool CreerFichierPrive(QFile& AFichier);
