#!/usr/bin/env bash
# Splits the largest folders of src/ into sub-folders by concern, on the git work tree given as argument (default:
# the current folder). Each folder stays one library. Re-runnable and idempotent:
#   1. moves (git mv) each file of a folder whose base name (without .h/.cpp) matches a name or a pattern of the
#      table below into its sub-folder, and commits the moves alone (so that git log --follow keeps each file's
#      history);
#   2. rewrites every mention of a moved file ("CommunProduits/Affichage/QzForm.h" becomes
#      "CommunProduits/Affichage/Fiches/QzForm.h"): includes in src/, tests/ and bench/, paths in the CMake files
#      and the READMEs; has the library name its new sub-folders (SOUS_DOSSIERS, cmake/Orq.cmake: its batches stay
#      those of the folder before the split); and commits that.
# A file that matches no line stays where it is (the library still globs the folder itself): the script prints them.
# A step with nothing to do commits nothing.
#
#   scripts/deplacer-dossiers.sh [work tree]
set -euo pipefail
arbre=$(cd "${1:-.}" && git rev-parse --show-toplevel)
cd "$arbre"

# Folder (under src/) <TAB> sub-folder <TAB> the base names, or shell patterns of base names, it receives.
TABLE="
CommunProduits/Affichage	Fiches	QzForm I_QzForm QzFrame QzSkinPanel QzGridPanel QzGroupBox QzCheckBoxGroupBox QzPageControl QzPanelTitre I_PanelTitre QzSplitter QzShowCaption OutilsDisposition PlacementFiche EcransBureau ChangementEcran DesactivateurFenetres FinCreation MinuterieFenetre QzTransmetteurActivation QzUtilitairesAffichage QzDoubleBufferedCtrl
CommunProduits/Affichage	Onglets	GroupesOngletsAffichages I_ControleCollectionAffichage QzControleCollectionAffichage
CommunProduits/Affichage	Controles	ActionCommande QzFlatBoutonImage QzRadioCheck QzStdCtrls QzLabel CommandesDebug EtatTouches
CommunProduits/Affichage	Saisies	ChampsSaisie ChampsSaisieDuree EditeurEnPlace GestionSaisies I_ControleFacadeEdition I_SaisieCustomEdition LimiteSaisieTexte QzComCtrls QzEditEntier QzNumericEdit SaisieNumerique QzTelephonesEdit ToucheValidation
CommunProduits/Affichage	ListesDeroulantes	QzListBox QzComboBox
CommunProduits/Affichage	Calendriers	ModeleCalendrier QzCalendar I_PersonnalisationCalendrier
CommunProduits/Affichage	Couleurs	ModeleChoixCouleur QzColorDialog
CommunProduits/Affichage	Menus	MenuContextuel QzPopupMenu
CommunProduits/Affichage	Orthographe	I_SpellRichEditDialog I_SpellTalmeo QzMSTalmeoSpellChecker QzWineTalmeoSpellChecker QzSpellRichEdit
CommunProduits/Affichage	Bulles	QzHint InfoBulle QzInfoTypeWindow I_Toast QzToastForm ToastHote
CommunProduits/Affichage	Themes	I_GestionSkin ImplGestionSkin QzSkinData QzSkinnable QzStyleElements ThemeVisuel TuningEcranPrincipaux2022 QzCurseurs IconesSysteme TypeInfoChar VornFontCodes
CommunProduits/Affichage	Progression	AnimationGauge QzGaugeInfinie QzProgressionTypes ProgressionCurseur
Serialisation	Formateurs	Formateur BinaryFormatter FormateurTexte FormateurXml FormateurDuree FormatSerialisation FSElements FormatPourTrace EncodageSetOf FormatDureeEnChaine OutilDuree
Serialisation	Parametres	Parametres ConteneurParametre CustomMethodes Methodes* SerialisateursParametres SerialisateursRecenses SerialiseursParDefaut
Serialisation	Services	ServiceInvocable InfoServiceInvocable InvocateurMultiple ConcentrateurDInterface AppelMethode GestionDonneesAnnexes ExceptionSerialisable Resultat TracesServiceInvocable
Serialisation	Tables	Xi XiClientServeur XiDebogage BaseXi IndexXi IndexXiRechargerGardes ChampsRTTI NetException
Serialisation	Objets	ObjetSerialisable SerialisationXml Proprietes SauvegardeurXML DescriptionsConteneurs TypeHashSet TypeDomaine RapportVerification AfficheurTrace TextesDebogage
Dialogues	ListeSelec	*ListeSelec ContenuSelec ContenuSelecAff QzSelec
ServeursAdministres	Bases	AffichageRestaurationBase CarteIdentiteBvk DonneesQuantitativesBaseBvk ErreursActivationDesactivationBvk GestionASExploitationArchive GestionASFichierBase GestionASInfosBasePourAssistance I_GestionOuvertureBasesExemples I_InfoBasePourEnvoiAssistance ImplOuvertureFichierTrouveAdminServeurBvk ServicesASFichierBase FournisseurInfosFichierServeurOrq ServiceInfosFichiersServeur GestionASArchivageEtSauvegarde ServiceASArchivageEtSauvegarde
ServeursAdministres	MisesAJour	ClientBasNiveauSvcMaj ClientSvcMaj CollecteVersionsServeurs ErreursSvcMaj EvenementsSvcMaj ImplClientBasNiveauSvcMaj ImplClientSvcMaj IntfSvcMaj NotificateurMajProgrammee ServiceASConfigMaj
ServeursAdministres	Messagerie	ParametresInternet ResultatEnvoiMailServeur ServiceConfigurationSMTPServeur ServiceEnvoiMailServeur ServiceProfilsMessagerie StrategieMethodeEnvoiCA
ServeursAdministres	Decouverte	Fiche_ParametrageRechercheUDP Fiche_RechercheServeurParUDP RechercheServeursUDP EnvoiHost GestionSignalementServeursAdministrables InterfaceSignalementServeursAdministrables GestionServeurAdministreSignale
ServeursAdministres	Sessions	ContexteSerialisationSessionUtilisateur GestionCreationSessionUtilisateur GestionDonneesAnnexesSession GestionSessionsUtilisateurs GestionSessionsUtilisateursListes I_GestionSessionsUtilisateurs I_NotifieurChangementSession NotifieurChangementSession LoginServeurAdministre Fiche_SaisieConnexionClient
ServeursAdministres	Messages	AfficheurMessagesEvenementsReseau AfficheurMessagesServeurAS GestionASMessagesServeur I_GestionMessagesEvenementsReseau I_MessagesServeur NotificationsServeurAdministre
ServeursAdministres	Hebergement	GestionASPublicationData I_TraitementGenerationFichiersHebergement ImplTraitementGenerationFichiersHebergementAS ServiceASGestionHebergement
ServeursAdministres	Administration	GestionASAdministrationADistance GestionASCacheParametresSecurite GestionASConfCommunication ServiceASAdministrationDistance ServiceASParametresTacheAuto ServicesASAdministration ExceptionsConfCommunication GestionOptionsDynamiques OptionsDynamiquesServeursAdministres
Application	Journal	AdminJournalEvenement JournalCommun JournalEvenements ServiceFournisseurJournalEvenements
Application	Fichiers	DossierSpecial GUISystemeFichiers QzFile QzPath QzZipFile SurveillantModificationFichier ErreursExtractionArchive
Application	Parametres	ListePersistanceParametresApplicatif PersistanceParametresApplicatif OptionsWrapper OptionsWrappers TestOptionsParametrables ServiceASOptionsDynamiquesServeur
Application	Langues	ChangementDeLangue GestionDonneesAnnexesPreferencesLinguistiques PreferencesLinguistiques Traduction
Application	Systeme	ContexteExecution DroitsWindows EditeurSddl EntreeConfigAdminWindows ParamConfigAdminWindows RestrictionsApiWindows InfosSysteme ProcessusExterne TachesPlanifiees MagasinRegistre ObjRegistre ExceptionSysteme QzThread
Texte	Options	DeclOption OptionsAdminServeur OptionsBravik OptionsCommunProduits OptionsCommunProduitsFichiersInternet OptionsLibrairies OptionsServeurBravik OptionsTalmeo ParametresDefautSelonPays ParametresGrilleNouvelleBase
Texte	Dates	Calendrier DateFormat Duree IntervalDateTime JourLibre NomJoursSemaine Times SaisieHoraire OptionSaisieDuree
Texte	Traces	BoitesMessagesAssertionQt CustomJournal EventLogger GestionnaireAssertion TraceSimple Traceur ListeImagesDebogueur TamponEvaluationsDebogueur
Texte	Balisage	EntiteHtml EntiteSgml FragmentSgml XMLUtils JSONUtilitaire
Texte	Coordonnees	NomEtAdresseEMail OutilsAdresseMail Telephone SaisieTelephone NombresEtAdresses
Communication	Authentification	Autorisation DelegationAuthentification Droit InterfacesAuthentificationServeur ModeDeLogin ServiceASAuthentification ServiceASGestionUtilisateurs UtilitaireAuthentification Qui
Communication	Sessions	I_RemplisseurSessionUtilisateur I_SessionUtilisateur I_TraceurSessionsUtilisateurs InformationsSession RemplisseursSessionAdministratifs SessionUtilisateur TraceurSessionsUtilisateurs UtilisateurConnecte ServiceAppInfosClients
Communication	Interlocuteurs	AbonneInterlocuteurVide GestionAttenteMaxInterlocuteur GestionnaireInterlocuteurs I_Interlocuteur Interlocuteur InterlocuteurServiceCommunication InvocateurInterlocuteur PatienceInterlocuteur RoutageInterlocuteur UtilitaireInterlocuteursDistants
Communication	Services	ProxyGeneriqueServiceInvocable ProxyServiceInvocable GestionnaireReponsesServicesInvocables InvocateurMultipleCS SerialisateurParametreTickCountRel SerialisateursCallback SerialisationAuto CallbackAvecAttente GestionDonneesAnnexesComposee
Communication	FichiersADistance	ExceptionGestionFichierADistance ServiceSystemeFichiersADistance LancementADistance
Dialogues	Messages	MessageSimple QzMessages QzMessagesNCheckBox ZoneTexteNCheckBox GestionMessageSimpleSkin QzBoiteDeDialogue AfficherResultat QzMerePatience
Dialogues	Debogage	QzEcranTrace QzHTMLMemoDebug QzHTMLTVDebugger TexteHTMLMemoDebug QzXiOverview QzXiTableOverview
Dialogues	Fichiers	ExplorateurADistance Fiche_ChoixRepertoireOuFichierADistance QzDialogueSystemeFichiers QzReouvertureBases
Dialogues	Saisies	FicheBvk_EditerDuree FrameSaisieAdresseEMail FrameSaisieDiverse SaisiePortTcp SaisieStd SaisirMemo UtilitaireAdresseEmail QzCadreTraductionEditeur FicheCP_SpellRichEdit FicheEditCustomDicts
Dialogues	Internet	DialogueTestAccesInternet DialoguesCertificats FicheConfigClientsHttp SessionsClientsHttpAppGraphique FrameAfficHtml
Dialogues	MotsDePasse	Fiche_VerificationMDP LabelLienPolitiqueMdP ViewerContraintesMotDePasse Fiche_CreationNouvelUtilisateur
Console	ConfigAdmin	ApplicationConfigAdminWindows ExecutionConfigAdminWindows FicheConfigAdminWindows FrameConfigAdminWindows LanceurConfigAdminWindows LiaisonsCertificatsConfigAdmin ActionsServicesWindows AdministrationServicesWindowsConsole DialogueEditeurSddl ApplicationImportCertificat
Console	Menus	GestionMenuConfiguration GestionStructureMenu MenuDernieresBasesOuvertes MenuInterneAdminServeur MenuTalmeo MenusActions
Console	ActionsAssistance	ActionsAssistanceCP BoutonAssistance I_FournisseurActionsAssistance UtilAffichageListeActions
"

