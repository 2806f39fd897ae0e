#pragma once
// The system's three clocks and the conversions between them:
// - the tick count: milliseconds since the machine started, never going backwards (time-outs, waits, relative
//   deadlines carried in remote calls, periodic tasks);
// - system time: UTC milliseconds since 1601-01-01 00:00, the file-time origin (certificates, sessions, stored
//   settings);
// - TDateTime, local or UTC.
// Plus the fixed ISO 8601 UTC text of stored settings, «2024-05-12T08:30:00.000Z», and wait time-outs.

#include "Plateforme/DateHeure.h"

#include <QString>
#include <cstdint>

// 100-nanosecond units since 1601-01-01 UTC, split in two halves.
struct FILETIME {
  uint32_t dwLowDateTime = 0;
  uint32_t dwHighDateTime = 0;
};

// A broken-down UTC time; wDayOfWeek counts from Sunday (0).
struct SYSTEMTIME {
  uint16_t wYear = 0;
  uint16_t wMonth = 0;
  uint16_t wDayOfWeek = 0;
  uint16_t wDay = 0;
  uint16_t wHour = 0;
  uint16_t wMinute = 0;
  uint16_t wSecond = 0;
  uint16_t wMilliseconds = 0;
};

// The wait time-out that never expires.
inline constexpr uint32_t INFINITE = 0xFFFFFFFFu;
// TDateTime of 1601-01-01.
inline constexpr double DateTimeOrigineHeureSysteme = -109205.0;

// The system calls, with their contracts: False on a value they cannot convert (a negative file time; a field
// out of range, or a year outside 1601..30827).
bool FileTimeToSystemTime(const FILETIME& fileTime, SYSTEMTIME& systemTime);
bool SystemTimeToFileTime(const SYSTEMTIME& systemTime, FILETIME& fileTime);

int64_t TickCountCourant();
int64_t HeureSystemeMs();

int64_t TickCountEnHeureSysteme(int64_t tick);
int64_t HeureSystemeEnTickCount(int64_t ms);
TDateTime HeureSystemeEnDateTime(int64_t ms, bool estUTC);
int64_t DateTimeEnHeureSysteme(TDateTime dateTime, bool estUTC);
int64_t FileTimeEnHeureSysteme(const FILETIME& fileTime);
SYSTEMTIME HeureSystemeEnSystemTime(int64_t ms);
int64_t SystemTimeEnHeureSysteme(const SYSTEMTIME& systemTime);
QString HeureSystemeEnChaineISO8601(int64_t ms);
int64_t ChaineISO8601EnHeureSysteme(const QString& chaine);

TDateTime TickCountEnDateTime(int64_t tick, bool estUTC);
int64_t DateTimeEnTickCount(TDateTime dateTime, bool estUTC);
QString TickCountEnChaineISO8601(int64_t tick);
int64_t ChaineISO8601EnTickCount(const QString& chaine);

// A delay of 0 or less waits for ever; a positive one is kept, the longest finite wait (0xFFFFFFFE ms, about
// 49.7 days) standing for every longer one.
uint32_t DelaiEnTimeoutWin32(int64_t delai);
