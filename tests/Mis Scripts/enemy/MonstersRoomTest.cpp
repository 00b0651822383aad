#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

nlohmann::json Read(const std::string& file) {
    std::ifstream in(std::string(TOCADISCOS_SOURCE_ASSETS) + "/" + file);
    return nlohmann::json::parse(in, nullptr, false);
}

// The object of a template as it stands in a scene under another name: its paths renamed, and the
// scene's own place, turn and switch left out.
nlohmann::json Placed(nlohmann::json object, const std::string& from, const std::string& to) {
    std::string text = object.dump();
    for (const std::string end : {"/", ":", "\""})
        for (std::size_t at; (at = text.find("\"/" + from + end)) != std::string::npos;)
            text.replace(at, from.size() + 2, "\"/" + to);
    object = nlohmann::json::parse(text);
    object["name"] = to;
    for (const char* own : {"position", "rotation", "active"}) object.erase(own);
    return object;
}

// The monsters' test room holds copies of the shipped templates: each must stay the template it copies,
// so that the scenarios try what the levels get.
TEST(MonstersRoom, ItsMonstersAndScareAreTheTemplatesAsShipped) {
    nlohmann::json room =
        Read("../tests/assets/scenes/Monstruos.json");  // a test scene, beside the test room
    ASSERT_TRUE(room.is_object());
    struct Copy {
        const char* name;
        const char* templateFile;
    };
    for (Copy copy : {Copy{"Aparicion", "enemigo_flaco"}, Copy{"Trasero", "enemigo_flaco"},
                      Copy{"Frontal", "enemigo_encorvada"}, Copy{"Aparecido", "jumpscare_aparecido"}}) {
        nlohmann::json original = Read(std::string("templates/") + copy.templateFile + ".json")["objects"][0];
        nlohmann::json inRoom;
        for (auto& object : room["objects"])
            if (object["name"] == copy.name) inRoom = object;
        ASSERT_FALSE(inRoom.is_null()) << copy.name;
        for (const char* own : {"position", "rotation", "active"}) inRoom.erase(own);
        EXPECT_EQ(inRoom, Placed(original, original["name"], copy.name)) << copy.name;
    }
}

}  // namespace
