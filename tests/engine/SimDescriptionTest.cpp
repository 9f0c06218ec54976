#include "SimDescription.h"

#include <gtest/gtest.h>

using namespace cvsim;

TEST(SimDescription, ReadsDrivesAndTheirDiscs)
{
    // Mixed \r\n and \n endings, a comment line, a lower-case section name and a section with no
    // keys all parse.
    const auto d = ParseDescription(
        "# simulated drives\r\n"
        "[CdRom0]\r\n"
        "vendor = CORVANTA\n"
        "product = DVD-RW SIM\n"
        "revision = 1.00\n"
        "letter = e:\n"
        "buffer = 2048\n"
        "opendelay = 1500\n"
        "readrate = 256\n"
        "read = cdr dvdrom dvdplusr_dl\n"
        "write = cdr test\n"
        "disc = dvdrom C:\\images\\my movie.iso\n"
        "\n"
        "[cdrom3]\n"
        "address = 2 0 0x1 0\n"
        "[CdRom4]\n");
    // The message after << is built only when the assertion fails, so errors[0] is read only when
    // it exists.
    ASSERT_TRUE(d.errors.empty()) << d.errors[0].line << ": " << d.errors[0].text;
    ASSERT_EQ(d.drives.size(), 3u);
    const Drive& a = d.drives[0];
    EXPECT_EQ(a.vendor, "CORVANTA");
    EXPECT_EQ(a.product, "DVD-RW SIM");
    // "e:" is kept as its letter alone, in upper case.
    EXPECT_EQ(a.letter, 'E');
    EXPECT_EQ(a.bufferKB, 2048u);
    EXPECT_EQ(a.openDelayMs, 1500u);
    EXPECT_EQ(a.readRateKB, 256u);
    // A drive without a readrate line has 0.
    EXPECT_EQ(d.drives[1].readRateKB, 0u);
    // The word dvdplusr_dl sets the dvdplusrdl flag; flags not named stay false.
    EXPECT_TRUE(a.read.cdr && a.read.dvdrom && a.read.dvdplusrdl && !a.read.dvdr);
    EXPECT_TRUE(a.write.cdr && a.write.test && !a.write.dvdr);
    EXPECT_EQ(a.disc, DISC_TYPE_DVDROM);
    // The image path is the rest of the line after the disc type word, spaces included.
    EXPECT_EQ(a.image, "C:\\images\\my movie.iso");
    // Drives without an address of their own take the free targets of port 1.
    EXPECT_EQ(FindByAddress(d, 1, 0, 0, 0), &d.drives[0]);
    // "2 0 0x1 0" takes a hex number. CdRom0 and CdRom4 have no address, so they take port 1 with
    // third numbers 0 and 1, in section order.
    EXPECT_EQ(FindByAddress(d, 2, 0, 1, 0), &d.drives[1]);
    EXPECT_EQ(FindByAddress(d, 1, 0, 1, 0), &d.drives[2]);
    // No drive sits on port 0.
    EXPECT_EQ(FindByAddress(d, 0, 0, 0, 0), nullptr);
    // The name lookup ignores case: CDROM3 finds the section written [cdrom3].
    EXPECT_EQ(FindByName(d, "CDROM3"), &d.drives[1]);
    // A section without a disc line has no medium.
    EXPECT_EQ(d.drives[2].disc, DISC_TYPE_NO_MEDIA);
}

