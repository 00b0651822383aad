// The stored settings file: whatever the bytes in settings.json, opening it never crashes, and what the
// store then saves opens again without a single warning and saves to the same text.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"
#include "fuzz/FuzzFolder.h"
#include "fuzz/FuzzTarget.h"

namespace {
std::string Text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

TOCADISCOS_FUZZ_TARGET(StoredSettings) {
    static const fuzz::FuzzFolder folder("settings");
    static int complaints = 0;
    static const int sink = engine::Log::AddSink([](engine::LogLevel level, std::string_view) {
        if (level != engine::LogLevel::Info) ++complaints;
    });
    (void)sink;
    folder.Empty();
    std::filesystem::path file = folder.Path() / "settings.json";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    engine::StoredSettings::Open(folder.Path());
    if (!engine::StoredSettings::Flush()) std::abort();
    std::string saved = Text(file);
    complaints = 0;
    engine::StoredSettings::Open(folder.Path());
    if (complaints != 0 || !engine::StoredSettings::Flush() || Text(file) != saved) std::abort();
    return 0;
}
