/*
 * Composes a scene's JSON from a built level and the keys of its document. Translate fetches the
 * LevelBuild, and Compose fills one objects list in turn: lighting, merged surfaces, pit volumes,
 * window lights, doorways, then the level's own entries. Translation carries what those steps
 * share: the error list, and the groups of paths that Entry records for objects placed at marks.
 * ExpandGroups needs those groups complete, so it runs last over the whole list. Faults are
 * collected rather than stopping at the first, and success means that no error was added.
 */
#include "engine/level/LevelScene.h"

#include <cmath>
#include <glm/trigonometric.hpp>
#include <map>

#include "engine/core/Assets.h"
#include "engine/level/LevelBuild.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneSource.h"

namespace engine {
namespace {

using nlohmann::json;

// Counts parts inside parts, not includes in total: the level's own entries have depth 0, and an
// include met at depth 8 is refused, so at most eight parts nest.
constexpr int kDeepestInclude = 8;

// How a surface looks when the level does not say.
json DefaultLook(LevelSurface surface) {
    switch (surface) {
        case LevelSurface::Wall:
            return {{"baseColour", {0.32, 0.27, 0.22, 1}}, {"texture", "Bricks"}};
        case LevelSurface::Floor:
            return {{"baseColour", {0.3, 0.22, 0.15, 1}}, {"texture", "Planks"}};
        case LevelSurface::Ceiling:
            return {{"baseColour", {0.18, 0.17, 0.16, 1}}, {"texture", "Planks"}};
        case LevelSurface::Stairs:
            return {{"baseColour", {0.36, 0.26, 0.17, 1}}, {"texture", "Planks"}};
        case LevelSurface::Window:
            return {{"baseColour", {0.2, 0.25, 0.35, 1}},
                    {"emission", true},
                    {"emissionColour", {0.18, 0.24, 0.4}}};
        case LevelSurface::Furniture:
            return {{"baseColour", {0.25, 0.16, 0.1, 1}}, {"texture", "Planks"}};
    }
    return json::object();
}

// An offset given in a place's own axes, in the world's.
glm::vec3 Turned(const glm::vec3& offset, float yawDegrees) {
    // At 90 degrees (0, 0, 1) becomes (1, 0, 0), so an offset along z follows the way the yaw
    // faces. Height is left alone.
    float a = glm::radians(yawDegrees);
    return {offset.x * std::cos(a) + offset.z * std::sin(a), offset.y,
            -offset.x * std::sin(a) + offset.z * std::cos(a)};
}

json Vec(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

// The working state of one Compose. It borrows the build and the caller's error list, so both must
// outlive it. A fault is added to the list and the work goes on with the next entry, so one run
// can name several.
struct Translation {
    const LevelBuild& build;
    std::vector<std::string>& errors;
    std::string file;
    // Every group of objects placed at the cells of one mark, by the path of its name without a number.
    std::map<std::string, std::vector<std::string>> groups;

    void Fail(const std::string& place, const std::string& fault) {
        errors.push_back(file + ": " + place + ": " + fault);
    }

    // Stops at the first step that fails with one error already added, so callers just return. The
    // parser is given the shown name and its error goes in as it is; the others get the level's
    // file and place from Fail.
    bool ReadJsonAsset(const char* folder, const std::string& name, const std::string& place, json& doc) {
        std::filesystem::path path;
        std::string error;
        if (!Assets::Resolve(folder, name, ".json", path, error)) return Fail(place, error), false;
        std::string text, shown;
        if (!Assets::ReadText(path, text, shown, error)) return Fail(place, error), false;
        if (!SceneLoader::ParseJson(text, shown, doc, error)) return errors.push_back(error), false;
        return true;
    }

    // A template's one object with the entry's own keys over it; components of a type the template
    // has change its fields, others are added.
    bool FromTemplate(const json& entry, const std::string& place, json& object, std::string& templateRoot) {
        json doc;
        if (!ReadJsonAsset("templates", entry["template"].get<std::string>(), place + ".template", doc))
            return false;
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array() ||
            doc["objects"].size() != 1)
            return Fail(place + ".template", "a template holds exactly one object"), false;
        object = doc["objects"][0];
        // Taken before the entry's keys go over the object: the template's references start with
        // the template's own name, which an entry's "name" would replace.
        templateRoot = "/" + object.value("name", "Object");
        for (auto& [key, value] : entry.items()) {
            if (key == "template" || key == "at") continue;
            if (key == "children" && value.is_array()) {
                // Children add up instead of replacing the template's; push_back turns a missing
                // list, which reads as null, into an array.
                for (auto& child : value) object["children"].push_back(child);
            } else if (key == "components" && value.is_array()) {
                for (auto& change : value) {
                    // A template's component with range 4 and a colour, changed by one of the same
                    // type with range 6, keeps its colour and gets range 6. Nested values are
                    // replaced whole, not merged. The two different defaults keep components that
                    // both lack a type from matching, and if several match, the last one is
                    // changed.
                    json* same = nullptr;
                    if (object.contains("components"))
                        for (auto& own : object["components"])
                            if (own.is_object() && change.is_object() &&
                                own.value("type", "") == change.value("type", "?"))
                                same = &own;
                    if (same)
                        same->update(change);
                    else
                        object["components"].push_back(change);
                }
            } else {
                object[key] = value;
            }
        }
        return true;
    }

    // A template's references to its own objects follow it to its name and place in the level.
    static void Rebase(json& value, const std::string& from, const std::string& to) {
        // From "/Lamp" to "/Room/Lamp2", the text "/Lamp/Bulb:Light" becomes
        // "/Room/Lamp2/Bulb:Light". "/Lampshade" stays, because the prefix must end the text or be
        // followed by '/' or ':'. Keys are not touched, only values.
        if (value.is_object() || value.is_array()) {
            for (auto& inner : value) Rebase(inner, from, to);
        } else if (value.is_string()) {
            const std::string& text = value.get_ref<const std::string&>();
            if (text.starts_with(from) &&
                (text.size() == from.size() || text[from.size()] == '/' || text[from.size()] == ':'))
                value = to + text.substr(from.size());
        }
    }

    // Places an object under its final name: a template's own references follow it.
    void Emit(json object, const std::string& name, const std::string& parentPath,
              const std::string& templateRoot, json& out) {
        // The object comes by value, so each placed copy can be renamed and rebased on its own.
        // Without a template the root is empty and references stay as the level wrote them.
        object["name"] = name;
        if (!templateRoot.empty())
            for (const char* key : {"components", "children"})
                if (object.contains(key)) Rebase(object[key], templateRoot, parentPath + "/" + name);
        out.push_back(std::move(object));
    }

    // A missing or malformed position counts as no offset and adds no error.
    glm::vec3 Offset(const json& object) {
        auto p = object.find("position");
        if (p == object.end() || !p->is_array() || p->size() != 3) return glm::vec3(0);
        for (auto& n : *p)
            if (!n.is_number()) return glm::vec3(0);
        return {(*p)[0].get<float>(), (*p)[1].get<float>(), (*p)[2].get<float>()};
    }

    // One entry of an objects or children list into `out`: included, made from a template, placed at
    // marks, or as it stands.
    void Entry(const json& entry, const std::string& place, const std::string& parentPath, json& out,
               int depth) {
        if (!entry.is_object()) return out.push_back(entry);  // the scene loader names the fault
        if (entry.contains("include")) {
            if (entry.size() != 1 || !entry["include"].is_string())
                return Fail(place, "an include is {\"include\": \"name\"} alone");
            if (depth >= kDeepestInclude)
                return Fail(place, "includes nested too deep (one includes itself?)");
            json part;
            if (!ReadJsonAsset("levels/parts", entry["include"].get<std::string>(), place + ".include", part))
                return;
            if (!part.is_object() || !part.contains("objects") || !part["objects"].is_array())
                return Fail(place + ".include", "a part is {\"objects\": [...]}");
            // A part's entries go straight into the caller's list under the same parent path, so
            // the include leaves no object of its own in the scene.
            for (std::size_t i = 0; i < part["objects"].size(); ++i)
                Entry(part["objects"][i], place + ".include[" + std::to_string(i) + "]", parentPath, out,
                      depth + 1);
            return;
        }
        json object = entry;
        std::string templateRoot;
        if (entry.contains("template")) {
            if (!entry["template"].is_string())
                return Fail(place + ".template", "expected a template's name");
            if (!FromTemplate(entry, place, object, templateRoot)) return;
        }
        if (object.contains("children") && object["children"].is_array()) {
            // Children are resolved before their parent is emitted, so they may be includes,
            // templates or marked entries themselves, and the parent's Rebase in Emit then reaches
            // what they became.
            json children = json::array();
            std::string path = parentPath + "/" + object.value("name", "Object");
            for (std::size_t i = 0; i < object["children"].size(); ++i)
                Entry(object["children"][i], place + ".children[" + std::to_string(i) + "]", path, children,
                      depth);
            object["children"] = children;
        }
        // A template named inside a template's own object is dropped here without being read; its
        // children can name one, since they went through Entry above.
        object.erase("template");
        if (!entry.contains("at"))
            return Emit(object, object.value("name", "Object"), parentPath, templateRoot, out);
        const json& at = entry["at"];
        if (!at.is_string() || at.get<std::string>().size() != 1 ||
            !LevelPlan::IsMark(at.get<std::string>()[0]))
            return Fail(place + ".at", "expected a mark of the plan: one lowercase letter or digit");
        char mark = at.get<std::string>()[0];
        object.erase("at");
        std::vector<const PlanPlace*> cells;
        // Marks are listed by storey, then row, then column, and the numbers given below follow
        // that order.
        for (const PlanPlace& p : build.Shapes().marks)
            if (p.what == mark) cells.push_back(&p);
        if (cells.empty())
            return Fail(place + ".at", std::string("no cell of the plan is marked '") + mark + "'");
        std::string name = object.value("name", "Object");
        glm::vec3 offset = Offset(object);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            json copy = object;
            // Three cells turn "Lamp" into "Lamp1", "Lamp2" and "Lamp3", while a single cell keeps
            // the plain name. Either way the group is recorded under the plain path, so "/Lamp*"
            // works however many cells the plan marks.
            std::string numbered = cells.size() == 1 ? name : name + std::to_string(i + 1);
            copy["position"] = Vec(cells[i]->position + offset);
            groups[parentPath + "/" + name].push_back(parentPath + "/" + numbered);
            Emit(copy, numbered, parentPath, templateRoot, out);
        }
    }

