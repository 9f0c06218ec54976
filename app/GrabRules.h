// The decisions of the disc-to-ISO page that need no window system: which drives it lists and how, the image
// files a grab writes, what a name chosen in the save dialog makes of the folder, file and base name, and the
// progress shown.
#pragma once

#include <string>
#include <vector>

#include "FillIn.h"
#include "sbCollections.h"
#include "sbTypes2.h"

namespace app {

// The page lists a drive when it reads CDs or DVDs of any kind it knows.
bool ReadsCdOrDvd(const TsbMediaFormats& formats);
// The drive list's line of a drive: "[E:] DVD-RW SIM, DVD-ROM".
std::string DriveLine(const std::string& driveLetter, const std::string& product, const std::string& discTypeText);

// One track a grab reads and the image file it writes.
struct PlannedTrack {
    int trackNumber = 0;  // counted from 1 in the order of the track list
    std::wstring fileName;
    bool operator==(const PlannedTrack&) const = default;
};

// The tracks of one Start. `trackIndex` is the line of the track list: 0 ("All tracks") reads tracks 1 to
// `trackCount` into files named by the folder, `baseName`, the track number and ".iso"; another line k reads
// track k into the folder and `fileName`; no line at all (-1) reads nothing. A folder gets a "\" before the
// name unless it is empty or has one.
std::vector<PlannedTrack> PlanGrab(int trackIndex, int trackCount, const std::wstring& folder,
                                   const std::wstring& fileName, const std::wstring& baseName);

// What a name confirmed in the save dialog sets on the page.
struct ChosenImage {
    std::wstring fileName;  // the dialog's name, ".iso" appended when the rule asks for it
    std::wstring folder;    // its folder part, with the trailing "\" (or ":")
    std::wstring name;      // its file-name part
    std::wstring baseName;  // the file-name part less its last four characters, whatever they are
    bool operator==(const ChosenImage&) const = default;
};
// With filter index 1 a name whose extension (from the last "." of the file-name part) is not exactly ".iso",
// letter case included, gains ".iso"; other indexes keep the name.
ChosenImage InterpretChosenImage(const std::wstring& chosen, int filterIndex);

using rt::FillIn;

// The progress bar's position for an engine percentage: never above 100, never below 0.
int ProgressPosition(int percent);

// How one planned track of a grab ended.
struct TrackOutcome {
    int trackNumber = 0;
    std::wstring fileName;
    bool saved = false;               // the image file holds the whole track
    TsbGrabFailure failure = gfNone;  // gfNone and not saved: the grab never reached the track
    std::wstring reason;              // why it failed: the system's words and the engine's text, a line each
};

// The page's texts for a grab that did not save every track, as the language set-up gives them. "%1" is a track
// number or a count, "%2" a file name.
struct GrabOutcomeTexts {
    std::wstring failed;        // "Image grabbing failed."
    std::wstring cancelled;     // "Image grabbing cancelled."
    std::wstring trackRead;     // the disc failed: "Track %1 could not be read from the disc; %2 was not saved."
    std::wstring trackWritten;  // the file failed: "Track %1 could not be written to %2."
    std::wstring trackOther;    // the engine does not say which: "Track %1 could not be copied to %2."
    std::wstring moreFailed;    // "%1 more tracks were not saved either."
    std::wstring saved;         // "These images were saved:"
    std::wstring moreSaved;     // "... and %1 more."
    std::wstring driveFailed;     // "The drive could not be read."
    std::wstring stoppedByError;  // "The grab was stopped by an error:"
};

// The box's text after a grab that did not save every planned track: "failed" (or "cancelled" when the user
// stopped it and nothing failed), the failed tracks with their reasons, what ended the run (`endedBy`, already in
// words; empty when the run went through its tracks), and the images saved before. Failed tracks and saved
// images are each named up to a few, the rest counted, so the box fits the screen.
std::wstring GrabOutcomeText(const GrabOutcomeTexts& texts, const std::vector<TrackOutcome>& tracks, bool cancelled,
                             const std::wstring& endedBy);

// A failure raised out of a grab run: its text, the side it carries (gfNone: an error of the program, such as a
// progress handler that failed), and whether a failed track's own line already tells it.
struct RaisedFailure {
    std::wstring text;
    TsbGrabFailure side = gfNone;
    bool toldByATrack = false;
};

// What ended a grab run, in words for GrabOutcomeText, by the side the raised failure carries: the drive's as
// "driveFailed" with the text of the drive's opening when that failed first (`openFailure`), else with its own; a
// failure a track's line tells adds nothing; any other as "stoppedByError" with its text. Empty when nothing was
// raised.
std::wstring GrabEndedBy(const GrabOutcomeTexts& texts, const RaisedFailure& raised, const std::wstring& openFailure);

// How many failed tracks or saved images the box names before it counts the rest.
inline constexpr std::size_t kGrabNamedEntries = 4;

}  // namespace app
