#pragma once
// A menu that several modules fill without knowing each other: each names the sector where its action goes and
// where inside it. Sectors form a tree (a sector's descendants follow it in the display order, in the order they
// were added); a named sector's items are set apart from the previous group by a separator. A layout reuses the
// items made by the previous one, so the items of the actions that stay keep their state.
//
//   TStructureMenu structure;
//   structure.AjouterSecteurs(QStringLiteral("Configuration"), {QStringLiteral("Serveur"), QStringLiteral("Outils")});
//   structure.AjouterActionMenu(QStringLiteral("Outils"), action, TypePositionDansSecteur::aLaFin);
//   structure.MettreAJourMenu(itemConfiguration, QString());

#include "Console/Menus/MenusActions.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

enum class TypePositionDansSecteur : uint8_t { auDebut = 0, aLaSuite = 1, aLaFin = 2 };

// The action of a menu laid out by the structure: it updates the items' actions and hides the separators left
// with nothing visible on one side.
class TAction_RethinkLines : public TActionMenu {
 public:
  explicit TAction_RethinkLines(TItemMenu* AItem);
  bool Update() override;

 private:
  QPointer<TItemMenu> FItem;
};

class TStructureMenu {
 public:
  struct TypeSecteur {
    QString libelle;
    int32_t pere = -1;
    bool separat = false;
  };
  struct TypeElement {
    QString libelle;
    QPointer<QAction> item;
    QPointer<TActionMenu> action;
    int32_t secteur = -1;
    TypePositionDansSecteur position = TypePositionDansSecteur::aLaFin;
  };

  void AjouterSecteurs(const QString& AConteneur, const QStringList& ASecteurs);
  // The element's number; -1, nothing added, when no sector is named AConteneur.
  int32_t AjouterActionMenu(const QString& AConteneur, TActionMenu* AAction, TypePositionDansSecteur APosition);
  // Removes the elements of the sector and of its descendants, freeing their items.
  void ViderContenu(const QString& AConteneur);
  void SetSeparateur(const QString& ASecteur, bool AAvecSeparateur);
  // Lays out the elements of the sector and its descendants into ATopMenu's sub-menu; every element with a name
  // that matches no sector.
  void MettreAJourMenu(TItemMenu* ATopMenu, const QString& ASecteur);

  const QList<TypeSecteur>& Secteurs() const { return FSecteurs; }
  // The sectors' names in display order.
  QStringList OrdreSecteurs() const;

 private:
  int32_t TrouverSecteur(const QString& ALibelle) const;
  bool EstDansSecteur(int32_t ASecteur, int32_t ANumero) const;
  int32_t RangSecteur(int32_t ASecteur) const;
  void InsererRangSecteur(int32_t ASecteur, int32_t APere);
  int32_t AjouterSecteur(int32_t APere, const QString& ALibelle);
  int32_t AjouterSecteurDans(const QString& AConteneur, const QString& ASecteur);
  int32_t AjouterElement(const QString& ALibelle, QAction* AItem, TActionMenu* AAction, int32_t ASecteur,
                         TypePositionDansSecteur APosition);
  void ViderSecteur(int32_t ASecteur);
  void ConstruireMenu(QMenu* AMenu, int32_t ASecteur, qsizetype& APos);

  QList<TypeSecteur> FSecteurs;
  QList<TypeElement> FElements;
  QList<int32_t> FRangSects;
  QList<int32_t> FRangElems;
  // By name without regard to case.
  QMap<QString, int32_t> FLibelles;
};