    // "/Path/Name*" (or "/Path/Name*:Type") in a list stands for every object placed at the marks under
    // that name.
    void ExpandGroups(json& value) {
        // Only strings that are items of a list can expand, since one reference may become many; a
        // string held directly by a key is left as it is. The list is rebuilt aside because its
        // length can change.
        if (value.is_object()) {
            for (auto& [key, inner] : value.items()) ExpandGroups(inner);
        } else if (value.is_array()) {
            json expanded = json::array();
            for (auto& item : value) {
                std::string text = item.is_string() ? item.get<std::string>() : std::string();
                std::size_t star = text.find('*');
                if (star != std::string::npos && star > 0 &&
                    (star + 1 == text.size() || text[star + 1] == ':')) {
                    // With "/Lamp1" and "/Lamp2" in the group, "/Lamp*:Light" gives "/Lamp1:Light"
                    // and "/Lamp2:Light": the component keeps its colon.
                    std::string base = text.substr(0, star), component = text.substr(star + 1);
                    auto group = groups.find(base);
                    if (group == groups.end()) {
                        Fail("objects", "\"" + text + "\" names no objects placed at marks");
                        continue;
                    }
                    for (auto& path : group->second) expanded.push_back(path + component);
                    continue;
                }
                ExpandGroups(item);
                expanded.push_back(item);
            }
            value = expanded;
        }
    }

