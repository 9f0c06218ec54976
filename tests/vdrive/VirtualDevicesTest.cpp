// The stand-in engine's virtual-device rules that need no system: image paths, volume labels, letters, the list
// buffer and the repair of a damaged store.
#include "VirtualDevices.h"

#include "VeraDive.h"

#include <gtest/gtest.h>

#include "../CodePage932.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace cvsim;

namespace {

// A volume descriptor sector: type, "CD001", version 1, and for a primary one its volume identifier.
std::vector<unsigned char> Descriptor(unsigned char type, const std::string& identifier = {})
{
    // Builds one sector of kIsoSectorSize bytes: byte 0 is the descriptor type, bytes 1 to 5 the
    // "CD001" tag, byte 6 the version, and bytes 40 to 71 the 32-byte identifier field. The field
    // is blank-filled first, so a short identifier is padded with spaces, and a longer one is cut
    // at 32 bytes.
    std::vector<unsigned char> d(kIsoSectorSize, 0);
    d[0] = type;
    std::memcpy(&d[1], "CD001", 5);
    d[6] = 1;
    std::memset(&d[40], ' ', 32);
    std::memcpy(&d[40], identifier.data(), std::min<std::size_t>(identifier.size(), 32));
    return d;
}

// Concatenates the sectors in the given order. The 16-sector test grows its buffer by copying it
// into each new Join.
std::vector<unsigned char> Join(std::initializer_list<std::vector<unsigned char>> sectors)
{
    std::vector<unsigned char> all;
    for (const auto& s : sectors)
        all.insert(all.end(), s.begin(), s.end());
    return all;
}

// The image path comes from the id, so id 3 gives "C:\images\disc3.iso". The name test relies on
// this for its "disc3.iso" fallback.
VirtualDevice Device(std::int32_t id, char letter, const std::string& label = "L")
{
    VirtualDevice d;
    d.targetId = id;
    d.letter = letter;
    d.image = "C:\\images\\disc" + std::to_string(id) + ".iso";
    d.label = label;
    return d;
}

}  // namespace

// "C:\" is three characters, so 256 more make 259 and pass, while 257 more make 260 and fail. That
// pins the length limit between the two.
TEST(VirtualDevices, ImagePathTextChecks)
{
    const struct {
        std::string path;
        PathProblem problem;
    } cases[] = {
        {"", PathProblem::Empty},
        {"C:\\images\\film.iso", PathProblem::None},
        {"relative.iso", PathProblem::None},
        {"C:\\" + std::string(256, 'a'), PathProblem::None},  // 259 characters
        {"C:\\" + std::string(257, 'a'), PathProblem::TooLong},
        {"C:\\images\\?????.iso", PathProblem::InvalidName},  // what the ANSI conversion leaves of a foreign name
        {"C:\\images\\*.iso", PathProblem::InvalidName},
        {"C:\\images\\a\tb.iso", PathProblem::InvalidName},
        {"C:\\images\\\xe9t\xe9.iso", PathProblem::None},  // code-page characters are fine
    };
    // The streamed path names the failing case in the test output.
    for (const auto& c : cases)
        EXPECT_EQ(CheckImagePathText(c.path), c.problem) << c.path;
}

// Types used here: 1 carries the label, 255 ends the set, and 0 and 2 are other descriptors that
// are passed over.
TEST(VirtualDevices, VolumeLabelIsThePrimaryDescriptorsIdentifier)
{
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
        std::string label;
    } cases[] = {
        {"primary first", Join({Descriptor(1, "FILM_2022"), Descriptor(255)}), "FILM_2022"},
        {"after a boot record", Join({Descriptor(0), Descriptor(1, "BOOTABLE"), Descriptor(255)}), "BOOTABLE"},
        {"inner blanks kept", Join({Descriptor(1, "CV TEST DISC")}), "CV TEST DISC"},
        {"all blanks", Join({Descriptor(1, "")}), ""},
        {"terminator before any", Join({Descriptor(255), Descriptor(1, "LATE")}), ""},
        {"not ISO 9660", std::vector<unsigned char>(4 * kIsoSectorSize, 0xAB), ""},
        {"short read", std::vector<unsigned char>(100, 0), ""},
        {"nothing read", {}, ""},
        {"control bytes", Join({Descriptor(1, std::string("A\x01" "B\xff", 4))}), "A_B_"},
    };
    // Each case passes the raw bytes and their length. Empty, short and non-ISO input must give an
    // empty label and not an error.
    for (const auto& c : cases)
        EXPECT_EQ(IsoVolumeLabel(c.bytes.data(), c.bytes.size()), c.label) << c.what;

    // A 32-character identifier fills the field; the descriptor set is scanned no further than 16 sectors.
    auto full = Join({Descriptor(1, std::string(32, 'X'))});
    EXPECT_EQ(IsoVolumeLabel(full.data(), full.size()), std::string(32, 'X'));
    // Sixteen type-2 sectors come before the primary, so it sits at index 16, just past the scan
    // limit.
    std::vector<unsigned char> deep;
    for (int i = 0; i < 16; ++i)
        deep = Join({deep, Descriptor(2)});
    deep = Join({deep, Descriptor(1, "TOO FAR")});
    EXPECT_EQ(IsoVolumeLabel(deep.data(), deep.size()), "");
    // A null buffer with a nonzero length still yields an empty label.
    EXPECT_EQ(IsoVolumeLabel(nullptr, 4096), "");
}

