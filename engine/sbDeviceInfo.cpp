// The system- and engine-dependent half of sbDeviceTexts.h.
#include "sbDeviceTexts.h"

#include "sbLogger.h"
#include "sbText.h"

#include <windows.h>

std::string DriveLetterOfDevice(const SCSI_DEVICE_ADDRESS* Address, const char* Name)
{
    if (Name) {
        const std::string target = std::string("\\Device\\") + Name;
        return LastMatchingDriveLetter([&](char letter) {
            char buffer[512] = {};
            const char dosName[3] = {letter, ':', 0};
            // A letter with no DOS device is not a match.
            if (!QueryDosDeviceA(dosName, buffer, 511))
                return false;
            return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, buffer, -1, target.c_str(), -1) ==
                   CSTR_EQUAL;
        });
    }
    if (!Address)
        return {};
    sbLog("VeraDive_GetDeviceNameByDeviceAddress");
    char name[1024] = {};
    // Any non-zero engine result gives no letter.
    if (VeraDive_GetDeviceNameByDeviceAddress(Address->m__UCHAR__PortID, Address->m__UCHAR__BusID,
                                              Address->m__UCHAR__TargetID, Address->m__UCHAR__LUN, name) != 0)
        return {};
    const std::string text = CharArrayToText(name);
    // The letter is the engine's name with its first four characters dropped. A name of four or
    // fewer characters gives no letter.
    return text.size() > 4 ? text.substr(4) : std::string();
}

void GetRedeZidiDeviceInfo(std::int32_t TargetId, TsbRedeZidiDeviceType& Device)
{
    char vendor[1024] = {}, product[1024] = {}, revision[1024] = {}, letter[1024] = {};
    ::REDEZIDI_DEVICE_TYPE type = REDEZIDI_DEVICE_TYPE_UNKNOWN;
    std::int32_t status = 0;
    // A failed lookup leaves Device untouched. After a successful one, the letter is cleared first
    // so that a failed letter lookup leaves it empty rather than stale.
    if (VeraDive_RedeZidi_GetDeviceInformation(TargetId, &type, vendor, sizeof vendor, product, sizeof product,
                                               revision, sizeof revision, &status) != EN_SUCCESS)
        return;
    Device.REDEZIDI_DEVICE_TYPE = type;
    Device.VendorID = CharArrayToText(vendor);
    Device.ProductID = CharArrayToText(product);
    Device.Revision = CharArrayToText(revision);
    Device.DeviceLetter.clear();
    if (VeraDive_RedeZidi_GetDeviceLetter(TargetId, letter, &status) != EN_SUCCESS)
        return;
    const std::string text = CharArrayToText(letter);
    if (text.empty())
        return;
    // The letter becomes a root path, for example E:\, which the label lookup below needs.
    Device.DeviceLetter = text + ":\\";
    char label[256] = {}, fileSystem[256] = {};
    DWORD serial = 0, maxName = 0, flags = 0;
    GetVolumeInformationA(Device.DeviceLetter.c_str(), label, sizeof label, &serial, &maxName, &flags, fileSystem,
                          sizeof fileSystem);
    Device.DriveLabel = CharArrayToText(label);
}
