/*
 * Builds a whole WAV file in memory, then writes it in one go. WavBytes works out the sizes from
 * the sample count, lays down the 44-byte header and passes each sample to PutSample. All numbers
 * go out low byte first by shifting, so the result does not depend on the machine's byte order.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace synth {

namespace {

// `bytes` must be at most 4, the width of `value`.
void PutLE(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void PutTag(std::vector<unsigned char>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(tag[i]));
}

void PutSample(std::vector<unsigned char>& out, const WavFormat& format, double x) {
    // Float samples keep their bits, unclipped, so NaN and infinity pass through. Four bytes are
    // written whatever format.bits says, so it must be 32 for the header to agree.
    if (format.isFloat) {
        const float f = static_cast<float>(x);
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        PutLE(out, bits, 4);
        return;
    }
    // For 16 bits `full` is 32768: -1 maps to -32768, while 1 would be 32768 and is clipped to
    // 32767.
    const double full = std::ldexp(1.0, format.bits - 1);
    const double v = std::clamp(std::nearbyint(x * full), -full, full - 1);
    // 8-bit WAV samples are unsigned; wider ones are two's complement.
    const auto stored = format.bits == 8 ? static_cast<std::uint32_t>(v + 128)
                                         : static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
    PutLE(out, stored, format.bits / 8);
}

}  // namespace

std::vector<unsigned char> WavBytes(const WavFormat& format, const std::vector<double>& samples) {
    const std::uint32_t sampleBytes = format.bits / 8;
    // Sizes are 32-bit in the format, so the data and header together must stay below 4 GiB.
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size()) * sampleBytes;
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36.
    PutLE(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLE(out, 16, 4);
    PutLE(out, format.isFloat ? 3 : 1, 2);
    PutLE(out, format.channels, 2);
    PutLE(out, format.rate, 4);
    PutLE(out, format.rate * format.channels * sampleBytes, 4);
    PutLE(out, format.channels * sampleBytes, 2);
    PutLE(out, format.bits, 2);
    PutTag(out, "data");
    PutLE(out, dataBytes, 4);
    for (double x : samples) PutSample(out, format, x);
    return out;
}

bool WriteWav(const std::string& path, const WavFormat& format,
              const std::vector<double>& samples) {
    const std::vector<unsigned char> bytes = WavBytes(format, samples);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // A failed open is reported here too, because the stream stays in error through the write.
    return static_cast<bool>(file);
}

}  // namespace synth
