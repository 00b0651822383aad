#pragma once
#include <cstdio>
#include <string>

namespace engine {

// What the window and sound libraries print on the standard error while they start (a display
// server's complaints, a missing sound card) is held back from the console for as long as this lives,
// then kept in the log at the quiet level, each line after `source`: the game's own lines come first
// and alone.
class LibraryChatter {
  public:
    explicit LibraryChatter(std::string source);
    ~LibraryChatter();
    LibraryChatter(const LibraryChatter&) = delete;
    LibraryChatter& operator=(const LibraryChatter&) = delete;

  private:
    std::string source_;
    std::FILE* held_ = nullptr;
    int console_ = -1;  // the standard error as it was
};

}  // namespace engine
