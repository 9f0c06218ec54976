// Icon files (.ico): the directory, the choice of one entry for an asked size, and that entry's pixels. An entry
// is either a PNG stream or a device-independent bitmap with an AND mask (1, 4, 8, 24 or 32 bits per pixel).
#pragma once

#include "Image.h"

#include <span>

namespace imaging {

struct IconEntry {
    int width = 0, height = 0;  // as the directory states them; 0 there means 256
    int bitCount = 0;
    std::uint32_t offset = 0, size = 0;
};

// The entries of an icon file's directory, each checked to lie inside the file. False with a reason otherwise.
bool ReadIconDirectory(std::span<const std::uint8_t> data, std::vector<IconEntry>& entries, std::string& error);

// The entry for `size` pixels: one of exactly that width, else the nearest larger, else the largest; among
// entries of the chosen width the one with the most bits per pixel. -1 for an empty list.
int PickIconEntry(std::span<const IconEntry> entries, int size);

// Decodes the entry that PickIconEntry chooses for `size`.
Decoded DecodeIco(std::span<const std::uint8_t> data, int size, const Limits& limits = {});
Decoded DecodeIcoFile(const files::NativePath& path, int size, const Limits& limits = {});

}  // namespace imaging
