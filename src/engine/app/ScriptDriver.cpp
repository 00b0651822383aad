#include "engine/app/ScriptDriver.h"

#include <cmath>
#include <ostream>

#include "engine/app/Application.h"
#include "engine/app/Platform.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/FieldTraits.h"
#include "engine/scene/MovedByHand.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UIRect.h"

namespace engine {
namespace {
constexpr double kTimeEpsilon = 1e-6;
constexpr float kExpectTolerance = 1e-4f;
constexpr const char* kTarget = "a target (/Path or :Type)";

std::string_view Trim(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r')) t.remove_suffix(1);
    return t;
}

// The words of a line, one at a time; a word in double quotes may hold spaces.
struct Words {
    std::string_view rest;
    bool commentsEnd = true;  // "#" ends the words, except where the rest of the line is a text
    std::string error;

    bool AtEnd() {
        rest = Trim(rest);
        return rest.empty() || (commentsEnd && rest.front() == '#');
    }
    bool Next(std::string& word) {
        if (AtEnd()) return false;
        if (rest.front() == '"') {
            auto close = rest.find('"', 1);
            if (close == std::string_view::npos) return error = "a quote is not closed", false;
            word = std::string(rest.substr(1, close - 1));
            rest.remove_prefix(close + 1);
            return true;
        }
        auto end = rest.find_first_of(" \t");
        word = std::string(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
        return true;
    }
    std::string Rest() { return std::string(Trim(rest)); }
};

bool ParseNumber(const std::string& word, float& value) {
    return field_text::ParseFloat(word, value) && std::isfinite(value);
}

bool IsTarget(const std::string& word) {
    return word.size() > 1 && (word.front() == '/' || word.front() == ':');
}

// PATH:Type.member, PATH left out or starting with "/".
bool IsAddress(const std::string& word) {
    auto colon = word.find(':');
    if (colon == std::string::npos || (colon > 0 && word.front() != '/')) return false;
    auto dot = word.find('.', colon);
    return dot != std::string::npos && dot > colon + 1 && dot + 1 < word.size();
}

// Times and places are shown to 1e-4, so the last bits of float arithmetic do not show in the output.
double Rounded(double value) {
    return std::round(value * 1e4) / 1e4;
}
glm::vec3 Rounded(const glm::vec3& v) {
    return glm::vec3(Rounded(v.x), Rounded(v.y), Rounded(v.z));
}

}  // namespace

ScriptDriver::ScriptDriver(Application& app, std::ostream& out) : app_(app), out_(out) {
    logSink_ = Log::AddSink(
        [this](LogLevel level, std::string_view text) { logLines_.push_back(Log::Line(level, text)); });
}

ScriptDriver::~ScriptDriver() {
    Log::RemoveSink(logSink_);
}

// --- reading the script ---

bool ScriptDriver::Load(std::string_view script) {
    commands_.clear();
    bool ok = true;
    int number = 0;
    for (std::size_t start = 0; start <= script.size();) {
        auto end = script.find('\n', start);
        std::string_view line = Trim(script.substr(start, end == std::string_view::npos ? end : end - start));
        ++number;
        Command command;
        std::string error;
        bool blank = line.empty() || line.front() == '#';
        if (!blank && Parse(number, line, command, error)) commands_.push_back(std::move(command));
        if (!blank && !error.empty()) {
            out_ << "driver: line " << number << ": " << error << "\n";
            ok = false;
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return ok;
}

bool ScriptDriver::Parse(int line, std::string_view text, Command& c, std::string& error) const {
    struct Name {
        const char* text;
        Kind kind;
    };
    static const Name kNames[] = {
        {"wait", Kind::Wait},
        {"frames", Kind::Frames},
        {"wait-log", Kind::WaitLog},
        {"wait-scene", Kind::WaitScene},
        {"limit", Kind::Limit},
        {"click", Kind::Click},
        {"touch", Kind::Touch},
        {"key", Kind::Key},
        {"mouse", Kind::Mouse},
        {"call", Kind::Call},
        {"set", Kind::Set},
        {"get", Kind::Get},
        {"place", Kind::Place},
        {"turn", Kind::Turn},
        {"switch", Kind::Switch},
        {"where", Kind::Where},
        {"expect-log", Kind::ExpectLog},
        {"expect-no-log", Kind::ExpectNoLog},
        {"expect-log-count", Kind::ExpectLogCount},
        {"expect-scene", Kind::ExpectScene},
        {"expect", Kind::Expect},
        {"print-time", Kind::PrintTime},
        {"screenshot", Kind::Screenshot},
        {"quit", Kind::Quit},
    };
    Words words{text, true, {}};
    words.Next(c.name);
    c.line = line;
    const Name* known = nullptr;
    for (auto& n : kNames)
        if (c.name == n.text) known = &n;
    if (!known) return error = "unknown command \"" + c.name + "\"", false;
    c.kind = known->kind;

    std::string word;
    auto need = [&](const char* what) {
        if (words.Next(word)) return true;
        error = c.name + " needs " + what + (words.error.empty() ? "" : " (" + words.error + ")");
        return false;
    };
    auto number = [&](const char* what, float& value) {
        if (!need(what)) return false;
        if (ParseNumber(word, value)) return true;
        error = c.name + ": \"" + word + "\" is not a number (" + what + ")";
        return false;
    };
    auto seconds = [&]() {
        float value = 0;
        if (!number("a number of seconds", value)) return false;
        if (value < 0) return error = c.name + " needs a number of seconds of 0 or more", false;
        c.seconds = value;
        return true;
    };
    auto count = [&](const char* what) {
        if (!need(what)) return false;
        if (field_text::ParseInt(word, c.count) && c.count >= 0) return true;
        error = c.name + ": \"" + word + "\" is not a whole number of 0 or more (" + what + ")";
        return false;
    };
    // A TARGET or an ADDRESS word, checked for its shape.
    auto reference = [&](bool (*valid)(const std::string&), const char* what) {
        if (!need(what)) return false;
        if (!valid(word)) return error = c.name + ": \"" + word + "\" is not " + what, false;
        c.target = word;
        return true;
    };
    auto target = [&] { return reference(IsTarget, kTarget); };
    auto address = [&] { return reference(IsAddress, "an address (PATH:Type.member)"); };
    auto rest = [&](const char* what) {
        words.commentsEnd = false;
        c.text = words.Rest();
        if (c.text.empty()) return error = c.name + " needs " + what, false;
        return true;
    };
    auto mode = [&](std::initializer_list<const char*> allowed, const char* what) {
        if (!need(what)) return false;
        for (const char* m : allowed)
            if (word == m) return c.mode = word, true;
        return error = c.name + ": \"" + word + "\" is not " + what, false;
    };
    // X Y (Z), or @OTHER DX DY (DZ): another object's place plus an offset.
    auto point = [&](int axes, const char* what) {
        if (!words.AtEnd() && words.rest.front() == '@') {
            need(what);
            c.other = word.substr(1);
            if (!IsTarget(c.other)) return error = c.name + ": \"" + c.other + "\" is not " + kTarget, false;
        }
        static const char* kAxes[] = {"x", "y", "z"};
        for (int i = 0; i < axes; ++i)
            if (!number(kAxes[i], c.numbers[i])) return false;
        return true;
    };

    bool ok = true;
    switch (c.kind) {
        case Kind::Wait:
        case Kind::Limit:
            ok = seconds();
            break;
        case Kind::Frames:
            ok = count("a number of frames");
            break;
        case Kind::WaitLog:
        case Kind::ExpectLog:
        case Kind::ExpectNoLog:
            ok = rest("a text to look for in the log");
            break;
        case Kind::WaitScene:
        case Kind::ExpectScene:
            ok = rest("a scene name");
            break;
        case Kind::ExpectLogCount:
            ok = count("a number of log lines") && rest("a text to look for in the log");
            break;
        case Kind::Click:
        case Kind::Where:
            ok = target();
            break;
        case Kind::Touch:
            ok = mode({"down", "move", "up"}, "down, move or up") && count("a finger number") &&
                 point(2, "X Y or @TARGET DX DY");
            break;
        case Kind::Key:
            ok = mode({"down", "up", "press"}, "down, up or press") && rest("a key name");
            break;
        case Kind::Mouse:
            ok = number("DX", c.numbers.x) && number("DY", c.numbers.y);
            break;
        case Kind::Call:
            ok = address();
            if (ok) {
                // The words for an operation of that many arguments, the whole rest for one taking a text.
                Words args{words.rest, true, {}};
                while (args.Next(word)) c.words.push_back(word);
                if (!args.error.empty()) ok = false, error = c.name + ": " + args.error;
                words.commentsEnd = false;
                c.text = words.Rest();
            }
            break;
        case Kind::Set:
        case Kind::Expect:
            ok = address() && rest("a value");
            break;
        case Kind::Get:
            ok = address();
            break;
        case Kind::Place:
        case Kind::Turn:
            ok = target() && point(3, "X Y Z or @OTHER DX DY DZ");
            break;
        case Kind::Switch:
            ok = target() && mode({"on", "off"}, "on or off");
            break;
        case Kind::Screenshot:
            ok = rest("a file name");
            break;
        case Kind::PrintTime:
        case Kind::Quit:
            break;
    }
    if (!ok) return false;
    if (words.commentsEnd && !words.AtEnd())
        return error = c.name + ": unexpected \"" + words.Rest() + "\" after the command", false;
    return true;
}

// --- running it ---

int ScriptDriver::Run() {
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        const Command& command = commands_[i];
        switch (Execute(command)) {
            case Outcome::Next:
                break;
            case Outcome::Failed:
                return 1;
            case Outcome::Bad:
                return 2;
            case Outcome::Quit:
                return 0;
            case Outcome::Ended:
                if (i + 1 == commands_.size()) return 0;
                Note(command, "the game ended here, before the rest of the script could run");
                return 1;
        }
    }
    return 0;
}

void ScriptDriver::Note(const Command& command, const std::string& what) {
    out_ << "driver: line " << command.line << ": " << what << "\n";
}

ScriptDriver::Outcome ScriptDriver::Bad(const Command& command, const std::string& what) {
    Note(command, command.name + ": " + what);
    return Outcome::Bad;
}

ScriptDriver::Outcome ScriptDriver::Failed(const Command& command, const std::string& what) {
    Note(command, what);
    return Outcome::Failed;
}

bool ScriptDriver::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        if (!app_.Step()) return false;
    return true;
}

bool ScriptDriver::RunSeconds(double seconds) {
    double end = Time::UnscaledClock() + seconds - kTimeEpsilon;
    while (Time::UnscaledClock() < end)
        if (!app_.Step()) return false;
    return true;
}

template <class Condition>
ScriptDriver::Outcome ScriptDriver::WaitFor(const Command& c, Condition met, const std::string& waitedFor) {
    double start = Time::UnscaledClock();
    auto failed = [&](const std::string& why) {
        return Failed(c, c.name + " " + c.text + " failed: " + why + " (the active scene is \"" +
                             app_.GetScenes().ActiveSceneName() + "\")");
    };
    while (!met()) {
        if (Time::UnscaledClock() - start >= waitLimit_ - kTimeEpsilon)
            return failed(waitedFor + " did not come within " + ToText(waitLimit_) + " seconds");
        if (!app_.Step()) return failed("the game ended before " + waitedFor + " came");
    }
    return Outcome::Next;
}

int ScriptDriver::LogLinesContaining(std::string_view text, const std::string** first) const {
    int found = 0;
    for (auto& line : logLines_)
        if (line.find(text) != std::string::npos) {
            if (first && found == 0) *first = &line;
            ++found;
        }
    return found;
}

SceneObject* ScriptDriver::FindTarget(const std::string& target, std::string& error) const {
    World& world = app_.GetWorld();
    if (target.front() == '/') {
        if (SceneObject* found = world.FindPath(target)) return found;
        error = "no object at " + target;
        return nullptr;
    }
    std::string typeName = target.substr(1);
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) {
        error = "there is no component type \"" + typeName + "\"";
        return nullptr;
    }
    SceneObject* found = nullptr;
    for (bool inactiveToo : {false, true}) {
        world.ForEachObject(
            [&](SceneObject& o) {
                if (o.GetComponent(*type)) found = &o;
                return found == nullptr;
            },
            inactiveToo);
        if (found) return found;
    }
    error = "no object in the loaded scenes carries a " + typeName;
    return nullptr;
}

Component* ScriptDriver::FindComponent(const std::string& address, std::string& member,
                                       std::string& error) const {
    auto colon = address.find(':');
    auto dot = address.find('.', colon);
    std::string path = address.substr(0, colon);
    std::string typeName = address.substr(colon + 1, dot - colon - 1);
    member = address.substr(dot + 1);
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) {
        error = "there is no component type \"" + typeName + "\"";
        return nullptr;
    }
    SceneObject* object = FindTarget(path.empty() ? ":" + typeName : path, error);
    if (!object) return nullptr;
    Component* component = object->GetComponent(*type);
    if (!component) error = object->Path() + " has no " + typeName;
    return component;
}

