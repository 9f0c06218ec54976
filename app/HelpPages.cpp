/*
 * Turns a program help page name into a web address on the help site. Three constant tables drive
 * it: culture to help language code, code to site section, and page name to topic path.
 * HelpPageAddress picks a language code, lower-cases the caller's culture string in place, and
 * maps the code to a section through Section. It then appends the page's topic from HelpTopic.
 * Every lookup goes through the same linear Lookup, so table order decides which row matches
 * first.
 */
#include "HelpPages.h"

#include <span>
#include <utility>

#include "ProductConstants.h"

namespace app {

namespace {

using Row = std::pair<std::wstring_view, std::wstring_view>;

// Cultures in the order they are tried, each with its help language code.
constexpr Row kCultures[] = {
    {L"da-dk", L"DK"}, {L"de-de", L"G"},  {L"fr-fr", L"FR"}, {L"fi-fi", L"FI"}, {L"hr-hr", L"HR"}, {L"uk-ua", L"UK"},
    {L"pl-pl", L"PL"}, {L"nl-nl", L"DU"}, {L"it-it", L"IT"}, {L"cs-cz", L"CZ"}, {L"ru-ru", L"RU"}, {L"sk-sk", L"SK"},
    {L"zh-tw", L"TC"}, {L"zh-hk", L"SC"}, {L"pt-br", L"BR"}, {L"ko-kr", L"KO"}, {L"pt-pt", L"PT"}, {L"bg-bg", L"BG"},
    {L"es-es", L"ES"}, {L"he-il", L"HE"}, {L"be-by", L"BY"},
};

// Codes with a section name of their own; any other code is its lower-case form.
constexpr Row kSections[] = {
    {L"G", L"de:"}, {L"FR", L"fr:"}, {L"HR", L"hr:"}, {L"ES", L"es:"}, {L"IT", L"it:"}, {L"PL", L"pl:"},
};

// Page names and topic paths. Some pages share a topic; an empty path is the section's start page.
constexpr Row kTopics[] = {
    {L"details-rar.html", L"main:archive_formats:rar_archives"},
    {L"about.html", L"about"},
    {L"add-credits.html", L"main:additional_information:credits"},
    {L"add-faq.html", L"faq"},
    {L"add-installation.html", L"main:additional_information:installation"},
    {L"add-support.html", L""},
    {L"add-systemreqs.html", L"main:additional_information:system_requirements"},
    {L"autobackup.html", L"main:backup:automatic_backup"},
    {L"autobackup-winscheduler.html", L"main:backup:backup_with_the_windows_scheduler"},
    {L"awards.html", L"main:additional_information:awards"},
    {L"burner.html", L"main:corvanta_burner:welcome"},
    {L"burner-burnfiles.html", L"main:corvanta_burner:burnfiles"},
    {L"burner-burniso.html", L"main:corvanta_burner:burn_image_iso_to_disc"},
    {L"burner-copy.html", L"main:corvanta_burner:copy_disc_to_image_iso"},
    {L"burner-erase.html", L"main:corvanta_burner:erase_disc"},
    {L"burner-virtualdrive.html", L"main:corvanta_burner:virtual_drive_iso"},
    {L"configuration.html", L"main:configuration:settings"},
    {L"details-7zip.html", L"main:archive_formats:7_zip_archives"},
    {L"details-assoc.html", L"main:details:file_associations"},
    {L"details-commline.html", L"main:details:command_line"},
    {L"details-dblclick.html", L"main:details:double_click_actions"},
    {L"details-passmanager.html", L"main:details:password_manager"},
    {L"details-profiles.html", L"main:details:profiles"},
    {L"details-queue.html", L"main:details:operation_queue"},
    {L"details-shortcuts.html", L"nema u wikiju"},
    {L"details-starter.html", L"main:details:starter"},
    {L"details-viewer.html", L"details-viewer.html"},
    {L"details-whatsnew.html", L""},
    {L"main.html", L"main"},
    {L"dragdrop-adding.html", L"main:drag_and_drop_interface:adding_files"},
    {L"dragdrop-dialogbox.html", L"main:drag_and_drop_interface:understanding_the_drop_dialog_box"},
    {L"dragdrop-extracting.html", L"main:drag_and_drop_interface:extracting_files"},
    {L"dragdrop-opening.html", L"main:drag_and_drop_interface:understanding_the_drop_dialog_box"},
    {L"explorershell.html", L"main:explorer_integration:shell_menu"},
    {L"features.html", L""},
    {L"ftp.html", L"main:internet:ftp_upload"},
    {L"introduction.html", L"welcome"},
    {L"menu-addfiles.html", L"main:menu:add_files"},
    {L"menu-autobackup.html", L"main:menu:auto_backup"},
    {L"menu-batchzip.html", L"main:menu:batch_zip"},
    {L"menu-checkout.html", L"main:menu:check_out"},
    {L"menu-comments.html", L"main:menu:comments"},
    {L"menu-convert.html", L"main:menu:convert_archive"},
    {L"menu-createiso.html", L"main:corvanta_burner:create_new_disc_image_iso"},
    {L"menu-deletefiles.html", L"tutorial:removing_files_from_an_archive"},
    {L"menu-encrypt.html", L"main:menu:encrypt"},
    {L"menu-extractfiles.html", L"tutorial:extracting_files_from_an_archive"},
    {L"menu-favorite.html", L"main:menu:favorite_folders"},
    {L"menu-find.html", L"main:menu:find_files"},
    {L"menu-findarchive.html", L"main:menu:find_archives"},
    {L"menu-ftp.html", L"main:menu:ftp_upload"},
    {L"menu-mailing.html", L"main:menu:mailing"},
    {L"menu-makesfx.html", L"main:menu:make_self_extracting_archive"},
    {L"menu-management.html", L"main:menu:archive_management"},
    {L"menu-mergemulti.html", L"main:menu:merge_multi_volume_archive"},
    {L"menu-multiextract.html", L"main:menu:multi_extract"},
    {L"menu-new.html", L"main:menu:new_archive"},
    {L"menu-open.html", L"main:menu:open_archive"},
    {L"menu-printing.html", L"main:menu:printing"},
    {L"menu-properties.html", L"main:menu:properties"},
    {L"menu-repair.html", L"main:menu:repair_archive"},
    {L"menu-selecting.html", L"main:menu:selecting_files"},
    {L"menu-sfxwizard.html", L"main:menu:self_extractor_wizard"},
    {L"menu-skinning.html", L"main:menu:skins"},
    {L"menu-testfiles.html", L"main:menu:test_files"},
    {L"menu-tree.html", L""},
    {L"menu-uuxxencode.html", L"main:menu:uu_xx_encode"},
    {L"menu-viewfiles.html", L"tutorial:viewing_files_in_an_archive"},
    {L"menu-virusscan.html", L"main:menu:virus_scan"},
    {L"menu-writemulti.html", L"main:menu:write_multi_volume_archive"},
    {L"preview.html", L"main:details:preview"},
    {L"sfx-advextract.html", L"main:self_extractor:advanced_extract"},
    {L"sfx-overview.html", L"main:self_extractor:overview"},
    {L"sfx-runtime.html", L"main:self_extractor:runtime_options"},
    {L"tips-hints.html", L""},
    {L"tutorial.html", L":tutorial"},
    {L"tutorial-adding.html", L"tutorial:adding_files_to_an_archive"},
    {L"tutorial-creating.html", L"tutorial:creating_a_new_archive"},
    {L"tutorial-extracting.html", L"tutorial:extracting_files_from_an_archive"},
    {L"tutorial-mainwindow.html", L"tutorial:the_main_window"},
    {L"tutorial-opening.html", L"tutorial:opening_an_archive"},
    {L"tutorial-removing.html", L"tutorial:removing_files_from_an_archive"},
    {L"tutorial-viewing.html", L"tutorial:viewing_files_in_an_archive"},
};

// Linear scan with exact, case-sensitive comparison that returns the first row whose key equals
// `key`, so an earlier duplicate key would hide a later one. The returned view points into the
// constexpr table and stays valid for the whole program.
std::optional<std::wstring_view> Lookup(std::span<const Row> rows, std::wstring_view key)
{
    for (const Row& row : rows)
        if (row.first == key)
            return row.second;
    // A missing key gives no value, which callers keep apart from a present but empty value such
    // as the start-page topics.
    return std::nullopt;
}

std::wstring Section(std::wstring_view code)
{
    // An empty code, for example an empty fallback taken for "-", goes straight to the English
    // section without a table lookup.
    if (code.empty())
        return L"en:";
    // Only codes listed in kSections get a named section; any other code, such as "UK", becomes
    // "uk:" on the next line.
    const auto named = Lookup(kSections, code);
    // Example: "G" maps to "de:", which is kept. "FR" maps to "fr:" and "UK" becomes "uk:"; both
    // fall back to "en:" below.
    const std::wstring section = named ? std::wstring(*named) : AsciiLowerCase(std::wstring(code)) + L":";
    // The site has only these two sections.
    return section == L"de:" ? section : L"en:";
}

}  // namespace

// Exposes the topic table by itself, so callers can tell a page without a topic from one whose
// topic is the empty start-page path.
std::optional<std::wstring_view> HelpTopic(std::wstring_view pageName) { return Lookup(kTopics, pageName); }

std::wstring HelpPageAddress(std::wstring_view pageName, std::wstring& uiCulture, std::wstring_view helpLanguageCode,
                             std::wstring_view helpLanguageFallback)
{
    // The caller's code is the starting point and may be replaced twice: first by the fallback for
    // a placeholder, then by a matching culture.
    std::wstring_view code = helpLanguageCode;
    // A placeholder of one or two dashes takes the fallback; the fallback itself is not checked
    // again.
    if (code == L"-")
        code = helpLanguageFallback;
    if (code == L"--")
        code = helpLanguageFallback;
    // Lower-cases the caller's string itself, not a copy, so the culture stays changed after the
    // call; this also lets "DE-DE" match the lower-case table keys.
    uiCulture = AsciiLowerCase(uiCulture);
    // A known culture wins over any given code. Example: uiCulture "de-DE" becomes "de-de", which
    // yields "G", whatever helpLanguageCode held. An unknown culture leaves the code unchanged.
    if (const auto fromCulture = Lookup(kCultures, uiCulture))
        code = *fromCulture;

    // The address is built from the site, the section and the fixed "help:" part. Example: culture
    // "de-de" with page "burner-virtualdrive.html" gives kHelpSite +
    // "de:help:main:corvanta_burner:virtual_drive_iso".
    std::wstring address = std::wstring(kHelpSite) + Section(code) + L"help:";
    // With no topic, or an empty one, the address ends at "help:", which is the section's start
    // page.
    if (const auto topic = HelpTopic(pageName))
        address += *topic;
    return address;
}

}  // namespace app
