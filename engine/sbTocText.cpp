/*
 * Builds the texts of the table-of-contents reader on any platform, and holds the drive speed
 * tables. FillTocTrack turns one engine track record and its table entry into a TsbTrack's sizes,
 * audio playing time and short and long descriptions. TocEntryLines formats one entry as five log
 * lines. Both copy the packed engine records into locals before reading their fields. YesNo turns
 * the engine's one-byte flags into texts.
 */
#include "sbDeviceTexts.h"
#include "sbFormat.h"
#include "sbText.h"
#include "sbTocReader.h"

namespace {

// Any nonzero byte counts as yes.
std::string YesNo(std::uint8_t Flag) { return BoolToYesNo(Flag != 0, true); }

}  // namespace

const CDDVD_SPEED CD_SPEEDS[16] = {
    {176, "1.0x"},   {353, "2.0x"},   {387, "2.2x"},   {528, "3.0x"},   {706, "4.0x"},   {1400, "8.0x"},
    {1760, "10.0x"}, {2112, "12.0x"}, {2800, "16.0x"}, {3250, "20.0x"}, {4224, "24.0x"}, {5632, "32.0x"},
    {7040, "40.0x"}, {7744, "44.0x"}, {8448, "48.0x"}, {9152, "52.0x"},
};
const CDDVD_SPEED DVD_SPEEDS[10] = {
    {1385, "1.0x"}, {2770, "2.0x"}, {3324, "2.4x"}, {4155, "3.0x"},   {5540, "4.0x"},
    {6925, "5.0x"}, {8310, "6.0x"}, {11080, "8.0x"}, {16620, "12.0x"}, {22160, "16.0x"},
};
const CDDVD_SPEED HDDVD_SPEEDS[4] = {{4495, "1.0x"}, {8991, "2.0x"}, {17980, "4.0x"}, {26970, "6.0x"}};

void FillTocTrack(TsbTrack& Track, const ::TRACK_INFORMATION& Info, const ::TOC_ENTRY& Entry, std::string& Message)
{
    // The engine records are kept unchanged in the track.
    Track.TRACK_INFORMATION = Info;
    Track.TOC_ENTRY = Entry;
    const ::TRACK_INFORMATION t = Info;  // aligned copies of the packed records
    const ::TOC_ENTRY e = Entry;
    // The full track-information line goes to Message; the long description below reuses it.
    Message = FormatText("Track Blank: %s, NWA valid: %s, free LBs %d, NWA %d, track number %d",
                         {YesNo(t.m__BOOLEAN__IsBlank), YesNo(t.m__BOOLEAN__IsNextWritableAddressValid),
                          std::int64_t{t.m__LONG__FreeLBs}, std::int64_t{t.m__LONG__NextWritableAddress},
                          std::int64_t{t.m__UCHAR__TrackNumber}});
    // The block count is a 32-bit difference (it wraps as the engine's numbers do), widened with its sign.
    Track.TrackSizeInLB = static_cast<std::int32_t>(static_cast<std::uint32_t>(e.m__LONG__EndingLBA) -
                                                    static_cast<std::uint32_t>(e.m__LONG__StartingLBA));
    // Block count times block size, multiplied in 64 bits. Ending LBA 1000 and starting LBA 0 with
    // 2352-byte blocks give 1000 blocks and 2,352,000 bytes.
    Track.TrackSizeInBytes = static_cast<std::int64_t>(static_cast<std::uint64_t>(Track.TrackSizeInLB) *
                                                       std::uint64_t{e.m__ULONG__LBSizeInUCHARs});
    // Only audio tracks get a playing time, computed from the byte size cut to 32 bits; data
    // tracks get 0.
    Track.TrackSizeInTime =
        e.m__BOOLEAN__IsAudio ? AudioBytesToTime(static_cast<std::uint32_t>(Track.TrackSizeInBytes)) : 0.0;
    // The size prefix is shared by both descriptions.
    const std::string size = "Size: " + BytesToSizeText(false, Track.TrackSizeInBytes) + ", ";
    // The short description leaves out the next-writable-address fields that Message carries.
    Track.ShortStrInfo = size + FormatText("Track Blank: %s, free LBs %d, track number %d",
                                           {YesNo(t.m__BOOLEAN__IsBlank), std::int64_t{t.m__LONG__FreeLBs},
                                            std::int64_t{t.m__UCHAR__TrackNumber}});
    Track.StrInfo = size + Message;
}

// The five lines come in a fixed order. The first gives index, track number and validity. The
// second gives start and end LBA and MSF, each MSF printed as three decimal numbers. The third
// gives the MCN, ISRC and audio flags. The fourth gives the data, audio and copy flags. The last
// gives the mode, form and block size.
std::array<std::string, 5> TocEntryLines(std::int32_t Position, const ::TOC_ENTRY& Entry)
{
    const ::TOC_ENTRY e = Entry;
    return {
        FormatText("TOC Index %d, Track Number: 0x%02X, Entry Valid: %s",
                   {std::int64_t{Position}, std::int64_t{e.m__UCHAR__TrackNumber}, YesNo(e.m__BOOLEAN__IsValid)}),
        FormatText("Starting LBA %d, Starting MSF %d:%d:%d, Ending LBA %d, Ending MSF %d:%d:%d",
                   {std::int64_t{e.m__LONG__StartingLBA}, std::int64_t{e.m__UCHAR__StartingMSF[0]},
                    std::int64_t{e.m__UCHAR__StartingMSF[1]}, std::int64_t{e.m__UCHAR__StartingMSF[2]},
                    std::int64_t{e.m__LONG__EndingLBA}, std::int64_t{e.m__UCHAR__EndingMSF[0]},
                    std::int64_t{e.m__UCHAR__EndingMSF[1]}, std::int64_t{e.m__UCHAR__EndingMSF[2]}}),
        FormatText("MCN Available: %s, ISRC Available: %s, Four Channels Audio: %s, Pre-Emphasis Audio: %s",
                   {YesNo(e.m__BOOLEAN__IsMCNAvailable), YesNo(e.m__BOOLEAN__IsISRCAvailable),
                    YesNo(e.m__BOOLEAN__IsFourChannelsAudio), YesNo(e.m__BOOLEAN__IsPreEmphasisAudio)}),
        FormatText("Data: %s, Audio: %s, Digital Copy Prohibited: %s",
                   {YesNo(e.m__BOOLEAN__IsData), YesNo(e.m__BOOLEAN__IsAudio),
                    YesNo(e.m__BOOLEAN__IsDigitalCopyProhibited)}),
        FormatText("Track Mode: 0x%02X, MODE2 Form: 0x%02X (if Track Mode = 0x02), LB (logical block) Size In "
                   "UCHARs: %d",
                   {std::int64_t{e.m__UCHAR__TrackMode}, std::int64_t{e.m__UCHAR__MODE2Form},
                    std::int64_t{static_cast<std::int32_t>(e.m__ULONG__LBSizeInUCHARs)}}),
    };
}