bool ScriptDriver::FindField(const std::string& address, FieldPlace& place, std::string& error) const {
    std::string member;
    Component* component = FindComponent(address, member, error);
    if (!component) return false;
    void* holder = static_cast<void*>(component);
    const StructInfo* info = &component->GetType();
    std::string shown = component->GetType().name;
    std::string_view rest = member;
    while (true) {
        auto dot = rest.find('.');
        std::string name(rest.substr(0, dot));
        const FieldInfo* field = info->FindField(name);
        if (!field) return error = shown + " has no field \"" + name + "\"", false;
        shown += "." + name;
        if (dot == std::string_view::npos) {
            place = {holder, field};
            return true;
        }
        if (!field->recordInfo) return error = shown + " is not a record of fields", false;
        holder = field->record(holder);
        info = field->recordInfo();
        rest.remove_prefix(dot + 1);
    }
}

bool ScriptDriver::ElementCentre(const std::string& target, glm::vec3& centre, std::string& error) const {
    SceneObject* object = FindTarget(target, error);
    if (!object) return false;
    auto* rect = object->GetComponent<UIRect>();
    if (!rect) return error = target + " is not a UI element (it has no UIRect)", false;
    glm::vec2 c = rect->Rect().Center();
    centre = {c.x, c.y, 0};
    return true;
}

