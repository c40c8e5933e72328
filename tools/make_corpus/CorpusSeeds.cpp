/*
 * Builds small WAV files in memory, most of them by taking a well-formed ping from synth::WavBytes
 * and then overwriting header fields, cutting it short or inserting a chunk. Kinds that writer
 * cannot produce, such as ADPCM and extensible files, are put together from fields and chunks with
 * Le, Chunk and Riff. Patched, Cut and Spliced return new vectors, so one ping can be the base of
 * many seeds. The patch offsets hold only for the 44-byte header WavBytes writes, so a change of
 * layout there must be followed here.
 */
#include "CorpusSeeds.h"

#include <cmath>
#include <cstdint>

#include "WavWriter.h"

namespace corpus {

namespace {

using Bytes = std::vector<unsigned char>;

// Offsets in WavBytes()'s canonical layout: RIFF header, a 16-byte "fmt " chunk, "data".
constexpr std::size_t kRiffSize = 4, kFmt = 12, kTag = 20, kChannels = 22, kRate = 24,
                      kByteRate = 28, kBlockAlign = 32, kBits = 34, kData = 36, kDataSize = 40,
                      kSamples = 44;

// `frames` frames of a short ping, each channel a little different.
Bytes Ping(const synth::WavFormat& format, int frames) {
    // The channel loop is the inner one, which gives the interleaved order WavBytes expects.
    // Channel c has a period of 12 + c frames, so at 48000 Hz the first is 4000 Hz and the second
    // about 3692 Hz.
    std::vector<double> samples;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < format.channels; ++c)
            samples.push_back(0.8 * std::sin(2 * M_PI * i / (12.0 + c)) * std::exp(-i / 48.0));
    return synth::WavBytes(format, samples);
}

// The empty format means WavFormat's defaults: mono, 48000 Hz, 16 bits. With 96 frames that is 192
// bytes of data and a file of 236 bytes.
Bytes Ping16(int frames = 96) { return Ping({}, frames); }

// Overwrites in place, low byte first, without changing the length. at() throws if the field would
// run past the end. `size` must not exceed 4, as a 32-bit value cannot be shifted by 32.
void Put(Bytes& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.at(at + i) = static_cast<unsigned char>(value >> (8 * i));
}

// The copy taken by value lets calls be nested and leaves the caller's bytes alone. Fields that
// depend on the patched one keep their old values.
Bytes Patched(Bytes bytes, std::size_t at, std::uint32_t value, int size = 4) {
    Put(bytes, at, value, size);
    return bytes;
}

// The length fields are left as they were: a ping cut to 43 bytes still announces 192 bytes of
// data.
Bytes Cut(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

// The RIFF size is the whole length less the 8 bytes of tag and size field. Inserting a 12-byte
// chunk into the ping raises it from 228 to 240. `at` must be 8 or more, or the size field itself
// would move.
Bytes Spliced(const Bytes& bytes, std::size_t at, const Bytes& inserted) {
    Bytes out(bytes.begin(), bytes.begin() + at);
    out.insert(out.end(), inserted.begin(), inserted.end());
    out.insert(out.end(), bytes.begin() + at, bytes.end());
    Put(out, kRiffSize, static_cast<std::uint32_t>(out.size() - 8), 4);
    return out;
}

// The size field leaves out the padding byte: a body of 3 bytes is announced as 3 but takes 8 + 3
// + 1 = 12 bytes.
Bytes Chunk(const char* tag, const Bytes& body) {
    Bytes out(tag, tag + 4);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(body.size() >> (8 * i)));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 != 0) out.push_back(0);  // chunks start on even offsets
    return out;
}

