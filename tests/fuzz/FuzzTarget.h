#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

// A fuzz target is one function of bytes that must neither crash, hang nor trip a sanitizer, whatever
// the bytes. Each registers itself by name: the suite replays every corpus through it (CorpusReplayTest),
// and built as a fuzzer (TOCADISCOS_FUZZER, one target a program) it is also libFuzzer's entry point.
//
//   TOCADISCOS_FUZZ_TARGET(SceneReader) { ... data, size ...; return 0; }
namespace fuzz {
using Target = int (*)(const std::uint8_t* data, std::size_t size);

inline std::map<std::string, Target>& Targets() {
    static std::map<std::string, Target> targets;
    return targets;
}

struct Registration {
    Registration(const char* name, Target target) { Targets()[name] = target; }
};
}  // namespace fuzz

#ifdef TOCADISCOS_FUZZER
#define TOCADISCOS_FUZZ_ENTRY(Name)                                                     \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
        return Fuzz##Name(data, size);                                                  \
    }
#else
#define TOCADISCOS_FUZZ_ENTRY(Name)
#endif

#define TOCADISCOS_FUZZ_TARGET(Name)                                            \
    int Fuzz##Name(const std::uint8_t* data, std::size_t size);                 \
    static const fuzz::Registration fuzzRegistration##Name(#Name, &Fuzz##Name); \
    TOCADISCOS_FUZZ_ENTRY(Name)                                                 \
    int Fuzz##Name(const std::uint8_t* data, std::size_t size)
