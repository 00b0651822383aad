/*
 * Builds trees of scene objects from JSON, all or nothing: a document with faults yields its
 * errors and no roots. LoadFile passes its text to LoadText, which parses it and hands the result
 * to LoadDocument; ReadObject and ReadComponent then walk the document, recursing into children.
 * Faults gather in one DataReader and reading goes on past them, so a single load can report many.
 * References are resolved last, when every object exists, so they may point forwards in the file.
 */
#include "engine/scene/SceneLoader.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/Assets.h"
#include "engine/scene/DataReader.h"
#include "engine/scene/FieldTraits.h"
#include "engine/scene/TypeInfo.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

using nlohmann::json;

// A key added here needs its own handling in ReadObject, or it is accepted and ignored.
// "components" and "children" are listed so that the key loop lets them pass; they are read after
// it.
const std::set<std::string, std::less<>> kObjectKeys = {
    "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"};

// The fallback stands in when the value is refused, so reading can go on to find further faults.
glm::vec3 ReadVector(const json& j, DataReader& r, glm::vec3 fallback) {
    glm::vec3 v = fallback;
    FieldTraits<glm::vec3>::Read(v, j, r);
    return v;
}

void ReadComponent(SceneObject& object, const json& j, DataReader& r) {
    if (!j.is_object()) return r.Fail("expected a component ({\"type\": ...}), found " + j.dump());
    // Looked up before the loop, because the type decides which fields exist and may stand
    // anywhere among the keys.
    auto type = j.find("type");
    if (type == j.end() || !type->is_string()) return r.Fail("a component needs a \"type\"");
    const TypeInfo* info = TypeRegistry::Find(type->get<std::string>());
    if (!info) return r.Fail("unknown component type \"" + type->get<std::string>() + "\"");
    Component* c = object.AddComponent(*info);  // detached: nothing of its lifecycle runs yet
    for (auto& [key, value] : j.items()) {
        if (key == "type") continue;
        DataPlace place(r, key);
        if (key == "enabled") {
            bool enabled = true;
            FieldTraits<bool>::Read(enabled, value, r);
            c->SetEnabled(enabled);
            continue;
        }
        if (const FieldInfo* field = info->FindField(key))
            field->read(static_cast<void*>(c), value, r);
        else
            r.Fail("unknown field \"" + key + "\" of " + info->name);
    }
}

// Null only when j is not a JSON object. After any other fault the partly read object is still
// returned, so that its remaining keys and children are checked too.
std::unique_ptr<SceneObject> ReadObject(const json& j, DataReader& r) {
    if (!j.is_object()) {
        r.Fail("expected a scene object ({\"name\": ...}), found " + j.dump());
        return nullptr;
    }
    auto object = std::make_unique<SceneObject>("Object");
    for (auto& [key, value] : j.items()) {
        DataPlace place(r, key);
        if (!kObjectKeys.contains(key)) {
            r.Fail("unknown key \"" + key + "\" of a scene object");
            continue;
        }
        if (key == "name" || key == "tag") {
            std::string text;
            FieldTraits<std::string>::Read(text, value, r);
            if (key == "name") {
                // Paths use '/' between objects and ':' before a component type, so a name such as
                // "Door:Left" would be taken for a component Left on Door.
                if (text.empty() || text.find('/') != std::string::npos ||
                    text.find(':') != std::string::npos)
                    r.Fail("a name must be a non-empty text without '/' or ':'");
                object->SetName(text);
            } else {
                object->SetTag(text);
            }
        } else if (key == "layer") {
            int layer = 0;
            FieldTraits<int>::Read(layer, value, r);
            // The range matches the 32 lists of ObjectsByLayer.
            if (layer < 0 || layer > 31) r.Fail("a layer is from 0 to 31");
            object->SetLayer(layer);
        } else if (key == "active") {
            bool active = true;
            FieldTraits<bool>::Read(active, value, r);
            object->SetActive(active);
        } else if (key == "position") {
            object->SetLocalPosition(ReadVector(value, r, glm::vec3(0)));
        } else if (key == "rotation") {
            // Three Euler angles here, unlike a rotation held as a component field, which is a
            // list of four numbers.
            object->SetLocalEulerAngles(ReadVector(value, r, glm::vec3(0)));
        } else if (key == "scale") {
            object->SetLocalScale(ReadVector(value, r, glm::vec3(1)));
        }
    }
    // Components after the object's own keys and before its children, whatever their order in the file.
    if (auto components = j.find("components"); components != j.end()) {
        DataPlace place(r, "components");
        if (!components->is_array())
            r.Fail("\"components\" must be a list");
        else
            for (std::size_t i = 0; i < components->size(); ++i) {
                DataPlace item(r, i);
                ReadComponent(*object, (*components)[i], r);
            }
    }
    if (auto children = j.find("children"); children != j.end()) {
        DataPlace place(r, "children");
        if (!children->is_array())
            r.Fail("\"children\" must be a list");
        else
            for (std::size_t i = 0; i < children->size(); ++i) {
                DataPlace item(r, i);
                // A child that came back null has already been reported and is left out.
                if (auto child = ReadObject((*children)[i], r)) object->AdoptChild(std::move(child));
            }
    }
    return object;
}