TEST(SimDescription, ErrorsNameTheirLinesAndSkipThem)
{
    // The parse records each faulty line and goes on, so one pass collects every error.
    const auto d = ParseDescription(
        "vendor = early\n"            // 1: outside a section
        "[CdRom0]\n"                  // 2
        "vendor = MUCHTOOLONGVENDOR\n" // 3
        "colour = red\n"              // 4
        "disc = floppy a.img\n"       // 5
        "disc = dvdrom\n"             // 6
        "address = 1 2 3\n"           // 7
        "read = cdr test\n"           // 8: test is a write capability
        "letter = 7\n"                // 9
        "opendelay = 30001\n"         // 10: longer than any test waits
        "just text\n"                 // 11
        "[Floppy0]\n"                 // 12
        "[CdRom0]\n"                  // 13
        "[CdRom1\n"                   // 14
        "product = ok\x01\n");        // 15
    std::vector<int> lines;
    for (const auto& e : d.errors)
        lines.push_back(e.line);
    EXPECT_EQ(lines, (std::vector<int>{1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    // The repeated [CdRom0], [Floppy0] and the unclosed [CdRom1 add no drive.
    ASSERT_EQ(d.drives.size(), 1u);
    EXPECT_EQ(d.drives[0].vendor, "");

    // A rate that would never read, one out of range, and one that is no number.
    for (const char* rate : {"0", "1048577", "fast"}) {
        // 0 would never read, and 1048577 is just above 1024 * 1024.
        const auto r = ParseDescription(std::string("[CdRom0]\nreadrate = ") + rate + "\n");
        ASSERT_EQ(r.errors.size(), 1u) << rate;
        EXPECT_EQ(r.errors[0].line, 2) << rate;
    }
}

TEST(SimDescription, ExplicitAddressesMustDiffer)
{
    const auto d = ParseDescription("[CdRom0]\naddress = 1 0 0 0\n[CdRom1]\naddress = 1 0 0 0\n");
    ASSERT_EQ(d.errors.size(), 1u);
    EXPECT_EQ(d.errors[0].line, 4);
}

TEST(SimFailures, ParsesEntriesAndSkipsMalformedOnes)
{
    // Entries split on ';' with spaces trimmed. The first two commas split off result and system
    // error, and the rest, commas included, is the text. " bogus ", "=3" (no name) and "Destroy=x"
    // (no number) are skipped.
    const auto f = ParseFailures(
        "VeraDive_CdvdBurnerGrabber_CreateEx=6,-2147024891,Drive, not ready;"
        " bogus ; =3; VeraDive_Destroy=x; VeraDive_RedeZidi_GetVersion=5,2;"
        "VeraDive_CdvdBurnerGrabber_Release=8,0x80070015");
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].function, "VeraDive_CdvdBurnerGrabber_CreateEx");
    EXPECT_EQ(f[0].result, 6);
    // -2147024891 taken as 32 bits is 0x80070005, so a negative decimal and a hex form give the
    // same unsigned value.
    EXPECT_EQ(f[0].systemError, 0x80070005u);
    EXPECT_EQ(f[0].text, "Drive, not ready");
    EXPECT_EQ(f[1].systemError, 2u);
    EXPECT_EQ(f[2].systemError, 0x80070015u);
    EXPECT_EQ(FindFailure(f, "VeraDive_Destroy"), nullptr);
    // A "*" entry matches any function name.
    EXPECT_EQ(FindFailure(ParseFailures("*=19"), "anything")->result, 19);
}

TEST(SimFailures, ReportingCallsAreNamedInAList)
{
    // Empty entries and spaces are skipped; names match whole, so GetTOC does not match
    // GetTOCInformation.
    const char* list = " VeraDive_CdvdBurnerGrabber_GetTOCInformation ;;VeraDive_CdvdBurnerGrabber_Eject";
    EXPECT_TRUE(NamesFunction(list, "VeraDive_CdvdBurnerGrabber_GetTOCInformation"));
    EXPECT_TRUE(NamesFunction(list, "VeraDive_CdvdBurnerGrabber_Eject"));
    EXPECT_FALSE(NamesFunction(list, "VeraDive_CdvdBurnerGrabber_GetTOC"));
    EXPECT_FALSE(NamesFunction(list, ""));
    EXPECT_FALSE(NamesFunction("", "VeraDive_CdvdBurnerGrabber_Eject"));
    EXPECT_TRUE(NamesFunction("x; * ", "VeraDive_CdvdBurnerGrabber_Eject"));
}

TEST(SimFailures, CopyTextIsBounded)
{
    // The fourth byte lies outside the size passed and shows nothing is written past it.
    char buf[4] = {'x', 'x', 'x', 'x'};
    // Size 3 leaves room for two characters and the zero.
    CopyText(buf, 3, "abcdef");
    EXPECT_STREQ(buf, "ab");
    EXPECT_EQ(buf[3], 'x');
    // A null buffer or a zero size is accepted and writes nothing.
    CopyText(nullptr, 10, "a");
    CopyText(buf, 0, "a");
}
