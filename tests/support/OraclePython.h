#pragma once
// Runs a python3 script as an independent oracle. Tests skip (GTEST_SKIP) when it answers nothing: python3 or the
// module it needs is missing.

#include <QByteArray>
#include <QString>
#include <optional>

// The standard output of the script fed with the input, or nothing when no python3 with that module is there or
// the script fails. Debian's own interpreter is tried first, since modules installed as system packages live there.
std::optional<QByteArray> ExecuterOraclePython(const QString& module, const QString& script,
                                               const QByteArray& entree = {});
