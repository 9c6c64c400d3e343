/*
 * Builds a Scene from JSON text and stops at the first problem with a LoadError that gives the
 * file, a JSON pointer and the cause. Loading by name or by path ends in load_text, which parses
 * the text and hands the document to a Loader. The Loader works in a fixed order: assets, the
 * object tree with its components still unfilled, the nodes of expanded models, and finally the
 * component fields. Filling fields last lets a component refer to an object declared further down.
 * The list of pending components links these steps and points into the parsed document, which must
 * outlive the build.
 */
#include "engine/content/SceneLoader.h"

#include <algorithm>
#include <fstream>
#include <map>
#include "engine/content/Json.h"
#include <sstream>

#include "engine/scene/Component.h"
#include "engine/core/Euler.h"
#include "engine/assets/AudioClip.h"
#include "engine/content/FieldTraits.h"
#include "engine/content/Registry.h"

#include <mutex>

namespace velmora {

using nlohmann::json;

// The message reads "file: pointer: cause", with "(file)" standing in when the pointer is empty.
// The base class is initialized before the members, so the strings are still intact when the
// message is put together and are moved afterwards.
LoadError::LoadError(std::string file, std::string pointer, std::string cause)
    : std::runtime_error(file + ": " + (pointer.empty() ? std::string("(file)") : pointer) + ": " + cause),
      file_(std::move(file)),
      pointer_(std::move(pointer)),
      cause_(std::move(cause)) {}

namespace {

// Escapes a key for use in a JSON pointer, where "/" separates the steps: "a/b~c" becomes
// "a~1b~0c". Working character by character keeps the "~" of an inserted "~1" from being escaped
// again.
std::string escape_key(const std::string& k) {
    std::string out;
    for (char c : k) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

json parse_json(const std::string& text, const std::string& file) {
    // Runs before the parser so that too deep a document is never built. The offset counts from
    // zero and the message from one, so a bracket at offset 256 is reported as byte 257.
    if (const auto at = json_too_deep(text); at != std::string::npos)
        throw LoadError(file, "", "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels at byte " +
                                      std::to_string(at + 1));
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        // This handler has to come before the general one, since parse_error derives from
        // json::exception and is the type that carries the byte position.
        throw LoadError(file, "", "not valid JSON at byte " + std::to_string(e.byte) + ": " + e.what());
    } catch (const json::exception& e) {
        // A number past the range of a double (1e999) and the like.
        throw LoadError(file, "", std::string("not readable JSON: ") + e.what());
    }
}

std::string read_file(const std::filesystem::path& p) {
    // Binary mode keeps the bytes as they are on disk, so the byte positions in parse errors match
    // the file.
    std::ifstream in(p, std::ios::binary);
    if (!in) throw LoadError(p.string(), "", "cannot be read");
    std::stringstream ss;
    // An empty file gives an empty string here, and the parser then refuses it.
    ss << in.rdbuf();
    return ss.str();
}

// A component that exists but whose fields are still unread. Neither pointer owns anything: the
// component belongs to its object in the scene, and the JSON belongs to the document in load_text.
struct PendingComponent {
    Component* component;
    const json* fields;  // the component's object in the scene file
    std::string pointer;
};

// Serves a single build: the scene is moved out at the end and the pending list is not reset. The
// lookups below read scene_, so they may be called only between its creation in build and the
// return.
class Loader final : public BindContext {
public:
    Loader(const Registry& r, std::string file, std::filesystem::path content)
        : registry_(r), file_(std::move(file)), content_(std::move(content)) {}

    [[noreturn]] void fail(const std::string& pointer, const std::string& message) override {
        throw LoadError(file_, pointer, message);
    }