    json Geometry(const std::string& levelName) {
        // The conditional yields a copy, whichever side is taken, and binding it to the reference
        // keeps that copy alive to the end of the method.
        const json& looks =
            build.Plan().doc.contains("surfaces") ? build.Plan().doc["surfaces"] : json::object();
        if (!looks.is_object()) Fail("surfaces", "expected the looks of the surfaces by name");
        json children = json::array();
        for (int s = 0; s < int(build.Plan().storeys.size()); ++s)
            for (int k = 0; k < kLevelSurfaceCount; ++k) {
                LevelSurface surface = LevelSurface(k);
                json look = DefaultLook(surface);
                // The level's keys go over the default ones, so a level that gives just a colour
                // keeps the default texture. The type is set afterwards and cannot be changed from
                // here.
                if (looks.is_object() && looks.contains(LevelSurfaceName(surface)))
                    look.update(looks[LevelSurfaceName(surface)]);
                look["type"] = "MeshRenderer";
                look["textureTiling"] = look.value("textureTiling", json{0.5, 0.5});
                const SurfaceMeshes* meshes = build.Meshes(s, surface);
                bool solid = meshes && !meshes->solidIndices.empty();
                // One object for each drawable part, plus a single pass at part 0 when the surface
                // has solid triangles but nothing to draw. That object then gets a collider and no
                // renderer. Part 0 alone carries the collider, so a surface split into several
                // parts is not made solid twice.
                for (int part = 0; build.Part(s, surface, part) || (part == 0 && solid); ++part) {
                    std::string name = "Planta" + std::to_string(s) + "_" + LevelSurfaceName(surface) +
                                       (part ? "_" + std::to_string(part) : "");
                    json components = json::array({{{"type", "LevelGeometry"},
                                                    {"level", levelName},
                                                    {"storey", s},
                                                    {"surface", LevelSurfaceName(surface)},
                                                    {"part", part}}});
                    if (build.Part(s, surface, part)) components.push_back(look);
                    if (part == 0 && solid) components.push_back({{"type", "MeshCollider"}});
                    children.push_back({{"name", name}, {"components", components}});
                }
            }
        return {{"name", "Casa"}, {"children", children}};
    }

