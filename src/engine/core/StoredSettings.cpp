#include "engine/core/StoredSettings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

using Value = std::variant<int, float>;
using ValueMap = std::map<std::string, Value, std::less<>>;

struct Store {
    fs::path folder;
    fs::path file;
    ValueMap values;
    // Only a settings.json that loaded cleanly or that this store wrote may become the previous good copy.
    bool fileIsGood = false;
};

Store& TheStore() {
    static Store store;
    return store;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

std::string ErrnoText() {
    return std::strerror(errno);
}

// A file descriptor closed when it goes out of scope; Close reports what a plain close would hide.
class OpenFile {
  public:
    explicit OpenFile(int descriptor) : descriptor_(descriptor) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    int Descriptor() const { return descriptor_; }
    bool Close() {
        int result = ::close(descriptor_);
        descriptor_ = -1;
        return result == 0;
    }

  private:
    int descriptor_;
};

bool ReadWholeFile(const fs::path& path, std::string& text, std::string& fault) {
    OpenFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Descriptor() < 0) {
        fault = ErrnoText();
        return false;
    }
    char buffer[8192];
    for (;;) {
        ssize_t count = ::read(file.Descriptor(), buffer, sizeof buffer);
        if (count == 0) return true;
        if (count < 0) {
            if (errno == EINTR) continue;
            fault = ErrnoText();
            return false;
        }
        text.append(buffer, static_cast<size_t>(count));
    }
}

// Writes TEXT as the whole content of PATH and waits until it is on the disk.
bool WriteDurably(const fs::path& path, const std::string& text, std::string& fault) {
    OpenFile file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (file.Descriptor() < 0) {
        fault = ErrnoText();
        return false;
    }
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t count = ::write(file.Descriptor(), data, left);
        if (count < 0) {
            if (errno == EINTR) continue;
            fault = ErrnoText();
            return false;
        }
        data += count;
        left -= static_cast<size_t>(count);
    }
    if (::fsync(file.Descriptor()) != 0 || !file.Close()) {
        fault = ErrnoText();
        return false;
    }
    return true;
}

// Makes the renames inside FOLDER durable.
bool SyncFolder(const fs::path& folder, std::string& fault) {
    OpenFile directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Descriptor() < 0) {
        fault = ErrnoText();
        return false;
    }
    // EINVAL: the file system does not sync folders, and there is nothing more to wait for.
    if (::fsync(directory.Descriptor()) != 0 && errno != EINVAL) {
        fault = ErrnoText();
        return false;
    }
    return true;
}

// The file being replaced becomes the previous good copy. A hard link leaves settings.json in place
// throughout, and renaming the link over the old copy swaps it in one step.
void RefreshPreviousCopy(const fs::path& file) {
    fs::path previous = WithSuffix(file, ".bak");
    fs::path staged = WithSuffix(previous, ".tmp");
    ::unlink(staged.c_str());  // left behind by a save killed at this point
    if (::link(file.c_str(), staged.c_str()) == 0 && ::rename(staged.c_str(), previous.c_str()) == 0) return;
    std::string fault = ErrnoText();
    ::unlink(staged.c_str());
    Log::Warning(Format("Could not refresh the previous good copy {0}: {1}", previous.string(), fault));
}

bool IsWritableKey(std::string_view key) {
    // The file is UTF-8 JSON; the JSON library's own check decides what it can write.
    try {
        (void)nlohmann::json(key).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

std::optional<Value> ValueFromJson(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(INT_MAX)) return static_cast<int>(number);
    } else if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        if (number >= INT_MIN && number <= INT_MAX) return static_cast<int>(number);
    } else if (value.is_number_float()) {
        double number = value.get<double>();
        if (std::isfinite(number) && std::fabs(number) <= FLT_MAX) return static_cast<float>(number);
    }
    return std::nullopt;
}

enum class LoadOutcome { Missing, Loaded, Unreadable };

struct LoadResult {
    LoadOutcome outcome;
    std::string fault;  // why an unreadable file is unreadable
    bool skippedKeys = false;
};

LoadResult LoadFile(const fs::path& path, ValueMap& values) {
    std::error_code error;
    if (fs::symlink_status(path, error).type() == fs::file_type::not_found) return {LoadOutcome::Missing, {}};
    std::string text, fault;
    if (!ReadWholeFile(path, text, fault)) return {LoadOutcome::Unreadable, "cannot be read: " + fault};
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& parseError) {
        return {LoadOutcome::Unreadable, parseError.what()};
    }
    if (!document.is_object())
        return {LoadOutcome::Unreadable,
                Format("holds a {0} where an object of settings belongs", document.type_name())};
    ValueMap loaded;
    bool skippedKeys = false;
    for (const auto& [key, json] : document.items()) {
        if (std::optional<Value> value = ValueFromJson(json)) {
            loaded.insert_or_assign(key, *value);
        } else {
            Log::Warning(
                Format("Stored settings file {0}: \"{1}\" holds {2}, which is not an int or a float; skipped",
                       path.string(), key, json.dump()));
            skippedKeys = true;
        }
    }
    values = std::move(loaded);
    return {LoadOutcome::Loaded, {}, skippedKeys};
}

