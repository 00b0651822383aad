/*
 * Registers a log sink on construction and removes it on destruction, keeping the text of lines
 * whose level is not Info so that a test can search them.
 */
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

// The warnings and errors logged while it lives.
class LoggedLines {
  public:
    LoggedLines() {
        sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            if (level != engine::LogLevel::Info) lines_.emplace_back(text);
        });
    }
    ~LoggedLines() { engine::Log::RemoveSink(sink_); }
    // The sink captures this and the destructor removes it by id, so a copy would remove the
    // original's sink.
    LoggedLines(const LoggedLines&) = delete;
    LoggedLines& operator=(const LoggedLines&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view part) const {
        for (const std::string& line : lines_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    void Clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
    int sink_ = 0;
};
