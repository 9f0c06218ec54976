/*
 * Turns the registry readings and the user's locale into a language code and a culture.
 * ChooseLanguage settles the code from the two registry values and falls back to the setup's
 * recorded value for "--". For "-" it clears the code and lets ApplyLocaleTable map the locale
 * identifier through kLocaleTable.
 */
#include "LanguageChoice.h"

#include <initializer_list>

namespace loc {

namespace {

struct LocaleRow {
    std::initializer_list<const wchar_t*> ids;  // whole identifiers; empty when `primaryLanguage` decides
    const wchar_t* primaryLanguage;              // characters 3 and 4 (the primary language): every sub-language matches
    const wchar_t* code;
    const wchar_t* culture;                     // null: the culture is left as it is
};

// Rows in the order they are tried; a later matching row overwrites what an earlier one set.
const LocaleRow kLocaleTable[] = {
    {{L"0407", L"0807", L"0c07", L"1007", L"1407"}, nullptr, L"G", L"de-de"},
    {{L"040c", L"080c", L"0c0c", L"100c", L"140c"}, nullptr, L"FR", L"fr-fr"},
    {{L"041a"}, nullptr, L"HR", L"hr-hr"},
    {{L"040b"}, nullptr, L"FI", L"fi-fi"},
    {{L"0422"}, nullptr, L"UK", L"uk-ua"},
    {{L"0415"}, nullptr, L"PL", L"pl-pl"},
    {{L"0411"}, nullptr, L"JP", nullptr},
    {{L"0413", L"0813"}, nullptr, L"DU", L"nl-nl"},
    {{}, L"10", L"I", L"it-it"},
    {{L"0406"}, nullptr, L"DK", L"da-dk"},
    {{L"0405"}, nullptr, L"CZ", L"cs-cz"},
    {{L"0421"}, nullptr, L"IND", nullptr},
    {{L"0419"}, nullptr, L"RU", L"ru-ru"},
    {{L"041b"}, nullptr, L"SK", L"sk-sk"},
    {{L"0404"}, nullptr, L"TC", L"zh-tw"},
    {{L"0804", L"0c04", L"1004"}, nullptr, L"SC", L"zh-cn"},
    {{L"0416"}, nullptr, L"BR", L"pt-br"},
    {{L"0816"}, nullptr, L"PT", L"pt-pt"},
    {{L"0402"}, nullptr, L"BG", L"bg-bg"},
    {{}, L"0a", L"ES", L"es-es"},
    {{L"040d"}, nullptr, L"HE", L"he-il"},
    {{L"0423"}, nullptr, L"BY", L"be-by"},
    {{L"2c0a"}, nullptr, L"AR", L"es-ar"},
    {{L"040e"}, nullptr, L"HU", L"hu-hu"},
    {{L"0408"}, nullptr, L"GR", L"el-gr"},
    {{L"0414", L"0814"}, nullptr, L"NO", L"nn-no"},
    {{L"0c1a"}, nullptr, L"YU", L"sr-yu"},
    {{L"041d", L"081d"}, nullptr, L"SV", L"sv-se"},
    {{L"041f"}, nullptr, L"TR", L"tr-tr"},
    {{L"0412"}, nullptr, L"KO", L"ko-kr"},
};

// A row with primaryLanguage ignores the first two characters, so "0410" and "0810" both match the
// "10" row, and an identifier shorter than four characters never matches such a row. Otherwise the
// test is exact and case-sensitive, so upper-case hexadecimal digits match no row.
bool Matches(const LocaleRow& row, const std::wstring& id)
{
    if (row.primaryLanguage)
        return id.size() >= 4 && id.compare(2, 2, row.primaryLanguage) == 0;
    for (const wchar_t* candidate : row.ids) {
        if (id == candidate)
            return true;
    }
    return false;
}

}  // namespace

void ApplyLocaleTable(const std::wstring& localeId, std::wstring& code, std::wstring& culture)
{
    // Every row is tried, with no early exit. When no row matches, the code stays as the caller
    // passed it, which ChooseLanguage passes empty.
    for (const LocaleRow& row : kLocaleTable) {
        if (!Matches(row, localeId))
            continue;
        code = row.code;
        // A row without a culture keeps what was there before. In ChooseLanguage that is "-",
        // copied from the code before it was cleared.
        if (row.culture)
            culture = row.culture;
    }
}

LanguageChoice ChooseLanguage(const RegistryText& userLanguage, const RegistryText& machineLanguage,
                              const std::function<RegistryText()>& setupLanguage,
                              const std::function<std::wstring()>& localeId)
{
    LanguageChoice choice;
    // "-" requests the automatic choice when neither registry value is readable text.
    choice.code = L"-";
    // The machine's value wins over the user's; a value that cannot be read changes nothing.
    for (const RegistryText* read : {&userLanguage, &machineLanguage}) {
        if (read->kind == RegistryText::Value)
            choice.code = read->text;
    }
    // A setup read that fails leaves the code "--", which then becomes both the code and the
    // culture unchanged.
    if (choice.code == L"--") {
        const RegistryText setup = setupLanguage();
        if (setup.kind == RegistryText::Value)
            choice.code = setup.text;
        else if (setup.kind == RegistryText::Missing)
            choice.code = L"-";
    }
    // The culture starts as the code itself, so a stored "DU" gives the culture "DU". Only the
    // automatic path takes the culture from the table.
    choice.culture = choice.code;
    if (choice.code == L"-") {
        choice.code.clear();
        choice.automatic = true;
        // For "0c07" the first row matches, giving code "G" and culture "de-de". An identifier no
        // row matches leaves the code empty and the culture "-".
        ApplyLocaleTable(localeId(), choice.code, choice.culture);
    }
    return choice;
}

}  // namespace loc