    // An empty expected name skips the comparison with the name in the file. A failure part-way
    // throws, and the unfinished scene is destroyed together with the Loader.
    std::unique_ptr<Scene> build(const json& doc, const std::string& expected) {
        if (!doc.is_object()) fail("", "a scene file holds a JSON object");
        check_keys(doc, "", {"format", "name", "objects", "assets", "skybox", "weather"});
        // Presence is tested before access, because operator[] on a const document must not be
        // given a missing key.
        if (!doc.contains("format")) fail("/format", "missing; expected \"velmora-scene/1\"");
        if (!doc["format"].is_string() || doc["format"] != "velmora-scene/1")
            fail("/format", "expected \"velmora-scene/1\"");
        if (!doc.contains("name") || !doc["name"].is_string()) fail("/name", "missing or not a string");
        std::string name = doc["name"].get<std::string>();
        if (!expected.empty() && name != expected)
            fail("/name", "names the scene \"" + name + "\" but the file is for \"" + expected + "\"");
        // The scene must exist before the assets are read, since they are stored straight into its
        // maps.
        scene_ = std::make_unique<Scene>(name);
        scene_->file = file_;
        // Read ahead of the rest because the skybox and the component fields look assets up by
        // name.
        if (doc.contains("assets")) read_assets(doc["assets"], "/assets");
        if (doc.contains("objects")) {
            const json& objs = doc["objects"];
            if (!objs.is_array()) fail("/objects", "expected an array of objects");
            // Collects the components in pending_ as it goes, and leaves their fields alone.
            for (std::size_t k = 0; k < objs.size(); ++k)
                scene_->add_root(read_object(objs[k], "/objects/" + std::to_string(k)));
        }
        if (doc.contains("skybox")) {
            if (!doc["skybox"].is_string()) fail("/skybox", "expected a material name");
            scene_->skybox = material(doc["skybox"].get<std::string>(), "/skybox");
        }
        if (doc.contains("weather")) {
            const json& w = doc["weather"];
            // Without this key the scene keeps its own default weather.
            if (!w.is_string() || (w != "clear" && w != "rain" && w != "snow"))
                fail("/weather", "expected \"clear\", \"rain\" or \"snow\"");
            scene_->weather = w.get<std::string>();
        }
        // Expanded models' nodes come in first, so fields can name them (a wheel's visual,
        // a door's animator target).
        expand_models();
        // Comes last because a field may name an object anywhere in the tree, including nodes that
        // expand_models has just added.
        bind_fields();
        return std::move(scene_);
    }

    // Does not return null: a path without an object ends the load. resolve_component relies on
    // this and uses the result without a check.
    Object* resolve_object(const std::string& path, const std::string& pointer) override {
        if (path.empty()) fail(pointer, "empty object path");
        Object* o = scene_->find(path);
        if (!o) fail(pointer, "no object at path \"" + path + "\"");
        return o;
    }
    std::shared_ptr<Material> material(const std::string& name, const std::string& pointer) override {
        // find is used because operator[] would add an empty entry for an unknown name. Fields
        // that name the same material share one instance, and the three lookups below work the
        // same way.
        auto it = scene_->materials.find(name);
        if (it == scene_->materials.end()) fail(pointer, "no material named \"" + name + "\" under /assets/materials");
        return it->second;
    }
    std::shared_ptr<Texture> texture(const std::string& name, const std::string& pointer) override {
        auto it = scene_->textures.find(name);
        if (it == scene_->textures.end()) fail(pointer, "no texture named \"" + name + "\" under /assets/textures");
        return it->second;
    }
    std::shared_ptr<Model> model(const std::string& name, const std::string& pointer) override {
        auto it = scene_->models.find(name);
        if (it == scene_->models.end()) fail(pointer, "no model named \"" + name + "\" under /assets/models");
        return it->second;
    }
    std::shared_ptr<AudioClip> clip(const std::string& name, const std::string& pointer) override {
        auto it = scene_->clips.find(name);
        if (it == scene_->clips.end()) fail(pointer, "no clip named \"" + name + "\" under /assets/clips");
        return it->second;
    }
    // Unlike the lookups above, this returns null for an unknown name and leaves the decision to
    // the caller.
    const ClassDesc* find_class(const std::string& name) const override { return registry_.find(name); }

private:
    // Refuses keys outside the list, so a misspelt optional key is reported instead of being
    // ignored. The key is escaped in the pointer but shown as written in the message.
    void check_keys(const json& j, const std::string& ptr, std::initializer_list<const char*> allowed) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool ok = false;
            for (const char* a : allowed)
                if (it.key() == a) ok = true;
            if (!ok) fail(ptr + "/" + escape_key(it.key()), "unknown field \"" + it.key() + "\"");
        }
    }

