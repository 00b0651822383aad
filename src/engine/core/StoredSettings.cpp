#include "engine/core/StoredSettings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/DataFolder.h"
#include "engine/core/FileDescriptor.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/TextFile.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

constexpr const char* kTemporaryInfix = ".tmp-";
constexpr std::size_t kLargestFile = std::size_t{4} << 20;  // thousands of times what the game stores
constexpr std::size_t kMostKeysNamed = 20;

using Value = std::variant<int, float>;
using ValueMap = std::map<std::string, Value, std::less<>>;

struct Store {
    fs::path folder;
    fs::path file;
    ValueMap values;
    // Only a settings.json that loaded cleanly or that this store wrote may become the previous good copy.
    bool fileIsGood = false;
    // Why settings.json could not be read when it was there; it is not saved over while this is set.
    std::string unreadable;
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

// Writes TEXT to a new temporary file beside FILE and waits until it is on the disk; MADE names it. The
// name is unique and made exclusively, so a planted link is never followed and two writers never share.
bool WriteTemporary(const fs::path& file, const std::string& text, fs::path& made, std::string& fault) {
    std::string name = WithSuffix(file, kTemporaryInfix).string() + "XXXXXX";
    FileDescriptor temporary(::mkostemp(name.data(), O_CLOEXEC));  // 0600: the player's data is theirs
    if (temporary.Value() < 0) {
        fault = ErrnoText();
        return false;
    }
    made = name;
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t count = ::write(temporary.Value(), data, left);
        if (count < 0) {
            if (errno == EINTR) continue;
            fault = ErrnoText();
            return false;
        }
        data += count;
        left -= static_cast<size_t>(count);
    }
    if (::fsync(temporary.Value()) != 0 || !temporary.Close()) {
        fault = ErrnoText();
        return false;
    }
    return true;
}

// Temporary files of saves killed half way; with the folder locked to this copy of the game, nobody
// else is writing them.
void RemoveStaleTemporaries(const fs::path& file) {
    std::string prefix = WithSuffix(file, kTemporaryInfix).filename().string();
    std::error_code error;
    for (fs::directory_iterator entry(file.parent_path(), error), end; !error && entry != end;
         entry.increment(error))
        if (entry->path().filename().string().starts_with(prefix)) ::unlink(entry->path().c_str());
}

