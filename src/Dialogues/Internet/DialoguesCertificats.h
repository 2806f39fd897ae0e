#pragma once
// The three certificate dialogs: the import wizard, the certificate viewer and the certificate chooser. They are
// modal and built in code; what they show of a certificate comes from ICertificat and the viewer's details of
// Reseau/Certificats/Certificat.h.
//
// The import wizard reads one file chosen by the user (a PEM text of one or more certificates, one DER
// certificate, or PKCS#12 data with its password), shows what it holds and imports it into the store it was given,
// which the user cannot change. A root (a certificate issued by itself) is added only when the user confirms it,
// one by one; an import that fails part-way takes back what it had added. A file that cannot be read shows its
// French error on the wizard's first page and imports nothing.
//
// The viewer is read-only: general information, details (every field, the extensions and the thumbprints) and
// the certification path with its verdict; it neither edits properties nor adds to a store.

#include "Reseau/Certificats/Certificat.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QString>

class QWidget;

ORQ_TEXTE(DialoguesCertificats_RS_TitreImport, "Assistant Importation du certificat")
ORQ_TEXTE(DialoguesCertificats_RS_ChoixFichier,
          "Choisissez le fichier à importer : un certificat X.509 (.cer, .crt, .pem, .der) ou un fichier "
          "d'échange d'informations personnelles PKCS #12 (.pfx, .p12).")
ORQ_TEXTE(DialoguesCertificats_RS_NomFichier, "Nom du fichier :")
ORQ_TEXTE(DialoguesCertificats_RS_Parcourir, "Parcourir...")
ORQ_TEXTE(DialoguesCertificats_RS_MotDePasse, "Mot de passe (fichier PKCS #12) :")
ORQ_TEXTE(DialoguesCertificats_RS_FiltreFichiers,
          "Certificats (*.cer *.crt *.pem *.der *.pfx *.p12);;Tous les fichiers (*)")
ORQ_TEXTE(DialoguesCertificats_RS_FichierAbsent, "Choisissez le fichier à importer.")
ORQ_TEXTE(DialoguesCertificats_RS_FichierIllisible_SS, "Le fichier « %0:s » ne peut pas être lu : %1:s")
ORQ_TEXTE(DialoguesCertificats_RS_FichierIncorrect_SS, "Le fichier « %0:s » ne peut pas être importé : %1:s")
ORQ_TEXTE(DialoguesCertificats_RS_AucunCertificat, "il ne contient aucun certificat.")
ORQ_TEXTE(DialoguesCertificats_RS_EchecPfx_S,
          "le mot de passe est incorrect ou le fichier PKCS #12 est endommagé (%0:s).")
ORQ_TEXTE(DialoguesCertificats_RS_Contenu, "Le fichier contient les certificats suivants :")
ORQ_TEXTE(DialoguesCertificats_RS_Destination_SS, "Ils seront placés dans le magasin de certificats « %0:s » %1:s.")
ORQ_TEXTE(DialoguesCertificats_RS_DeLOrdinateur, "de l'ordinateur local")
ORQ_TEXTE(DialoguesCertificats_RS_DeLUtilisateur, "de l'utilisateur actuel")
ORQ_TEXTE(DialoguesCertificats_RS_MagasinEnMemoire, "en mémoire")
ORQ_TEXTE(DialoguesCertificats_RS_ConfirmerRacine_SS,
          "Le fichier contient le certificat racine « %0:s ». L'ajouter au magasin « %1:s » fera approuver tout "
          "certificat émis par cette autorité.\n\nVoulez-vous ajouter ce certificat racine ?")
ORQ_TEXTE(DialoguesCertificats_RS_RienImporte, "Aucun certificat n'a été importé.")
ORQ_TEXTE(DialoguesCertificats_RS_EchecImport_S, "L'importation a échoué : %0:s")
ORQ_TEXTE(DialoguesCertificats_RS_ImportReussi, "L'importation a réussi.")
ORQ_TEXTE(DialoguesCertificats_RS_Precedent, "< Précédent")
ORQ_TEXTE(DialoguesCertificats_RS_Suivant, "Suivant >")
ORQ_TEXTE(DialoguesCertificats_RS_Importer, "Importer")
ORQ_TEXTE(DialoguesCertificats_RS_Annuler, "Annuler")
ORQ_TEXTE(DialoguesCertificats_RS_OK, "OK")

