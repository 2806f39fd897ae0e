#include "Console/FormePrincipaleAdminServeur.h"

#include <QListWidget>
#include <QVBoxLayout>

TFormePrincipaleAdminServeur::TFormePrincipaleAdminServeur(const IPtr<IServeursAffiches>& serveurs,
                                                           const QString& titre, QWidget* parent,
                                                           std::function<int64_t()> horloge)
    : TQzFenetrePrincipaleCommune(parent, std::move(horloge)), FServeurs(serveurs) {
  setObjectName(QStringLiteral("FormePrincipaleAdminServeur"));
  setWindowTitle(titre);
  resize(640, 420);
  auto* disposition = new QVBoxLayout(this);
  FListe = new QListWidget(this);
  FListe->setObjectName(QStringLiteral("ListeServeurs"));
  disposition->addWidget(FListe);
  if (FServeurs) FServeurs->SetSurChangement([this] { FAMettreAJour = true; });
  MettreAJourAffichages();
}

TFormePrincipaleAdminServeur::~TFormePrincipaleAdminServeur() {
  if (FServeurs) FServeurs->SetSurChangement({});
}

QStringList TFormePrincipaleAdminServeur::Lignes() const {
  QStringList lignes;
  for (int i = 0; i < FListe->count(); ++i) lignes << FListe->item(i)->text();
  return lignes;
}

void TFormePrincipaleAdminServeur::MettreAJourAffichages() {
  if (!FAMettreAJour) return;
  FAMettreAJour = false;
  FListe->clear();
  if (!FServeurs) return;
  for (const auto& serveur : FServeurs->Serveurs())
    FListe->addItem(serveur.Nom + QStringLiteral(" : ") + serveur.Etat);
}
