/*
 * Turns script text into a list of checked commands and plays them one after another against the
 * running application. Load cuts the text into lines and has Parse fill one Command from each,
 * guided by the argument list of its row. Run then calls each row's function, which leans on the
 * lookup, waiting and comparing helpers here. The driver advances the game only through RunFrames,
 * RunSeconds and WaitFor, so commands between two of these act with no frame in between. Log
 * searches read the lines gathered by the sink since construction.
 */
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
// Frame times added up may fall a hair short of the sum asked for; this slack keeps a wait from
// running one frame too many.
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
    // What is still unread: a view into the caller's text, which must outlive this.
    std::string_view rest;
    bool commentsEnd = true;  // "#" ends the words, except where the rest of the line is a text
    std::string error;

    // Trims as a side effect, so when this returns false rest.front() is the first character of
    // the next word; Next and the point reader in Parse rely on that.
    bool AtEnd() {
        rest = Trim(rest);
        return rest.empty() || (commentsEnd && rest.front() == '#');
    }
    // False both at the end of the words and on an unclosed quote; only the quote sets `error`, so
    // callers look there to tell the two apart.
    bool Next(std::string& word) {
        if (AtEnd()) return false;
        if (rest.front() == '"') {
            auto close = rest.find('"', 1);
            // The comma operator sets the error first and then yields false as the result; the
            // same form is used throughout the parser.
            if (close == std::string_view::npos) return error = "a quote is not closed", false;
            word = std::string(rest.substr(1, close - 1));
            rest.remove_prefix(close + 1);
            return true;
        }
        // Inside an unquoted word "#" and quotes are plain characters: a#1 is one word.
        auto end = rest.find_first_of(" \t");
        word = std::string(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
        return true;
    }
    std::string Rest() { return std::string(Trim(rest)); }
};

bool ParseNumber(const std::string& word, float& value) {
    return field_text::ParseFloat(word, value);  // finite numbers only
}

// Checks the shape alone, a sign with at least one character after it. Whether the object or type
// exists is found out when the command runs.
bool IsTarget(const std::string& word) {
    return word.size() > 1 && (word.front() == '/' || word.front() == ':');
}

// PATH:Type.member, PATH left out or starting with "/".
bool IsAddress(const std::string& word) {
    auto colon = word.find(':');
    if (colon == std::string::npos || (colon > 0 && word.front() != '/')) return false;
    // Searched from the colon on, so a dot in the path is not taken for the one before the member.
    // In /Hall.2/Door:Lock.open the colon is at 12 and the dot found at 17, which leaves room for
    // a type and a member.
    auto dot = word.find('.', colon);
    return dot != std::string::npos && dot > colon + 1 && dot + 1 < word.size();
}

}  // namespace

