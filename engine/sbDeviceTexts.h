// Display texts of engine values and the description of one virtual device. The display names are fixed English
// texts; they do not pass through the localisation.
//
// DiscTypeToText, RedeZidiDeviceTypeToText, AudioBytesToTime and LastMatchingDriveLetter are portable
// (sbDeviceTexts.cpp); DriveLetterOfDevice and GetRedeZidiDeviceInfo ask the system and the engine
// (sbDeviceInfo.cpp, Windows build).
#pragma once

#include "sbTypes2.h"

#include <cstdint>
#include <functional>
#include <string>

std::string DiscTypeToText(::DISC_TYPE Value);
std::string RedeZidiDeviceTypeToText(::REDEZIDI_DEVICE_TYPE Value);
// The playing time of that many bytes of CD audio, as a fraction of a day.
double AudioBytesToTime(std::uint32_t Bytes);

// Asks Matches for each drive letter from A to Y (Z is never asked) and gives the last one it accepted, with its
// colon ("E:"), or empty text.
std::string LastMatchingDriveLetter(const std::function<bool(char Letter)>& Matches);

#if defined(_WIN32)
// The drive letter of an optical device: by its device name ("CdRom0") through the system's DOS device names
// when Name is given, else by its address through the engine. Empty when none is found.
std::string DriveLetterOfDevice(const SCSI_DEVICE_ADDRESS* Address, const char* Name);
// Fills Device from the engine: type, vendor, product, revision, then DeviceLetter ("E:\") and, for a device
// with a letter, DriveLabel. TargetID is never written; an engine failure leaves what was not reached unchanged.
void GetRedeZidiDeviceInfo(std::int32_t TargetId, TsbRedeZidiDeviceType& Device);
#endif
