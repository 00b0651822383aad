#include "engine/core/Log.h"

#include <vector>

namespace engine {
namespace {
struct SinkEntry {
    int id;
    Log::Sink sink;
};
std::vector<SinkEntry>& Sinks() {
    static std::vector<SinkEntry> sinks;
    return sinks;
}
int nextSinkId = 1;
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    // A sink may add or remove sinks while it runs; it works on a copy of the list.
    auto sinks = Sinks();
    for (auto& entry : sinks) entry.sink(level, text);
}

int Log::AddSink(Sink sink) {
    int id = nextSinkId++;
    Sinks().push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    std::erase_if(Sinks(), [id](const SinkEntry& e) { return e.id == id; });
}

std::string Log::Line(LogLevel level, std::string_view text) {
    const char* tag = level == LogLevel::Debug     ? "[debug] "
                      : level == LogLevel::Info    ? "[info] "
                      : level == LogLevel::Warning ? "[warning] "
                                                   : "[error] ";
    return std::string(tag).append(text);
}

}  // namespace engine
