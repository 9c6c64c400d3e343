/*
 * Turns a link name into a checked web address and passes it to the device. open calls url, which
 * takes the folder's table from table_for and tests the entry with is_web_address; a missing name
 * or a rejected address throws through fault, so the device is not called.
 */
#include "game/frontend/Links.h"

#include <fstream>
#include <map>
#include "engine/content/Json.h"
#include <sstream>

#include "engine/core/ContentFault.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Device.h"

namespace velmora::game {

namespace {

using LinkTable = std::map<std::string, std::string>;

[[noreturn]] void fault(const std::string& name, const std::string& message) {
    // The class is left for the engine to fill in: the script whose button was pressed.
    throw ContentFault("", "links/" + name, message);
}

// Only plain web pages: http(s), no spaces or control characters.
bool is_web_address(const std::string& u) {
    if (u.rfind("https://", 0) != 0 && u.rfind("http://", 0) != 0) return false;
    // As unsigned char, bytes from 0x80 up cannot turn negative and be taken for control
    // characters.
    for (unsigned char c : u)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

const LinkTable& table_for(const std::filesystem::path& content_dir) {
    static std::map<std::string, LinkTable> cache;
    // Normalising lets spellings such as a/./b and a/b share one entry.
    const std::string key = content_dir.lexically_normal().string();
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    LinkTable table;
    std::ifstream in(content_dir / "index.json");
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions turned off, malformed JSON gives a discarded value that is not an
        // object, so the table stays empty.
        const auto doc = nlohmann::json::parse(text.str(), nullptr, false);
        if (doc.is_object())
            if (auto links = doc.find("links"); links != doc.end() && links->is_object())
                for (const auto& [name, value] : links->items())
                    if (value.is_string()) table[name] = value.get<std::string>();
    }
    // An empty table is cached too, so a later change to the file is not seen. The reference stays
    // valid because map inserts do not move entries.
    return cache.emplace(key, std::move(table)).first->second;
}

}  // namespace

std::string Links::url(const std::string& name) {
    const LinkTable& t = table_for(Engine::get().loader().content_dir());
    auto it = t.find(name);
    if (it == t.end()) fault(name, "no web address \"" + name + "\" under \"links\" in index.json");
    if (!is_web_address(it->second)) fault(name, "\"" + it->second + "\" is not an http(s) web address");
    return it->second;
}

void Links::open(const std::string& name) { Engine::get().device().open_url(url(name)); }

}  // namespace velmora::game
