#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Debug is the quiet level: what libraries say about themselves, kept in the log file but not shown.
enum class LogLevel { Debug, Info, Warning, Error };

// The game's log. Every line goes to each sink as it is written; standard output and the log file of
// the last run are sinks the application adds, the script driver adds one to check what was logged.
class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // "[info] TEXT", "[warning] TEXT", "[error] TEXT" or "[debug] TEXT": how a line is shown on screen
    // and in the file.
    static std::string Line(LogLevel level, std::string_view text);
};

}  // namespace engine