// settings.json.broken-<local time>, with a count added when that name is taken.
fs::path FreeAsideName(const fs::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, ".broken-%Y%m%d-%H%M%S", &local);
    fs::path base = WithSuffix(file, stamp);
    fs::path candidate = base;
    std::error_code error;
    for (int count = 2; fs::exists(fs::symlink_status(candidate, error)); ++count)
        candidate = WithSuffix(base, Format("-{0}", count));
    return candidate;
}

// An unreadable file moves out of the way so it is never loaded again, yet stays for a person to recover.
void SetAsideUnreadable(const fs::path& file, const std::string& fault) {
    fs::path aside = FreeAsideName(file);
    std::error_code error;
    fs::rename(file, aside, error);
    if (error)
        Log::Error(Format("Stored settings file {0} is unreadable ({1}) and could not be set aside: {2}",
                          file.string(), fault, error.message()));
    else
        Log::Error(Format("Stored settings file {0} is unreadable ({1}); set aside as {2}", file.string(),
                          fault, aside.string()));
}

// A file with skipped keys stays in use; a copy keeps the skipped values once saves have replaced it.
void KeepCopyWithSkippedKeys(const fs::path& file) {
    fs::path aside = FreeAsideName(file);
    std::error_code error;
    fs::copy_file(file, aside, error);
    if (error)
        Log::Warning(Format("Could not keep a copy of {0} with its skipped values: {1}", file.string(),
                            error.message()));
    else
        Log::Warning(
            Format("A copy of {0} with its skipped values is kept as {1}", file.string(), aside.string()));
}

// Loads PATH into the store; true when the store now holds it.
bool LoadInto(Store& store, const fs::path& path) {
    LoadResult result = LoadFile(path, store.values);
    if (result.outcome == LoadOutcome::Unreadable) SetAsideUnreadable(path, result.fault);
    if (result.outcome != LoadOutcome::Loaded) return false;
    if (result.skippedKeys) KeepCopyWithSkippedKeys(path);
    return true;
}

const Value* Find(std::string_view key) {
    const ValueMap& values = TheStore().values;
    auto found = values.find(key);
    return found == values.end() ? nullptr : &found->second;
}

template <class T>
void Set(std::string_view key, T value) {
    ValueMap& values = TheStore().values;
    if (auto found = values.find(key); found != values.end()) {
        found->second = value;
        return;
    }
    if (!IsWritableKey(key)) {
        Log::Warning("A stored settings key that is not valid UTF-8 text was refused");
        return;
    }
    values.emplace(std::string(key), value);
}

int TruncatedToInt(float value) {
    if (value >= 2147483648.0f) return INT_MAX;
    if (value <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}
}  // namespace

void StoredSettings::Open(const fs::path& folder) {
    Store& store = TheStore();
    store.folder = folder;
    store.file = folder / "settings.json";
    store.values.clear();
    store.fileIsGood = false;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        Log::Error(
            Format("Could not create the stored settings folder {0}: {1}", folder.string(), error.message()));

    if (LoadInto(store, store.file)) {
        store.fileIsGood = true;
        return;
    }
    fs::path previous = WithSuffix(store.file, ".bak");
    if (LoadInto(store, previous))
        Log::Warning(Format("Stored settings loaded from the previous good copy {0}", previous.string()));
}

int StoredSettings::GetInt(std::string_view key, int fallback) {
    const Value* value = Find(key);
    if (value == nullptr) return fallback;
    if (const int* stored = std::get_if<int>(value)) return *stored;
    return TruncatedToInt(std::get<float>(*value));
}

float StoredSettings::GetFloat(std::string_view key, float fallback) {
    const Value* value = Find(key);
    if (value == nullptr) return fallback;
    if (const float* stored = std::get_if<float>(value)) return *stored;
    return static_cast<float>(std::get<int>(*value));
}

void StoredSettings::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void StoredSettings::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Warning(Format("Stored setting \"{0}\" refused: {1} cannot be saved", key, value));
        return;
    }
    Set(key, value);
}

bool StoredSettings::HasKey(std::string_view key) {
    return Find(key) != nullptr;
}

void StoredSettings::DeleteKey(std::string_view key) {
    ValueMap& values = TheStore().values;
    if (auto found = values.find(key); found != values.end()) values.erase(found);
}

bool StoredSettings::Flush() {
    Store& store = TheStore();
    if (store.folder.empty()) {
        Log::Error("Stored settings cannot be saved before a folder is opened");
        return false;
    }
    nlohmann::json document = nlohmann::json::object();
    for (const auto& entry : store.values)
        std::visit([&](auto number) { document[entry.first] = number; }, entry.second);
    std::string text = document.dump(2) + "\n";

    fs::path temporary = WithSuffix(store.file, ".tmp");
    auto failed = [&](const std::string& fault) {
        ::unlink(temporary.c_str());
        Log::Error(Format("Could not save stored settings to {0}: {1}", store.file.string(), fault));
        return false;
    };
    std::string fault;
    if (!WriteDurably(temporary, text, fault)) return failed(fault);
    if (store.fileIsGood) RefreshPreviousCopy(store.file);
    if (::rename(temporary.c_str(), store.file.c_str()) != 0) return failed(ErrnoText());
    store.fileIsGood = true;
    if (!SyncFolder(store.folder, fault)) {
        Log::Error(Format("Saved stored settings to {0} but could not sync its folder: {1}",
                          store.file.string(), fault));
        return false;
    }
    return true;
}

const fs::path& StoredSettings::Folder() {
    return TheStore().folder;
}

}  // namespace engine