ScriptDriver::ScriptDriver(Application& app, std::ostream& out) : app_(app), out_(out) {
    // The sink keeps a pointer to this driver, so the destructor has to remove it by this id; a
    // line logged later would otherwise be added to a dead object.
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
    // With <= the empty rest after a final newline, or an empty script, still makes one pass, as a
    // blank line, and leaves by the break below.
    for (std::size_t start = 0; start <= script.size();) {
        auto end = script.find('\n', start);
        std::string_view line = Trim(script.substr(start, end == std::string_view::npos ? end : end - start));
        ++number;
        Command command;
        std::string error;
        bool blank = line.empty() || line.front() == '#';
        // Reading goes on after a bad line, so one run reports them all. The good lines are stored
        // even then, and the list is complete only when Load returns true.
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

// Walks the argument list of the command's row, each kind of argument taking its words through one
// of the lambdas below. They share `words` and `word`, and the first to fail ends the parse with
// `error` set.
bool ScriptDriver::Parse(int line, std::string_view text, Command& c, std::string& error) const {
    Words words{text, true, {}};
    words.Next(c.name);
    c.line = line;
    // The pointer stays valid for the whole run, as Commands returns a static table.
    for (auto& row : Commands())
        if (c.name == row.name) c.row = &row;
    if (!c.row) return error = "unknown command \"" + c.name + "\"", false;

    std::string word;
    auto need = [&](const char* what) {
        if (words.Next(word)) return true;
        // The reader's own reason, an open quote, goes in brackets; without one the line simply
        // ended too early.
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
        // Targets and addresses share this one member, so a row can ask for only one of the two.
        c.target = word;
        return true;
    };
    auto target = [&] { return reference(IsTarget, kTarget); };
    auto address = [&] { return reference(IsAddress, "an address (PATH:Type.member)"); };
    auto rest = [&](const char* what) {
        // From here "#" belongs to the text, and quotes stay in it as written. Rest() does not use
        // up the words, so clearing this flag is also what keeps the check at the end of Parse
        // from reporting the text as left over.
        words.commentsEnd = false;
        c.text = words.Rest();
        if (c.text.empty()) return error = c.name + " needs " + what, false;
        return true;
    };
    auto mode = [&](const std::vector<std::string_view>& allowed, const char* what) {
        if (!need(what)) return false;
        for (std::string_view m : allowed)
            if (word == m) return c.mode = word, true;
        return error = c.name + ": \"" + word + "\" is not " + what, false;
    };
    // X Y (Z), or @OTHER DX DY (DZ): another object's place plus an offset.
    auto point = [&](int axes, const char* what) {
        // AtEnd comes first because it trims, which brings the "@" to the front, and because
        // front() needs a view that is not empty.
        if (!words.AtEnd() && words.rest.front() == '@') {
            need(what);
            c.other = word.substr(1);
            if (!IsTarget(c.other)) return error = c.name + ": \"" + c.other + "\" is not " + kTarget, false;
        }
        static const char* kAxes[] = {"x", "y", "z"};
        // Writes from index 0: "@/Door 0 1 0" gives other = /Door and numbers = (0, 1, 0). With
        // two axes z keeps its 0.
        for (int i = 0; i < axes; ++i)
            if (!number(kAxes[i], c.numbers[i])) return false;
        return true;
    };
    // The words for an operation of that many arguments, the whole rest for one taking a text.
    auto callArguments = [&] {
        // Splits a copy, so that `words` still holds the whole tail for c.text: "big sale # now"
        // gives the words big and sale, but the text "big sale # now".
        Words args{words.rest, true, {}};
        while (args.Next(word)) c.words.push_back(word);
        if (!args.error.empty()) return error = c.name + ": " + args.error, false;
        words.commentsEnd = false;
        c.text = words.Rest();
        return true;
    };
    // Number arguments fill c.numbers in the order written, three at most. A point starts at index
    // 0 whatever this says, so one row cannot combine the two.
    int numbersRead = 0;

    auto read = [&](const Argument& argument) {
        using K = Argument::Kind;
        switch (argument.kind) {
            case K::Seconds:
                return seconds();
            case K::Count:
                return count(argument.what);
            case K::Number:
                return number(argument.what, c.numbers[numbersRead++]);
            case K::Target:
                return target();
            case K::Address:
                return address();
            case K::Mode:
                return mode(argument.modes, argument.what);
            case K::Point:
                return point(3, "X Y Z or @OTHER DX DY DZ");
            case K::ScreenPoint:
                // Set even when plain X Y follow; PointFrom looks at it only when `other` is
                // filled.
                c.otherIsElement = true;
                return point(2, "X Y or @TARGET DX DY");
            case K::Text:
                return rest(argument.what);
            case K::CallArguments:
                return callArguments();
        }
        return false;
    };
    for (auto& argument : c.row->arguments)
        if (!read(argument)) return false;
    // "wait 2 3" stops here with unexpected "3", while "wait 2 # pause" passes.
    if (words.commentsEnd && !words.AtEnd())
        return error = c.name + ": unexpected \"" + words.Rest() + "\" after the command", false;
    return true;
}

// --- running it ---

int ScriptDriver::Run() {
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        const Command& command = commands_[i];
        switch (command.row->run(*this, command)) {
            case Outcome::Next:
                break;
            case Outcome::Failed:
                return 1;
            case Outcome::Bad:
                return 2;
            case Outcome::Quit:
                return 0;
            case Outcome::Ended:
                // A game that ends is a success only if nothing was left to run, since the last
                // command may be the one meant to end it. Quit differs: it gives 0 whatever
                // follows.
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

// Puts the command's name in front, as callers pass bare reasons such as those of FindTarget.
ScriptDriver::Outcome ScriptDriver::Bad(const Command& command, const std::string& what) {
    Note(command, command.name + ": " + what);
    return Outcome::Bad;
}

// Prints `what` unchanged: callers already begin it with the command's name.
ScriptDriver::Outcome ScriptDriver::Failed(const Command& command, const std::string& what) {
    Note(command, what);
    return Outcome::Failed;
}

// Stops at the first Step that returns false, so no frame is asked of a game that has ended. Zero
// frames count as still running.
bool ScriptDriver::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        if (!app_.Step()) return false;
    return true;
}

bool ScriptDriver::RunSeconds(double seconds) {
    // If each frame adds 1/60 second, 0.5 seconds take 30 steps: the clock then stands at about
    // start + 0.5, past this slightly earlier end, where rounding might otherwise cost a 31st.
    // Zero seconds run no frame.
    double end = Time::UnscaledClock() + seconds - kTimeEpsilon;
    while (Time::UnscaledClock() < end)
        if (!app_.Step()) return false;
    return true;
}

ScriptDriver::Outcome ScriptDriver::WaitFor(const Command& c, const std::function<bool()>& met,
                                            const std::string& waitedFor) {
    double start = Time::UnscaledClock();
    auto failed = [&](const std::string& why) {
        return Failed(c, c.name + " " + c.text + " failed: " + why + " (the active scene is \"" +
                             app_.GetScenes().ActiveSceneName() + "\")");
    };
    // The condition is tested before the limit and before any step, so one already met costs no
    // frame and one met by the last allowed frame still counts. With a limit of 0 it is tested
    // just once.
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
            // Written only on a match. It points into logLines_, so it must be used before another
            // log line can make the vector move its strings.
            if (first && found == 0) *first = &line;
            ++found;
        }
    return found;
}

// `target` must not be empty, as its first character chooses the kind of search; Parse has checked
// the shape of what a script names.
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
    // The second pass takes in inactive objects as well. It meets the active ones again, but none
    // of them matched, or it would not be reached.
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

// Splits at the first colon and the first dot after it: /Hall/Door:Lock.open gives the path
// /Hall/Door, the type Lock and the member open. In :Lamp.light.color the path is empty and the
// member is light.color, which FindField takes apart further.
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
    // Happens only with a path: a search by type has already checked that the object carries the
    // component.
    if (!component) error = object->Path() + " has no " + typeName;
    return component;
}

// Follows the member one name at a time. For light.color it finds `light` in the component, steps
// into that record, then finds `color` there. `shown` grows along the way, so an error names the
// exact spot where the walk stopped. `place` is written only on success.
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
        // Holder and info have to move together, as a field's functions fit only the record type
        // that `info` describes.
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
    // z is 0, so the point that PointFrom adds up stays flat.
    centre = {c.x, c.y, 0};
    return true;
}

