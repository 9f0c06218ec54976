// Display names of disc and virtual-device types, audio playing time and the drive-letter search order.
#include "sbDeviceTexts.h"

#include <gtest/gtest.h>

#include <string>

// Values 0 to 17 have names, but 16 and 18 to 23 give an empty string, as do -1 and 1000. The cast
// to DISC_TYPE lets out-of-range numbers reach the function unchanged.
TEST(DeviceTexts, DiscTypeNames)
{
    const struct {
        int value;
        const char* text;
    } cases[] = {
        {0, "Unknown"},  {1, "CD-ROM"},  {2, "CD-R"},    {3, "CD-RW"},   {4, "DVD-ROM"},
        {5, "DVD-R"},    {6, "DVD-RAM"}, {7, "DVD-RW RO (Restricted Overwrite)"},
        {8, "DVD-RW SR (Sequential Recording)"},            {9, "DVD+RW"},
        {10, "DD (Double Density) CD-ROM"},                 {11, "DD (Double Density) CD-R"},
        {12, "DD (Double Density) CD-RW"},                  {13, "DVD+R"},
        {14, "Empty"},   {15, "DVD+R DL (Double Layer)"},   {16, ""},
        {17, "DVD-R DL (Dual Layer)"},                      {18, ""},
        {19, ""},        {20, ""},       {21, ""},        {22, ""},       {23, ""},
        {-1, ""},        {1000, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DiscTypeToText(static_cast<DISC_TYPE>(c.value)), c.text) << c.value;
}

// Unlike disc types, a virtual-device value past the named ones (6, -1, INT32_MIN) reads
// "Unknown", not an empty string.
TEST(DeviceTexts, VirtualDeviceTypeNames)
{
    const struct {
        int value;
        const char* text;
    } cases[] = {{0, "Unknown"}, {1, "RAM"}, {2, "HD"},      {3, "DVD"},     {4, "AOE"},
                 {5, "ISCSI"},   {6, "Unknown"}, {-1, "Unknown"}, {INT32_MIN, "Unknown"}};
    for (const auto& c : cases)
        EXPECT_EQ(RedeZidiDeviceTypeToText(static_cast<REDEZIDI_DEVICE_TYPE>(c.value)), c.text) << c.value;
}

TEST(DeviceTexts, AudioBytesAreCdPlayingTimeInDays)
{
    EXPECT_EQ(AudioBytesToTime(0), 0.0);
    // One second of CD audio is 176,400 bytes (44,100 stereo 16-bit samples), and the result is in
    // days. So 176,400 bytes give 1/86,400.
    EXPECT_DOUBLE_EQ(AudioBytesToTime(176400), 1.0 / 86400.0);
    EXPECT_DOUBLE_EQ(AudioBytesToTime(176400u * 60 * 74), 74.0 / 1440.0);  // a full 74-minute disc
    // The largest byte count goes through seconds, then milliseconds, then days, and stays finite.
    EXPECT_DOUBLE_EQ(AudioBytesToTime(UINT32_MAX), 4294967295.0 / 176400.0 * 1000.0 / 86400000.0);
}

// Letters A to Y are each asked in order, even after a match, and the last match wins with a colon
// added. Z is never tried, so a match only on Z gives an empty string.
TEST(DeviceTexts, TheLastMatchingLetterFromAToYWins)
{
    std::string asked;
    EXPECT_EQ(LastMatchingDriveLetter([&](char letter) {
                  asked += letter;
                  return letter == 'E' || letter == 'K';
              }),
              "K:");
    EXPECT_EQ(asked, "ABCDEFGHIJKLMNOPQRSTUVWXY");  // Z is never asked
    EXPECT_EQ(LastMatchingDriveLetter([](char) { return false; }), "");
    EXPECT_EQ(LastMatchingDriveLetter([](char letter) { return letter == 'Z'; }), "");
}
