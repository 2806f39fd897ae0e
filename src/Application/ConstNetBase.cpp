/*
 * Classes file extensions by comparing each whole extension, without case, with fixed lists.
 * GenreFormatArchive tries the backup and archive tables first, where the matching index is the
 * answer, then the hosted lists; the two EstExtension tests use lists of their own.
 */
#include "Application/ConstNetBase.h"

#include <array>

namespace {

// Index 0 plain, 1 compressed, 2 encrypted.
constexpr std::array<const char16_t*, 3> ExtensionsSauvegardes = {u".sauv", u".sauv.zip", u".sauvs"};
constexpr std::array<const char16_t*, 3> ExtensionsArchives = {u".arch", u".arch.zip", u".archs"};

bool Parmi(const QString& extension, std::initializer_list<const char16_t*> liste) {
  for (const char16_t* e : liste)
    if (extension.compare(QString::fromUtf16(e), Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

bool EstExtensionChiffree(const QString& AExtension) {
  return Parmi(AExtension, {u".sauvs", u".archs", u".hmers", u".horqs", u".hhols", u".zips"});
}

bool EstExtensionNonChiffree(const QString& AExtension) {
  return Parmi(AExtension, {u".zip", u".HMER", u".HPhotos", u".HCourriers", u".HDocJoints",
                            u".HDocJointEtablissement", u".HHOL", u".horq"});
}

int32_t GenreFormatArchive(const QString& AExtension) {
  // The index is the result, so both tables must keep the order of TypeGenreFormatArchive:
  // ".ARCH.ZIP" matches at 1, gfaCompresse.
  for (size_t i = 0; i < ExtensionsSauvegardes.size(); ++i)
    if (Parmi(AExtension, {ExtensionsSauvegardes[i], ExtensionsArchives[i]})) return static_cast<int32_t>(i);
  if (Parmi(AExtension, {u".zip", u".HMER", u".HHOL", u".horq"})) return gfaCompresse;
  if (Parmi(AExtension, {u".hmers", u".horqs", u".hhols", u".zips"})) return gfaChiffre;
  // ".HPhotos" and the other plain attachments end here, like an empty or unknown extension.
  return gfaNormal;
}

QString LibelleFormatChiffre(bool AArchivesSeulement) {
  const QString motifs =
      AArchivesSeulement ? QStringLiteral("*.archs") : Format(u"*%s, *%s", {u".archs", u".sauvs"});
  return Format(Const_NetBase_RS_FormatChiffre_S, {motifs});
}
