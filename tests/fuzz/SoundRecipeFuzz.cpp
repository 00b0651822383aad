// Sound recipes: whatever the bytes, reading one gives a recipe of a known length or a fault. The recipe
// sits beside the shipped ones, so a "base" it names is found.
#include <fstream>
#include <string>

#include "engine/audio/SoundRecipe.h"
#include "fuzz/FuzzFolder.h"
#include "fuzz/FuzzTarget.h"

TOCADISCOS_FUZZ_TARGET(SoundRecipe) {
    static const fuzz::FuzzFolder folder("sounds");
    static const bool filled = [] {
        for (const auto& entry : std::filesystem::directory_iterator(fuzz::SourceAssets() / "sounds"))
            if (entry.path().extension() == ".json")
                std::filesystem::copy_file(entry.path(), folder.Path() / entry.path().filename());
        return true;
    }();
    (void)filled;
    std::filesystem::path file = folder.Path() / "fuzz.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::string error;
    if (auto recipe = engine::SoundRecipe::Read(file, error)) (void)recipe->SampleCount();
    return 0;
}