bool ScriptDriver::PointFrom(const Command& c, glm::vec3& point, std::string& error) const {
    point = c.numbers;
    if (c.other.empty()) return true;
    glm::vec3 base;
    if (c.kind == Kind::Touch) {
        if (!ElementCentre(c.other, base, error)) return false;
    } else {
        SceneObject* other = FindTarget(c.other, error);
        if (!other) return false;
        base = other->Position();
    }
    point += base;
    return true;
}

void ScriptDriver::TellMovedByHand(SceneObject& object) {
    for (auto& component : object.Components())
        if (auto* told = dynamic_cast<MovedByHand*>(component.get()); told && component->IsAlive())
            told->OnMovedByHand();
    for (std::size_t i = 0; i < object.ChildCount(); ++i) TellMovedByHand(*object.Child(i));
}

bool ScriptDriver::SameValue(const std::string& shown, const std::string& wanted) {
    if (shown == wanted) return true;
    // Numbers and vectors within a small tolerance, as long as both have as many numbers.
    for (int n = 1; n <= 4; ++n) {
        float a[4], b[4];
        if (!field_text::ParseFloats(shown, a, n)) continue;
        if (!field_text::ParseFloats(wanted, b, n)) return false;
        for (int i = 0; i < n; ++i)
            if (!(std::abs(a[i] - b[i]) <= kExpectTolerance)) return false;
        return true;
    }
    bool value = false;
    if ((shown == "True" || shown == "False") && field_text::ParseBool(wanted, value))
        return value == (shown == "True");
    return false;
}

