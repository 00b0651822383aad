// Prints how long the game takes from its start to its first frame of the menu drawn in a window
// (measured to the end of a run that draws one frame and quits, so it is an upper bound), and the
// peak memory of that run; the same for a headless start. The window is the offscreen one.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {
struct Run {
    double seconds;
    long peakKilobytes;
};

Run Start(const fs::path& game, bool headless, const fs::path& folder) {
    std::fflush(stdout);  // the child must not print what the parent has buffered
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        std::string script = (folder / "script.txt").string(), data = (folder / "data").string();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        if (headless)
            execl(game.c_str(), "tocadiscos", "--headless", "--data-dir", data.c_str(), "--script",
                  script.c_str(), nullptr);
        else
            execl(game.c_str(), "tocadiscos", "--fps", "60", "--data-dir", data.c_str(), "--script",
                  script.c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {-1, 0};
    return {seconds, usage.ru_maxrss};
}
}  // namespace

int main(int, char** argv) {
    fs::path game = fs::path(argv[0]).parent_path() / "tocadiscos";
    fs::path folder = fs::temp_directory_path() / ("tocadiscos-startup-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "script.txt") << "frames 1\nquit\n";
    for (bool headless : {false, true}) {
        Run best{1e9, 0};
        for (int i = 0; i < 5; ++i) {
            Run r = Start(game, headless, folder);
            if (r.seconds < 0) {
                std::printf("%s run failed\n", headless ? "headless" : "windowed");
                break;
            }
            if (r.seconds < best.seconds) best = r;
        }
        std::printf("%-9s start to first menu frame (and exit): %7.1f ms   peak memory: %6.1f MB\n",
                    headless ? "headless" : "windowed", best.seconds * 1000, best.peakKilobytes / 1024.0);
    }
    fs::remove_all(folder);
    return 0;
}
