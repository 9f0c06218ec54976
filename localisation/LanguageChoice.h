// The start-up choice of the user-interface language: the registry's "Language" values, the setup's recorded
// language and the user's locale, turned into a language code and a culture name.
#pragma once

#include <functional>
#include <string>

namespace loc {

// One registry read: nothing there (key or value missing), a text, or a read that failed.
struct RegistryText {
    enum Kind { Missing, Value, Error } kind = Missing;
    std::wstring text;
};

struct LanguageChoice {
    std::wstring code;     // empty: no language; otherwise handed to the language library
    std::wstring culture;  // what becomes UICulture
    bool automatic = false;  // the code came from the user's locale
};

// userLanguage and machineLanguage: the "Language" values under the current user's and the machine's General
// key; setupLanguage is read only when the code is "--"; localeId gives the user's language identifier (four
// lower-case hexadecimal digits) and is asked only for the automatic choice.
LanguageChoice ChooseLanguage(const RegistryText& userLanguage, const RegistryText& machineLanguage,
                              const std::function<RegistryText()>& setupLanguage,
                              const std::function<std::wstring()>& localeId);

// Runs the locale table over a language identifier; a matching row sets the code and, where it has one, the culture.
void ApplyLocaleTable(const std::wstring& localeId, std::wstring& code, std::wstring& culture);

}  // namespace loc