// Adds the numbers to the other object's place: with an element centred at (400, 300),
// "@:PlayButton 10 -5" gives (410, 295, 0). Without an @OTHER the numbers are the point itself.
bool ScriptDriver::PointFrom(const Command& c, glm::vec3& point, std::string& error) const {
    point = c.numbers;
    if (c.other.empty()) return true;
    glm::vec3 base;
    if (c.otherIsElement) {
        if (!ElementCentre(c.other, base, error)) return false;
    } else {
        SceneObject* other = FindTarget(c.other, error);
        if (!other) return false;
        base = other->Position();
    }
    point += base;
    return true;
}

// Goes down the whole subtree, since children are carried along with a parent that moves. An
// object's own components are told before those of its children, and components no longer alive
// are passed over.
void ScriptDriver::TellMovedByHand(SceneObject& object) {
    for (auto& component : object.Components())
        if (auto* told = dynamic_cast<MovedByHand*>(component.get()); told && component->IsAlive())
            told->OnMovedByHand();
    for (std::size_t i = 0; i < object.ChildCount(); ++i) TellMovedByHand(*object.Child(i));
}

// Tries the same text first, then one to four numbers, then booleans. Shown 0.30001 against wanted
// 0.3 differs by 0.00001 and passes; "1 2" against "1 2 3" fails at n = 2, where only the first
// can be read.
bool ScriptDriver::SameValue(const std::string& shown, const std::string& wanted) {
    if (shown == wanted) return true;
    // Numbers and vectors within a small tolerance, as long as both have as many numbers.
    for (int n = 1; n <= 4; ++n) {
        float a[4], b[4];
        if (!field_text::ParseFloats(shown, a, n)) continue;
        if (!field_text::ParseFloats(wanted, b, n)) return false;
        // Negating the <= makes a difference that is not a number count as unequal.
        for (int i = 0; i < n; ++i)
            if (!(std::abs(a[i] - b[i]) <= kExpectTolerance)) return false;
        return true;
    }
    bool value = false;
    // `shown` must be spelled exactly True or False, while `wanted` may be any spelling ParseBool
    // takes.
    if ((shown == "True" || shown == "False") && field_text::ParseBool(wanted, value))
        return value == (shown == "True");
    return false;
}

}  // namespace engine