ScriptDriver::Outcome ScriptDriver::Execute(const Command& c) {
    std::string error;
    switch (c.kind) {
        case Kind::Wait:
            return RunSeconds(c.seconds) ? Outcome::Next : Outcome::Ended;
        case Kind::Frames:
            return RunFrames(c.count) ? Outcome::Next : Outcome::Ended;
        case Kind::Limit:
            waitLimit_ = c.seconds;
            return Outcome::Next;
        case Kind::WaitLog:
            return WaitFor(
                c,
                [&] {
                    for (std::size_t i = waitLogCursor_; i < logLines_.size(); ++i)
                        if (logLines_[i].find(c.text) != std::string::npos) {
                            waitLogCursor_ = i + 1;  // the next wait-log looks past this line
                            return true;
                        }
                    return false;
                },
                "a log line containing it");
        case Kind::WaitScene:
            return WaitFor(
                c, [&] { return app_.GetScenes().ActiveSceneName() == c.text; }, "the scene");

        case Kind::Click: {
            glm::vec3 centre;
            if (!ElementCentre(c.target, centre, error)) return Bad(c, error);
            SceneObject* element = FindTarget(c.target, error);
            glm::vec2 at(centre);
            EventSystem& events = app_.GetEvents();
            UIGraphic* hit = events.HitTest(at);
            if (!hit)
                Note(c, "click " + c.target + ": nothing takes touches at " + ToText(at));
            else if (&hit->Owner() != element && !hit->Owner().IsDescendantOf(*element))
                Note(c, "click " + c.target + ": the press at " + ToText(at) + " lands on " +
                            hit->Owner().Path());
            events.PointerDown(kClickPointer, at);
            events.PointerUp(kClickPointer, at);
            return RunFrames(1) ? Outcome::Next : Outcome::Ended;
        }
        case Kind::Touch: {
            glm::vec3 point;
            if (!PointFrom(c, point, error)) return Bad(c, error);
            InputSystem& input = app_.GetInput();
            glm::vec2 at(point);
            if (c.mode == "down") input.FingerDown(c.count, at);
            if (c.mode == "move") input.FingerMove(c.count, at);
            if (c.mode == "up") input.FingerUp(c.count, at);
            return Outcome::Next;
        }
        case Kind::Key: {
            InputSystem& input = app_.GetInput();
            if (c.mode != "up") input.KeyDown(c.text);
            if (c.mode != "down") input.KeyUp(c.text);
            return Outcome::Next;
        }
        case Kind::Mouse:
            app_.GetInput().MouseMove({c.numbers.x, c.numbers.y});
            return Outcome::Next;

        case Kind::Call: {
            std::string member;
            Component* component = FindComponent(c.target, member, error);
            if (!component) return Bad(c, error);
            const TypeInfo& type = component->GetType();
            if (!type.FindOperation(member))
                return Bad(c, type.name + " has no operation \"" + member + "\"");
            // An operation that takes one text is given the rest of the line, as any text is.
            const OperationInfo* textOp = nullptr;
            for (auto& candidate : type.operations)
                if (candidate.name == member && candidate.parameterTypes.size() == 1 &&
                    candidate.parameterTypes[0] == FieldTraits<std::string>::TypeName())
                    textOp = &candidate;
            const OperationInfo* op = type.FindOperation(member, static_cast<int>(c.words.size()));
            std::vector<std::string> args = c.words;
            if (textOp && (!op || op == textOp)) {
                op = textOp;
                args = {c.text};
            }
            if (!op) {
                std::string takes;
                for (auto& candidate : type.operations)
                    if (candidate.name == member)
                        takes +=
                            (takes.empty() ? "" : " or ") + std::to_string(candidate.parameterTypes.size());
                return Bad(c, type.name + "." + member + " takes " + takes + " argument(s), not " +
                                  std::to_string(c.words.size()));
            }
            if (!op->invoke(static_cast<void*>(component), *component, args, error))
                return Bad(c, type.name + "." + member + ": " + error);
            return Outcome::Next;
        }
        case Kind::Set:
        case Kind::Get:
        case Kind::Expect: {
            FieldPlace place;
            if (!FindField(c.target, place, error)) return Bad(c, error);
            if (c.kind == Kind::Set) {
                if (!place.field->fromText(place.holder, c.text, error))
                    return Bad(c, c.target + " cannot be set to \"" + c.text + "\": " + error);
                return Outcome::Next;
            }
            std::string shown = place.field->toText(place.holder);
            if (c.kind == Kind::Get) {
                out_ << "value " << c.target << " = " << shown << "\n";
                return Outcome::Next;
            }
            if (SameValue(shown, c.text)) return Outcome::Next;
            return Failed(c, "expect " + c.target + " " + c.text + " failed: the value is " + shown);
        }

        case Kind::Place:
        case Kind::Turn:
        case Kind::Switch:
        case Kind::Where: {
            SceneObject* object = FindTarget(c.target, error);
            if (!object) return Bad(c, error);
            if (c.kind == Kind::Where) {
                out_ << "where " << c.target << " = " << ToText(Rounded(object->Position())) << " "
                     << ToText(Rounded(object->EulerAngles())) << "\n";
                return Outcome::Next;
            }
            if (c.kind == Kind::Switch) {
                object->SetActive(c.mode == "on");
                return Outcome::Next;
            }
            glm::vec3 point;
            if (!PointFrom(c, point, error)) return Bad(c, error);
            if (c.kind == Kind::Place)
                object->SetPosition(point);
            else if (c.other.empty())
                object->SetEulerAngles(point);
            else
                object->LookAt(point);  // turned to face the other object (plus the offset)
            TellMovedByHand(*object);
            return Outcome::Next;
        }

        case Kind::ExpectLog:
            if (LogLinesContaining(c.text) > 0) return Outcome::Next;
            return Failed(c, "expect-log " + c.text + " failed: no log line contains it");
        case Kind::ExpectNoLog: {
            const std::string* first = nullptr;
            if (LogLinesContaining(c.text, &first) == 0) return Outcome::Next;
            return Failed(c, "expect-no-log " + c.text + " failed: the log shows \"" + *first + "\"");
        }
        case Kind::ExpectLogCount: {
            int found = LogLinesContaining(c.text);
            if (found == c.count) return Outcome::Next;
            return Failed(c, "expect-log-count " + std::to_string(c.count) + " " + c.text +
                                 " failed: " + std::to_string(found) + " log line(s) contain it");
        }
        case Kind::ExpectScene: {
            const std::string& active = app_.GetScenes().ActiveSceneName();
            if (active == c.text) return Outcome::Next;
            return Failed(c, "expect-scene " + c.text + " failed: the active scene is \"" + active + "\"");
        }

        case Kind::PrintTime:
            out_ << "time game=" << ToText(Rounded(Time::GameClock()))
                 << " unscaled=" << ToText(Rounded(Time::UnscaledClock()))
                 << " frame=" << ToText(static_cast<long long>(Time::FrameCount()))
                 << " scene=" << app_.GetScenes().ActiveSceneName() << "\n";
            return Outcome::Next;
        case Kind::Screenshot:
            if (!app_.GetPlatform().Screenshot(c.text, error))
                Note(c, "screenshot " + c.text + " skipped: " + error);
            return Outcome::Next;
        case Kind::Quit:
            return Outcome::Quit;
    }
    return Outcome::Next;
}

}  // namespace engine
