// Any bytes as a language file: parsed, registered in a store and looked up under its own keys and codes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "LangStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const lang2::LangFile file = lang2::ParseLangFile(bytes);
    lang2::LangStore store;
    store.Add(L"lang", L"a", L"b", [&](const std::wstring&) { return std::vector<std::string>{bytes, bytes}; });
    if (store.Count(L"a") != 2 || !store.File(L"b", 1))
        __builtin_trap();
    store.SetCurrentLanguage(file.languageId);
    for (const auto& [key, text] : file.strings) {
        if (!file.languageId.empty() && store.Lookup(key) != text)
            __builtin_trap();
    }
    for (const std::wstring& code : file.codes) {
        store.SetCurrentLanguage(code);
        for (const auto& entry : file.strings)
            store.Lookup(entry.first);
    }
    return 0;
}
