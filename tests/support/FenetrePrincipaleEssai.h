#pragma once
// A main window as the console's, 1024×650 and declared as the main form while it lives, for the dialogs that
// place themselves over it; and how far a dialog's centre stands from its centre.
// Header only: the programs that include it show widgets and link the toolkit already.

#include "CommunProduits/Affichage/Themes/QzStyleElements.h"

#include <QApplication>
#include <QPoint>
#include <QWidget>

namespace fenetre_principale_essai {

class TFenetrePrincipaleEssai : public QWidget {
 public:
  TFenetrePrincipaleEssai() {
    setGeometry(40, 30, 1024, 650);
    show();
    QApplication::setActiveWindow(this);
    DefinirFichePrincipale(this);
  }
  ~TFenetrePrincipaleEssai() override { DefinirFichePrincipale(nullptr); }

  // The distance, in pixels along both axes, from this window's centre to APoint.
  int EcartAuCentre(const QPoint& APoint) const { return (APoint - geometry().center()).manhattanLength(); }
};

}  // namespace fenetre_principale_essai
