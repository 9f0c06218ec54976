/*
 * Reads a disc's table of contents through the engine. One GetTOCInformation call fetches the
 * whole table, then one GetTrackInformation call runs per position. Each call goes through
 * sbCallEngine and leaves its result code in Burner.sbException. Positions whose information reads
 * are traced to the log, and those marked valid also become tracks through FillTocTrack.
 * KeepRefusal records in Refused the first failure that is passed over quietly.
 */
#include "sbTocReader.h"

#include "sbBurner.h"
#include "sbEngineCall.h"
#include "sbErrors.h"
#include "sbLogger.h"
#include "sbText.h"

#include <memory>

namespace {

void KeepRefusal(std::string* Refused, const TsbBurner& Burner, const char* Function)
{
    // Only the first failure is kept, since later calls find Refused no longer empty. A null
    // Refused records nothing.
    if (Refused && Refused->empty())
        *Refused = EngineFailureText(Function, Burner.sbException, Burner.SystemError, Burner.ExceptionText.data(),
                                     Burner.ExceptionText.size());
}

}  // namespace

void ReadTocTrackList(TsbTrackList& List, TsbBurner& Burner, std::string* Refused)
{
    // Cleared first, so an empty Refused after return means nothing was left out quietly.
    if (Refused)
        Refused->clear();
    List.Clear();
    if (!Burner.CdvdBurnerGrabber)
        return;
    VeraDive_SetFastReadTOC(1);
    sbLog("VeraDive_CdvdBurnerGrabber_GetTOCInformation");
    const auto toc = std::make_unique<::TOC_INFORMATION>();  // 13,838 bytes, zeroed
    sbCallEngine("VeraDive_CdvdBurnerGrabber_GetTOCInformation", [&] {
        Burner.sbException = VeraDive_CdvdBurnerGrabber_GetTOCInformation(
            Burner.CdvdBurnerGrabber, Burner.ExceptionText.data(), EXCEPTION_TEXT_SIZE, Burner.SystemErrorPtr(),
            &Burner.CDBFailureInformation, toc.get());
    });
    // A refused table leaves the list empty and raises nothing.
    if (Burner.sbException == EN_SCSI_CDB_FAILED) {
        KeepRefusal(Refused, Burner, "VeraDive_CdvdBurnerGrabber_GetTOCInformation");
        return;
    }
    if (Burner.sbException != EN_SUCCESS) {
        Burner.SetFailure("VeraDive_CdvdBurnerGrabber_GetTOCInformation");
        throw EsbError(Burner.Message);
    }
    const std::int32_t count = toc->m__UCHAR__NumberOfTracks;
    const bool dvdR = Burner.DiscType == DISC_TYPE_DVDR || Burner.DiscType == DISC_TYPE_DVDPLUSR;
    try {
        // Positions count from 1 and stop at the reported count or at the table's size, whichever
        // is smaller.
        for (std::int32_t position = 1; position <= count && position <= TOC_ENTRY_COUNT; ++position) {
            // On a DVD-R or DVD+R the last two positions are not tracks to read.
            if (position == count - 1 && dvdR)
                break;
            sbLog("VeraDive_CdvdBurnerGrabber_GetTrackInformation");
            ::TRACK_INFORMATION info{};
            sbCallEngine("VeraDive_CdvdBurnerGrabber_GetTrackInformation", [&] {
                Burner.sbException = VeraDive_CdvdBurnerGrabber_GetTrackInformation(
                    Burner.CdvdBurnerGrabber, Burner.ExceptionText.data(), EXCEPTION_TEXT_SIZE,
                    Burner.SystemErrorPtr(), &Burner.CDBFailureInformation, static_cast<UCHAR_>(position), &info);
            });
            // A track whose information fails is skipped together with its trace lines, and the
            // loop goes on.
            if (Burner.sbException != EN_SUCCESS) {
                KeepRefusal(Refused, Burner, "VeraDive_CdvdBurnerGrabber_GetTrackInformation");
                continue;
            }
            // Table entries are indexed from 0, positions from 1.
            const ::TOC_ENTRY& entry = toc->m__TOC_ENTRY[position - 1];
            // An invalid entry adds no track but is still traced.
            if (info.m__BOOLEAN__IsValid)
                FillTocTrack(*List.Add(), info, entry, Burner.Message);
            // Each trace line overwrites Burner.Message, so it ends as the last line of the last
            // position read, not FillTocTrack's text.
            for (const std::string& line : TocEntryLines(position, entry)) {
                Burner.Message = line;
                sbLog(line);
            }
        }
    } catch (...) {
        // A list read only in part is no list of the disc: it stays empty, as when the table cannot be read.
        List.Clear();
        throw;
    }
}