ORQ_TEXTE(DialoguesCertificats_RS_TitreCertificat, "Certificat")
ORQ_TEXTE(DialoguesCertificats_RS_OngletGeneral, "Général")
ORQ_TEXTE(DialoguesCertificats_RS_OngletDetails, "Détails")
ORQ_TEXTE(DialoguesCertificats_RS_OngletChemin, "Chemin d'accès de certification")
ORQ_TEXTE(DialoguesCertificats_RS_InformationsCertificat, "Informations sur le certificat")
ORQ_TEXTE(DialoguesCertificats_RS_DestineA, "Ce certificat est destiné à :")
ORQ_TEXTE(DialoguesCertificats_RS_DelivreA_S, "Délivré à : %0:s")
ORQ_TEXTE(DialoguesCertificats_RS_DelivrePar_S, "Délivré par : %0:s")
ORQ_TEXTE(DialoguesCertificats_RS_Validite_SS, "Valide du %0:s au %1:s")
ORQ_TEXTE(DialoguesCertificats_RS_HorsValidite, "Ce certificat a expiré ou n'est pas encore valide.")
ORQ_TEXTE(DialoguesCertificats_RS_ClePrivee, "Vous avez une clé privée qui correspond à ce certificat.")
ORQ_TEXTE(DialoguesCertificats_RS_UsageServeur, "Garantit l'identité d'un ordinateur distant")
ORQ_TEXTE(DialoguesCertificats_RS_UsageClient, "Prouve votre identité auprès d'un ordinateur distant")
ORQ_TEXTE(DialoguesCertificats_RS_UsageCarteAPuce, "Ouverture de session par carte à puce")
ORQ_TEXTE(DialoguesCertificats_RS_UsageSignature, "Signature numérique")
ORQ_TEXTE(DialoguesCertificats_RS_UsageNonRepudiation, "Non-répudiation")
ORQ_TEXTE(DialoguesCertificats_RS_UsageChiffrementCle, "Chiffrement de la clé")
ORQ_TEXTE(DialoguesCertificats_RS_UsageChiffrementDonnees, "Chiffrement des données")
ORQ_TEXTE(DialoguesCertificats_RS_UsageAccordCle, "Accord de clé")
ORQ_TEXTE(DialoguesCertificats_RS_UsageSignatureCertificat, "Signature de certificat")
ORQ_TEXTE(DialoguesCertificats_RS_UsageSignatureCrl, "Signature de liste de révocation")
ORQ_TEXTE(DialoguesCertificats_RS_UsageChiffrementSeul, "Chiffrement uniquement")
ORQ_TEXTE(DialoguesCertificats_RS_UsagesTous, "Toutes les stratégies d'application")
ORQ_TEXTE(DialoguesCertificats_RS_Champ, "Champ")
ORQ_TEXTE(DialoguesCertificats_RS_Valeur, "Valeur")
ORQ_TEXTE(DialoguesCertificats_RS_Version, "Version")
ORQ_TEXTE(DialoguesCertificats_RS_NumeroSerie, "Numéro de série")
ORQ_TEXTE(DialoguesCertificats_RS_AlgorithmeSignature, "Algorithme de signature")
ORQ_TEXTE(DialoguesCertificats_RS_Emetteur, "Émetteur")
ORQ_TEXTE(DialoguesCertificats_RS_ValideAPartirDu, "Valide à partir du")
ORQ_TEXTE(DialoguesCertificats_RS_ValideJusquAu, "Valide jusqu'au")
ORQ_TEXTE(DialoguesCertificats_RS_Objet, "Objet")
ORQ_TEXTE(DialoguesCertificats_RS_ClePublique, "Clé publique")
ORQ_TEXTE(DialoguesCertificats_RS_Critique_S, "%0:s (critique)")
ORQ_TEXTE(DialoguesCertificats_RS_NomConvivial, "Nom convivial")
ORQ_TEXTE(DialoguesCertificats_RS_EmpreinteSha1, "Empreinte numérique (SHA-1)")
ORQ_TEXTE(DialoguesCertificats_RS_EmpreinteSha256, "Empreinte numérique (SHA-256)")
ORQ_TEXTE(DialoguesCertificats_RS_EtatCertificat, "État du certificat :")
ORQ_TEXTE(DialoguesCertificats_RS_CertificatValide, "Ce certificat est valide.")

ORQ_TEXTE(DialoguesCertificats_RS_TitreChoix, "Sélectionner un certificat")
ORQ_TEXTE(DialoguesCertificats_RS_ChoixCertificat, "Sélectionnez le certificat que vous voulez utiliser.")
ORQ_TEXTE(DialoguesCertificats_RS_ColonneDelivreA, "Délivré à")
ORQ_TEXTE(DialoguesCertificats_RS_ColonneDelivrePar, "Délivré par")
ORQ_TEXTE(DialoguesCertificats_RS_ColonneExpiration, "Date d'expiration")
ORQ_TEXTE(DialoguesCertificats_RS_ColonneNomConvivial, "Nom convivial")
ORQ_TEXTE(DialoguesCertificats_RS_ColonneClePrivee, "Clé privée")
ORQ_TEXTE(DialoguesCertificats_RS_Oui, "Oui")
ORQ_TEXTE(DialoguesCertificats_RS_Non, "Non")
ORQ_TEXTE(DialoguesCertificats_RS_AfficherCertificat, "Afficher le certificat")

// Runs the import wizard into magasin (without one, into the "MY" store of the machine or of the current user);
// machine tells whose store it is, as the wizard says. Answers the number of certificates imported, 0 when the
// user cancelled or nothing could be imported.
int ImporterCertificatAvecAssistant(QWidget* parent, const QString& titre, IMagasinCertificats* magasin, bool machine);
// Shows the certificate, read-only.
void AfficherCertificat(ICertificat* certificat, QWidget* parent);
// The certificate the user chose among those of the store; null when cancelled.
IPtr<ICertificat> ChoisirCertificatDansMagasin(IMagasinCertificats* magasin, QWidget* parent);