// Each pair is a value and its width in bytes, at most 4; {0x11, 2} gives 11 00.
Bytes Le(std::initializer_list<std::pair<std::uint32_t, int>> fields) {
    Bytes out;
    for (const auto& [value, size] : fields)
        for (int i = 0; i < size; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    return out;
}

// A RIFF WAVE file of the given chunks.
Bytes Riff(const std::vector<Bytes>& chunks) {
    // The form type is part of the RIFF body, so Chunk counts it in the size.
    Bytes body{'W', 'A', 'V', 'E'};
    for (const Bytes& chunk : chunks) body.insert(body.end(), chunk.begin(), chunk.end());
    return Chunk("RIFF", body);
}

// A canonical 16-bit file's sample layout with another rate, channel count or both; the
// derived fields follow, as a careful writer would have set them.
Bytes WithRate(std::uint32_t rate) {
    // A mono 16-bit frame is 2 bytes, hence the factor. The product wraps at 32 bits: 4000000000
    // gives a byte rate of 3705032704.
    Bytes bytes = Patched(Ping16(), kRate, rate);
    return Patched(bytes, kByteRate, rate * 2);
}

Bytes WithChannels(std::uint32_t channels) {
    // The samples stay the same 192 bytes, whatever the count. Block alignment keeps only its low
    // 16 bits, so 65535 channels give 131070, stored as 65534.
    Bytes bytes = Patched(Ping16(), kChannels, channels, 2);
    bytes = Patched(bytes, kBlockAlign, channels * 2, 2);
    return Patched(bytes, kByteRate, 48000 * channels * 2);
}

// Compressed kinds, one small block each: the decoders behind them get a foothold too.
Bytes MsAdpcm() {
    // The extra 32 bytes are two 2-byte counts and seven coefficient pairs of 4 bytes. A 64-byte
    // block has a 7-byte header holding two samples, and 57 bytes of two samples each: 2 + 114 =
    // 116.
    Bytes fmt =
        Le({{2, 2}, {1, 2}, {8000, 4}, {4096, 4}, {64, 2}, {4, 2}, {32, 2}, {116, 2}, {7, 2}});
    const int coefficients[7][2] = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                    {240, 0}, {460, -208}, {392, -232}};
    for (const auto& pair : coefficients)
        for (int c : pair) {
            // The cast keeps the two's complement bits of negative coefficients: -256 becomes
            // 0xFF00.
            const Bytes value = Le({{static_cast<std::uint16_t>(c), 2}});
            fmt.insert(fmt.end(), value.begin(), value.end());
        }
    // The mono block header: predictor index, step size and two starting samples. A fixed byte
    // pattern then fills the block to its declared alignment.
    Bytes block = Le({{1, 1}, {16, 2}, {1200, 2}, {800, 2}});
    for (int i = 0; block.size() < 64; ++i) block.push_back(static_cast<unsigned char>(i * 37));
    return Riff({Chunk("fmt ", fmt), Chunk("fact", Le({{116, 4}})), Chunk("data", block)});
}

Bytes ImaAdpcm() {
    // A 256-byte block holds one sample in its 4-byte header and two in each other byte: 1 + 252 *
    // 2 = 505. The byte rate follows as 8000 * 256 / 505, about 4055.
    const Bytes fmt =
        Le({{0x11, 2}, {1, 2}, {8000, 4}, {4055, 4}, {256, 2}, {4, 2}, {2, 2}, {505, 2}});
    Bytes block = Le({{0, 2}, {20, 1}, {0, 1}});
    for (int i = 0; block.size() < 256; ++i) block.push_back(static_cast<unsigned char>(i * 29));
    return Riff({Chunk("fmt ", fmt), Chunk("fact", Le({{505, 4}})), Chunk("data", block)});
}

// WAVE_FORMAT_EXTENSIBLE around the first GUID fields of `kind` (1 PCM, 3 float).
Bytes Extensible(std::uint32_t kind, int bits) {
    // The 22 extra bytes are the valid bits (2), the channel mask (4) and the GUID (16). For 24
    // bits in stereo the block alignment is 6 and the byte rate 288000.
    Bytes fmt = Le({{0xFFFE, 2},
                    {2, 2},
                    {48000, 4},
                    {48000u * 2 * bits / 8, 4},
                    {2u * bits / 8, 2},
                    {static_cast<std::uint32_t>(bits), 2},
                    {22, 2},
                    {static_cast<std::uint32_t>(bits), 2},
                    {3, 4},
                    {kind, 4},
                    {0x00100000, 4},
                    {0xAA000080, 4},
                    {0x719B3800, 4}});
    // WavBytes encodes the samples, then its own header is dropped so that they can follow the
    // extensible one.
    const Bytes samples = Ping({2, 48000, bits, kind == 3}, 48);
    const Bytes data(samples.begin() + kSamples, samples.end());
    return Riff({Chunk("fmt ", fmt), Chunk("data", data)});
}

// Changing the tag alone is enough, since A-law and mu-law also use one byte a sample and the
// other fields still fit.
Bytes Companded(std::uint32_t tag) { return Patched(Ping({1, 8000, 8}, 96), kTag, tag, 2); }

// The float path neither rounds nor clips, so these values reach the file. The eight values make
// four stereo frames.
Bytes NonFinite() {
    return synth::WavBytes({2, 48000, 32, true},
                           {NAN, INFINITY, -INFINITY, 0.5, NAN, -NAN, 1e30, -1e-40});
}

}  // namespace

