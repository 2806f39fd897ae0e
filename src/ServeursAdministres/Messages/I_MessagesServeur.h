#pragma once
// The messages that a server adds for its users, as the console stores and shows them.

#include "Plateforme/DateHeure.h"
#include "Serialisation/Services/ServiceInvocable.h"

#include <QString>

struct TypeMessagesServeur {
  QString Message;
  QString Titre;
  TDateTime Date = 0;
  bool FormatHTML = false;
};
ORQ_RECORD(TypeMessagesServeur, ORQ_CHAMP(Message), ORQ_CHAMP(Titre), ORQ_CHAMP_TYPE(Date, &TypeInfoTDateTime),
           ORQ_CHAMP(FormatHTML))

ORQ_INTERFACE_INVOCABLE(INotificationMessagesServeur, IInterface, "{757DC463-0148-4955-9BF3-E6E829CC350D}",
                        (void, SurAjoutMessage, (const QString&, AMessage), (const QString&, ATitre),
                         (bool, AFormatHTML)))
