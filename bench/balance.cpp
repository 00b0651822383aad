// The balance of each level and difficulty in numbers: the careful bot plays every level on every
// difficulty over many seeds (and the careless one, who keeps looking at monsters, on "Dificil"), each
// game a headless run of its own, several at once, and a table says how it went: how often it won, the
// median and 90th percentile of the time to win, the deaths by monster and by fall, the runs it got stuck
// or ran out of time, and the monsters it met per minute of play.
//
//   bench_balance [--seeds N] [--jobs J] [--levels A,B,...]     (200 seeds, 3 at once, Escena1..3)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {
struct Game {
    std::string level, difficulty;
    bool stare = false;
    int seed = 0;
};

struct Result {
    std::string outcome;  // won, died, stuck, out of time; empty when the run gave no summary
    double seconds = 0;
    int monsters = 0;
    std::string death;
};

// Runs one game and reads its summary line.
Result Play(const fs::path& game, const Game& g, const fs::path& folder) {
    fs::path data =
        folder / (g.level + "-" + g.difficulty + (g.stare ? "-stare-" : "-") + std::to_string(g.seed));
    fs::create_directories(data);
    std::string command = "'" + game.string() + "' --headless --autoplay --scene " + g.level +
                          " --difficulty " + g.difficulty + " --seed " + std::to_string(g.seed) +
                          (g.stare ? " --bot-stare" : "") + " --bot-limit 600 --data-dir '" + data.string() +
                          "' 2>&1";
    Result r;
    if (FILE* out = popen(command.c_str(), "r")) {
        static const std::regex summary(
            R"(bot: (won|died|stuck|out of time) in \S+ after ([0-9.]+) s .*monsters met ([0-9]+), death by (\w+))");
        char line[1024];
        while (std::fgets(line, sizeof line, out)) {
            std::cmatch m;
            if (std::regex_search(line, m, summary)) {
                r.outcome = m[1];
                r.seconds = std::stod(m[2]);
                r.monsters = std::stoi(m[3]);
                r.death = m[4];
            }
        }
        pclose(out);
    }
    fs::remove_all(data);
    return r;
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty()) parts.push_back(part);
    return parts;
}
}  // namespace

int main(int argc, char** argv) {
    int seeds = 200, jobs = 3;
    std::vector<std::string> levels = {"Escena1", "Escena2", "Escena3"};
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--seeds") seeds = std::max(1, std::atoi(argv[i + 1]));
        if (option == "--jobs") jobs = std::max(1, std::atoi(argv[i + 1]));
        if (option == "--levels") levels = Split(argv[i + 1]);
    }
    fs::path game = fs::path(argv[0]).parent_path() / "tocadiscos";
    fs::path folder = fs::temp_directory_path() / ("tocadiscos-balance-" + std::to_string(getpid()));

    std::vector<Game> games;
    for (const std::string& level : levels)
        for (const char* difficulty : {"Facil", "Normal", "Dificil"})
            for (bool stare : {false, true}) {
                if (stare && std::string(difficulty) != "Dificil") continue;
                for (int seed = 1; seed <= seeds; ++seed) games.push_back({level, difficulty, stare, seed});
            }
    std::vector<Result> results(games.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int j = 0; j < jobs; ++j)
        workers.emplace_back([&] {
            for (std::size_t i; (i = next++) < games.size();) results[i] = Play(game, games[i], folder);
        });
    for (auto& w : workers) w.join();
    fs::remove_all(folder);

    std::printf("%-15s %-8s %-8s %5s %6s %8s %8s %8s %6s %6s %6s %10s\n", "level", "diff", "bot", "runs",
                "win%", "med s", "p90 s", "monster", "fall", "stuck", "limit", "met/min");
    for (std::size_t start = 0; start < games.size(); start += static_cast<std::size_t>(seeds)) {
        const Game& g = games[start];
        std::vector<double> wins;
        int monsterDeaths = 0, fallDeaths = 0, stuck = 0, outOfTime = 0, missing = 0, met = 0;
        double played = 0;
        for (std::size_t i = start; i < start + static_cast<std::size_t>(seeds); ++i) {
            const Result& r = results[i];
            if (r.outcome.empty()) ++missing;
            if (r.outcome == "won") wins.push_back(r.seconds);
            if (r.outcome == "died") (r.death == "monster" ? monsterDeaths : fallDeaths)++;
            if (r.outcome == "stuck") ++stuck;
            if (r.outcome == "out of time") ++outOfTime;
            met += r.monsters;
            played += r.seconds;
        }
        if (missing == seeds) {
            std::printf("%-15s %-8s %-8s   the level did not start\n", g.level.c_str(), g.difficulty.c_str(),
                        g.stare ? "careless" : "careful");
            continue;
        }
        std::printf("%-15s %-8s %-8s %5d %5.1f%% %8.1f %8.1f %8d %6d %6d %6d %10.2f\n", g.level.c_str(),
                    g.difficulty.c_str(), g.stare ? "careless" : "careful", seeds,
                    100.0 * static_cast<double>(wins.size()) / seeds, Percentile(wins, 0.5),
                    Percentile(wins, 0.9), monsterDeaths, fallDeaths, stuck, outOfTime,
                    played > 0 ? met / (played / 60) : 0.0);
    }
    return 0;
}
