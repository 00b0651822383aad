/*
 * Keeps the sources in one function-local list, so an Add made during static initialisation finds
 * it already built.
 */
#include "engine/scene/SceneSource.h"

namespace engine {

namespace {
std::vector<SceneSource>& Sources() {
    static std::vector<SceneSource> sources;
    return sources;
}
}  // namespace

void SceneSource::Add(SceneSource source) {
    Sources().push_back(std::move(source));
}

const std::vector<SceneSource>& SceneSource::All() {
    return Sources();
}

}  // namespace engine
