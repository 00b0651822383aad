// Driver scripts: whatever the bytes, reading a script gives its commands or a line for each one that
// cannot be understood. Nothing runs: reading is all before the game starts.
#include <ostream>
#include <string_view>

#include "engine/app/Application.h"
#include "engine/app/ScriptDriver.h"
#include "fuzz/FuzzTarget.h"

TOCADISCOS_FUZZ_TARGET(ScriptLine) {
    std::ostream nowhere(nullptr);
    engine::Application app(engine::GameOptions{}, nowhere, nowhere);
    engine::ScriptDriver driver(app, nowhere);
    (void)driver.Load(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
