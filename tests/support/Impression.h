#pragma once
// Lets GoogleTest print the system's strings and bytes readably in failure messages.

#include <QByteArray>
#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toUtf8().constData() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << b.toHex(' ').toUpper().constData(); }
