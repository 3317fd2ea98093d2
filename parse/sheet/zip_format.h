// The zip format's record signatures (APPNOTE), for the reader and the
// writer alike.
#ifndef TARNSPLIT_PARSE_SHEET_ZIP_FORMAT_H
#define TARNSPLIT_PARSE_SHEET_ZIP_FORMAT_H

#include <cstdint>

namespace tarnsplit::sheet::zip {

constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kDescriptorSignature = 0x08074b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
// The extra field that holds zip64 sizes and offsets.
constexpr std::uint16_t kZip64Extra = 0x0001;

}  // namespace tarnsplit::sheet::zip

#endif
