#pragma once
// The password rules of a server as a list of sentences under "Le mot de passe doit :", each with a green tick or
// a red cross once a typed password has been checked against them, or without marks before. The check itself is
// TUtilitaireMotDePasse::VerifContrainte; the caller gives the forbidden strings (the user's name and login) and
// says whether the new password must differ from the current one. Main thread only.

#include "Dessin/QzHTMLViewer.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Chiffrement/UtilitaireMotDePasse.h"

#include <QMap>
#include <QStringList>

ORQ_TEXTE(ViewerContraintesMotDePasse_RS_LeMotDePasseDoit, "Le mot de passe doit :")
ORQ_TEXTE(ViewerContraintesMotDePasse_RS_Taille_D, "contenir au moins %d caractères")
ORQ_TEXTE(ViewerContraintesMotDePasse_RS_Chiffre, "contenir au moins un caractère numérique")
ORQ_TEXTE(ViewerContraintesMotDePasse_RS_Lettre, "contenir au moins une lettre")
ORQ_TEXTE(ViewerContraintesMotDePasse_RS_Special, "contenir au moins un caractère spécial \r\n(ni lettre, ni chiffre)")
ORQ_TEXTE(ViewerContraintesMotDePasse_RS_MajMin, "mélanger des minuscules et des majuscules")
ORQ_TEXTE(ViewerContraintesMotDePasse_RS_Login, "être différent du nom et de l'identifiant")
ORQ_TEXTE(ViewerContraintesMotDePasse_RS_NouveauMDP, "être différent du mot de passe actuel")

// The lines of the viewer, in display order.
enum class TLigneAAfficher : uint8_t { Taille, Chiffre, Lettre, Special, MajMin, Login, NouveauMDP };
// The lines shown, each met or not.
using TLignesAAfficher = QMap<TLigneAAfficher, bool>;

inline constexpr char16_t RessourceCocheVerte[] = u"CocheVerte";
inline constexpr char16_t RessourceCocheCroixRouge[] = u"CocheCroixRouge";

// An HTML viewer that keeps the text it was given, so the rules shown can be read back.
class TViewerContraintesMDP : public TQzHTMLViewer {
 public:
  explicit TViewerContraintesMDP(QWidget* AParent = nullptr);
  const QString& HTML() const { return FHTML; }
  // Lays the text out within the parent's width and shows it.
  void Afficher(const QString& AHTML);

 private:
  QString FHTML;
};

class TUtilitaireMotDePasseFrame : public TUtilitaireMotDePasse {
 public:
  // The viewer, owned by AParent and placed in it, with the lines that apply and no marks.
  static TViewerContraintesMDP* CreateViewerInitialiseSansCoches(QWidget* AParent, int32_t ATailleMinMotDePasse,
                                                                 TypeOptionsGenerationMotDePasse AOptions,
                                                                 bool AChaineInterditesPresente,
                                                                 bool AInterdireMDPIdentique);
  // Checks the password, redraws AFrame with a tick or a cross on each line, and answers whether every rule holds.
  static bool VerifContraintesUpdateFrame(int32_t ATailleMinMotDePasse, TypeOptionsGenerationMotDePasse AOptions,
                                          const QString& AMotDePasse, const QStringList& AChainesInterdites,
                                          bool AInterdireMDPIdentique, bool AMotDePasseIdentique,
                                          TViewerContraintesMDP* AFrame);
  // The text of the viewer: the title, then one row per line in display order, with or without marks.
  static QString HTMLContraintes(int32_t ATailleMinMotDePasse, const TLignesAAfficher& ALignes, bool AAvecCoches);
  static QString TexteLigne(TLigneAAfficher ALigne, int32_t ATailleMinMotDePasse);
};
