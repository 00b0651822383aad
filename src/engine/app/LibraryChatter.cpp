#include "engine/app/LibraryChatter.h"

#include <unistd.h>

#include <iostream>

#include "engine/core/Log.h"

namespace engine {

LibraryChatter::LibraryChatter(std::string source) : source_(std::move(source)) {
    std::fflush(stderr);
    // A file, not a pipe: a library that says much would fill a pipe nobody reads yet and stop there.
    held_ = std::tmpfile();
    if (!held_) return;
    console_ = ::dup(STDERR_FILENO);
    if (console_ < 0 || ::dup2(::fileno(held_), STDERR_FILENO) < 0) {
        if (console_ >= 0) ::close(console_);
        console_ = -1;
        std::fclose(held_);
        held_ = nullptr;
    }
}

LibraryChatter::~LibraryChatter() {
    if (!held_) return;
    std::fflush(stderr);
    std::cerr.flush();
    ::dup2(console_, STDERR_FILENO);
    ::close(console_);
    std::rewind(held_);
    std::string line;
    for (int c = std::fgetc(held_);; c = std::fgetc(held_)) {
        if (c == EOF || c == '\n') {
            if (!line.empty()) Log::Debug(source_ + ": " + line);
            line.clear();
            if (c == EOF) break;
        } else if (c != '\r') {
            line += static_cast<char>(c);
        }
    }
    std::fclose(held_);
}

}  // namespace engine