// "/Canvas/Menu/Play" looks for the root "Canvas" and then asks it for "Menu/Play"; the leading
// slash is optional. The first root with the name decides: a later one of the same name is not
// tried, even if the rest of the path is not found.
SceneObject* FindIn(const std::vector<std::unique_ptr<SceneObject>>& roots, std::string_view path) {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    auto slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (auto& root : roots)
        if (root->Name() == rootName)
            return slash == std::string_view::npos ? root.get()
                                                   : root->FindDescendant(path.substr(slash + 1));
    return nullptr;
}

std::string LineAndColumn(const std::string& text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

bool SceneLoader::ParseJson(const std::string& text, const std::string& shownName, nlohmann::json& doc,
                            std::string& error) {
    try {
        doc = json::parse(text);
        return true;
    } catch (const json::parse_error& e) {
        std::string what = e.what();
        if (auto detail = what.find("syntax error"); detail != std::string::npos) what = what.substr(detail);
        // The library counts bytes from 1, hence the step back; the test for 0 keeps the unsigned
        // value from wrapping round.
        error = shownName + ": " + LineAndColumn(text, e.byte ? e.byte - 1 : 0) + ": broken JSON: " + what;
        return false;
    }
}

SceneLoader::Result SceneLoader::LoadText(const std::string& text, const std::string& shownName) {
    json doc;
    std::string error;
    if (!ParseJson(text, shownName, doc, error)) {
        Result result;
        result.errors.push_back(error);
        return result;
    }
    return LoadDocument(doc, shownName);
}

SceneLoader::Result SceneLoader::LoadDocument(const nlohmann::json& doc, const std::string& shownName) {
    Result result;
    DataReader reader(shownName);
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        result.errors.push_back(shownName + ": (top): expected {\"objects\": [...]}");
        return result;
    }
    for (auto& [key, value] : doc.items())
        if (key != "objects") {
            DataPlace place(reader, key);
            reader.Fail("unknown key \"" + key + "\"");
        }
    {
        DataPlace place(reader, "objects");
        auto& objects = doc["objects"];
        for (std::size_t i = 0; i < objects.size(); ++i) {
            DataPlace item(reader, i);
            if (auto object = ReadObject(objects[i], reader)) result.roots.push_back(std::move(object));
        }
    }
    // The new roots are searched before the world, so a path found in both leads to the object of
    // this document. Moving the roots into the result moved only their pointers, so the field
    // addresses held by queued references are still good.
    reader.ResolveAll([&](std::string_view path) -> SceneObject* {
        if (SceneObject* found = FindIn(result.roots, path)) return found;
        World* world = World::CurrentOrNull();  // objects kept across loads may be named too
        return world ? world->FindPath(path) : nullptr;
    });
    // Taken only after ResolveAll, so that faults found while resolving count as well.
    result.errors = reader.Errors();
    if (!result.Ok()) result.roots.clear();
    return result;
}

SceneLoader::Result SceneLoader::LoadFile(const std::filesystem::path& file, const std::string& shownName) {
    // Binary mode leaves line endings alone, so byte offsets in the text match those in the file.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Result result;
        result.errors.push_back(shownName + ": cannot be read");
        return result;
    }
    std::stringstream text;
    // An empty file gives an empty text, which ParseJson then reports as broken JSON.
    text << in.rdbuf();
    return LoadText(text.str(), shownName);
}

bool SceneLoader::SceneFile(const std::string& sceneName, std::filesystem::path& file, std::string& error) {
    return Assets::Resolve("scenes", sceneName, ".json", file, error);
}

}  // namespace engine