    // Objects made from a list of places: a template or components of the level's own choosing at each.
    void AtPlaces(const char* key, const char* defaultName, const std::vector<PlanPlace>& places,
                  json& objects) {
        const json& doc = build.Plan().doc;
        if (!doc.contains(key)) return;
        const json& spec = doc[key];
        if (!spec.is_object()) return Fail(key, "expected {\"name\": ..., \"components\": [...]}");
        json group = json::array();
        int n = 0;
        for (const PlanPlace& p : places) {
            json object = spec;
            object["name"] = spec.value("name", defaultName) + std::to_string(++n);
            // The offset is read in the place's own axes: for a window z points into the room, so
            // one position in the level suits windows on every side of the house.
            object["position"] = Vec(p.position + Turned(Offset(spec), p.yaw));
            object["rotation"] = {0, p.yaw, 0};
            group.push_back(object);
        }
        objects.push_back({{"name", spec.value("name", defaultName) + "s"}, {"children", group}});
    }

    void Passages(json& objects) {
        const json& doc = build.Plan().doc;
        if (!doc.contains("passages")) return;
        const json& passages = doc["passages"];
        if (!passages.is_object())
            return Fail("passages", "expected what stands in each kind of doorway, by its character");
        json group = json::array();
        std::map<std::string, int> counts;
        for (auto& [character, spec] : passages.items()) {
            // The kinds are checked once here, so a bad one is reported a single time; the loop
            // over doorways below skips it silently instead of repeating the error for each door.
            if (character.size() != 1 || !LevelPlan::IsPassage(character[0]))
                Fail("passages." + character, "not a doorway character (+, D, L or X)");
            if (!spec.is_object() || !spec.contains("template"))
                Fail("passages." + character, "expected {\"template\": ..., \"name\": ...}");
        }
        for (const PlanPlace& p : build.Shapes().passages) {
            std::string key(1, p.what);
            if (!passages.contains(key) || !passages[key].is_object() || !passages[key].contains("template"))
                continue;
            json entry = passages[key];
            std::string name = entry.value("name", "Puerta");
            // Counted by name, not by character: two kinds that share the name "Puerta" continue
            // one numbering, which keeps their names apart under the same parent.
            entry["name"] = name + std::to_string(++counts[name]);
            // Set on the entry, so it replaces a position held by the template. The offset comes
            // from the level's entry alone.
            entry["position"] = Vec(p.position + Turned(Offset(entry), p.yaw));
            entry["rotation"] = {0, p.yaw, 0};
            // The parent path must match the name of the group pushed below, or the templates'
            // rebased references would lead nowhere.
            Entry(entry, "passages." + key, "/Puertas", group, 0);
        }
        objects.push_back({{"name", "Puertas"}, {"children", group}});
    }

