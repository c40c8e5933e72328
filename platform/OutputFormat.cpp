/*
 * Converts sample formats to and from SDL's code, which packs bit size and flags into 16 bits.
 */
#include "platform/OutputFormat.h"

#include <SDL2/SDL_audio.h>

namespace platform {

std::uint16_t SdlSampleFormat(const SampleFormat& format) {
    unsigned code = static_cast<unsigned>(format.bits) & SDL_AUDIO_MASK_BITSIZE;
    if (format.kind == SampleFormat::Kind::kFloat) code |= SDL_AUDIO_MASK_DATATYPE;
    // Float carries the signed flag too: 32-bit little-endian float gives 0x8120.
    if (format.kind != SampleFormat::Kind::kUnsigned) code |= SDL_AUDIO_MASK_SIGNED;
    if (format.bigEndian) code |= SDL_AUDIO_MASK_ENDIAN;
    return static_cast<std::uint16_t>(code);
}

SampleFormat FromSdlSampleFormat(std::uint16_t code) {
    SampleFormat format;
    // Float is tested first: its codes are also signed and would otherwise come back as kSigned.
    format.kind = SDL_AUDIO_ISFLOAT(code)    ? SampleFormat::Kind::kFloat
                  : SDL_AUDIO_ISSIGNED(code) ? SampleFormat::Kind::kSigned
                                             : SampleFormat::Kind::kUnsigned;
    format.bits = SDL_AUDIO_BITSIZE(code);
    format.bigEndian = SDL_AUDIO_ISBIGENDIAN(code);
    return format;
}

}  // namespace platform
