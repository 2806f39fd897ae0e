#pragma once
// URL coding: percent-encoding of query-string values and of form bodies, the parameters of a query string, and
// the joining of a base address with a relative path whose parameters are merged with the base's.
//
// Both encoders work on the UTF-8 bytes: a blank becomes "+", any byte outside "!".."~" and any byte of the
// encoder's unsafe set becomes "%" and two upper-case hexadecimal digits, the others are copied. "%" is always
// encoded, so an existing escape is encoded again.

#include <QList>
#include <QString>

// For a value put in a query string: letters, digits and * - . : _ ~ are copied.
QString EncoderValeurParametreUrl(const QString& valeur);
// For a value of an "application/x-www-form-urlencoded" body: letters, digits and * - . _ are copied.
QString EncoderFormulaireUrl(const QString& valeur);
// A parameter of a form body or query sent to a web service (OAuth2 grants): the form encoding above.
inline QString EncoderParametreUrl(const QString& valeur) { return EncoderFormulaireUrl(valeur); }

// The text before the first "?", the whole text when there is none.
QString UrlSansParametres(const QString& url);
// Drops one final "/" when present.
QString SupprimerSlashFinal(const QString& url);
// Drops one leading "/" when present.
QString SupprimerSlashInitial(const QString& chemin);
// Appends "/" to a non-empty text that does not end with one.
QString AjouterSlashFinal(const QString& url);

// The base address without its parameters, then (unless sansChemin) the relative path's own path after one
// slash, then the parameters of both, those of the relative path replacing the base's of the same name.
// sansSlashAvantParametres drops a final slash before the parameters.
QString CombinerUrl(const QString& urlBase, const QString& cheminRelatif, bool sansChemin,
                    bool sansSlashAvantParametres);

// One parameter of a query string, its value as it stands in the address (not decoded).
struct TypeParametreUrl {
  QString nom;
  QString valeur;
  friend bool operator==(const TypeParametreUrl&, const TypeParametreUrl&) = default;
};

// The parameters of a query string in the order of their first appearance; names unique ignoring case.
struct TypeParametresUrl {
  QList<TypeParametreUrl> Liste;

  static TypeParametresUrl DecoderUrl(const QString& url);
  // Adds each "?name=value" or "&name=value" of the address: a name already in the list (ignoring case) gets
  // the new value in its place, another is appended. Nothing is decoded.
  TypeParametresUrl& Ajouter(const QString& url);
  // "?n1=v1&n2=v2…", empty for an empty list. Nothing is encoded.
  QString EnChaine() const;
};
