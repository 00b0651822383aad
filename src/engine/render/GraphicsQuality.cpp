/*
 * Holds the one set of picture settings the whole game shares and tells listeners when it changes.
 * Setters copy the current settings, alter their part after bringing it into range, and pass the
 * copy to Change, which stores it and calls the handlers. Choosing a level writes shadows and
 * textures together, while setting either alone marks the level as -1. ApplyTo then copies the
 * settings a frame needs into it. Only the render scale goes through the stored settings. Nothing
 * here takes a lock.
 */
#include "engine/render/GraphicsQuality.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/Text.h"

namespace engine {

namespace {
struct Level {
    std::string_view name;
    ShadowQuality shadows;
    float shadowDistance;
    int textureDivisor;
};
// Phones first: the cheapest level has no shadows and quarter textures.
constexpr std::array<Level, 3> kLevels{{
    {"Low", ShadowQuality::Off, 0, 4},
    {"Medium", ShadowQuality::Low, 40, 2},
    {"High", ShadowQuality::High, 75, 1},
}};
// An index into kLevels, so it must follow any reordering of the table.
constexpr int kDefaultLevel = 1;

struct Handlers {
    std::vector<std::pair<int, GraphicsQuality::ChangeHandler>> list;
    int next = 1;
};
// Built on first use, so a handler can be added even while other globals are still being
// initialised.
Handlers& TheHandlers() {
    static Handlers handlers;
    return handlers;
}
}  // namespace

// Filled by position, so the values must keep the order of the fields in Settings.
GraphicsQuality::Settings GraphicsQuality::Defaults() {
    const Level& level = kLevels[kDefaultLevel];
    return {level.shadows, level.shadowDistance, level.textureDivisor, 100, true, false, kDefaultLevel, 1};
}

GraphicsQuality::Settings GraphicsQuality::settings_ = GraphicsQuality::Defaults();

// Handlers run after the new settings are in place, so they read the new values. One removed by an
// earlier handler during the same change is still called, as the loop walks the copy.
void GraphicsQuality::Change(const Settings& next) {
    const Settings& was = settings_;
    // The level is left out: going from level 1 to -1 with the same shadows and textures is stored
    // but calls no handler. `was` refers to settings_ itself, so this must come before the
    // assignment.
    bool changed = next.shadows != was.shadows || next.shadowDistance != was.shadowDistance ||
                   next.textureDivisor != was.textureDivisor || next.renderScale != was.renderScale ||
                   next.vsync != was.vsync || next.fullScreen != was.fullScreen ||
                   next.brightness != was.brightness;
    settings_ = next;
    if (!changed) return;
    // A copy: a handler may add or remove handlers.
    auto handlers = TheHandlers().list;
    for (auto& [id, handler] : handlers) handler();
}

void GraphicsQuality::SetShadows(ShadowQuality quality, float distance) {
    if (int(quality) < 0 || quality > ShadowQuality::High) {
        Log::Warning(Format("GraphicsQuality: there is no shadow quality {0}; shadows stay as they are.",
                            int(quality)));
        return;
    }
    Settings next = settings_;
    next.shadows = quality;
    // A negative distance becomes 0, and so does NaN, because 0 stands first in the comparison.
    next.shadowDistance = std::max(0.0f, distance);
    next.level = -1;
    Change(next);
}

void GraphicsQuality::SetTextureDivisor(int divisor) {
    // Anything up to 1 gives 1, and 3 or more gives 4.
    int nearest = divisor <= 1 ? 1 : divisor <= 2 ? 2 : 4;
    if (nearest != divisor)
        Log::Warning(Format("GraphicsQuality: a texture divisor of {0} is not 1, 2 or 4; using {1}.", divisor,
                            nearest));
    Settings next = settings_;
    next.textureDivisor = nearest;
    next.level = -1;
    Change(next);
}

namespace {
int ValidRenderScale(int percent) {
    // Automatic is 0, below the minimum, so it has to pass before the clamp would turn it into 50.
    if (percent == GraphicsQuality::kAutomaticRenderScale) return percent;
    int valid = std::clamp(percent, GraphicsQuality::kMinRenderScale, 100);
    if (valid != percent)
        Log::Warning(
            Format("GraphicsQuality: a render scale of {0} % is not within 50..100 (or 0 for "
                   "automatic); using {1} %.",
                   percent, valid));
    return valid;
}
}  // namespace

void GraphicsQuality::SetRenderScale(int percent) {
    Settings next = settings_;
    next.renderScale = ValidRenderScale(percent);
    // The corrected value is stored: asking for 30 stores 50.
    StoredSettings::SetInt(kRenderScaleKey, next.renderScale);
    Change(next);
}

// Corrects a bad stored value for this run without writing it back.
void GraphicsQuality::LoadRenderScale() {
    Settings next = settings_;
    next.renderScale = ValidRenderScale(StoredSettings::GetInt(kRenderScaleKey, 100));
    Change(next);
}

void GraphicsQuality::SetVSync(bool on) {
    Settings next = settings_;
    next.vsync = on;
    Change(next);
}

void GraphicsQuality::SetFullScreen(bool on) {
    Settings next = settings_;
    next.fullScreen = on;
    Change(next);
}

void GraphicsQuality::SetBrightness(float brightness) {
    Settings next = settings_;
    // Clamping would let NaN through, so a value that is not finite gives 1.
    next.brightness = std::isfinite(brightness) ? std::clamp(brightness, kMinBrightness, kMaxBrightness) : 1;
    Change(next);
}

void GraphicsQuality::SetQualityLevel(int level) {
    int clamped = std::clamp(level, 0, LevelCount() - 1);
    if (clamped != level)
        Log::Warning(Format("GraphicsQuality: there is no quality level {0}; using {1} ({2}).", level,
                            clamped, kLevels[clamped].name));
    const Level& chosen = kLevels[clamped];
    Settings next = settings_;
    next.shadows = chosen.shadows;
    next.shadowDistance = chosen.shadowDistance;
    next.textureDivisor = chosen.textureDivisor;
    next.level = clamped;
    Change(next);
}

int GraphicsQuality::LevelCount() {
    return int(kLevels.size());
}

std::string_view GraphicsQuality::LevelName(int level) {
    return level >= 0 && level < LevelCount() ? kLevels[level].name : std::string_view("Custom");
}

int GraphicsQuality::AddChangeHandler(ChangeHandler handler) {
    Handlers& handlers = TheHandlers();
    // Ids start at 1 and are not reused after a removal.
    handlers.list.emplace_back(handlers.next, std::move(handler));
    return handlers.next++;
}

void GraphicsQuality::RemoveChangeHandler(int id) {
    std::erase_if(TheHandlers().list, [id](const auto& entry) { return entry.first == id; });
}

void GraphicsQuality::ApplyTo(RenderFrame& frame) {
    frame.shadows = settings_.shadows;
    frame.shadowDistance = settings_.shadowDistance;
    frame.textureDivisor = settings_.textureDivisor;
    frame.brightness = settings_.brightness;
    // The automatic scale is the render system's to set.
    frame.renderScaleVaries = settings_.renderScale == kAutomaticRenderScale;
    // 75 percent becomes 0.75; in automatic mode the frame keeps the scale it came with.
    if (!frame.renderScaleVaries) frame.renderScale = float(settings_.renderScale) / 100;
}

// Leaves the handlers in place and the stored render scale untouched, so LoadRenderScale can bring
// that choice back.
void GraphicsQuality::Reset() {
    Change(Defaults());
}

}  // namespace engine