// Makes the renames inside FOLDER durable.
bool SyncFolder(const fs::path& folder, std::string& fault) {
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Value() < 0) {
        fault = ErrnoText();
        return false;
    }
    // EINVAL: the file system does not sync folders, and there is nothing more to wait for.
    if (::fsync(directory.Value()) != 0 && errno != EINVAL) {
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

// The flat object of settings, read without building a document: a value that is not an int or a
// float, however large or deeply nested, costs its key alone.
class SettingsReader : public nlohmann::json_sax<nlohmann::json> {
  public:
    // Each skipped key and what it holds, cut short.
    using Skipped = std::map<std::string, std::string, std::less<>>;
    ValueMap values;
    Skipped skipped;
    std::string notAnObject;  // the kind of a top value that is not an object
    std::optional<std::size_t> brokenAt;
    std::string brokenWhat;

    bool null() override { return Scalar("null", "null"); }
    bool boolean(bool value) override { return Scalar("boolean", value ? "true" : "false"); }
    bool number_integer(number_integer_t value) override {
        if (value >= INT_MIN && value <= INT_MAX) return Number(static_cast<int>(value));
        return Scalar("number", std::to_string(value));
    }
    bool number_unsigned(number_unsigned_t value) override {
        if (value <= static_cast<std::uint64_t>(INT_MAX)) return Number(static_cast<int>(value));
        return Scalar("number", std::to_string(value));
    }
    bool number_float(number_float_t value, const string_t& text) override {
        if (std::isfinite(value) && std::fabs(value) <= FLT_MAX) return Number(static_cast<float>(value));
        return Scalar("number", JsonText::Cut(text));
    }
    bool string(string_t& value) override {
        return Scalar("string", JsonText::Excerpt(nlohmann::json(value)));
    }
    bool binary(binary_t&) override { return Scalar("binary", "binary data"); }
    bool start_object(std::size_t) override { return Open("object", "an object"); }
    bool start_array(std::size_t) override { return Open("array", "a list"); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& name) override {
        if (depth_ == 1) key_ = name;
        return true;
    }
    bool parse_error(std::size_t byte, const std::string&,
                     const nlohmann::detail::exception& error) override {
        brokenAt = byte;
        brokenWhat = error.what();
        return false;
    }

  private:
    // The top value must be an object; inside it, one value a key; deeper values belong to a skipped key.
    bool Scalar(const char* kind, std::string held) {
        if (depth_ == 0) return notAnObject = kind, false;
        if (depth_ == 1) Skip(std::move(held));
        return true;
    }
    bool Open(const char* kind, const char* held) {
        if (depth_ == 0 && std::string_view(kind) != "object") return notAnObject = kind, false;
        if (depth_ == 1) Skip(held);
        ++depth_;
        return true;
    }
    bool Close() {
        --depth_;
        return true;
    }
    bool Number(Value value) {
        if (depth_ == 0) return notAnObject = "number", false;
        if (depth_ != 1) return true;
        values.insert_or_assign(key_, value);
        skipped.erase(key_);  // of two values under one key the last counts, as everywhere in JSON
        return true;
    }
    void Skip(std::string held) {
        values.erase(key_);
        skipped.insert_or_assign(key_, std::move(held));
    }
    int depth_ = 0;
    std::string key_;
};

enum class LoadOutcome { Missing, Loaded, Denied, Unreadable };

struct LoadResult {
    LoadOutcome outcome;
    std::string fault;  // why the file could not be loaded
    ValueMap values;
    SettingsReader::Skipped skipped;
};

LoadResult LoadFile(const fs::path& path) {
    std::string text, fault;
    switch (TextFile::Read(path, text, fault, kLargestFile)) {
        case TextFile::Outcome::Missing:
            return {LoadOutcome::Missing, {}, {}, {}};
        case TextFile::Outcome::Denied:
            return {LoadOutcome::Denied, fault, {}, {}};
        case TextFile::Outcome::Failed:
            return {LoadOutcome::Unreadable, "cannot be read: " + fault, {}, {}};
        case TextFile::Outcome::Read:
            break;
    }
    std::string quoted = JsonText::QuoteHugeNumbers(text);
    SettingsReader reader;
    if (!nlohmann::json::sax_parse(quoted, &reader)) {
        if (reader.brokenAt)
            return {LoadOutcome::Unreadable,
                    JsonText::BrokenAt(quoted, *reader.brokenAt, reader.brokenWhat),
                    {},
                    {}};
        return {LoadOutcome::Unreadable,
                Format("holds a {0} where an object of settings belongs", reader.notAnObject),
                {},
                {}};
    }
    return {LoadOutcome::Loaded, {}, std::move(reader.values), std::move(reader.skipped)};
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

// The values of a loaded file go into the store; each skipped key is reported by name, and a copy of the
// file keeps what they held once saves have replaced it.
void Take(Store& store, LoadResult& loaded, const fs::path& path) {
    store.values = std::move(loaded.values);
    std::size_t named = 0;
    for (const auto& [key, held] : loaded.skipped) {
        // A file of countless bad keys names the first few: the copy kept holds them all.
        if (named++ == kMostKeysNamed) {
            Log::Warning(Format("Stored settings file {0}: {1} more keys skipped", path.string(),
                                static_cast<int>(loaded.skipped.size() - kMostKeysNamed)));
            break;
        }
        Log::Warning(
            Format("Stored settings file {0}: \"{1}\" holds {2}, which is not an int or a float; skipped",
                   path.string(), JsonText::Cut(key), held));
    }
    if (!loaded.skipped.empty()) KeepCopyWithSkippedKeys(path);
}

// A skipped key is worth its last good value: the previous good copy gives it back when it holds it.
void RecoverSkipped(Store& store, const SettingsReader::Skipped& skipped, const fs::path& previous) {
    if (skipped.empty()) return;
    LoadResult older = LoadFile(previous);
    for (const auto& [key, held] : skipped) {
        auto found = older.values.find(key);
        if (found == older.values.end()) continue;
        store.values.insert(*found);
        Log::Warning(Format("Stored setting \"{0}\" taken from the previous good copy {1}",
                            JsonText::Cut(key), previous.string()));
    }
}

// A file that did not load: one the player may not read is left as it is, and saves leave it alone too
// until it can be read again; anything else unreadable is set aside.
void ReportNotLoaded(Store& store, const LoadResult& result, const fs::path& path) {
    if (result.outcome == LoadOutcome::Unreadable) SetAsideUnreadable(path, result.fault);
    if (result.outcome != LoadOutcome::Denied) return;
    Log::Error(Format("Stored settings file {0} cannot be read ({1}); it is left as it is and not saved over",
                      path.string(), result.fault));
    if (path == store.file) store.unreadable = result.fault;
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
    store.unreadable.clear();
    std::string fault;
    if (!DataFolder::Create(folder, fault))
        Log::Error(Format("Could not create the stored settings folder {0}: {1}", folder.string(), fault));
    RemoveStaleTemporaries(store.file);

    fs::path previous = WithSuffix(store.file, ".bak");
    LoadResult current = LoadFile(store.file);
    if (current.outcome == LoadOutcome::Loaded) {
        store.fileIsGood = current.skipped.empty();
        SettingsReader::Skipped skipped = current.skipped;
        Take(store, current, store.file);
        RecoverSkipped(store, skipped, previous);
        return;
    }
    ReportNotLoaded(store, current, store.file);
    LoadResult older = LoadFile(previous);
    if (older.outcome != LoadOutcome::Loaded) return ReportNotLoaded(store, older, previous);
    Take(store, older, previous);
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

    fs::path temporary;
    auto failed = [&](const std::string& fault) {
        if (!temporary.empty()) ::unlink(temporary.c_str());
        Log::Error(Format("Could not save stored settings to {0}: {1}", store.file.string(), fault));
        return false;
    };
    if (!store.unreadable.empty())
        return failed("the file there could not be read (" + store.unreadable + ") and is kept as it is");
    std::string fault;
    if (!WriteTemporary(store.file, text, temporary, fault)) return failed(fault);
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
