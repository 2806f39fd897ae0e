/*
 * Builds one HTML string by repeating a numbered fragment until it is large enough, on the first
 * call; later calls return a reference to that same string.
 */
#pragma once
// The rich document of about 1 MB the HTML benchmarks share: headings, paragraphs of styled words, bordered
// tables, lists.

#include <QString>

inline const QString& Document() {
  static const QString texte = [] {
    QString t;
    // size() counts UTF-16 units, not bytes. The test comes before each whole fragment, so the
    // text ends on closed tags, slightly over the threshold.
    for (int i = 0; t.size() < 1024 * 1024; ++i)
      t += QStringLiteral(
               "<h3>Semaine %1</h3><p>Le cours de <b>mathématiques</b> de la classe <i>4e%2</i> a lieu en salle "
               "<u>B%3</u> ; <span style=\"color:#DC001E\">Dupont</span> est absent, le groupe %2 rejoint la salle "
               "<span style=\"background-color:#FFE0A0\">C%3</span> avec son professeur principal.</p>"
               "<table border=\"1\"><tr><td>Lundi</td><td>8h30</td><td><b>Français</b></td></tr>"
               "<tr><td>Mardi</td><td>10h15</td><td>Histoire &amp; géographie</td></tr></table>"
               "<ul><li>Cahier de textes</li><li>Devoir n°%1 à rendre</li></ul>")
               .arg(i)
               .arg(i % 7)
               .arg(i % 31);
    return t;
  }();
  return texte;
}