// Bit n of the mask marks drive 'A'+n as taken. For example, (1<<2)|(1<<25) marks C and Z.
TEST(VirtualDevices, FirstFreeLetterSkipsSystemDrivesAndOtherDevices)
{
    const std::uint32_t cAndZ = (1u << 2) | (1u << 25);
    EXPECT_EQ(FirstFreeLetter(cAndZ, {}), 'D');
    EXPECT_EQ(FirstFreeLetter(cAndZ, {Device(0, 'D'), Device(1, 'E')}), 'F');
    EXPECT_EQ(FirstFreeLetter(0, {}), 'C');  // A and B are never given
    // 0x3FFFFFF sets bits 0 to 25, so every letter is taken. Clearing bit 25 leaves only Z free;
    // once a device holds Z, the result is 0, meaning no letter.
    EXPECT_EQ(FirstFreeLetter(0x3FFFFFF & ~(1u << 25), {}), 'Z');
    EXPECT_EQ(FirstFreeLetter(0x3FFFFFF & ~(1u << 25), {Device(0, 'Z')}), 0);
}

TEST(VirtualDevices, NameCarriesTheLabelOrTheImagesFileName)
{
    // A non-empty label wins. Only an empty label falls back to the image's file name.
    EXPECT_EQ(DeviceName(Device(0, 'D', "FILM"), nullptr), "TargetName=FILM");
    EXPECT_EQ(DeviceName(Device(3, 'D', ""), nullptr), "TargetName=disc3.iso");
    // In code page 932 the second byte of U+8868 and of U+30BD is a backslash: the file name stays whole.
    VirtualDevice named = Device(4, 'D', "");
    // The three paths put the name after a plain backslash, after a directory whose own name ends
    // in that byte pair, and after a forward slash. IsLeadByte932 lets DeviceName step over the
    // trail byte, so the name is cut only at a real separator.
    for (const char* image : {"C:\\x\\\x95\x5C.iso", "C:\\\x83\x5C\\\x95\x5C.iso", "C:\\x/\x95\x5C.iso"}) {
        named.image = image;
        EXPECT_EQ(DeviceName(named, IsLeadByte932), "TargetName=\x95\x5C.iso") << image;
    }
}

// A list buffer as the pages hand it over, with guard bytes after it that the engine must never touch.
class ListBuffer : public ::testing::TestWithParam<int> {};

// The parameter is the device count, given letters from D upward, so 22 devices end at Y. The
// buffer has 64 extra bytes filled with 0xCC as a guard.
TEST_P(ListBuffer, HoldsFifteenEntriesAndReportsTheTrueCount)
{
    const int count = GetParam();
    std::vector<VirtualDevice> devices;
    for (int i = 0; i < count; ++i)
        devices.push_back(Device(100 + i, static_cast<char>('D' + i), "LABEL" + std::to_string(i)));
    std::vector<unsigned char> buffer(REDEZIDI_LIST_BUFFER_SIZE + 64, 0xCC);
    const std::size_t written = FillDeviceList(buffer.data(), REDEZIDI_LIST_BUFFER_SIZE, devices, nullptr);

    // Only whole entries are written, at most 15, even though 16 or 22 devices exist.
    EXPECT_EQ(written, std::min<std::size_t>(count, 15));
    std::uint32_t header;
    std::memcpy(&header, buffer.data(), 4);
    // The 4-byte header holds the full device count, not the number written, so a caller can tell
    // the list was cut short.
    EXPECT_EQ(header, static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < written; ++i) {
        REDEZIDI_DEVICE_LIST_ENTRY e;
        std::memcpy(&e, buffer.data() + 4 + i * sizeof e, sizeof e);
        // Entry indexes run from 0 in write order, and each target id matches the device in the
        // same position.
        EXPECT_EQ(e.m__LONG__Index, static_cast<int>(i));
        EXPECT_EQ(e.m__LONG__TargetId, 100 + static_cast<int>(i));
        EXPECT_STREQ(e.m__CHAR__Name, ("TargetName=LABEL" + std::to_string(i)).c_str());
    }
    // 4 + 15 x 1,032 = 15,484 bytes are written at most; the rest of the buffer and the guard stay as they were.
    for (std::size_t at = 4 + written * sizeof(REDEZIDI_DEVICE_LIST_ENTRY); at < buffer.size(); ++at)
        ASSERT_EQ(buffer[at], 0xCC) << "byte " << at;
}