    void FallVolumes(json& objects) {
        const json& doc = build.Plan().doc;
        json group = json::array();
        int n = 0;
        for (const LevelBox& box : build.Shapes().fallVolumes) {
            json components = json::array(
                {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", Vec(box.high - box.low)}}});
            // What a pit does to whoever falls in is the level's to say.
            if (doc.contains("pitVolume") && doc["pitVolume"].is_array())
                for (auto& c : doc["pitVolume"]) components.push_back(c);
            // A collider's size is measured around its object, so the object stands at the middle:
            // a box from y -3 to -1.2 is 1.8 high and centred at -2.1.
            group.push_back({{"name", "Caida" + std::to_string(++n)},
                             {"position", Vec((box.low + box.high) * 0.5f)},
                             {"components", components}});
        }
        if (!group.empty()) objects.push_back({{"name", "Caidas"}, {"children", group}});
    }
};

}  // namespace

bool LevelScene::Translate(const std::string& levelName, json& scene, std::vector<std::string>& errors) {
    std::string error;
    auto build = Assets::Get<LevelBuild>(levelName, error);
    if (!build) {
        // A failed build may report several faults in one text; each line becomes an error of its
        // own. An empty text still adds one empty entry.
        for (std::size_t start = 0; start <= error.size();) {
            auto end = error.find('\n', start);
            errors.push_back(error.substr(start, end == std::string::npos ? end : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return false;
    }
    // The caller's list may already hold errors, so success is judged by whether it grew. The
    // scene is filled even when faults were found, so callers must go by the result.
    std::size_t before = errors.size();
    try {
        Compose(levelName, *build, scene, errors);
    } catch (const json::exception& e) {
        // A value of the wrong kind where the level's text is read as a whole (a name that is a number).
        errors.push_back(build->Plan().file + ": " + e.what());
    }
    return errors.size() == before;
}

void LevelScene::Compose(const std::string& levelName, const LevelBuild& build, json& scene,
                         std::vector<std::string>& errors) {
    Translation t{build, errors, build.Plan().file, {}};
    const json& doc = build.Plan().doc;
    json objects = json::array();
    if (doc.contains("lighting")) {
        json lighting = doc["lighting"];
        // The type is the translator's to set, over whatever the level wrote there.
        if (lighting.is_object()) lighting["type"] = "SceneLighting";
        objects.push_back({{"name", "Lighting"}, {"components", json::array({lighting})}});
    }
    objects.push_back(t.Geometry(levelName));
    t.FallVolumes(objects);
    t.AtPlaces("moonlight", "Luna", build.Shapes().windows, objects);
    t.Passages(objects);
    if (doc.contains("objects")) {
        if (!doc["objects"].is_array())
            t.Fail("objects", "expected a list of scene objects");
        else
            for (std::size_t i = 0; i < doc["objects"].size(); ++i)
                t.Entry(doc["objects"][i], "objects[" + std::to_string(i) + "]", "", objects, 0);
    }
    // Has to follow the last Entry, which fills the groups. Running over the whole list lets a
    // doorway or a window light name objects that were placed after it.
    t.ExpandGroups(objects);
    scene = {{"objects", objects}};
}

namespace {
// The initialiser runs with the program's static objects and adds levels as a scene source; the
// constant exists only to give that call a place to run.
const bool registered = [] {
    SceneSource::Add(
        {LevelBuild::kAssetFolder, LevelBuild::kAssetExtension,
         [](const std::string&, const std::string&, const std::string& sceneName, json& scene,
            std::vector<std::string>& errors) { return LevelScene::Translate(sceneName, scene, errors); }});
    return true;
}();
}  // namespace

}  // namespace engine
