// Our PNG decoder, on zlib's inflate. Reads every standard PNG: grey, RGB, palette, grey with alpha and RGBA, at
// every bit depth the format allows, plain or Adam7-interlaced, with a tRNS transparency key. Ancillary chunks
// other than tRNS are skipped; gamma and colour profiles are not applied, since the skins' pictures are drawn in
// the display's own colours. Anything malformed, truncated or larger than the limits is refused with a reason;
// the decoder never reads outside the given bytes.
#pragma once

#include "Image.h"

#include <span>

namespace imaging {

// True when the bytes start with the PNG signature.
bool LooksLikePng(std::span<const std::uint8_t> data);

Decoded DecodePng(std::span<const std::uint8_t> data, const Limits& limits = {});
Decoded DecodePngFile(const files::NativePath& path, const Limits& limits = {});

}  // namespace imaging
