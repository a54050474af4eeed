// Uniform in (0, 1) and normal draws from the 32-bit Mersenne Twister,
// written out so that every standard library draws the same numbers: a
// simulation with a fixed seed gives every machine the same figures.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>

namespace test_support {

class Draws {
public:
    explicit Draws(std::uint32_t seed) : engine(seed) {}
    double uniform() { return (static_cast<double>(engine()) + 0.5) / 4294967296.0; }
    double normal()
    {
        const double pi = 3.14159265358979323846;
        return std::sqrt(-2 * std::log(uniform())) * std::cos(2 * pi * uniform());
    }

private:
    std::mt19937 engine;
};

} // namespace test_support
