/*
 * Owns the root objects of a scene and finds objects by path. Roots carry a pointer to their
 * scene, set by add_root() and cleared by detach_root(), which hands ownership back to the caller.
 * find() passes the roots to find_path(), which splits the path at slashes and goes down one level
 * of children per segment. Inactive objects are found too.
 */
#include "engine/scene/Scene.h"

#include <cstdlib>

namespace velmora {

Scene::~Scene() {
    // Children first is what unique_ptr does; nothing else to release.
    roots_.clear();
}

Object& Scene::add_root(std::unique_ptr<Object> o) {
    o->set_scene(this);
    roots_.push_back(std::move(o));
    return *roots_.back();
}

std::unique_ptr<Object> Scene::detach_root(Object& o) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it) {
        if (it->get() == &o) {
            auto p = std::move(*it);
            roots_.erase(it);
            p->set_scene(nullptr);
            return p;
        }
    }
    return nullptr;
}

// "Door[2]" gives the name "Door" and nth 2, plain "Door" gives nth 0. "[2]", "Door[]" and
// "Door[x]" are refused, so a name that ends in ']' needs an index to be reached.
bool parse_path_segment(const std::string& seg, std::string& name, std::size_t& nth) {
    nth = 0;
    if (seg.empty()) return false;
    if (seg.back() != ']') {
        name = seg;
        return true;
    }
    auto open = seg.rfind('[');
    if (open == std::string::npos || open == 0 || open + 2 > seg.size() - 1 + 1) return false;
    std::string digits = seg.substr(open + 1, seg.size() - open - 2);
    if (digits.empty()) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    name = seg.substr(0, open);
    nth = std::size_t(std::strtoull(digits.c_str(), nullptr, 10));
    return true;
}

static Object* find_among(const std::vector<std::unique_ptr<Object>>& list, const std::string& name, std::size_t nth) {
    std::size_t seen = 0;
    for (auto& o : list) {
        if (o->name() != name) continue;
        if (seen++ == nth) return o.get();
    }
    return nullptr;
}

Object* find_path(const std::vector<std::unique_ptr<Object>>& roots, const std::string& path) {
    const std::vector<std::unique_ptr<Object>>* level = &roots;
    Object* found = nullptr;
    std::size_t start = 0;
    while (true) {
        auto slash = path.find('/', start);
        std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        std::string name;
        std::size_t nth;
        // An empty path, a double slash or a slash at the end makes an empty segment and so finds
        // nothing.
        if (!parse_path_segment(seg, name, nth)) return nullptr;
        // There is no going back: "A/B" looks only under the first A, even if a second A holds the
        // B.
        found = find_among(*level, name, nth);
        if (!found) return nullptr;
        if (slash == std::string::npos) return found;
        level = &found->children();
        start = slash + 1;
    }
}

Object* Scene::find(const std::string& path) const { return find_path(roots_, path); }

}  // namespace velmora