    // Checks that a value is a usable relative file name; callers read it as a string afterwards
    // without a further test. The search for ".." covers the whole text, so a name like "a..b" is
    // refused as well.
    void check_file(const json& j, const std::string& ptr) {
        if (!j.is_string()) field_type_error(*this, ptr, "a file name", j);
        std::string f = j.get<std::string>();
        if (f.empty() || f.find("..") != std::string::npos || f[0] == '/')
            fail(ptr, "a file of the content folder is named relative to it, without \"..\"");
        // With an empty content folder there is nothing to look in, so the existence test is
        // skipped.
        if (!content_.empty() && !std::filesystem::exists(clip_path(content_, f)))
            fail(ptr, "file \"" + f + "\" not found in the content folder");
    }

    // Fills the scene's asset maps, each of which is optional in the file. An asset is stored
    // under its key after its values have been read, so a failed entry does not end up in the map.
    void read_assets(const json& a, const std::string& ptr) {
        if (!a.is_object()) fail(ptr, "expected an object");
        check_keys(a, ptr, {"materials", "textures", "clips", "models"});
        if (a.contains("models")) read_models(a["models"], ptr + "/models");
        // Textures first: materials name them.
        if (a.contains("textures")) {
            const json& ts = a["textures"];
            std::string p = ptr + "/textures";
            if (!ts.is_object()) fail(p, "expected an object of textures");
            for (auto it = ts.begin(); it != ts.end(); ++it) {
                std::string pk = p + "/" + escape_key(it.key());
                const json& t = it.value();
                if (!t.is_object()) fail(pk, "expected an object");
                check_keys(t, pk, {"file", "checker", "size"});
                auto tex = std::make_shared<Texture>();
                tex->name = it.key();
                if (t.contains("file")) {
                    check_file(t["file"], pk + "/file");
                    tex->file = t["file"].get<std::string>();
                } else if (t.contains("checker")) {
                    const json& c = t["checker"];
                    // Exactly two colours are needed, and each is read with its own pointer, so a
                    // bad second colour is reported at "/checker/1".
                    if (!c.is_array() || c.size() != 2) fail(pk + "/checker", "expected two colours [[r,g,b],[r,g,b]]");
                    FieldTraits<glm::vec3>::read(tex->checker_a, c[0], *this, pk + "/checker/0");
                    FieldTraits<glm::vec3>::read(tex->checker_b, c[1], *this, pk + "/checker/1");
                    if (t.contains("size")) FieldTraits<int>::read(tex->size, t["size"], *this, pk + "/size");
                    // Placed after the optional read, so a size left at its default goes through
                    // the same test. Both 1 and 4096 are accepted.
                    if (tex->size < 1 || tex->size > 4096) fail(pk + "/size", "expected 1 to 4096");
                } else {
                    fail(pk, "a texture names a \"file\" or a \"checker\"");
                }
                scene_->textures[it.key()] = tex;
            }
        }
        if (a.contains("clips")) {
            const json& cs = a["clips"];
            std::string p = ptr + "/clips";
            if (!cs.is_object()) fail(p, "expected an object of clips");
            for (auto it = cs.begin(); it != cs.end(); ++it) {
                std::string pk = p + "/" + escape_key(it.key());
                const json& c = it.value();
                if (!c.is_object()) fail(pk, "expected an object");
                check_keys(c, pk, {"file", "tone", "seconds", "synth", "group"});
                auto clip = std::make_shared<AudioClip>();
                clip->name = it.key();
                if (c.contains("group")) {
                    if (!c["group"].is_string()) fail(pk + "/group", "expected a string");
                    clip->group = c["group"].get<std::string>();
                    // Tested only when the file gives a group; otherwise the clip keeps its
                    // default.
                    if (clip->group != "voice" && clip->group != "music" && clip->group != "effect" &&
                        clip->group != "cue")
                        fail(pk + "/group", "a clip's group is \"voice\", \"music\", \"cue\" or \"effect\", not \"" +
                                                clip->group + "\"");
                }
                // Adds up the sources present: "file" with "tone" makes 2 and is refused. A clip
                // with no source passes this test and is caught by the last else below.
                if (int(c.contains("file")) + int(c.contains("tone")) + int(c.contains("synth")) > 1)
                    fail(pk, "a clip names one of \"file\", \"tone\" or \"synth\"");
                if (c.contains("synth")) {
                    if (!c["synth"].is_string() || c["synth"] != "diesel")
                        fail(pk + "/synth", "the synthesised clip is \"diesel\" (the bus's engine)");
                    clip->synth = "diesel";
                } else if (c.contains("file")) {
                    check_file(c["file"], pk + "/file");
                    clip->file = c["file"].get<std::string>();
                } else if (c.contains("tone")) {
                    FieldTraits<float>::read(clip->tone_hz, c["tone"], *this, pk + "/tone");
                    // A tone lasts 0.2 seconds unless the file says otherwise, so the default has
                    // to be set before the optional read.
                    clip->seconds = 0.2f;
                    if (c.contains("seconds")) FieldTraits<float>::read(clip->seconds, c["seconds"], *this, pk + "/seconds");
                } else {
                    fail(pk, "a clip names a \"file\", a \"tone\" or a \"synth\"");
                }
                scene_->clips[it.key()] = clip;
            }
        }
        if (a.contains("materials")) {
            const json& ms = a["materials"];
            std::string p = ptr + "/materials";
            if (!ms.is_object()) fail(p, "expected an object of materials");
            for (auto it = ms.begin(); it != ms.end(); ++it) {
                std::string pk = p + "/" + escape_key(it.key());
                const json& m = it.value();
                if (!m.is_object()) fail(pk, "expected an object");
                check_keys(m, pk, {"color", "texture", "sky", "emissive", "cutout"});
                auto mat = std::make_shared<Material>(it.key());
                // Keys that are absent leave the material's own defaults in place, here and for
                // the keys below.
                if (m.contains("color")) FieldTraits<glm::vec4>::read(mat->color, m["color"], *this, pk + "/color");
                if (m.contains("emissive"))
                    FieldTraits<glm::vec3>::read(mat->emissive, m["emissive"], *this, pk + "/emissive");
                if (m.contains("cutout")) {
                    const json& c = m["cutout"];
                    // The type test comes first because reading a non-number would throw the
                    // library's own error, without this pointer. Both ends of the range are
                    // accepted.
                    if (!c.is_number() || c.get<double>() < 0 || c.get<double>() > 1)
                        fail(pk + "/cutout", "expected an alpha from 0 to 1");
                    mat->cutout = c.get<float>();
                }
                if (m.contains("texture")) {
                    if (!m["texture"].is_string()) field_type_error(*this, pk + "/texture", "a texture name", m["texture"]);
                    // The texture must be declared in this scene file; an undeclared name fails
                    // with the pointer of this material.
                    mat->init_main_texture(texture(m["texture"].get<std::string>(), pk + "/texture"));
                }
                if (m.contains("sky")) {
                    const json& s = m["sky"];
                    if (!s.is_object()) fail(pk + "/sky", "expected {\"top\": [r,g,b], \"horizon\": [r,g,b]}");
                    check_keys(s, pk + "/sky", {"top", "horizon"});
                    // Set by the presence of the object alone, so an empty "sky" makes a sky
                    // material with default colours.
                    mat->is_sky = true;
                    if (s.contains("top")) FieldTraits<glm::vec3>::read(mat->sky_top, s["top"], *this, pk + "/sky/top");
                    if (s.contains("horizon"))
                        FieldTraits<glm::vec3>::read(mat->sky_horizon, s["horizon"], *this, pk + "/sky/horizon");
                }
                scene_->materials[it.key()] = mat;
            }
        }
    }

