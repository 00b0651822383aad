#pragma once

namespace engine {

// Makes one object the instance of its service that T::Current() answers while it lives, and puts
// back the one before when it goes, as tests build services inside one another:
//   class AudioSystem { ... static AudioSystem* Current() { return CurrentInstance<AudioSystem>::Get(); }
//                       CurrentInstance<AudioSystem> current_{this}; };   // the last member
// As the last member it is current only once every other member is made, and stops being current
// before any of them goes.
template <class T>
class CurrentInstance {
  public:
    explicit CurrentInstance(T* self) : previous_(current_) { current_ = self; }
    ~CurrentInstance() { current_ = previous_; }
    CurrentInstance(const CurrentInstance&) = delete;
    CurrentInstance& operator=(const CurrentInstance&) = delete;

    static T* Get() { return current_; }

  private:
    T* previous_;
    static inline T* current_ = nullptr;
};

}  // namespace engine
