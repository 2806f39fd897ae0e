#pragma once
// ICU status codes: above 0 an error, 0 success, below 0 a warning.

#include <cstdint>

inline bool EstEchecIcu(int32_t statut) { return statut > 0; }
