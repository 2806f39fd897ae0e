#pragma once
// The program's assertion handler. When an internal assertion fails, a developer option chooses, for the main
// thread and for the other threads, between the usual failure (an EAssertionFailed raised by the standard
// handler), a stop in an attached debugger, and the break-point dialog: stop in the debugger, continue, or
// ignore this assertion (its code address) for the rest of the run.
//
// Assertions go through ORQ_ASSERT, which calls the handler in force (AssertErrorProc). The dialog's message
// boxes and the debugger are reached through interfaces that tests replace; the default boxes are Qt message
// boxes when a widget application runs and the assertion fails on its thread (otherwise the box is not shown
// and the program continues: Qt widgets live on the application's thread alone). Other threads are not
// suspended while the dialog is shown: Qt reads the windowing system's events on threads of its own, and a
// suspended thread may hold a lock the dialog needs (the allocator's, the log's), so the dialog would freeze too.

#include "Objets/ObjetInterfacable.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QString>
#include <cstdint>

ORQ_TEXTE(GestionAssert_RS_EchecAssertion, "Echec de l'assertion")
ORQ_TEXTE(GestionAssert_RS_ErreurAssertion_SSD, "%s (%s, ligne %d)")
ORQ_TEXTE(GestionAssert_RS_ArreterInt3, "Arrêter (INT3)")
ORQ_TEXTE(GestionAssert_RS_Continuer, "Continuer")
ORQ_TEXTE(GestionAssert_RS_TjsIgnorer, "Tjs ignorer")
ORQ_TEXTE(GestionAssert_RS_Confirmation, "Confirmation")
ORQ_TEXTE(GestionAssert_RS_RevenirEcranPrecedent, "(Cliquez sur \"Non\" pour revenir à l'écran précédent)")
ORQ_TEXTE(GestionAssert_RS_OperationImpossible, "Opération impossible")
ORQ_TEXTE(GestionAssert_RS_AucunDebugger, "Aucun débugger n'a été détecté.")
ORQ_TEXTE(GestionAssert_RS_AttacherDebugger, "Veuiller attacher un debugger au processus actuel.")
ORQ_TEXTE(GestionAssert_RS_AssertionNonValide, "Assertion non valide ")
ORQ_TEXTE(GestionAssert_RS_AssertionNonValideTitre, "Assertion non valide : ")
ORQ_TEXTE(GestionAssert_RS_AucunMessage, "(Aucun message)")
ORQ_TEXTE(GestionAssert_RS_Ligne, " (ligne ")
ORQ_TEXTE(GestionAssert_RS_DesactiverAssertion, "Etes vous certains de vouloir désactiver cette assertion ?")
ORQ_TEXTE(GestionAssert_RS_LigneConfirmation, "Ligne : ")
// The captions of the system box's own buttons, as a French system writes them.
ORQ_TEXTE(GestionAssert_RS_BoutonOui, "&Oui")
ORQ_TEXTE(GestionAssert_RS_BoutonNon, "&Non")
ORQ_TEXTE(GestionAssert_RS_BoutonAnnuler, "Annuler")
ORQ_TEXTE(GestionAssert_RS_BoutonOK, "OK")

// Message-box buttons and styles, with the values of the platform's message boxes.
inline constexpr int32_t IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7,
                         IDCLOSE = 8, IDHELP = 9, IDTRYAGAIN = 10, IDCONTINUE = 11;
inline constexpr uint32_t MB_OK = 0x0, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4, MB_ICONERROR = 0x10,
                          MB_ICONQUESTION = 0x20, MB_TASKMODAL = 0x2000;

// Captions of the buttons 1 to 11 (Nom[id - 1]); an empty caption leaves the button's own.
struct TypeNomsBoutons {
  QString Nom[11];
};

enum TypeChoixPointArret : uint8_t { cpaContinuer, cpaArreter, cpaIgnorerToujours };

// The run time's assertion handler: message, file, line and the code address of the assertion.
using TAssertErrorProc = void (*)(const QString& AMessage, const QString& ANomFichier, int32_t ALigne,
                                  const void* AAdresse);
// The handler in force; the standard one raises EAssertionFailed.
TAssertErrorProc& AssertErrorProc();
[[noreturn]] void AssertionStandard(const QString& AMessage, const QString& ANomFichier, int32_t ALigne,
                                    const void* AAdresse);
void AssertionEchouee(const QString& AMessage, const char* ANomFichier, int32_t ALigne, const void* AAdresse);

// Each use gets an address of its own, which the dialog uses to ignore that assertion.
#define ORQ_ASSERT(condition, message)                                                       \
  do {                                                                                       \
    if (!(condition))                                                                        \
      AssertionEchouee((message), __FILE__, __LINE__, [] {                                   \
        static const char site = 0;                                                          \
        return static_cast<const void*>(&site);                                              \
      }());                                                                                  \
  } while (false)

// The message boxes of the dialog: returns the identifier of the button pressed, 0 when the box could not be
// shown.
struct IBoitesMessagesAssertion : IInterface {
  ORQ_INTERFACE(IBoitesMessagesAssertion, IInterface, "{C3A1E6F2-8B0D-4E5A-9F17-2D64B8E0A953}")
  virtual int32_t MessageBoutonsNommes(const QString& ATitre, const QString& ATexte, uint32_t AStyle,
                                       const TypeNomsBoutons& ANoms) = 0;
};

// The debugger attached to the process, if any.
struct IDebogueurProcessus : IInterface {
  ORQ_INTERFACE(IDebogueurProcessus, IInterface, "{7E2D94B1-5C3F-4A86-B0E9-61F8D2A7C415}")
  virtual bool EstAttache() = 0;
  // Stops in the debugger (a break-point trap); only called when one is attached.
  virtual void PointArret() = 0;
  virtual void EnvoyerTexte(const QString& ATexte) = 0;
};

class TGestionnaireAssertion {
 public:
  static void InstallerGestionnaireAssertion();
  static void RetirerGestionnaireAssertion();
  static bool EstInstalle();
  static void GestionnaireAssertion(const QString& AMessage, const QString& ANomFichier, int32_t ALigne,
                                    const void* AAdresse);
  static TypeChoixPointArret DemanderPointArret(const QString& ATitre, const QString& ATexte,
                                                const QString& AConfirmation);
  static int32_t MessageBoutonsNommes(const QString& ATitre, const QString& ATexte, uint32_t AStyle,
                                      const TypeNomsBoutons& ANoms);
  static int32_t MessageBoutonsNommes(const QString& ATitre, const QString& ATexte, uint32_t AStyle);

  // The services in force; none restores the default.
  static void DefinirBoites(IPtr<IBoitesMessagesAssertion> ABoites);
  static void DefinirDebogueur(IPtr<IDebogueurProcessus> ADebogueur);
  // True when the calling thread is the main thread (the thread of the application object, or the first
  // thread of the process without one).
  static bool EstThreadPrincipal();
  static bool EstIgnoree(const void* AAdresse);
  static int32_t NiveauImbrication();
  static QString NomExecutable();
};