if ! git diff --quiet || ! git diff --cached --quiet; then
  echo "$arbre : des modifications ne sont pas validées, rien n'est déplacé" >&2
  exit 1
fi

# 1. The moves.
shopt -s nullglob
while IFS=$'\t' read -r dossier sous noms; do
  [ -n "$dossier" ] || continue
  read -ra liste <<<"$noms"
  for nom in "${liste[@]}"; do
    # A pattern (with *) is matched against the files of the folder itself, never of its sub-folders.
    for fichier in "src/$dossier/"$nom.h "src/$dossier/"$nom.cpp; do
      if [ -f "$fichier" ]; then
        mkdir -p "src/$dossier/$sous"
        git mv "$fichier" "src/$dossier/$sous/"
      fi
    done
  done
done <<<"$TABLE"
shopt -u nullglob
if ! git diff --cached --quiet; then
  dossiers=$(awk -F'\t' 'NF == 3 && !vu[$1]++ { printf "%s%s", (n++ ? ", " : ""), "src/" $1 }' <<<"$TABLE")
  git commit -q -m "$dossiers split into sub-folders by concern; moves only, the includes follow in the next commit"
  echo "Déplacements validés : $(git log -1 --format=%h)"
fi

# 2. Mentions of the moved files, and the libraries' folders.
python3 - <<'EOF' "$TABLE"
import pathlib
import re
import sys

