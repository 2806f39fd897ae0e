#pragma once
// Bytes as hexadecimal text and back, two digits per byte, high nibble first.

#include "Plateforme/TextesUtilisateur.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringView>
#include <cstdint>

ORQ_TEXTE(Hexa_RS_ValeurHexaIncorrecte, "Valeur héxadécimale incorrecte")

QString OctetsEnHexa(const void* octets, int nombre, bool majuscules);
QString TBytesEnHexa(const QByteArray& octets, bool majuscules);
// "0"-"9", "A"-"F" and "a"-"f".
bool ValeurChiffreHexa(QChar caractere, uint8_t& valeur);
// False when the text is not exactly two digits per byte (an empty text for no byte is right) or holds a
// character that is no digit; the bytes before that character are already written.
bool HexaEnOctets(QStringView texte, void* octets, int nombre);
// HexaEnOctets, raising EConvertError "Valeur héxadécimale incorrecte" when it fails.
void HexaEnOctetsVerifie(QStringView texte, void* octets, int nombre);
// False for an odd length or a character that is no digit.
bool HexaEnTBytes(QStringView texte, QByteArray& octets);
