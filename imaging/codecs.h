#pragma once
// The codecs behind imaging/image.h, one file per library.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "imaging/image.h"

namespace imaging::detail {

// Fails with the reason when width x height is not positive or passes the cap.
bool CheckDeclaredSize(int64_t width, int64_t height, const DecodeOptions& options, std::string* error);
void SetError(std::string* error, std::string text);
// Whether an error is the refusal of a picture too large to decode.
bool IsSizeRefusal(const std::string& error);
// The resolution a file declares when it lies in 1..100 000 dpi, else 0 (none):
// a damaged header's value would overflow the writers' integer fields.
double KeptDpi(double dpi);
// A palette of n grey steps from black to white.
std::vector<RgbQuad> GreyPalette(int n);

std::optional<Image> DecodePng(std::span<const uint8_t> bytes, std::string* error, const DecodeOptions& options);
bool EncodePng(const Image& image, std::vector<uint8_t>& out, std::string* error);
std::optional<Image> DecodeJpeg(std::span<const uint8_t> bytes, std::string* error, const DecodeOptions& options);
bool EncodeJpeg(const Image& image, std::vector<uint8_t>& out, std::string* error);
std::optional<Image> DecodeTiff(std::span<const uint8_t> bytes, std::string* error, const DecodeOptions& options);
bool EncodeTiff(const Image& image, std::vector<uint8_t>& out, std::string* error);
std::optional<Image> DecodeBmp(std::span<const uint8_t> bytes, std::string* error, const DecodeOptions& options);
bool EncodeBmp(const Image& image, std::vector<uint8_t>& out, std::string* error);
std::optional<Image> DecodeJpeg2000(std::span<const uint8_t> bytes, std::string* error, const DecodeOptions& options);
std::optional<Image> DecodeMng(std::span<const uint8_t> bytes, std::string* error, const DecodeOptions& options);
std::optional<Image> DecodeRaw(std::span<const uint8_t> bytes, std::string* error, const DecodeOptions& options);

}  // namespace imaging::detail
