#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The shared random generator. Range(int a, int b) draws from a to b - 1; Range(float a, float b)
// draws from a to b, both ends included. An empty integer range gives a.
class Random {
  public:
    static void Seed(std::uint32_t seed) { Generator().seed(seed); }
    static int Range(int a, int b);
    static float Range(float a, float b);
    static float Value() { return Range(0.0f, 1.0f); }

  private:
    static std::mt19937& Generator();
};

}  // namespace engine
