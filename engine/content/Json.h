#pragma once
// nlohmann-json, for every file that reads or writes JSON. gcc 12 reports false
// -Warray-bounds hits inside the library's own code (its small-string map nodes), so
// that warning is off for this header alone.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
#include <nlohmann/json.hpp>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
