// The inserted disc of a simulated drive: its tracks laid out over the image file, and the engine records that
// describe it (table of contents, track and disc information). Portable, tested natively; README.md documents
// the layout.
#pragma once

#include "SimDescription.h"

#include <cstddef>
#include <cstdint>
#include <string>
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
    bool badEntry = false;     // the table of contents marks its entry invalid
    bool badInfo = false;      // its track information is marked invalid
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

// Writing. A drive writes a disc when its write media include the disc's kind (CD-RW counts as cde, the DVD-RW
// kinds as dvdr); BD, HD DVD and double-density kinds are not written.
bool WritesKind(const MediaSet& write, DISC_TYPE t);
// What a writable disc holds, in bytes of 2,048-byte sectors: an 80-minute CD or a single-layer DVD.
std::uint64_t CapacityBytes(DISC_TYPE t);
// A file name from a fixed field: false when it is empty or not zero-terminated within the field.
bool FieldName(const char* field, std::size_t size, std::string& name);
// The files of a disc layout or of a session layout from files: at least one, at most the record's 100 entries,
// each name ended within its field. False with the reason in Error otherwise.
bool LayoutFiles(const DAO_DISC_LAYOUT& layout, std::vector<std::string>& files, std::string& error);
bool SessionFiles(const SESSION_LAYOUT& layout, std::vector<std::string>& files, std::string& error);

// The 44-byte header of a wave file of CD audio (44,100 Hz, 16 bits, stereo) with DataBytes of samples.
std::vector<std::uint8_t> WaveHeader(std::uint32_t dataBytes);

}  // namespace cvsim
