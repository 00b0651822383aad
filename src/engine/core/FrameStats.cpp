/*
 * Sums the seconds of each part while a frame runs, moves the sums into a ring of recent frames
 * when it closes, and works out percentiles from that ring on request. The state is static, so all
 * callers share one set of figures.
 */
#include "engine/core/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Text.h"

namespace engine {

std::array<double, FrameStats::kParts> FrameStats::current_{};
std::array<std::array<float, FrameStats::kKept>, FrameStats::kParts> FrameStats::kept_{};
int FrameStats::next_ = 0, FrameStats::count_ = 0;

void FrameStats::Add(Part part, double seconds) {
    current_[part] += seconds;
}

void FrameStats::EndFrame() {
    for (int part = 0; part < kParts; ++part) kept_[part][next_] = float(current_[part]);
    current_ = {};
    next_ = (next_ + 1) % kKept;
    count_ = std::min(count_ + 1, kKept);
}

std::string FrameStats::Report(int frames) {
    static const char* const kNames[kParts] = {"logic", "physics", "building", "drawing", "frame"};
    int n = std::clamp(frames, 0, count_);
    std::string text = "frames=" + ToText(static_cast<long long>(n));
    std::vector<float> last(std::size_t(std::max(n, 1)));
    for (int part = 0; part < kParts; ++part) {
        // Reads back from the newest frame: with next_ at 0 and i at 0 the index is 599, the slot
        // written last.
        for (int i = 0; i < n; ++i) last[i] = kept_[part][(next_ - 1 - i + kKept) % kKept];
        auto at = [&](double share) {
            if (n == 0) return 0.0;
            // For n = 10 the median is rank 5 and p99 is int(9.9) = 9, the slowest frame.
            auto rank = last.begin() + std::min(n - 1, int(share * n));
            std::nth_element(last.begin(), rank, last.begin() + n);
            return std::round(double(*rank) * 1e6) / 1e3;  // milliseconds to the microsecond
        };
        double p50 = at(0.5), p99 = at(0.99);
        text += Format(" {0} p50={1} p99={2}", kNames[part], p50, p99);
    }
    return text + " (ms)";
}

void FrameStats::Reset() {
    current_ = {};
    // The old times stay in kept_, but a count of zero keeps Report from reading them.
    next_ = count_ = 0;
}

}  // namespace engine
