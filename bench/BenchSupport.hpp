// What the benchmarks share: wall time, and the memory the process holds on
// the C heap, the host's memory functions' blocks included (counted by
// BenchSupport.cpp, which stands in front of malloc; under the sanitizer,
// which owns malloc, only what operator new takes).
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

namespace Bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Bytes held now on the C heap.
size_t CurrentBytes();
// The most held since the last StartPeak, which starts at what is held now.
size_t PeakBytes();
void StartPeak();

// The sizes given on the command line, or the defaults when none are. A
// benchmark that compares with a reference passes `reference`, which
// `--no-reference` clears.
inline std::vector<int> Sizes(int argc, char** argv, std::vector<int> defaults, bool* reference = nullptr)
{
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        if (reference != nullptr && std::string(argv[i]) == "--no-reference")
            *reference = false;
        else
            sizes.push_back(std::atoi(argv[i]));
    }
    return sizes.empty() ? defaults : sizes;
}

}  // namespace Bench
