/*
 * Builds the simulated disc inside a drive. LayoutOf cuts the image file into tracks with offsets
 * and start addresses. FillToc, FillTrackInformation and FillDiscInformation turn that layout and
 * the drive's disc kind into the engine's structures. The kind predicates decide DVD or CD
 * capacity, writability and erasability, and WritesKind matches a kind against a drive's write
 * media. The remaining functions check file names in DAO and session layouts and build a WAV
 * header.
 */
#include "SimDisc.h"

#include <cstring>
#include <iterator>

namespace cvsim {

namespace {

// Every kind that IsDvdKind accepts, HD DVD included, takes the DVD figure; all other kinds take
// the CD figure.
constexpr std::uint32_t kCdCapacity = 359847;    // sectors of an 80-minute CD
constexpr std::uint32_t kDvdCapacity = 2295104;  // sectors of a single-layer DVD

void Msf(std::uint32_t lba, UCHAR_ out[3])
{
    // 75 frames a second. LBA 0 gives 00:02:00, and LBA 4350 gives 4500 frames, which is 01:00:00.
    // Minutes are capped at 255 to fit a byte.
    const std::uint32_t frames = lba + 150;  // addresses count from the two-second lead-in
    out[0] = static_cast<UCHAR_>(frames / (75 * 60) > 255 ? 255 : frames / (75 * 60));
    out[1] = static_cast<UCHAR_>((frames / 75) % 60);
    out[2] = static_cast<UCHAR_>(frames % 75);
}

// Little-endian, as the RIFF header needs.
void Put32(std::vector<std::uint8_t>& v, std::uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}

void Put16(std::vector<std::uint8_t>& v, std::uint16_t x)
{
    v.push_back(static_cast<std::uint8_t>(x));
    v.push_back(static_cast<std::uint8_t>(x >> 8));
}

}  // namespace

bool IsDvdKind(DISC_TYPE t)
{
    switch (t) {
    case DISC_TYPE_DVDROM: case DISC_TYPE_DVDR: case DISC_TYPE_DVDRAM: case DISC_TYPE_DVDRWRO:
    case DISC_TYPE_DVDRWSR: case DISC_TYPE_DVDPLUSRW: case DISC_TYPE_DVDPLUSR: case DISC_TYPE_DVDPLUSR_DL:
    case DISC_TYPE_DVDR_DL: case DISC_TYPE_HDDVDROM: case DISC_TYPE_HDDVDR: case DISC_TYPE_HDDVDRW:
        return true;
    default:
        return false;
    }
}

bool IsWritableKind(DISC_TYPE t)
{
    switch (t) {
    case DISC_TYPE_CDR: case DISC_TYPE_CDRW: case DISC_TYPE_DVDR: case DISC_TYPE_DVDRAM: case DISC_TYPE_DVDRWRO:
    case DISC_TYPE_DVDRWSR: case DISC_TYPE_DVDPLUSRW: case DISC_TYPE_DDCDR: case DISC_TYPE_DDCDRW:
    case DISC_TYPE_DVDPLUSR: case DISC_TYPE_DVDPLUSR_DL: case DISC_TYPE_DVDR_DL: case DISC_TYPE_BDR:
    case DISC_TYPE_BDRE: case DISC_TYPE_HDDVDR: case DISC_TYPE_HDDVDRW:
        return true;
    default:
        return false;
    }
}

bool IsErasableKind(DISC_TYPE t)
{
    return t == DISC_TYPE_CDRW || t == DISC_TYPE_DVDRWRO || t == DISC_TYPE_DVDRWSR || t == DISC_TYPE_DVDPLUSRW ||
           t == DISC_TYPE_DDCDRW || t == DISC_TYPE_BDRE || t == DISC_TYPE_HDDVDRW || t == DISC_TYPE_DVDRAM;
}

DiscLayout LayoutOf(const Drive& drive, std::uint64_t imageBytes)
{
    DiscLayout layout;
    // A drive without tracks gets one default TrackSpec, a data track with no count, which spans
    // the whole image.
    std::vector<TrackSpec> described = drive.tracks;
    if (described.empty())
        described.push_back(TrackSpec{});
    std::uint64_t offset = 0;
    std::uint32_t lba = 0;
    for (const TrackSpec& track : described) {
        DiscTrack t;
        t.audio = track.audio;
        t.badEntry = track.badEntry;
        t.badInfo = track.badInfo;
        t.offset = offset;
        t.start = lba;
        // left drops to 0 once offset passes the image size, so a later rest track gets nothing.
        const std::uint64_t left = imageBytes > offset ? imageBytes - offset : 0;
        if (track.sectors == 0) {
            // Rounded up, so a partial last sector counts whole; a 5000-byte image in 2048-byte
            // data sectors gives 3 sectors.
            const std::uint64_t n = (left + t.SectorBytes() - 1) / t.SectorBytes();
            // break keeps the tracks laid out so far. Only a described track that does not fit
            // empties the layout and marks it unreadable.
            if (n == 0 || n > 0xFFFFFFFFull - lba)
                break;  // nothing left for the rest track, or more than a disc can address
            t.sectors = static_cast<std::uint32_t>(n);
        } else {
            t.sectors = track.sectors;
            // A described track must fit entirely in what is left of the image and keep the LBA
            // within 32 bits; "audio 300" needs 300 × 2352 = 705600 bytes.
            if (left < t.Bytes() || t.sectors > 0xFFFFFFFFu - lba) {
                layout.readable = false;
                layout.tracks.clear();
                return layout;
            }
        }
        // Tracks are numbered from 1; the parser's limit of 99 tracks keeps the numbers within a
        // byte.
        t.number = static_cast<std::uint8_t>(layout.tracks.size() + 1);
        offset += t.Bytes();
        lba += t.sectors;
        layout.tracks.push_back(t);
    }
    // usedSectors is the LBA just past the last track, where FillTrackInformation starts the next
    // writable track.
    layout.usedSectors = lba;
    return layout;
}

void FillToc(const Drive& drive, const DiscLayout& layout, TOC_INFORMATION& toc)
{
    std::memset(&toc, 0, sizeof toc);
    toc.m__BOOLEAN__IsValid = 1;
    toc.m__BOOLEAN__IsDVD = IsDvdKind(drive.disc) ? 1 : 0;
    toc.m__UCHAR__NumberOfSessions = 1;
    toc.m__UCHAR__NumberOfTracks = static_cast<UCHAR_>(layout.tracks.size());
    toc.m__UCHAR__NumberOfUnsortedEntries = static_cast<UCHAR_>(layout.tracks.size());
    // The counts above report every track, but entries stop at TOC_ENTRY_COUNT.
    for (std::size_t i = 0; i < layout.tracks.size() && i < TOC_ENTRY_COUNT; ++i) {
        const DiscTrack& t = layout.tracks[i];
        TOC_ENTRY& e = toc.m__TOC_ENTRY[i];
        e.m__BOOLEAN__IsValid = t.badEntry ? 0 : 1;
        e.m__UCHAR__TrackNumber = t.number;
        e.m__UCHAR__SessionNumber = 1;
        e.m__LONG__StartingLBA = static_cast<LONG_>(t.start);
        Msf(t.start, e.m__UCHAR__StartingMSF);
        // The end is one past the track's last sector, which is the next track's start.
        e.m__LONG__EndingLBA = static_cast<LONG_>(t.start + t.sectors);
        Msf(t.start + t.sectors, e.m__UCHAR__EndingMSF);
        e.m__BOOLEAN__IsData = t.audio ? 0 : 1;
        e.m__BOOLEAN__IsAudio = t.audio ? 1 : 0;
        e.m__UCHAR__TrackMode = t.audio ? 0 : 1;
        e.m__UCHAR__MODE2Form = 0;
        e.m__ULONG__LBSizeInUCHARs = t.SectorBytes();
        e.m__LONG__Index00 = -1;
    }
}

bool FillTrackInformation(const Drive& drive, const DiscLayout& layout, std::uint8_t number, TRACK_INFORMATION& info)
{
    std::memset(&info, 0, sizeof info);
    const bool writable = IsWritableKind(drive.disc);
    // This asks for the track after the last one, which starts at usedSectors. On a writable kind
    // it is blank with capacity minus used sectors free; a writable CD with 1000 sectors used
    // reports 358847.
    if (number == TRACK_NUMBER_INVISIBLE) {
        const std::uint32_t capacity = IsDvdKind(drive.disc) ? kDvdCapacity : kCdCapacity;
        info.m__BOOLEAN__IsValid = 1;
        info.m__UCHAR__TrackNumber = static_cast<UCHAR_>(layout.tracks.size() + 1);
        info.m__UCHAR__SessionNumber = 1;
        info.m__BOOLEAN__IsBlank = writable ? 1 : 0;
        info.m__BOOLEAN__IsNextWritableAddressValid = writable ? 1 : 0;
        info.m__LONG__TrackStartAddress = static_cast<LONG_>(layout.usedSectors);
        info.m__LONG__NextWritableAddress = writable ? static_cast<LONG_>(layout.usedSectors) : 0;
        info.m__LONG__FreeLBs =
            writable && capacity > layout.usedSectors ? static_cast<LONG_>(capacity - layout.usedSectors) : 0;
        return true;
    }
    // A number outside 1 to the track count fails and leaves info zeroed.
    if (number == 0 || number > layout.tracks.size())
        return false;
    const DiscTrack& t = layout.tracks[number - 1];
    info.m__BOOLEAN__IsValid = t.badInfo ? 0 : 1;
    info.m__UCHAR__TrackNumber = t.number;
    info.m__UCHAR__SessionNumber = 1;
    info.m__UCHAR__TrackMode = t.audio ? 0 : 4;
    info.m__UCHAR__DataMode = t.audio ? 0 : 1;
    info.m__LONG__TrackStartAddress = static_cast<LONG_>(t.start);
    info.m__LONG__FreeLBs = 0;
    return true;
}

void FillDiscInformation(const Drive& drive, const DiscLayout& layout, DISC_INFORMATION& info)
{
    std::memset(&info, 0, sizeof info);
    // A layout without tracks counts as blank: status 0, no sessions, last track 1.
    const bool blank = layout.tracks.empty();
    info.m__BOOLEAN__IsValid = 1;
    info.m__UCHAR__DiscStatus = blank ? 0 : 2;  // empty, or complete
    info.m__UCHAR__LastSessionStatus = blank ? 0 : 3;
    info.m__BOOLEAN__IsErasable = IsErasableKind(drive.disc) ? 1 : 0;
    info.m__UCHAR__FirstTrackNumber = 1;
    info.m__UCHAR__NumberOfSessions = blank ? 0 : 1;
    info.m__UCHAR__LastSessionFirstTrack = 1;
    info.m__UCHAR__LastSessionLastTrack = static_cast<UCHAR_>(blank ? 1 : layout.tracks.size());
}

bool WritesKind(const MediaSet& w, DISC_TYPE t)
{
    // CD-RW answers to the cde word, and DVD-R DL and both DVD-RW kinds answer to dvdr. Unlisted
    // kinds never match, and the test flag is not consulted.
    switch (t) {
    case DISC_TYPE_CDR: return w.cdr;
    case DISC_TYPE_CDRW: return w.cde;
    case DISC_TYPE_DVDR: case DISC_TYPE_DVDR_DL: case DISC_TYPE_DVDRWRO: case DISC_TYPE_DVDRWSR: return w.dvdr;
    case DISC_TYPE_DVDRAM: return w.dvdram;
    case DISC_TYPE_DVDPLUSRW: return w.dvdplusrw;
    case DISC_TYPE_DVDPLUSR: return w.dvdplusr;
    case DISC_TYPE_DVDPLUSR_DL: return w.dvdplusrdl;
    default: return false;
    }
}

std::uint64_t CapacityBytes(DISC_TYPE t)
{
    return std::uint64_t(IsDvdKind(t) ? kDvdCapacity : kCdCapacity) * kDataSectorBytes;
}

bool FieldName(const char* field, std::size_t size, std::string& name)
{
    // The name must end with a zero inside the field and must not be empty; nothing past the field
    // is read.
    const void* end = std::memchr(field, 0, size);
    if (!end || end == field)
        return false;
    name.assign(field, static_cast<const char*>(end));
    return true;
}

namespace {

template <class Layout, class Entries>
bool FilesOf(const Layout& layout, const Entries& entries, std::vector<std::string>& files, std::string& error)
{
    // files is cleared first. On an error it keeps the names read before the bad entry.
    files.clear();
    const LONG_ count = layout.m__LONG__NumberOfEntries;
    const auto capacity = static_cast<LONG_>(std::size(entries));
    // A count of 0 or below, or one larger than the entry array, fails before any name is read.
    if (count < 1 || count > capacity) {
        error = "the layout counts " + std::to_string(count) + " entries, not 1 to " + std::to_string(capacity);
        return false;
    }
    for (LONG_ i = 0; i < count; ++i) {
        std::string name;
        if (!FieldName(entries[i].m__CHAR__FileName, sizeof entries[i].m__CHAR__FileName, name)) {
            error = "entry " + std::to_string(i) + " has no file name ended within its field";
            return false;
        }
        files.push_back(std::move(name));
    }
    return true;
}

}  // namespace

bool LayoutFiles(const DAO_DISC_LAYOUT& layout, std::vector<std::string>& files, std::string& error)
{
    return FilesOf(layout, layout.m__DAO_DISC_LAYOUT_ENTRY, files, error);
}

bool SessionFiles(const SESSION_LAYOUT& layout, std::vector<std::string>& files, std::string& error)
{
    return FilesOf(layout, layout.m__SESSION_LAYOUT_ENTRY, files, error);
}

// Builds the 44-byte PCM header for 16-bit stereo at 44100 samples a second, little-endian
// throughout.
std::vector<std::uint8_t> WaveHeader(std::uint32_t dataBytes)
{
    std::vector<std::uint8_t> h;
    const auto text = [&h](const char* s) { h.insert(h.end(), s, s + 4); };
    text("RIFF");
    // The RIFF size is the 36 header bytes after this field plus the data, capped at 0xFFFFFFFF.
    // One second of audio, 176400 bytes, gives 176436.
    Put32(h, dataBytes > 0xFFFFFFFFu - 36 ? 0xFFFFFFFFu : dataBytes + 36);
    text("WAVE");
    text("fmt ");
    Put32(h, 16);
    Put16(h, 1);       // PCM
    Put16(h, 2);       // stereo
    Put32(h, 44100);   // samples per second
    Put32(h, 176400);  // bytes per second
    Put16(h, 4);       // bytes per sample frame
    Put16(h, 16);      // bits per sample
    text("data");
    Put32(h, dataBytes);
    return h;
}

}  // namespace cvsim
