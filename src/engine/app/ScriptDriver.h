#pragma once
#include <functional>
#include <glm/vec3.hpp>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Application;
class Component;
class SceneObject;
struct FieldInfo;

// Runs a script of driver commands against the running game, one command a line ("#" starts a comment
// line; after the words of a command that does not end in a text, "#" starts a comment too).
// A TARGET is "/Path/From/Root" or ":Type", the object carrying the first component of that type (an
// active one first, else an inactive one), in the active scene or among the objects kept across loads.
// An ADDRESS is "PATH:Type.member", PATH optional, the member a field (a record's field as
// "record.field") or an operation. A word may be put in double quotes when it holds spaces.
//
// The whole script is read before the game starts: a line that cannot be understood stops the run with
// status 2 before anything happens. A target that cannot be found, or a value that a field does not
// take, stops it with status 2 when the line is reached; a failed expectation or wait with status 1.
// Waits count the game's unscaled seconds, which pass while it is paused; headless they are simulated
// frames, not the machine's time.
class ScriptDriver {
  public:
    // Log lines are counted from here on: create it as the run begins.
    ScriptDriver(Application& app, std::ostream& out);
    ~ScriptDriver();
    ScriptDriver(const ScriptDriver&) = delete;
    ScriptDriver& operator=(const ScriptDriver&) = delete;

    // Reads the script; false after printing a line for every command that cannot be understood.
    bool Load(std::string_view script);
    // Runs the commands in order; the exit status of the run (0, 1 or 2).
    int Run();

    static constexpr int kClickPointer = -2;  // never a finger, nor the mouse standing in for one
    static constexpr double kDefaultWaitLimit = 60;

  private:
    struct Command;
    enum class Outcome { Next, Failed, Bad, Ended, Quit };
    // One word (or group of words) of a command, in the order written.
    struct Argument {
        enum class Kind {
            Seconds,        // a number of 0 or more
            Count,          // a whole number of 0 or more
            Number,         // the next of the command's numbers
            Target,         // TARGET
            Address,        // ADDRESS
            Mode,           // one of `modes`
            Point,          // X Y Z, or @OTHER DX DY DZ: another object's place plus an offset
            ScreenPoint,    // X Y, or @TARGET DX DY: the centre of a UI element plus an offset
            Text,           // the rest of the line
            CallArguments,  // the words after a call's address, and all of them as one text
        };
        Kind kind;
        const char* what = "";  // as an error names it
        std::vector<std::string_view> modes = {};
    };
    // One driver command: its name, its arguments and what it does.
    struct CommandRow {
        const char* name;
        std::vector<Argument> arguments;
        Outcome (*run)(ScriptDriver& driver, const Command& command);
    };
    struct Command {
        int line = 0;
        const CommandRow* row = nullptr;
        std::string name;                // the command word, as written
        std::string target;              // TARGET or ADDRESS, as written
        std::string other;               // the @OTHER (or @TARGET of touch) object, when given
        bool otherIsElement = false;     // @TARGET names a UI element, whose centre is the base point
        std::string text;                // TEXT, NAME, VALUE, FILE, or the words after a call's address
        std::string mode;                // down, up, move, press, on, off
        std::vector<std::string> words;  // a call's arguments
        glm::vec3 numbers{0};
        double seconds = 0;
        int count = 0;  // frames, a finger's id, a log line count
    };
    // Every command the driver knows (ScriptDriverCommands.cpp).
    static const std::vector<CommandRow>& Commands();

    // A field reached through an ADDRESS: the record that holds it and its description.
    struct FieldPlace {
        void* holder = nullptr;
        const FieldInfo* field = nullptr;
    };
    bool Parse(int line, std::string_view text, Command& command, std::string& error) const;
    Outcome Bad(const Command& command, const std::string& what);
    Outcome Failed(const Command& command, const std::string& what);
    void Note(const Command& command, const std::string& what);

    // Frames. False once the game has ended.
    bool RunFrames(int frames);
    bool RunSeconds(double seconds);
    Outcome WaitFor(const Command& command, const std::function<bool()>& met, const std::string& notMet);
    static Outcome Ran(bool running) { return running ? Outcome::Next : Outcome::Ended; }

    SceneObject* FindTarget(const std::string& target, std::string& error) const;
    Component* FindComponent(const std::string& address, std::string& member, std::string& error) const;
    bool FindField(const std::string& address, FieldPlace& place, std::string& error) const;
    bool ElementCentre(const std::string& target, glm::vec3& centre, std::string& error) const;
    bool PointFrom(const Command& command, glm::vec3& point, std::string& error) const;
    static void TellMovedByHand(SceneObject& object);
    static bool SameValue(const std::string& shown, const std::string& wanted);
    int LogLinesContaining(std::string_view text, const std::string** first = nullptr) const;

    Application& app_;
    std::ostream& out_;
    std::vector<Command> commands_;
    std::vector<std::string> logLines_;
    std::size_t waitLogCursor_ = 0;
    double waitLimit_ = kDefaultWaitLimit;
    int logSink_ = 0;
};

}  // namespace engine