table = [l.split("\t") for l in sys.argv[1].splitlines() if l.count("\t") == 2]
sous_dossiers = {}
for dossier, sous, _ in table:
    sous_dossiers.setdefault(dossier, [])
    if sous not in sous_dossiers[dossier]:
        sous_dossiers[dossier].append(sous)

# Every file now in a sub-folder, by its former path under src/.
nouveaux = {}
for dossier, sous_liste in sous_dossiers.items():
    for sous in sous_liste:
        for fichier in sorted((pathlib.Path("src") / dossier / sous).glob("*")):
            if fichier.suffix in (".h", ".cpp"):
                nouveaux[f"{dossier}/{fichier.name}"] = f"{dossier}/{sous}/{fichier.name}"
restes = {d: sorted(f.name for f in (pathlib.Path("src") / d).glob("*") if f.suffix in (".h", ".cpp"))
          for d in sous_dossiers}

# A path starts after "src/" or after a character that cannot be part of a path ("Dossier/X.h", <Dossier/X.h>).
premiers = "|".join(re.escape(d) for d in sorted(sous_dossiers, key=len, reverse=True))
chemin = re.compile(r'(?:(?<=src/)|(?<![\w/]))((?:' + premiers + r')/[A-Za-z0-9_]+\.(?:h|cpp))\b')


