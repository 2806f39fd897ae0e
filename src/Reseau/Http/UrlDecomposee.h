#pragma once
// A full URL cracked into its parts and built back. Only "http" and "https" addresses crack; another scheme
// written as letters and digits followed by ":" is kept in Protocole and the rest cracks as an "http" address,
// so that building it back gives the same scheme. Nothing is decoded or encoded: the parts are the text's own.
// The host of an IPv6 address is kept without its brackets. A port not written is the scheme's default.

#include <QString>
#include <cstdint>

struct TypeUrlDecomposee {
  bool Https = false;
  QString Protocole;    // "http", "https", another scheme as written, or empty
  QString NomServeur;
  uint16_t PortTcp = 0;
  QString Identifiant;  // the user name written in the address, empty when absent
  QString MotDePasse;
  QString ParamUrl;     // the path
  QString ExtraInfo;    // the query and fragment, with their leading "?" or "#"

  // Decomposer of the text.
  static TypeUrlDecomposee Create(const QString& urlComplete);

  // False when the text is not a valid address; the fields are then unchanged.
  bool TrySetUrlComplete(const QString& url);
  // Raises EExceptionWinhttp "WinHttpCrackUrl" when the text is not a valid address.
  void Decomposer(const QString& url);
  // False and an empty text when the fields make no address (no host).
  bool TryGetUrlComplete(QString& url) const;
  // Raises EExceptionWinhttp "WinHttpCreateUrl" when the fields make no address.
  QString GetUrlComplete() const;
  // "Authorization: Basic " and the Base64 form of "identifiant:mot de passe" in the ANSI code page
  // (EncoderBase64Ansi), their percent-escapes decoded ("a%40b" authenticates as "a@b"); empty when Identifiant
  // is empty.
  QString AuthentificationBasique() const;

  friend bool operator==(const TypeUrlDecomposee&, const TypeUrlDecomposee&) = default;
};
