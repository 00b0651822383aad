// Scenes entered into the running game: whatever the bytes of the first scene, the game builds it or
// refuses it, and a scene it builds runs its first frames, neither crashing nor tripping a sanitizer.
#include <fstream>
#include <ostream>

#include "engine/app/Application.h"
#include "fuzz/FuzzFolder.h"
#include "fuzz/FuzzTarget.h"

TOCADISCOS_FUZZ_TARGET(SceneEntry) {
    // The shipped assets but for the menu, which is the fuzzer's; and a script of a few frames.
    static const fuzz::FuzzFolder folder("game");
    static const bool prepared = [] {
        std::filesystem::copy(fuzz::SourceAssets(), folder.Path() / "assets",
                              std::filesystem::copy_options::recursive);
        std::ofstream(folder.Path() / "script.txt") << "frames 3\n";
        return true;
    }();
    (void)prepared;
    std::ofstream(folder.Path() / "assets" / "scenes" / "Menu.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::GameOptions options;
    options.headless = true;
    options.seed = 1;
    options.assets = folder.Path() / "assets";
    options.dataDir = folder.Path() / "data";
    options.script = (folder.Path() / "script.txt").string();
    std::ostream nowhere(nullptr);
    (void)engine::Application(options, nowhere, nowhere).Run();
    return 0;
}
