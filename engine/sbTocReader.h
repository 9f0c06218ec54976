// Reads the table of contents of the disc in an open drive into a track list, with a trace of every table entry
// in the log. The texts of a track and of an entry are built by the portable half (sbTocText.cpp); the reading
// itself asks the engine (sbTocReader.cpp, Windows build).
#pragma once

#include "sbCollections.h"

#include <array>
#include <cstdint>
#include <string>

class TsbBurner;

// Fills Track from its engine records: sizes, playing time of an audio track and both descriptions. Message
// receives the track-information line the longer description ends with (the caller keeps it as the burner's
// last message).
void FillTocTrack(TsbTrack& Track, const ::TRACK_INFORMATION& Info, const ::TOC_ENTRY& Entry, std::string& Message);
// The five trace lines of the table entry at position Position (from 1).
std::array<std::string, 5> TocEntryLines(std::int32_t Position, const ::TOC_ENTRY& Entry);

// Speeds a drive reports in KB per second and their usual display texts. Nothing reads them yet.
struct CDDVD_SPEED {
    std::uint32_t ulSpeedInKBps;
    const char* pSpeedX;
};
extern const CDDVD_SPEED CD_SPEEDS[16];
extern const CDDVD_SPEED DVD_SPEEDS[10];
extern const CDDVD_SPEED HDDVD_SPEEDS[4];

#if defined(_WIN32)
// Clears List and fills it with one track per readable track of the disc in Burner's open drive; with no drive
// open it stays empty. A disc the drive refuses the table for (EN_SCSI_CDB_FAILED, a blank disc) gives an empty
// list; any other failure is stored in Burner.Message, logged and raised as EsbError. A handler of the engine's
// reports that fails during a read is raised once that read has returned, and leaves the list empty as well.
// Only the first 100 table positions are read: the engine's table holds no more. Refused, when given, receives the
// engine's failure text of what the list leaves out without an error (the refused table, or else the first track
// whose information could not be read), so that a caller can tell why a disc shows fewer tracks; it is neither
// logged nor raised.
void ReadTocTrackList(TsbTrackList& List, TsbBurner& Burner, std::string* Refused = nullptr);
#endif
