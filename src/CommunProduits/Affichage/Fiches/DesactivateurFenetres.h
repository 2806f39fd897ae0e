#pragma once
// The window disabler: while a wait form is shown, every other window of the application is made unusable,
// and everything is put back when the wait is over, the keyboard focus included (a disabled window drops the focus
// of its control: without it, what the user types after a remote call would go nowhere). A click made on a disabled
// window meanwhile (a remote call of a few milliseconds, the user did not see it) is given back to the control it
// was made on, when that control is still under the pointer's place and usable: it is not lost; the keys typed
// meanwhile go, in their order, to the control that has the focus again. It remembers the windows it disabled through guarded
// pointers, so a window closed meanwhile is skipped and never confused with a window created later.

#include "Application/Attente.h"
#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "Dessin/Canevas.h"
#include "Dessin/DrawTypes.h"
#include "Objets/ObjetInterfacable.h"

#include <QList>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <memory>

struct IDesactivateurFenetres : IInterface {
  ORQ_INTERFACE(IDesactivateurFenetres, IInterface, "{C33A8B64-364F-40F4-AC22-31E21A0477E6}")
  // Disables every visible, enabled form, except those that ask to stay usable.
  virtual void Desactiver() = 0;
  // Enables again the forms still there, newest first, gives each the control that had its focus, and
  // activates the form that was active. A second call does nothing.
  virtual void Reactiver() = 0;
};

// A form that answers True stays usable (the wait form).
class IRequeteFenetreDesactivable {
 public:
  virtual bool ResterActive() = 0;

 protected:
  ~IRequeteFenetreDesactivable() = default;
};

class TDesactivateurFenetres : public TObjetInterfacable, public IDesactivateurFenetres {
  ORQ_INTERFACES(TDesactivateurFenetres, TObjetInterfacable, IDesactivateurFenetres)

 public:
  TDesactivateurFenetres();
  // Runs Reactiver.
  ~TDesactivateurFenetres() override;

  // Retenir, then Griser.
  void Desactiver() override;
  void Reactiver() override;
  // Makes every visible, enabled form unusable without greying it: the clicks and keys it gets meanwhile are held
  // and given back at Reactiver. A remote call of a few milliseconds is not seen.
  void Retenir();
  // Disables (greys) the forms held by Retenir that are still there, once the wait is long enough to show.
  void Griser();
  bool Grisees() const { return FGrisees; }

 private:
  class TClicRetenu;
  struct TFenetreDesactivee {
    QPointer<QWidget> Fenetre;
    QPointer<QWidget> Focus;
  };
  QList<TFenetreDesactivee> FFenetres;
  int32_t FIndiceActive = -1;
  bool FGrisees = false;
  // The click a disabled window refused, given back once the windows are usable again.
  std::unique_ptr<TClicRetenu> FClic;
};

IPtr<IDesactivateurFenetres> CreerDesactivateurFenetres();

// The wait of a program with windows: besides turning the event loop, a modal wait (an external program run to
// its end) makes the other windows unusable until it is over.
class TAttenteApplicationFenetres : public TAttenteApplicationQt {
  ORQ_CLASSE(TAttenteApplicationFenetres, TAttenteApplicationQt)

 public:
  std::unique_ptr<TListeFenetresDesactivees> DesactiverFenetres() override;
  void ReactiverFenetres(std::unique_ptr<TListeFenetresDesactivees> liste) override;
};

// The outline a form designer draws around a control: a dotted grey frame and, inside, its name and class
// (option 1) and its place and size (option 2), unless it has child controls (option 4). A Qt program has no
// design time: no form draws it by itself.
inline constexpr uint8_t ContourNomEtClasse = 1, ContourPositionEtTaille = 2, ContourSansTexteSiEnfants = 4;
void DessinerContourConception(QPainter& APeintre, const QWidget& AControle, uint8_t AOptions, TAlignment AAlignement,
                               TVerticalAlignment AAlignementVertical);

