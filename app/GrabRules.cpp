/*
 * Carries out the disc-to-ISO page's rules that need no window system: filtering drives and
 * forming their list line, planning the files a grab writes, splitting a save-dialog name,
 * clamping progress, and turning how a run ended into the box's text. A caller builds the endedBy
 * text with GrabEndedBy first and passes it to GrabOutcomeText. FewNamed and Joined shape both the
 * failed list and the saved list of that text.
 */
#include "GrabRules.h"

#include <algorithm>

#include "ProductConstants.h"

namespace app {

bool ReadsCdOrDvd(const TsbMediaFormats& f)
{
    // Only these five read flags count. A drive with none of them set is left off the list.
    return f.IsCDRRead || f.IsDVDROMRead || f.IsCDERead || f.IsDVDRRead || f.IsDVDRAMRead;
}

std::string DriveLine(const std::string& driveLetter, const std::string& product, const std::string& discTypeText)
{
    // The letter is used as given, so the caller supplies the colon, for example "E:" gives "[E:]
    // ...".
    return "[" + driveLetter + "] " + product + ", " + discTypeText;
}

std::vector<PlannedTrack> PlanGrab(int trackIndex, int trackCount, const std::wstring& folder,
                                   const std::wstring& fileName, const std::wstring& baseName)
{
    const std::wstring prefix = EnsureTrailingBackslash(folder);
    std::vector<PlannedTrack> tracks;
    // Examples: trackIndex 2 gives one entry, {2, prefix + fileName}. trackIndex 0 with count 3
    // and base "disc" gives disc1.iso, disc2.iso and disc3.iso. trackIndex 0 with count 0, or any
    // negative index, gives an empty plan. A positive index is not checked against trackCount.
    if (trackIndex > 0) {
        tracks.push_back({trackIndex, prefix + fileName});
    } else if (trackIndex == 0) {
        for (int n = 1; n <= trackCount; ++n)
            tracks.push_back({n, prefix + baseName + std::to_wstring(n) + L".iso"});
    }
    return tracks;
}

ChosenImage InterpretChosenImage(const std::wstring& chosen, int filterIndex)
{
    // The folder part ends at the last "\" or drive colon, as the system's path rules have it.
    const auto folderPart = [](const std::wstring& path) {
        // "C:\img\disc.iso" cuts after the last "\", and "C:disc.iso" cuts after the colon. A name
        // with neither gets folder "" and keeps the whole text as its name.
        const std::wstring::size_type cut = path.find_last_of(L"\\:");
        return cut == std::wstring::npos ? std::wstring::size_type{0} : cut + 1;
    };
    ChosenImage image;
    image.fileName = chosen;
    // The extension comes from the file-name part only, so a dot in a folder does not count.
    // "C:\my.dir\disc" has no extension and becomes "C:\my.dir\disc.iso". "a.ISO" becomes
    // "a.ISO.iso", and "a." has extension "." and becomes "a..iso".
    if (filterIndex == 1) {
        const std::wstring name = chosen.substr(folderPart(chosen));
        const std::wstring::size_type dot = name.rfind(L'.');
        const std::wstring extension = dot == std::wstring::npos ? std::wstring() : name.substr(dot);
        if (extension != L".iso")
            image.fileName += L".iso";
    }
    // The cut is taken again on the name after any ".iso" was added, so folder, name and baseName
    // all describe the final file name.
    const std::wstring::size_type cut = folderPart(image.fileName);
    image.folder = image.fileName.substr(0, cut);
    image.name = image.fileName.substr(cut);
    // "disc.iso" gives "disc". A name shorter than four characters, such as "ab", gives "",
    // because min keeps the length from going below zero.
    image.baseName = image.name.substr(0, image.name.size() - std::min<std::size_t>(image.name.size(), 4));
    return image;
}

// For example, 120 gives 100, -5 gives 0 and 37 stays 37.
int ProgressPosition(int percent) { return std::clamp(percent, 0, 100); }

namespace {

// The first few entries, then the rest counted in `more`; a single entry left over is named rather than counted.
std::vector<std::wstring> FewNamed(const std::vector<std::wstring>& entries, const std::wstring& more)
{
    // With kGrabNamedEntries at 4, a list of five comes back whole, because naming the fifth takes
    // the same one line that counting it would. A list of six gives four names plus the "more"
    // line filled with 2.
    if (entries.size() <= kGrabNamedEntries + 1)
        return entries;
    std::vector<std::wstring> named(entries.begin(), entries.begin() + kGrabNamedEntries);
    named.push_back(FillIn(more, {std::to_wstring(entries.size() - kGrabNamedEntries)}));
    return named;
}

std::wstring Joined(const std::vector<std::wstring>& lines, const std::wstring& between)
{
    // The separator goes only before the second line and each later one. An empty list gives "".
    std::wstring text;
    for (const std::wstring& line : lines)
        text += (text.empty() ? L"" : between) + line;
    return text;
}

}  // namespace

std::wstring GrabOutcomeText(const GrabOutcomeTexts& texts, const std::vector<TrackOutcome>& tracks, bool cancelled,
                             const std::wstring& endedBy)
{
    std::vector<std::wstring> failed, saved;
    // A saved track never appears among the failures, even when its failure field is set.
    for (const TrackOutcome& track : tracks) {
        if (track.saved) {
            saved.push_back(track.fileName);
            continue;
        }
        // Not saved and no failure: the run never reached this track, so it is left out of both
        // lists.
        if (track.failure == gfNone)
            continue;
        // gfRead picks trackRead and gfWrite picks trackWritten. Any other failure that is not
        // gfNone picks trackOther.
        const std::wstring& words = track.failure == gfRead    ? texts.trackRead
                                    : track.failure == gfWrite ? texts.trackWritten
                                                               : texts.trackOther;
        // "%1" takes the track number and "%2" takes the file name.
        std::wstring line = FillIn(words, {std::to_wstring(track.trackNumber), track.fileName});
        if (!track.reason.empty())
            line += L"\n" + track.reason;
        failed.push_back(std::move(line));
    }
    // All three conditions must hold. A cancel that left one track failed, or that came with an
    // endedBy text, still opens with "failed".
    const bool stoppedByUser = cancelled && failed.empty() && endedBy.empty();
    std::wstring text = stoppedByUser ? texts.cancelled : texts.failed;
    // Sections are set apart by a blank line. Failed lines are also set apart by blank lines,
    // because each may carry a reason line, while saved names are set apart by single newlines.
    if (!failed.empty())
        text += L"\n\n" + Joined(FewNamed(failed, texts.moreFailed), L"\n\n");
    if (!endedBy.empty())
        text += L"\n\n" + endedBy;
    if (!saved.empty())
        text += L"\n\n" + texts.saved + L"\n" + Joined(FewNamed(saved, texts.moreSaved), L"\n");
    return text;
}

std::wstring GrabEndedBy(const GrabOutcomeTexts& texts, const RaisedFailure& raised, const std::wstring& openFailure)
{
    // An empty text means nothing was raised, whatever side or flag came with it.
    if (raised.text.empty())
        return {};
    // A failure on the drive's side is reported even when a track's line already tells it, because
    // toldByATrack is checked only after this. When the drive's opening failed first, its text
    // replaces the raised one.
    if (raised.side == gfRead)
        return texts.driveFailed + L"\n" + (openFailure.empty() ? raised.text : openFailure);
    // A failure on the write side or gfNone that a track already tells adds nothing.
    if (raised.toldByATrack)
        return {};
    return texts.stoppedByError + L"\n" + raised.text;
}

}  // namespace app
