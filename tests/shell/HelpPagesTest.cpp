/*
 * Checks how a page file of the program becomes an address on the help site: HelpTopic maps the
 * page to a topic, and HelpPageAddress joins the site, a language section, "help:" and that topic.
 * The table must give every page a topic made only of lower-case letters, digits, underscores and
 * inner colons, except for a few kept as the site has them. Pages outside the table give the empty
 * topic, the section's start page. German is the only culture with a section of its own, and
 * HelpPageAddress lowers the culture it is given in place.
 */
#include "HelpPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using namespace app;

namespace {

// The section and "help:" follow the site directly, and the topic is appended after them with
// nothing between.
const std::wstring kEnglish = std::wstring(kHelpSite) + L"en:help:";
const std::wstring kGerman = std::wstring(kHelpSite) + L"de:help:";

// Culture defaults to "en-us", with an empty code and fallback, so the page tests reach the
// English section. The culture is taken by value because HelpPageAddress changes the string it is
// given.
std::wstring Address(std::wstring_view page, std::wstring culture = L"en-us", std::wstring_view code = L"",
                     std::wstring_view fallback = L"")
{
    return HelpPageAddress(page, culture, code, fallback);
}

}  // namespace

TEST(HelpPages, TheSiteIsOnePlaceholderAddress)
{
    // Sections are appended with no separator, so the site must end in a slash. It must also lie
    // under the reserved .invalid domain, which never resolves.
    EXPECT_EQ(kHelpSite.back(), L'/');
    EXPECT_NE(kHelpSite.find(L".invalid/"), std::wstring_view::npos);
}

