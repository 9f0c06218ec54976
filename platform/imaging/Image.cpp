/*
 * Shared helpers for the image decoders: a whole-file read that turns each read result into a
 * short reason, and the scan that sets partlyTransparent from the alpha bytes.
 */
#include "Image.h"


namespace imaging {

bool ReadFileBytes(const files::NativePath& path, std::uint64_t maxBytes, std::vector<std::uint8_t>& out,
                   std::string& error)
{
    // ReadWholeFile refuses files larger than maxBytes; each outcome it reports maps to its own
    // reason.
    switch (files::ReadWholeFile(path, maxBytes, out)) {
    case files::ReadResult::Ok:
        return true;
    case files::ReadResult::CannotOpen:
        error = "cannot open the file";
        return false;
    case files::ReadResult::TooLarge:
        error = "file too large";
        return false;
    case files::ReadResult::CannotRead:
        break;
    }
    // Reached through CannotRead and through any result value the switch does not list.
    error = "cannot read the file";
    return false;
}

void UpdateTransparency(Image& image)
{
    image.partlyTransparent = false;
    // Alpha is every fourth byte starting at index 3; the scan stops at the first value below 255.
    for (std::size_t i = 3; i < image.bgra.size(); i += 4) {
        if (image.bgra[i] != 255) {
            image.partlyTransparent = true;
            return;
        }
    }
}

}  // namespace imaging