    // Builds one object with its components and, by recursion, its children, and gives ownership
    // to the caller. The nesting limit applied before parsing also bounds this recursion.
    // Component types are resolved here, but their fields are only noted for bind_fields.
    std::unique_ptr<Object> read_object(const json& j, const std::string& ptr) {
        if (!j.is_object()) fail(ptr, "expected an object");
        check_keys(j, ptr, {"name", "tag", "active", "position", "rotation", "scale", "components", "children"});
        if (!j.contains("name") || !j["name"].is_string()) fail(ptr + "/name", "missing or not a string");
        std::string name = j["name"].get<std::string>();
        // Has to come before the test of the last character, since back() is undefined on an empty
        // string.
        if (name.empty()) fail(ptr + "/name", "an object name cannot be empty");
        // Paths separate names with "/", so an object with one in its name could not be addressed.
        if (name.find('/') != std::string::npos) fail(ptr + "/name", "an object name cannot contain \"/\"");
        if (name.back() == ']') fail(ptr + "/name", "an object name cannot end in \"]\" (paths use name[k])");
        auto o = std::make_unique<Object>(name);
        if (j.contains("tag")) {
            if (!j["tag"].is_string()) field_type_error(*this, ptr + "/tag", "a string", j["tag"]);
            o->set_tag(j["tag"].get<std::string>());
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) field_type_error(*this, ptr + "/active", "a boolean", j["active"]);
            o->init_active(j["active"].get<bool>());
        }
        glm::vec3 v;
        if (j.contains("position")) {
            FieldTraits<glm::vec3>::read(v, j["position"], *this, ptr + "/position");
            o->set_local_position(v);
        }
        if (j.contains("rotation")) {
            FieldTraits<glm::vec3>::read(v, j["rotation"], *this, ptr + "/rotation");
            // Goes through the same conversion as quaternion fields, so both are written in the
            // same form.
            o->set_local_rotation(euler_to_quat(v));
        }
        if (j.contains("scale")) {
            FieldTraits<glm::vec3>::read(v, j["scale"], *this, ptr + "/scale");
            o->set_local_scale(v);
        }
        if (j.contains("components")) {
            const json& cs = j["components"];
            if (!cs.is_array()) fail(ptr + "/components", "expected an array of components");
            for (std::size_t k = 0; k < cs.size(); ++k) {
                std::string pc = ptr + "/components/" + std::to_string(k);
                const json& c = cs[k];
                if (!c.is_object()) fail(pc, "expected an object");
                if (!c.contains("type") || !c["type"].is_string()) fail(pc + "/type", "missing or not a string");
                const std::string type = c["type"].get<std::string>();
                // The description decides which C++ class is made, so a kind must be registered
                // before a scene that uses it is loaded.
                const ClassDesc* d = registry_.find(type);
                if (!d) fail(pc + "/type", "unknown kind \"" + type + "\"");
                auto comp = d->create();
                // Handled here and not as a described field, which is why bind_fields skips this
                // key.
                if (c.contains("enabled")) {
                    if (!c["enabled"].is_boolean()) field_type_error(*this, pc + "/enabled", "a boolean", c["enabled"]);
                    comp->set_initial_enabled(c["enabled"].get<bool>());
                }
                // Moving the unique_ptr hands over ownership and leaves the component at its
                // address, so the pointer kept in pending_ stays good while the object keeps the
                // component.
                Component& ref = o->add_component(std::move(comp));
                pending_.push_back(PendingComponent{&ref, &c, pc});
            }
        }
        if (j.contains("children")) {
            const json& ch = j["children"];
            if (!ch.is_array()) fail(ptr + "/children", "expected an array of objects");
            // Children come after the object's own components, so pending_ lists a parent's
            // components ahead of those of its descendants.
            for (std::size_t k = 0; k < ch.size(); ++k)
                o->add_child(read_object(ch[k], ptr + "/children/" + std::to_string(k)));
        }
        return o;
    }

    // Models are read once per process and shared by the scenes that declare them; a
    // file changed on disk is read again.
    static std::shared_ptr<Model> cached_model(const std::filesystem::path& file, const std::string& name) {
        // Guards the cache during lookup and store, but is not held while a model loads. Two
        // threads that miss on the same file may therefore both load it, and the later store stays
        // in the cache.
        static std::mutex mutex;
        static std::map<std::string, std::pair<std::filesystem::file_time_type, std::shared_ptr<Model>>> cache;
        std::error_code ec;
        // This overload reports failure through ec instead of throwing. Without a time stamp the
        // cache is neither consulted nor updated, and the file is simply loaded.
        const auto stamp = std::filesystem::last_write_time(file, ec);
        // The key is the path and not the model's name, so a second name for an unchanged file
        // gets the Model that was loaded under the first.
        const std::string key = file.string();
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto it = cache.find(key);
            if (!ec && it != cache.end() && it->second.first == stamp) return it->second.second;
        }
        auto m = Model::load(file, name);
        std::lock_guard<std::mutex> lock(mutex);
        if (!ec) cache[key] = {stamp, m};
        return m;
    }

    // Loads the declared models into the scene. Expansion needs their node lists, so this must be
    // done before expand_models runs.
    void read_models(const json& ms, const std::string& p) {
        if (!ms.is_object()) fail(p, "expected an object of models");
        for (auto it = ms.begin(); it != ms.end(); ++it) {
            const std::string pk = p + "/" + escape_key(it.key());
            const json& m = it.value();
            if (!m.is_object()) fail(pk, "expected {\"file\": \"models/NAME.glb\"}");
            check_keys(m, pk, {"file"});
            if (!m.contains("file")) fail(pk + "/file", "missing; a model names its glTF file");
            // Also guarantees that the value is a string, which the next line depends on.
            check_file(m["file"], pk + "/file");
            const std::string f = m["file"].get<std::string>();
            // Errors from loading are rethrown with the pointer of this entry, so the message
            // leads to the declaration in the scene file and not just to the model.
            try {
                scene_->models[it.key()] = cached_model(content_ / f, it.key());
            } catch (const std::exception& e) {
                fail(pk + "/file", "model file \"" + f + "\": " + e.what());
            }
        }
    }

    // Checks the nodes that model renderers name, and brings expanded models' nodes in as
    // children. Renderers are seen through their fields, as the scene file gives them.
    void expand_models() {
        // The count can be taken once: components made by add_node have their fields set on the
        // spot and do not join pending_.
        const std::size_t n = pending_.size();
        for (std::size_t k = 0; k < n; ++k) {
            const json& f = *pending_[k].fields;
            if (f.value("type", "") != "MeshRenderer") continue;
            const std::string& pc = pending_[k].pointer;
            // A value of the wrong type counts as absent here. It is not lost, because bind_fields
            // later passes the same value to the field's reader, which checks it.
            const bool expand = f.contains("expand") && f["expand"].is_boolean() && f["expand"].get<bool>();
            const std::string node = f.contains("node") && f["node"].is_string() ? f["node"].get<std::string>() : "";
            // Without a model, naming a node or asking for expansion is an error, while a renderer
            // with neither needs nothing from this step.
            if (!f.contains("model")) {
                if (f.contains("node")) fail(pc + "/node", "a node is named without a model");
                if (expand) fail(pc + "/expand", "only a model can be expanded");
                continue;
            }
            const std::shared_ptr<Model> m = model(f["model"].get<std::string>(), pc + "/model");
            // -1 means that no node was named, and expansion then starts from the model's roots.
            int start = -1;
            if (!node.empty()) {
                start = m->find_node(node);
                if (start < 0) fail(pc + "/node", "model \"" + f["model"].get<std::string>() + "\" has no node \"" + node + "\"");
            }
            // Only checks that the names exist in the model; nothing is hidden here. Entries that
            // are not strings are passed over and left to the field's reader.
            if (f.contains("hide") && f["hide"].is_array())
                for (std::size_t h = 0; h < f["hide"].size(); ++h)
                    if (f["hide"][h].is_string() && m->find_node(f["hide"][h].get<std::string>()) < 0)
                        fail(pc + "/hide/" + std::to_string(h), "model \"" + f["model"].get<std::string>() +
                                                                    "\" has no node \"" + f["hide"][h].get<std::string>() + "\"");
            if (!expand) continue;
            Component& owner = *pending_[k].component;
            // Switched off because the nodes below the owner are now added as objects of their
            // own, and add_node does the same for the renderers it makes.
            set_field(owner, "subtree", json(false), pc);
            // A named node is represented by the owner itself, so only its children are added:
            // with start at 3, those of nodes[3]. With no name, the roots become children of the
            // owner's object.
            const std::vector<int>& below = start < 0 ? m->roots : m->nodes[std::size_t(start)].children;
            for (int c : below) add_node(owner.object(), *m, f, c, pc);
        }
    }

    // Sets a field through the same reader as a value from the scene file, so the checks are the
    // same. It needs the description that ClassDesc::create attached. The message can name
    // MeshRenderer because the callers here pass only components of that kind.
    void set_field(Component& c, const char* name, const json& value, const std::string& pointer) {
        const FieldDesc* fd = c.desc()->field(name);
        if (!fd) fail(pointer, std::string("MeshRenderer has no field \"") + name + "\"");
        fd->read(c, value, *this, pointer);
    }

    // Adds one model node below parent, reusing a child of that name if there is one, and then
    // does the same for the node's children. The object is in place before the recursion, since
    // the children are attached to it.
    void add_node(Object& parent, const Model& m, const json& owner, int index, const std::string& pointer) {
        const ModelNode& node = m.nodes[std::size_t(index)];
        std::string name = node.name;
        // Brings the name under the rules read_object enforces, so that the node can be reached by
        // a path: "door/left[2]" becomes "door_left[2]_". Scene files must use this changed form
        // in object paths.
        std::replace(name.begin(), name.end(), '/', '_');
        if (!name.empty() && name.back() == ']') name += '_';
        Object* o = parent.find_child(name);
        if (!o) {
            auto child = std::make_unique<Object>(name);
            // The node's transform is applied to newly made objects only.
            child->set_local_position(node.translation);
            child->set_local_rotation(node.rotation);
            child->set_local_scale(node.scale);
            o = &parent.add_child(std::move(child));
        }
        // An object the scene declares under that name (a door with its animator) keeps
        // its own place and gains the node's look, unless it draws something already.
        bool drawn = false;
        for (auto& c : o->components()) drawn = drawn || std::string(c->kind()) == "MeshRenderer";
        if (!drawn) {
            const ClassDesc* d = registry_.find("MeshRenderer");
            if (!d) fail(pointer, "MeshRenderer is not a registered kind");
            Component& r = o->add_component(d->create());
            // Copies just the keys the owner has in the file, so the rest keep their defaults. The
            // pointer names the owner's key, since the new renderer has no place of its own in the
            // file.
            for (const char* copied : {"model", "size", "material"})
                if (owner.contains(copied)) set_field(r, copied, owner[copied], pointer + "/" + copied);
            // Uses the name as the model has it and not the changed object name, because the
            // renderer's node is looked up in the model.
            set_field(r, "node", json(node.name), pointer);
            set_field(r, "subtree", json(false), pointer);
        }
        // Continues below a node that already had a renderer, so its descendants are still added.
        for (int c : node.children) add_node(*o, m, owner, c, pointer);
    }

    // Fills the components in the order they were read. The JSON library keeps object keys sorted,
    // so the fields of one component are read by key order and not in the order written; a reader
    // must not count on another field being set first.
    void bind_fields() {
        for (auto& p : pending_) {
            const ClassDesc* d = p.component->desc();
            for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
                // read_object has already used these two, so a described field with either name
                // would not be filled from a scene file.
                if (it.key() == "type" || it.key() == "enabled") continue;
                std::string pf = p.pointer + "/" + escape_key(it.key());
                const FieldDesc* f = d->field(it.key());
                // Reported with the kind's name, since the same key may be valid on another kind.
                if (!f) fail(pf, "unknown field \"" + it.key() + "\" of " + d->name);
                f->read(*p.component, it.value(), *this, pf);
            }
        }
    }

    // Held by reference, so the registry has to live as long as the Loader.
    const Registry& registry_;
    std::string file_;
    std::filesystem::path content_;
    std::unique_ptr<Scene> scene_;
    std::vector<PendingComponent> pending_;
};

}  // namespace

