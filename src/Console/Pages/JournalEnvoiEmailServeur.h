#pragma once
// The server's sending journal in the event-log viewer: its title names the product, and the viewer asks for the
// history and security categories, or for the whole journal when exactly Shift and Ctrl are held.

#include "Application/Journal/AdminJournalEvenement.h"
#include "Application/Attente.h"
#include "Application/InformationApplication.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QStringList>

class QWidget;

ORQ_TEXTE(JournalEnvoiEmailServeur_RS_Titre_S, "Journal d'envoi d'emails par le serveur %0:s")

QString TitreJournalEnvoiCourriers(IInformationApplication* AInformationApplication);
QStringList CategoriesJournalEnvoiCourriers(Qt::KeyboardModifiers AModificateurs);

// ASource: none reads the journal of the connection of role 2. True once the viewer is closed.
bool AfficherJournalEnvoiCourriers(QWidget* AOwner, const IPtr<IInformationApplication>& AInformationApplication,
                                   const IPtr<IInterface>& ASessionsHttp, const IPtr<IAttente>& AAttente,
                                   const IPtr<ISourceJournalEvenements>& ASource = nullptr);