TEST(HelpPages, EveryPageOfTheProgramHasAWellFormedTopic)
{
    const wchar_t* pages[] = {
        L"details-rar.html", L"about.html", L"add-credits.html", L"add-faq.html", L"add-installation.html",
        L"add-support.html", L"add-systemreqs.html", L"autobackup.html", L"autobackup-winscheduler.html",
        L"awards.html", L"burner.html", L"burner-burnfiles.html", L"burner-burniso.html", L"burner-copy.html",
        L"burner-erase.html", L"burner-virtualdrive.html", L"configuration.html", L"details-7zip.html",
        L"details-assoc.html", L"details-commline.html", L"details-dblclick.html", L"details-passmanager.html",
        L"details-profiles.html", L"details-queue.html", L"details-shortcuts.html", L"details-starter.html",
        L"details-viewer.html", L"details-whatsnew.html", L"main.html", L"dragdrop-adding.html",
        L"dragdrop-dialogbox.html", L"dragdrop-extracting.html", L"dragdrop-opening.html", L"explorershell.html",
        L"features.html", L"ftp.html", L"introduction.html", L"menu-addfiles.html", L"menu-autobackup.html",
        L"menu-batchzip.html", L"menu-checkout.html", L"menu-comments.html", L"menu-convert.html",
        L"menu-createiso.html", L"menu-deletefiles.html", L"menu-encrypt.html", L"menu-extractfiles.html",
        L"menu-favorite.html", L"menu-find.html", L"menu-findarchive.html", L"menu-ftp.html", L"menu-mailing.html",
        L"menu-makesfx.html", L"menu-management.html", L"menu-mergemulti.html", L"menu-multiextract.html",
        L"menu-new.html", L"menu-open.html", L"menu-printing.html", L"menu-properties.html", L"menu-repair.html",
        L"menu-selecting.html", L"menu-sfxwizard.html", L"menu-skinning.html", L"menu-testfiles.html",
        L"menu-tree.html", L"menu-uuxxencode.html", L"menu-viewfiles.html", L"menu-virusscan.html",
        L"menu-writemulti.html", L"preview.html", L"sfx-advextract.html", L"sfx-overview.html", L"sfx-runtime.html",
        L"tips-hints.html", L"tutorial.html", L"tutorial-adding.html", L"tutorial-creating.html",
        L"tutorial-extracting.html", L"tutorial-mainwindow.html", L"tutorial-opening.html",
        L"tutorial-removing.html", L"tutorial-viewing.html",
    };
    // Topics kept as the help site has them, odd as some are.
    const std::wstring_view odd[] = {L"nema u wikiju", L"details-viewer.html", L":tutorial"};
    // Every page must have a topic. Topics in the odd list skip the character rules.
    for (const wchar_t* page : pages) {
        const auto topic = HelpTopic(page);
        ASSERT_TRUE(topic) << testing::PrintToString(std::wstring(page));
        if (std::find(std::begin(odd), std::end(odd), *topic) != std::end(odd))
            continue;
        // Other topics may use only a to z, digits, underscores and colons, and may neither start
        // nor end with a colon. An empty topic passes, as it does for the pages that open the
        // start page.
        for (wchar_t c : *topic)
            EXPECT_TRUE((c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'_' || c == L':')
                << testing::PrintToString(std::wstring(*topic));
        EXPECT_TRUE(topic->empty() || (topic->front() != L':' && topic->back() != L':'));
    }
}

TEST(HelpPages, PagesOpenTheirTopics)
{
    struct Case {
        const wchar_t* page;
        const wchar_t* topic;
    } cases[] = {
        {L"burner-virtualdrive.html", L"main:corvanta_burner:virtual_drive_iso"},
        {L"burner-copy.html", L"main:corvanta_burner:copy_disc_to_image_iso"},
        {L"burner.html", L"main:corvanta_burner:welcome"},
        {L"burner-burnfiles.html", L"main:corvanta_burner:burnfiles"},
        {L"burner-burniso.html", L"main:corvanta_burner:burn_image_iso_to_disc"},
        {L"burner-erase.html", L"main:corvanta_burner:erase_disc"},
        {L"menu-createiso.html", L"main:corvanta_burner:create_new_disc_image_iso"},
        {L"add-support.html", L""},
        {L"details-whatsnew.html", L""},
        {L"features.html", L""},
        {L"menu-tree.html", L""},
        {L"tips-hints.html", L""},
        {L"details-shortcuts.html", L"nema u wikiju"},
        {L"details-viewer.html", L"details-viewer.html"},
        {L"tutorial.html", L":tutorial"},
        {L"introduction.html", L"welcome"},
        {L"main.html", L"main"},
        {L"about.html", L"about"},
        {L"add-faq.html", L"faq"},
        {L"dragdrop-opening.html", L"main:drag_and_drop_interface:understanding_the_drop_dialog_box"},
        {L"dragdrop-dialogbox.html", L"main:drag_and_drop_interface:understanding_the_drop_dialog_box"},
        {L"menu-deletefiles.html", L"tutorial:removing_files_from_an_archive"},
        {L"tutorial-removing.html", L"tutorial:removing_files_from_an_archive"},
        {L"menu-extractfiles.html", L"tutorial:extracting_files_from_an_archive"},
        {L"tutorial-extracting.html", L"tutorial:extracting_files_from_an_archive"},
        {L"menu-viewfiles.html", L"tutorial:viewing_files_in_an_archive"},
        {L"tutorial-viewing.html", L"tutorial:viewing_files_in_an_archive"},
        // Not a page of the table, in another letter case, empty or odd: the start page.
        {L"nothing.html", L""},
        {L"Burner-Copy.html", L""},
        {L"burner-copy.html ", L""},
        {L"", L""},
        {L"../../etc", L""},
    };
    // Each page must give the English prefix followed by its topic, so an empty topic gives the
    // bare section address. Matching is exact: another letter case, a trailing space, an empty
    // name or a path all fall to the empty topic, and two pages may share one topic.
    for (const Case& c : cases)
        EXPECT_EQ(Address(c.page), kEnglish + c.topic) << testing::PrintToString(std::wstring(c.page));
}

TEST(HelpPages, OnlyGermanHasASectionOfItsOwn)
{
    // Each case gives a culture, a starting code, a fallback code and the section base the address
    // must begin with.
    struct Case {
        const wchar_t* culture;
        const wchar_t* code;
        const wchar_t* fallback;
        const std::wstring& base;
    } cases[] = {
        {L"de-de", L"", L"", kGerman},
        {L"DE-DE", L"", L"", kGerman},
        {L"fr-fr", L"", L"", kEnglish},  // code "FR", section "fr:", which the site does not have
        {L"hr-hr", L"", L"", kEnglish},
        {L"pl-PL", L"", L"", kEnglish},
        {L"en-us", L"", L"", kEnglish},
        {L"de-at", L"", L"", kEnglish},  // not in the table
        {L"G", L"", L"", kEnglish},      // a bare language code left by the language set-up
        {L"en-us", L"G", L"", kGerman},  // a starting code no culture overrides
        {L"en-us", L"DE", L"", kGerman}, // other codes become their lower-case form
        {L"en-us", L"de", L"", kGerman},
        {L"en-us", L"EN", L"", kEnglish},
        {L"en-us", L"-", L"G", kGerman},
        {L"en-us", L"--", L"G", kGerman},
        {L"en-us", L"-", L"--", kEnglish},
        {L"fr-fr", L"G", L"", kEnglish}, // the culture overrides the starting code
        {L"de-de", L"FR", L"", kGerman},
        {L"", L"", L"", kEnglish},
    };
    // Every case asks for the same page, so only the section can differ. A culture such as "de-de"
    // or "fr-fr" decides over the code: "fr-fr" with "G" stays English, and "de-de" with "FR"
    // stays German. Under "en-us" the code decides: "G" and "DE" or "de" give German, and "EN"
    // gives English. A code of "-" or "--" leaves the choice to the fallback, so "G" gives German
    // and "--" gives English.
    for (const Case& c : cases)
        EXPECT_EQ(Address(L"burner-copy.html", c.culture, c.code, c.fallback),
                  c.base + L"main:corvanta_burner:copy_disc_to_image_iso")
            << testing::PrintToString(std::wstring(c.culture)) << " " << testing::PrintToString(std::wstring(c.code));
}

TEST(HelpPages, TheCultureIsLeftLowerCased)
{
    for (const auto& [given, left] : {std::pair{L"DE-DE", L"de-de"}, {L"G", L"g"}, {L"\u00C9N-US", L"\u00C9n-us"}}) {
        std::wstring culture = given;
        HelpPageAddress(L"main.html", culture, L"", L"");
        EXPECT_EQ(culture, left);
    }
}
