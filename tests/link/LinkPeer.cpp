// A second program in the Link session, for the tests: it reads commands from its standard
// input, one a line, and answers each with one line on standard output. Its clock is the
// monotonic clock in microseconds, as the program's, so the beat instants it writes are the
// program's clock's.
//
//   peers N           waits up to 5 s for N peers: "peers N after MS" or "peers timeout"
//   tempo BPM         sets the session's tempo: "tempo BPM"
//   status            "tempo BPM peers N beat B"
//   beats Q FILE S    writes the instant (ms) of every bar line (beats a multiple of Q apart)
//                     and of every beat of the next S seconds to FILE, "beat INSTANT" a line:
//                     "beats written"
//   quit
#include <ableton/Link.hpp>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace {

// CLOCK_MONOTONIC, as the program's.
struct MonotonicClock {
    std::chrono::microseconds micros() const {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return std::chrono::microseconds(std::int64_t{now.tv_sec} * 1'000'000 + now.tv_nsec / 1000);
    }
};
using MonotonicLink = ableton::BasicLink<MonotonicClock>;

double Ms(std::chrono::microseconds at) { return static_cast<double>(at.count()) / 1000; }

}  // namespace

int main(int argc, char** argv) {
    MonotonicLink link(argc > 1 ? std::stod(argv[1]) : 120.0);
    link.enable(true);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "peers") {
            std::size_t wanted = 1;
            words >> wanted;
            const auto start = std::chrono::steady_clock::now();
            const auto since = [&] {
                return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                 start)
                    .count();
            };
            while (link.numPeers() < wanted && since() < 5000)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (link.numPeers() >= wanted)
                std::printf("peers %zu after %.1f\n", link.numPeers(), since());
            else
                std::printf("peers timeout\n");
        } else if (command == "tempo") {
            double bpm = 120;
            words >> bpm;
            auto state = link.captureAppSessionState();
            state.setTempo(bpm, link.clock().micros());
            link.commitAppSessionState(state);
            std::printf("tempo %g\n", bpm);
        } else if (command == "status") {
            const auto state = link.captureAppSessionState();
            std::printf("tempo %.6f peers %zu beat %.6f\n", state.tempo(), link.numPeers(),
                        state.beatAtTime(link.clock().micros(), 4));
        } else if (command == "beats") {
            double quantum = 4, seconds = 0;
            std::string file;
            words >> quantum >> file >> seconds;
            const auto state = link.captureAppSessionState();
            const auto now = link.clock().micros();
            std::ofstream out(file);
            out.precision(6);
            out << std::fixed;
            const double first = std::ceil(state.beatAtTime(now, quantum));
            const double last = state.beatAtTime(
                now + std::chrono::microseconds(std::llround(seconds * 1e6)), quantum);
            for (double beat = first; beat <= last; ++beat)
                out << (std::fmod(beat, quantum) == 0 ? "bar " : "beat ")
                    << Ms(state.timeAtBeat(beat, quantum)) << "\n";
            std::printf("beats written\n");
        } else if (command == "quit") {
            break;
        } else {
            std::printf("unknown %s\n", command.c_str());
        }
        std::fflush(stdout);
    }
    return 0;
}
