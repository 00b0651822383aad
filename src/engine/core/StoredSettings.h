#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

// The player's progress and preferences: ints and floats by text key, kept in memory and written to
// FOLDER/settings.json only when Flush is called. Used from the main thread only, like the rest of the game.
//
// Reading a key stored as the other kind converts it: an int read as a float is the nearest float; a
// float read as an int is truncated toward zero and clamped to the int range.
//
// A save never leaves a half-written file: it writes a new temporary file beside settings.json (a unique
// name, created exclusively and readable by the player alone), syncs it, renames it over settings.json
// and syncs the folder, so a kill at any moment leaves the old file or the new one. Just before the
// rename, the file being replaced becomes settings.json.bak, the previous good copy, with no moment
// without a settings.json; only a file that loaded cleanly, or that this store wrote, becomes that copy.
//
// When Open finds settings.json unreadable (broken JSON, not an object, not a regular file, too large),
// it renames it to settings.json.broken-<timestamp>, reports it once as an error naming the file and the
// fault, and loads settings.json.bak in its place, or starts empty when that is missing or unreadable
// too (an unreadable copy is set aside and reported the same way). A file the player may not read is
// no broken file: it is reported, left in place and never saved over, and the previous good copy loads.
// A value that is not a number, or does not fit an int or a float, skips just that key with a warning
// naming it, and the previous good copy gives the key back when it holds it; the rest of the file
// loads, and a copy of the whole file is kept as settings.json.broken-<timestamp> so the skipped values
// stay recoverable once saves have replaced the file.
//
// Keys are any valid UTF-8 text; a key that is not, or a float that is infinite or not a number, cannot
// be written to the file and is refused with a warning.
class StoredSettings {
  public:
    // Loads FOLDER/settings.json, creating the folder (0700) when missing. Values set and not flushed
    // before are dropped: the store then holds exactly what the folder holds.
    static void Open(const std::filesystem::path& folder);

    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);

    // Saves every value; true on success. On failure an error naming the file is logged and the values
    // stay in memory for a later try.
    static bool Flush();

    // The folder given to Open; empty before it.
    static const std::filesystem::path& Folder();
};

}  // namespace engine
