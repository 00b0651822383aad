#pragma once
#include <unistd.h>

namespace engine {

// A file descriptor closed when it goes out of scope; Close reports what a plain close would hide.
class FileDescriptor {
  public:
    explicit FileDescriptor(int value = -1) : value_(value) {}
    FileDescriptor(FileDescriptor&& other) noexcept : value_(other.value_) { other.value_ = -1; }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            Close();
            value_ = other.value_;
            other.value_ = -1;
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Close(); }

    int Value() const { return value_; }
    bool IsOpen() const { return value_ >= 0; }
    bool Close() {
        if (value_ < 0) return true;
        int result = ::close(value_);
        value_ = -1;
        return result == 0;
    }

  private:
    int value_;
};

}  // namespace engine
