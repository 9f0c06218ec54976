// The simulated hardware of the stand-in engine: drives and their discs, read from a plain-text description, and
// the failures a test asks the engine to answer with. Portable: the parsers are tested and fuzzed natively.
// The format is documented in README.md.
#pragma once

#include "VeraDive.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cvsim {

struct MediaSet {
    bool cdr = false, cde = false, dvdrom = false, dvdr = false, dvdram = false;
    bool dvdplusrw = false, dvdplusr = false, dvdplusrdl = false, test = false;
};

// One track of a disc's layout: audio tracks take 2,352 bytes of the image per sector, data tracks 2,048.
struct TrackSpec {
    bool audio = false;
    std::uint32_t sectors = 0;  // 0: the rest of the image (only the last track)
    bool badEntry = false;      // its table-of-contents entry is marked invalid
    bool badInfo = false;       // its track information is marked invalid
};

constexpr std::size_t kMaxTracks = 99;

struct Drive {
    std::string name;  // "CdRom" and a number
    SCSI_DEVICE_ADDRESS address{};
    std::string vendor, product, revision;
    char letter = 0;  // 0: no drive letter
    std::uint32_t bufferKB = 0;
    std::uint32_t openDelayMs = 0;  // every open of the drive takes this long
    std::uint32_t readRateKB = 0;   // a grab reads at most this many KB a second; 0: as fast as the image reads
    MediaSet read, write;
    DISC_TYPE disc = DISC_TYPE_NO_MEDIA;
    std::string image;  // the file behind the inserted disc
    std::vector<TrackSpec> tracks;  // empty: one data track over the whole image
    int line = 0;       // where the drive's section starts
};

struct DescriptionError {
    int line = 0;
    std::string text;
};

struct Description {
    std::vector<Drive> drives;
    std::vector<DescriptionError> errors;  // in line order; the lines named are left out
};

constexpr std::size_t kMaxDescriptionBytes = 1 << 20;
constexpr std::size_t kMaxDrives = 64;

Description ParseDescription(std::string_view text);

// Device names compare without regard to ASCII case, as Windows device names do.
const Drive* FindByName(const Description& d, std::string_view name);
const Drive* FindByAddress(const Description& d, std::uint8_t port, std::uint8_t bus, std::uint8_t target,
                           std::uint8_t lun);

// The name of a disc kind in descriptions ("dvdrom"), and back; -1 when unknown.
std::string_view DiscKindName(DISC_TYPE t);
int DiscKindFromName(std::string_view name);

// One injected failure: the function (its export name, or "*" for every function) answers Result, sets the
// system error and fills the exception text.
struct Failure {
    std::string function;
    std::int32_t result = EN_FAILURE;
    std::uint32_t systemError = 0;
    std::string text;
};

// "Function=result[,systemError[,text]]" entries separated by ';'. Malformed entries are skipped.
std::vector<Failure> ParseFailures(std::string_view entries);
const Failure* FindFailure(const std::vector<Failure>& failures, std::string_view function);

// Whether a list of export names separated by ';' (blanks around a name do not count; "*" names every export)
// names Function.
bool NamesFunction(std::string_view list, std::string_view function);

// Copies Text into a caller's buffer of Size characters, always zero-terminated, cut when too long.
void CopyText(char* buffer, std::uint32_t size, std::string_view text);

}  // namespace cvsim