INSTANTIATE_TEST_SUITE_P(Counts, ListBuffer, ::testing::Values(0, 1, 15, 16, 22));

TEST(VirtualDevices, ASmallBufferGetsTheCountAndTheWholeEntriesThatFit)
{
    const std::vector<VirtualDevice> devices{Device(0, 'D'), Device(1, 'E'), Device(2, 'F')};
    // The stated limit 4+2*1032-1 = 2067 fits the header plus one 1,032-byte entry (1,036) but is
    // one byte short of a second. The vector has 8 more guard bytes.
    std::vector<unsigned char> buffer(4 + 2 * 1032 - 1 + 8, 0xCC);
    EXPECT_EQ(FillDeviceList(buffer.data(), 4 + 2 * 1032 - 1, devices, nullptr), 1u);
    // The first byte of the second slot stays untouched, so no partial entry is written.
    EXPECT_EQ(buffer[4 + 1032], 0xCC);
    std::fill(buffer.begin(), buffer.end(), 0xCC);
    // A 4-byte limit leaves room for the header alone: no entries are written, but the count of 3
    // is still stored.
    EXPECT_EQ(FillDeviceList(buffer.data(), 4, devices, nullptr), 0u);
    EXPECT_EQ(buffer[4], 0xCC);
    EXPECT_EQ(buffer[0], 3);
}

// Only canonical non-negative decimals up to 2147483647 are accepted: no sign, no leading zero, no
// spaces or trailing characters, and no value past the int32 range.
TEST(VirtualDevices, TargetKeysArePlainDecimals)
{
    EXPECT_EQ(ParseTargetKey("0"), 0);
    EXPECT_EQ(ParseTargetKey("2147483647"), 2147483647);
    for (const char* bad : {"", "-1", "+1", "007", "2147483648", "99999999999", "1a", " 1", "x"})
        EXPECT_EQ(ParseTargetKey(bad), std::nullopt) << bad;
    EXPECT_EQ(TargetKey(42), "42");
}

TEST(VirtualDevices, RepairKeepsEveryUsableEntryAndDropsTheRest)
{
    // Each entry is built with type 3, the DVD type. The later cases change one field at a time to
    // check each reason for dropping.
    auto good = [](const std::string& key, const char* letter, std::uint32_t persistent = 0) {
        StoredDevice s;
        s.key = key;
        s.type = 3;
        s.image = "C:\\images\\" + key + ".iso";
        s.persistent = persistent;
        if (letter)
            s.letter = letter;
        s.label = "L" + key;
        return s;
    };
    std::vector<StoredDevice> stored{good("7", "G", 1), good("2", "e"), good("abc", "H"), good("5", "E"),
                                     good("9", "ZZ"), good("11", nullptr)};
    StoredDevice noType = good("3", "J");
    noType.type.reset();
    StoredDevice hdd = good("4", "K");
    hdd.type = 2;
    StoredDevice noImage = good("6", "L");
    noImage.image.reset();
    StoredDevice badImage = good("8", "M");
    badImage.image = "C:\\images\\??.iso";
    StoredDevice bare = good("12", "N");
    bare.persistent.reset();
    bare.label.reset();
    stored.insert(stored.end(), {noType, hdd, noImage, badImage, bare});

    const StoreRepair r = RepairStore(stored);

    std::vector<std::int32_t> ids;
    for (const auto& d : r.devices)
        ids.push_back(d.targetId);
    // Surviving devices come back in ascending target-id order, whatever order they were stored
    // in.
    EXPECT_EQ(ids, (std::vector<std::int32_t>{2, 5, 7, 9, 11, 12}));
    EXPECT_EQ(r.devices[0].letter, 'E');  // lower case accepted
    // Ids 2 and 5 both ask for E. The lower id keeps it and id 5 is left with letter 0.
    EXPECT_EQ(r.devices[1].letter, 0);    // E was the lower id's
    EXPECT_TRUE(r.devices[2].persistent);
    EXPECT_EQ(r.devices[2].label, "L7");
    // Id 12 has no persistent flag and no label, so it gets false and an empty label instead of
    // being dropped.
    EXPECT_FALSE(r.devices[5].persistent);
    EXPECT_EQ(r.devices[5].label, "");
    // Relettered holds the ids whose stored letter was taken (5), malformed (9 with "ZZ") or
    // missing (11).
    EXPECT_EQ(r.relettered, (std::vector<std::int32_t>{5, 9, 11}));
    // Each dropped entry is reported as its key followed by the reason.
    EXPECT_EQ(r.dropped, (std::vector<std::string>{"abc: not a target id", "3: no DVD device type",
                                                    "4: no DVD device type", "6: no usable image path",
                                                    "8: no usable image path"}));
}
