// The driver's commands, one row each: the name, the arguments in the order written, and what it does.
#include <cmath>
#include <fstream>
#include <ostream>

#include "engine/app/Application.h"
#include "engine/app/Platform.h"
#include "engine/app/ScriptDriver.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/OperationCall.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/WorldState.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIGraphic.h"

namespace engine {
namespace {

// Times and places are shown to 1e-4, so the last bits of float arithmetic do not show in the output.
double Rounded(double value) {
    // 1.23456 becomes 12345.6, is rounded to 12346 and comes back as 1.2346.
    return std::round(value * 1e4) / 1e4;
}
glm::vec3 Rounded(const glm::vec3& v) {
    return glm::vec3(Rounded(v.x), Rounded(v.y), Rounded(v.z));
}

}  // namespace

// The table is built on the first call and kept, so the row pointers that Parse stores stay valid.
// Each row's function is a plain function pointer, so its lambda can capture nothing and gets the
// driver as an argument. The shared helpers below are static for the same reason: a static local
// can be used without a capture.
const std::vector<ScriptDriver::CommandRow>& ScriptDriver::Commands() {
    using A = Argument;
    using K = Argument::Kind;
    using D = ScriptDriver;
    using C = const Command;
    static const A seconds{K::Seconds}, target{K::Target}, address{K::Address}, point{K::Point};
    static const A logText{K::Text, "a text to look for in the log"}, sceneName{K::Text, "a scene name"};

    // Place and turn: the point, then the object told it was moved by hand.
    static const auto moveTo = [](D& d, C& c, void (*move)(SceneObject&, const Command&, const glm::vec3&)) {
        std::string error;
        SceneObject* object = d.FindTarget(c.target, error);
        glm::vec3 to;
        // The order matters: with the object missing PointFrom is not called, so `error` keeps the
        // reason that came first.
        if (!object || !d.PointFrom(c, to, error)) return d.Bad(c, error);
        move(*object, c, to);
        // Told after the move, so that the components see the new place or turn.
        TellMovedByHand(*object);
        return Outcome::Next;
    };
    // Get, set and expect: the field the address names.
    static const auto withField = [](D& d, C& c, Outcome (*use)(D&, C&, const FieldPlace&)) {
        std::string error;
        FieldPlace place;
        if (!d.FindField(c.target, place, error)) return d.Bad(c, error);
        // The place is used at once and looked up afresh by the next command, as a later frame may
        // destroy the component it points into.
        return use(d, c, place);
    };

    static const std::vector<CommandRow> rows = {
        {"wait", {seconds}, [](D& d, C& c) { return Ran(d.RunSeconds(c.seconds)); }},
        {"frames", {{K::Count, "a number of frames"}}, [](D& d, C& c) { return Ran(d.RunFrames(c.count)); }},
        {"wait-log",
         {logText},
         [](D& d, C& c) {
             auto found = [&] {
                 for (std::size_t i = d.waitLogCursor_; i < d.logLines_.size(); ++i)
                     if (d.logLines_[i].find(c.text) != std::string::npos) {
                         d.waitLogCursor_ = i + 1;  // the next wait-log looks past this line
                         return true;
                     }
                 return false;
             };
             return d.WaitFor(c, found, "a log line containing it");
         }},
        {"wait-scene",
         {sceneName},
         [](D& d, C& c) {
             // A scene that is already active ends the wait without running a frame.
             return d.WaitFor(
                 c, [&] { return d.app_.GetScenes().ActiveSceneName() == c.text; }, "the scene");
         }},
        {"limit",
         {seconds},
         [](D& d, C& c) {
             // Holds for each wait-log and wait-scene after it, until another limit is set; a
             // plain wait does not look at it.
             d.waitLimit_ = c.seconds;
             return Outcome::Next;
         }},
        {"click",
         {target},
         [](D& d, C& c) {
             std::string error;
             glm::vec3 centre;
             if (!d.ElementCentre(c.target, centre, error)) return d.Bad(c, error);
             // Not null here: ElementCentre has just found the same target by the same search.
             SceneObject* element = d.FindTarget(c.target, error);
             glm::vec2 at(centre);
             EventSystem& events = d.app_.GetEvents();
             // The hit test only serves the notes below. The press is sent whatever it finds, so a
             // covered element shows up as a note and not as a failure. A graphic on a descendant
             // counts as the element itself.
             UIGraphic* hit = events.HitTest(at);
             if (!hit)
                 d.Note(c, "click " + c.target + ": nothing takes touches at " + ToText(at));
             else if (&hit->Owner() != element && !hit->Owner().IsDescendantOf(*element))
                 d.Note(c, "click " + c.target + ": the press at " + ToText(at) + " lands on " +
                               hit->Owner().Path());
             // Both halves of the click are given before any frame runs. The one frame after them
             // lets the game react before the next command, and may be the one that ends it.
             events.PointerDown(kClickPointer, at);
             events.PointerUp(kClickPointer, at);
             return Ran(d.RunFrames(1));
         }},
        {"touch",
         {{K::Mode, "down, move or up", {"down", "move", "up"}},
          {K::Count, "a finger number"},
          {K::ScreenPoint}},
         [](D& d, C& c) {
             std::string error;
             glm::vec3 point;
             if (!d.PointFrom(c, point, error)) return d.Bad(c, error);
             InputSystem& input = d.app_.GetInput();
             glm::vec2 at(point);
             // Parse has let only these three modes through. No frame runs here, unlike after a
             // click, so a frames or wait command must follow for time to pass while the finger is
             // down.
             if (c.mode == "down") input.FingerDown(c.count, at);
             if (c.mode == "move") input.FingerMove(c.count, at);
             if (c.mode == "up") input.FingerUp(c.count, at);
             return Outcome::Next;
         }},
        {"key",
         {{K::Mode, "down, up or press", {"down", "up", "press"}}, {K::Text, "a key name"}},
         [](D& d, C& c) {
             InputSystem& input = d.app_.GetInput();
             // "press" is neither "up" nor "down", so it passes both tests: the key goes down and
             // up again with no frame in between.
             if (c.mode != "up") input.KeyDown(c.text);
             if (c.mode != "down") input.KeyUp(c.text);
             return Outcome::Next;
         }},
        {"mouse",
         {{K::Number, "DX"}, {K::Number, "DY"}},
         [](D& d, C& c) {
             // The two numbers were stored in x and y in the order written; z is not used.
             d.app_.GetInput().MouseMove({c.numbers.x, c.numbers.y});
             return Outcome::Next;
         }},
        {"call",
         {address, {K::CallArguments}},
         [](D& d, C& c) {
             std::string member, error;
             Component* component = d.FindComponent(c.target, member, error);
             if (!component) return d.Bad(c, error);
             const TypeInfo& type = component->GetType();
             // Asked before an operation is chosen, so that an unknown name and a wrong number of
             // arguments get different messages.
             if (!type.FindOperation(member))
                 return d.Bad(c, type.name + " has no operation \"" + member + "\"");
             // An operation that takes one text is given the rest of the line, as any text is.
             OperationChoice chosen = ChooseOperation(type, member, {c.words, &c.text});
             // The name exists but no operation of that name fits the words given; the message
             // lists the counts that would.
             if (!chosen.operation)
                 return d.Bad(c, type.name + "." + member + " takes " + ArgumentCounts(type, member) +
                                     " argument(s), not " + std::to_string(c.words.size()));
             // An operation that refuses its arguments gives its reason in `error`, and the run
             // stops with status 2, as for a target that is not found.
             if (!chosen.operation->invoke(static_cast<void*>(component), *component, chosen.arguments,
                                           error))
                 return d.Bad(c, type.name + "." + member + ": " + error);
             return Outcome::Next;
         }},
        {"set",
         {address, {K::Text, "a value"}},
         [](D& d, C& c) {
             return withField(d, c, [](D& d, C& c, const FieldPlace& place) {
                 std::string error;
                 // c.text is the raw rest of the line, so quotes around a value reach fromText as
                 // part of it.
                 if (!place.field->fromText(place.holder, c.text, error))
                     return d.Bad(c, c.target + " cannot be set to \"" + c.text + "\": " + error);
                 return Outcome::Next;
             });
         }},
        {"get",
         {address},
         [](D& d, C& c) {
             return withField(d, c, [](D& d, C& c, const FieldPlace& place) {
                 // The same toText feeds expect, so what is printed here can serve there as the
                 // wanted value.
                 d.out_ << "value " << c.target << " = " << place.field->toText(place.holder) << "\n";
                 return Outcome::Next;
             });
         }},
        {"place",
         {target, point},
         [](D& d, C& c) {
             // The offset is added along the axes of the position and does not turn with the other
             // object: with the table at (2, 0, 3), "place /Lamp @/Table 0 1 0" puts the lamp at
             // (2, 1, 3).
             return moveTo(d, c,
                           [](SceneObject& o, const Command&, const glm::vec3& to) { o.SetPosition(to); });
         }},
        {"turn",
         {target, point},
         [](D& d, C& c) {
             // The three numbers are angles when they stand alone, but an offset from the point to
             // look at when an @OTHER is given. That is why the command is passed along with the
             // point.
             return moveTo(d, c, [](SceneObject& o, const Command& c, const glm::vec3& to) {
                 if (c.other.empty())
                     o.SetEulerAngles(to);
                 else
                     o.LookAt(to);  // turned to face the other object (plus the offset)
             });
         }},
        {"switch",
         {target, {K::Mode, "on or off", {"on", "off"}}},
         [](D& d, C& c) {
             std::string error;
             // A :Type target prefers active objects. With two separate active Doors, "switch
             // :Door off" and then "switch :Door on" reach different ones, as the second search
             // passes over the Door just switched off; a path names the same place both times.
             SceneObject* object = d.FindTarget(c.target, error);
             if (!object) return d.Bad(c, error);
             object->SetActive(c.mode == "on");
             return Outcome::Next;
         }},
        {"where",
         {target},
         [](D& d, C& c) {
             std::string error;
             SceneObject* object = d.FindTarget(c.target, error);
             if (!object) return d.Bad(c, error);
             // The position comes first, then the Euler angles.
             d.out_ << "where " << c.target << " = " << ToText(Rounded(object->Position())) << " "
                    << ToText(Rounded(object->EulerAngles())) << "\n";
             return Outcome::Next;
         }},
        {"expect-log",
         {logText},
         [](D& d, C& c) {
             // Looks through all lines since the driver was created, those a wait-log has passed
             // included, and leaves the cursor alone.
             if (d.LogLinesContaining(c.text) > 0) return Outcome::Next;
             return d.Failed(c, "expect-log " + c.text + " failed: no log line contains it");
         }},
        {"expect-no-log",
         {logText},
         [](D& d, C& c) {
             // LogLinesContaining sets this whenever it counts at least one line, so it is filled
             // wherever the message below reads it.
             const std::string* first = nullptr;
             if (d.LogLinesContaining(c.text, &first) == 0) return Outcome::Next;
             return d.Failed(c, "expect-no-log " + c.text + " failed: the log shows \"" + *first + "\"");
         }},
        {"expect-log-count",
         {{K::Count, "a number of log lines"}, logText},
         [](D& d, C& c) {
             int found = d.LogLinesContaining(c.text);
             // The count must match exactly, so too many lines fail as too few do. Lines are
             // counted, not occurrences: a line holding the text twice adds one.
             if (found == c.count) return Outcome::Next;
             return d.Failed(c, "expect-log-count " + std::to_string(c.count) + " " + c.text +
                                    " failed: " + std::to_string(found) + " log line(s) contain it");
         }},
        {"expect-scene",
         {sceneName},
         [](D& d, C& c) {
             // Looks once and runs no frame; a scene that is still to come needs a wait-scene
             // before this.
             const std::string& active = d.app_.GetScenes().ActiveSceneName();
             if (active == c.text) return Outcome::Next;
             return d.Failed(c, "expect-scene " + c.text + " failed: the active scene is \"" + active + "\"");
         }},
        {"expect",
         {address, {K::Text, "a value"}},
         [](D& d, C& c) {
             return withField(d, c, [](D& d, C& c, const FieldPlace& place) {
                 std::string shown = place.field->toText(place.holder);
                 // Compared as text through SameValue, so each number may be off by up to 1e-4.
                 // The message shows the value as toText wrote it.
                 if (SameValue(shown, c.text)) return Outcome::Next;
                 return d.Failed(c, "expect " + c.target + " " + c.text + " failed: the value is " + shown);
             });
         }},
        {"print-time",
         {},
         [](D& d, C&) {
             // RunSeconds and WaitFor measure by the unscaled clock, so that is the one to compare
             // with the waits of a script.
             d.out_ << "time game=" << ToText(Rounded(Time::GameClock()))
                    << " unscaled=" << ToText(Rounded(Time::UnscaledClock()))
                    << " frame=" << ToText(static_cast<long long>(Time::FrameCount()))
                    << " scene=" << d.app_.GetScenes().ActiveSceneName() << "\n";
             return Outcome::Next;
         }},
        {"frame-stats",
         {{K::Count, "a number of frames"}},
         [](D& d, C& c) {
             d.out_ << "frame-stats " << FrameStats::Report(c.count) << "\n";
             return Outcome::Next;
         }},
        {"hash",
         {},
         [](D& d, C&) {
             // Prints the text that expect-hash compares, so the hash of one run can be written
             // into the script of the next.
             d.out_ << "hash = " << WorldState::HashText(d.app_.GetWorld()) << "\n";
             return Outcome::Next;
         }},
        {"expect-hash",
         {{K::Text, "a hash"}},
         [](D& d, C& c) {
             std::string hash = WorldState::HashText(d.app_.GetWorld());
             // Compared character by character, without the tolerance of SameValue, so the hash
             // must be spelled just as the hash command prints it.
             if (hash == c.text) return Outcome::Next;
             return d.Failed(c, "expect-hash " + c.text + " failed: the hash is " + hash);
         }},
        {"write-state",
         {{K::Text, "a file name"}},
         [](D& d, C& c) {
             // What the hash is made of, to compare two runs that differ.
             std::ofstream file(c.text, std::ios::binary | std::ios::trunc);
             file << WorldState::Text(d.app_.GetWorld());
             // A file that did not open leaves the stream in a failed state, so a test after the
             // write covers that case. It is only noted, and the script goes on.
             if (!file) d.Note(c, "write-state " + c.text + ": the file cannot be written");
             return Outcome::Next;
         }},
        {"screenshot",
         {{K::Text, "a file name"}},
         [](D& d, C& c) {
             std::string error;
             // A missing picture is noted and does not stop the run, so the same script works
             // without a window, where Screenshot returns false each time.
             if (!d.app_.GetPlatform().Screenshot(c.text, error))
                 d.Note(c, "screenshot " + c.text + " skipped: " + error);
             return Outcome::Next;
         }},
        {"quit", {}, [](D&, C&) { return Outcome::Quit; }},
    };
    return rows;
}

}  // namespace engine