std::unique_ptr<Scene> SceneLoader::load(const std::string& scene_name) const {
    // The name becomes part of a path, so separators and ".." are refused before one is built. The
    // error carries the name in place of a file, as there is no path yet.
    if (scene_name.empty() || scene_name.find('/') != std::string::npos || scene_name.find("..") != std::string::npos)
        throw LoadError(scene_name, "", "not a scene name");
    // "town" is read from scenes/town.json in the content folder, and the file must then give
    // "town" as its own name.
    return load_file(content_dir_ / "scenes" / (scene_name + ".json"), scene_name);
}

std::unique_ptr<Scene> SceneLoader::load_file(const std::filesystem::path& file, const std::string& expected) const {
    // The path is passed along with the text so that errors can name the file.
    return load_text(read_file(file), file.string(), expected);
}

std::unique_ptr<Scene> SceneLoader::load_text(const std::string& text, const std::string& file,
                                              const std::string& expected) const {
    json doc = parse_json(text, file);
    // Declared after doc and so destroyed before it, which matters because the Loader keeps
    // pointers into the document.
    Loader l(registry_, file, content_dir_);
    try {
        return l.build(doc, expected);
    } catch (const LoadError&) {
        throw;
    } catch (const json::exception& e) {
        // Residual type errors: JSON_DIAGNOSTICS gives the place in the message.
        throw LoadError(file, "", e.what());
    }
}

// Returns the name of the start scene from the content index, in the form load takes. The index is
// read again on each call, and whether that scene exists is not checked here.
std::string SceneLoader::first_scene() const {
    auto file = content_dir_ / "index.json";
    json doc = parse_json(read_file(file), file.string());
    if (!doc.is_object()) throw LoadError(file.string(), "", "expected a JSON object");
    // "links" is accepted as a key, but its value is not looked at here.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "format" && it.key() != "firstScene" && it.key() != "links")
            throw LoadError(file.string(), "/" + escape_key(it.key()), "unknown field \"" + it.key() + "\"");
    // Comparing a JSON value with a text is false for other types, so a number here gives the same
    // error as a wrong text.
    if (!doc.contains("format") || doc["format"] != "velmora-content/1")
        throw LoadError(file.string(), "/format", "expected \"velmora-content/1\"");
    if (!doc.contains("firstScene") || !doc["firstScene"].is_string())
        throw LoadError(file.string(), "/firstScene", "missing or not a string");
    return doc["firstScene"].get<std::string>();
}

}  // namespace velmora
