#pragma once
// Camera raw files are developed by a helper program of ours, so that the
// system library never runs inside the program: a file that crashes or
// hangs it is refused with a reason.

#include <optional>
#include <span>
#include <string>

#include "imaging/image.h"

namespace imaging {

// "velkor_raw_decoder" beside the running program (or where the build
// made it) unless named here; tests name stand-ins.
void SetRawDecoderProgram(std::string path);
std::string RawDecoderProgram();

namespace detail {
// The picture from the helper, or nullopt with the reason: its own, or that
// it stopped on a signal, took longer than the seconds allowed (it is then
// killed), could not be started or answered with something else.
std::optional<Image> DecodeRawApart(std::span<const uint8_t> bytes, std::string* error, const DecodeOptions& options,
                                    int secondsAllowed = 60);
}  // namespace detail

}  // namespace imaging