def reecrire(fichier):
    texte = fichier.read_text(encoding="utf-8", errors="surrogateescape")
    nouveau = chemin.sub(lambda m: nouveaux.get(m.group(1), m.group(1)), texte)
    if nouveau != texte:
        fichier.write_text(nouveau, encoding="utf-8", errors="surrogateescape")
        return 1
    return 0


changes = 0
for base in ("src", "tests", "bench"):
    for fichier in sorted(pathlib.Path(base).rglob("*")):
        # The fixtures are trees of their own (the layering check's faulty tree): their paths stay.
        if fichier.parts[:2] == ("tests", "fixtures"):
            continue
        if fichier.is_file() and (fichier.suffix in (".h", ".cpp", ".hpp", ".inc", ".cxx", ".cmake")
                                  or fichier.name == "CMakeLists.txt"):
            changes += reecrire(fichier)
for fichier in list(pathlib.Path("cmake").glob("*.cmake")) + [pathlib.Path("README.md"), pathlib.Path("tests/fuzz/README.md")]:
    if fichier.exists():
        changes += reecrire(fichier)

# The library that globs each folder names its sub-folders (SOUS_DOSSIERS of orq_bibliotheque, cmake/Orq.cmake),
# whose sources it orders by file name with the folder's own: the batches stay those of the folder before the split.
appels = {}
for dossier, sous_liste in sous_dossiers.items():
    propre = pathlib.Path("src") / dossier / "CMakeLists.txt"
    cmake = propre if propre.exists() else pathlib.Path("src") / "CMakeLists.txt"
    motif = None if propre.exists() else re.escape("${CMAKE_CURRENT_SOURCE_DIR}/" + dossier) + r"(?=\s)"
    existants = [s for s in sous_liste if (pathlib.Path("src") / dossier / s).is_dir()]
    appels.setdefault((cmake, motif), []).extend(existants)
for (cmake, motif), existants in appels.items():
    texte = cmake.read_text(encoding="utf-8")
    appel = next(a for a in re.finditer(r"orq_bibliotheque\(\s*(\w+)([^)]*)\)", texte, re.S)
                 if motif is None or re.search(motif, a.group(0)))
    corps = appel.group(0)
    # The names after the keyword, up to the next keyword (capitals only).
    m = re.search(r"SOUS_DOSSIERS((?:\s+(?![A-Z_]+\b)[A-Za-z0-9_]+)+)", corps)
    deja = m.group(1).split() if m else []
    ajouts = [s for s in existants if s not in deja]
    if not ajouts:
        continue
    if m:
        corps = corps[:m.end()] + " " + " ".join(ajouts) + corps[m.end():]
    else:
        def inserer(d):
            marge = d.group(1) if "\n" in d.group(1) else "\n" + " " * len("orq_bibliotheque(")
            return f"{d.group(1)}SOUS_DOSSIERS {' '.join(ajouts)}{marge}DEPENDANCES"
        corps = re.sub(r"(\s+)DEPENDANCES", inserer, corps, count=1)
    cmake.write_text(texte[:appel.start()] + corps + texte[appel.end():], encoding="utf-8")
    changes += 1
print(f"{changes} fichiers mis à jour")
for dossier, noms in restes.items():
    if noms:
        print(f"Restés dans src/{dossier} (aucune ligne de la table) : {' '.join(noms)}")
EOF
if ! git diff --quiet; then
  git add -A src tests bench cmake README.md
  git commit -q -m "Includes and paths of the moved files name their sub-folder, and each library names its sub-folders"
  echo "Inclusions validées : $(git log -1 --format=%h)"
fi
