#include "sbDeviceTexts.h"

std::string DiscTypeToText(::DISC_TYPE Value)
{
    switch (Value) {
    case DISC_TYPE_UNKNOWN:
        return "Unknown";
    case DISC_TYPE_CDROM:
        return "CD-ROM";
    case DISC_TYPE_CDR:
        return "CD-R";
    case DISC_TYPE_CDRW:
        return "CD-RW";
    case DISC_TYPE_DVDROM:
        return "DVD-ROM";
    case DISC_TYPE_DVDR:
        return "DVD-R";
    case DISC_TYPE_DVDRAM:
        return "DVD-RAM";
    case DISC_TYPE_DVDRWRO:
        return "DVD-RW RO (Restricted Overwrite)";
    case DISC_TYPE_DVDRWSR:
        return "DVD-RW SR (Sequential Recording)";
    case DISC_TYPE_DVDPLUSRW:
        return "DVD+RW";
    case DISC_TYPE_DDCDROM:
        return "DD (Double Density) CD-ROM";
    case DISC_TYPE_DDCDR:
        return "DD (Double Density) CD-R";
    case DISC_TYPE_DDCDRW:
        return "DD (Double Density) CD-RW";
    case DISC_TYPE_DVDPLUSR:
        return "DVD+R";
    case DISC_TYPE_NO_MEDIA:
        return "Empty";
    case DISC_TYPE_DVDPLUSR_DL:
        return "DVD+R DL (Double Layer)";
    case DISC_TYPE_DVDR_DL:
        return "DVD-R DL (Dual Layer)";
    default:
        // Blu-ray and HD DVD kinds have no display name, nor has any value outside the enumeration.
        return {};
    }
}

std::string RedeZidiDeviceTypeToText(::REDEZIDI_DEVICE_TYPE Value)
{
    switch (Value) {
    case REDEZIDI_DEVICE_TYPE_RAM:
        return "RAM";
    case REDEZIDI_DEVICE_TYPE_HDD:
        return "HD";
    case REDEZIDI_DEVICE_TYPE_DVD:
        return "DVD";
    case REDEZIDI_DEVICE_TYPE_AOE:
        return "AOE";
    case REDEZIDI_DEVICE_TYPE_ISCSI:
        return "ISCSI";
    default:
        return "Unknown";
    }
}

double AudioBytesToTime(std::uint32_t Bytes)
{
    // 176,400 bytes a second (44,100 stereo samples of 16 bits), in milliseconds, as a fraction of a day; in this
    // order, so the rounding is the same wherever the time is compared.
    return static_cast<double>(Bytes) / 176400.0 * 1000.0 / 86400000.0;
}

std::string LastMatchingDriveLetter(const std::function<bool(char Letter)>& Matches)
{
    std::string result;
    for (char letter = 'A'; letter <= 'Y'; ++letter)
        if (Matches(letter))
            result = std::string(1, letter) + ":";
    return result;
}