std::vector<Seed> Seeds() {
    const Bytes ping = Ping16();
    // The ping splits into the RIFF header (bytes 0 to 11), the "fmt " chunk (12 to 35) and the
    // data chunk (36 on). Swapping the last two leaves the RIFF size correct.
    const Bytes fmtChunk(ping.begin() + kFmt, ping.begin() + kData);
    const Bytes dataChunk(ping.begin() + kData, ping.end());
    const Bytes header(ping.begin(), ping.begin() + kFmt);
    Bytes dataFirst = header;
    dataFirst.insert(dataFirst.end(), dataChunk.begin(), dataChunk.end());
    dataFirst.insert(dataFirst.end(), fmtChunk.begin(), fmtChunk.end());

    // Names become file names in the output folder, so they must differ. The ping's true data size
    // is 192, so a patched 191 ends in the middle of a sample and 100000 runs far past the end.
    return {
        // Every kind the player takes: 8, 16, 24 and 32 bits and float, mono and stereo.
        {"pcm8-mono.wav", Ping({1, 48000, 8}, 96)},
        {"pcm8-stereo.wav", Ping({2, 48000, 8}, 96)},
        {"pcm16-mono.wav", ping},
        {"pcm16-stereo.wav", Ping({2, 48000, 16}, 96)},
        {"pcm24-mono.wav", Ping({1, 48000, 24}, 96)},
        {"pcm24-stereo.wav", Ping({2, 48000, 24}, 96)},
        {"pcm32-mono.wav", Ping({1, 48000, 32}, 96)},
        {"pcm32-stereo.wav", Ping({2, 48000, 32}, 96)},
        {"float32-mono.wav", Ping({1, 48000, 32, true}, 96)},
        {"float32-stereo.wav", Ping({2, 48000, 32, true}, 96)},
        {"pcm16-44100-stereo.wav", Ping({2, 44100, 16}, 96)},
        {"float-nan-inf.wav", NonFinite()},
        {"extensible-pcm24.wav", Extensible(1, 24)},
        {"extensible-float.wav", Extensible(3, 32)},
        {"alaw.wav", Companded(6)},
        {"mulaw.wav", Companded(7)},
        {"ms-adpcm.wav", MsAdpcm()},
        {"ima-adpcm.wav", ImaAdpcm()},
        // Rates from nothing to far beyond any device.
        {"rate-0.wav", WithRate(0)},
        {"rate-1.wav", WithRate(1)},
        {"rate-100.wav", WithRate(100)},
        {"rate-8000.wav", WithRate(8000)},
        {"rate-192000.wav", WithRate(192000)},
        {"rate-4194303.wav", WithRate(4194303)},  // SDL's resampler's limit
        {"rate-2147483647.wav", WithRate(2147483647)},
        {"rate-4000000000.wav", WithRate(4000000000u)},
        // Channel counts.
        {"channels-0.wav", WithChannels(0)},
        {"channels-3.wav", WithChannels(3)},
        {"channels-6.wav", WithChannels(6)},
        {"channels-8.wav", WithChannels(8)},
        {"channels-9.wav", WithChannels(9)},
        {"channels-255.wav", WithChannels(255)},
        {"channels-65535.wav", WithChannels(65535)},
        // Sample sizes and block alignments no writer makes.
        {"bits-0.wav", Patched(ping, kBits, 0, 2)},
        {"bits-12.wav", Patched(ping, kBits, 12, 2)},
        {"bits-64-float.wav", Patched(Patched(ping, kTag, 3, 2), kBits, 64, 2)},
        {"block-align-0.wav", Patched(ping, kBlockAlign, 0, 2)},
        {"block-align-3.wav", Patched(ping, kBlockAlign, 3, 2)},
        {"format-tag-unknown.wav", Patched(ping, kTag, 0x1234, 2)},
        // Chunk lengths.
        {"data-empty.wav", Patched(Cut(ping, kSamples), kDataSize, 0)},
        {"data-longer-than-file.wav", Patched(ping, kDataSize, 100000)},
        {"data-length-max.wav", Patched(ping, kDataSize, 0xFFFFFFFF)},
        {"data-length-odd.wav", Patched(ping, kDataSize, 191)},
        {"riff-length-0.wav", Patched(ping, kRiffSize, 0)},
        {"riff-length-max.wav", Patched(ping, kRiffSize, 0xFFFFFFFF)},
        {"fmt-length-14.wav", Patched(ping, kFmt + 4, 14)},
        {"fmt-length-max.wav", Patched(ping, kFmt + 4, 0xFFFFFFFF)},
        {"list-chunk-odd.wav", Spliced(ping, kData, Chunk("LIST", Bytes{'I', 'N', 'F'}))},
        {"list-chunk-huge.wav",
         Spliced(ping, kData, Le({{'L' | 'I' << 8 | 'S' << 16 | 'T' << 24, 4}, {0x7FFFFFFF, 4}}))},
        {"data-before-fmt.wav", dataFirst},
        {"no-fmt.wav", Riff({dataChunk})},
        // Broken headers.
        {"not-riff.wav", Patched(ping, 0, 'R' | 'I' << 8 | 'F' << 16 | 'X' << 24)},
        {"not-wave.wav", Patched(ping, 8, 'A' | 'V' << 8 | 'I' << 16 | ' ' << 24)},
        {"cut-at-12.wav", Cut(ping, 12)},
        {"cut-at-20.wav", Cut(ping, 20)},
        {"cut-at-36.wav", Cut(ping, kData)},
        {"cut-at-43.wav", Cut(ping, kSamples - 1)},
        {"cut-mid-sample.wav", Cut(ping, kSamples + 7)},
    };
}

}  // namespace corpus
