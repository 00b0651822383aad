#include "engine/app/Autoplay.h"

#include <nlohmann/json.hpp>

#include "engine/app/GameOptions.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

bool StartAutoplay(World& world, const GameOptions& options) {
    // The bot is the game's: the engine knows it only by its name and its fields, as a scene file would.
    nlohmann::json bot = {{"type", "AutoplayBot"},         {"difficulty", options.difficulty},
                          {"stare", options.botStare},     {"reactionTime", options.botReaction},
                          {"timeLimit", options.botLimit}, {"games", options.botGames}};
    nlohmann::json doc = {{"objects", {{{"name", "Autoplay"}, {"components", {bot}}}}}};
    SceneLoader::Result built = SceneLoader::LoadDocument(doc, "--autoplay");
    if (!built.Ok() || built.roots.size() != 1) {
        for (const std::string& error : built.errors) Log::Error(error);
        Log::Error("The bot cannot be started.");
        return false;
    }
    world.KeepAcrossLoads(world.Attach(std::move(built.roots.front())));
    return true;
}

}  // namespace engine
