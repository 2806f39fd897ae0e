#pragma once
// The kinds of the backup, archive and hosted-database files, told apart by their extensions (compared without
// case): plain, compressed (zip) or encrypted.
//
// - backups: ".sauv", ".sauv.zip", ".sauvs"; archives: ".arch", ".arch.zip", ".archs";
// - hosted files, compressed: ".zip", ".HMER", ".HHOL", ".horq"; encrypted: ".zips", ".hmers", ".hhols", ".horqs";
// - other hosted attachments, plain: ".HPhotos", ".HCourriers", ".HDocJoints", ".HDocJointEtablissement".

#include "Plateforme/TextesUtilisateur.h"

#include <QString>
#include <cstdint>

ORQ_TEXTE(Const_NetBase_RS_FormatChiffre_S, "chiffrée (%s) ...")

enum TypeGenreFormatArchive : int32_t { gfaNormal = 0, gfaCompresse = 1, gfaChiffre = 2 };

// The extension (with its point) of an encrypted file.
bool EstExtensionChiffree(const QString& AExtension);
// The extension of a compressed or plain hosted file.
bool EstExtensionNonChiffree(const QString& AExtension);
// 0 plain, 1 compressed, 2 encrypted; any other extension is plain.
int32_t GenreFormatArchive(const QString& AExtension);
// The label of the encrypted format: of the archives only, or of the archives and the backups.
QString LibelleFormatChiffre(bool AArchivesSeulement);
