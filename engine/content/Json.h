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

#include <cstddef>
#include <string_view>

namespace velmora {

// The deepest nesting of arrays and objects the game's files may use. Scenes nest a few
// levels of objects; a file past this is refused before anything walks it recursively.
constexpr std::size_t kMaxJsonDepth = 256;

// The byte offset of the bracket that takes `text` past `limit` levels of nesting, or
// npos. Brackets inside strings do not count.
inline std::size_t json_too_deep(std::string_view text, std::size_t limit = kMaxJsonDepth) {
    std::size_t depth = 0;
    bool in_string = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace velmora
