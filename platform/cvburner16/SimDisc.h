// The inserted disc of a simulated drive: its tracks laid out over the image file, and the engine records that
// describe it (table of contents, track and disc information). Portable, tested natively; README.md documents
// the layout.
#pragma once

#include "SimDescription.h"

#include <cstdint>
#include <vector>

namespace cvsim {

constexpr std::uint32_t kDataSectorBytes = 2048;
constexpr std::uint32_t kAudioSectorBytes = 2352;

struct DiscTrack {
    std::uint8_t number = 0;   // from 1
    bool audio = false;
    std::uint32_t start = 0;   // first logical block
    std::uint32_t sectors = 0;
    std::uint64_t offset = 0;  // where its first sector starts in the image
    std::uint32_t SectorBytes() const { return audio ? kAudioSectorBytes : kDataSectorBytes; }
    std::uint64_t Bytes() const { return std::uint64_t(sectors) * SectorBytes(); }
};

struct DiscLayout {
    bool readable = true;  // false: the image is shorter than the tracks the description counts
    std::vector<DiscTrack> tracks;
    std::uint32_t usedSectors = 0;
};

// The tracks of Drive's disc over an image of ImageBytes bytes. Without a tracks setting the disc holds one data
// track covering the image (the last sector filled up with zeros); an empty image is a blank disc.
DiscLayout LayoutOf(const Drive& drive, std::uint64_t imageBytes);

bool IsDvdKind(DISC_TYPE t);
bool IsWritableKind(DISC_TYPE t);
bool IsErasableKind(DISC_TYPE t);

void FillToc(const Drive& drive, const DiscLayout& layout, TOC_INFORMATION& toc);
// Track 1 to N, or 255 (the invisible track: where writing would go on). False for a track the disc lacks.
bool FillTrackInformation(const Drive& drive, const DiscLayout& layout, std::uint8_t number, TRACK_INFORMATION& info);
void FillDiscInformation(const Drive& drive, const DiscLayout& layout, DISC_INFORMATION& info);

// The 44-byte header of a wave file of CD audio (44,100 Hz, 16 bits, stereo) with DataBytes of samples.
std::vector<std::uint8_t> WaveHeader(std::uint32_t dataBytes);

}  // namespace cvsim
