/*
 * Builds fault messages that carry file and place, and puts off references between objects until
 * ResolveAll can look them up. Enter and Leave must pair, as Place reads whatever is on the stack
 * at that moment.
 */
#include "engine/scene/DataReader.h"

#include "engine/core/JsonText.h"

namespace engine {

std::string DataReader::Place() const {
    std::string out;
    for (auto& p : places_) {
        // Keys take a dot and indices none: "objects", "[2]" and "name" give "objects[2].name".
        if (!out.empty() && p[0] != '[') out += '.';
        out += p;
    }
    return out.empty() ? "(top)" : out;
}

void DataReader::Enter(std::string_view key) {
    places_.push_back(JsonText::Cut(key));
}
void DataReader::Enter(std::size_t index) {
    places_.push_back("[" + std::to_string(index) + "]");
}

void DataReader::Fail(std::string_view fault) {
    errors_.push_back(file_ + ": " + Place() + ": " + std::string(fault));
}

void DataReader::ResolveLater(std::string reference, Assign assign) {
    // The place is taken as text now, because places_ will have changed by the time ResolveAll
    // reports a fault.
    pending_.push_back({std::move(reference), Place(), std::move(assign)});
}

void DataReader::ResolveAll(const std::function<SceneObject*(std::string_view path)>& find) {
    // ref and type are views into p, so an assign must not add to pending_ meanwhile.
    for (auto& p : pending_) {
        std::string_view ref = p.reference;
        std::string_view type;
        // "Door/Lamp:Light" splits into the path "Door/Lamp" and the type "Light".
        if (auto colon = ref.find(':'); colon != std::string_view::npos) {
            type = ref.substr(colon + 1);
            ref = ref.substr(0, colon);
        }
        std::string error;
        SceneObject* target = find(ref);
        if (!target)
            error = "no object at \"" + JsonText::Cut(ref) + "\" (a dangling reference)";
        else if (p.assign(target, type, error))
            continue;
        errors_.push_back(file_ + ": " + p.place + ": " + error);
    }
    pending_.clear();
}

}  // namespace engine
