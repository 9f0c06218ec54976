// Registry values the Windows tests set for a while.
#pragma once

#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

// A text value set for one test (or one case) and put back as it was afterwards.
class RegistryValue {
public:
    // Remembers whatever text already sits at root\path\name, creating the key if missing, and
    // then writes `value` as REG_SZ with its terminating null counted in the size.
    RegistryValue(HKEY root, const wchar_t* path, const wchar_t* name, const wchar_t* value)
        : root_(root), path_(path), name_(name)
    {
        HKEY key = nullptr;
        ::RegCreateKeyExW(root_, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        // The first query passes no buffer and only learns the size in bytes. The vector gets one
        // wchar_t more than that size and is zero-filled, so the saved text ends in a null even if
        // the stored value lacks one; 10 bytes give 5 + 1 = 6 characters.
        DWORD size = 0;
        if (::RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
            saved_.resize(size / sizeof(wchar_t) + 1);
            ::RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(saved_.data()), &size);
            hadValue_ = true;
        }
        ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                         static_cast<DWORD>((std::wcslen(value) + 1) * sizeof(wchar_t)));
        ::RegCloseKey(key);
    }
    // Copies are barred so that only one object puts the value back.
    RegistryValue(const RegistryValue&) = delete;
    RegistryValue& operator=(const RegistryValue&) = delete;
    // Restores the saved text or deletes the value if there was none; if the key can no longer be
    // opened, nothing is put back.
    ~RegistryValue()
    {
        HKEY key = nullptr;
        if (::RegOpenKeyExW(root_, path_.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
            return;
        if (hadValue_)
            ::RegSetValueExW(key, name_.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(saved_.data()),
                             static_cast<DWORD>((std::wcslen(saved_.data()) + 1) * sizeof(wchar_t)));
        else
            ::RegDeleteValueW(key, name_.c_str());
        ::RegCloseKey(key);
    }

private:
    HKEY root_;
    std::wstring path_, name_;
    std::vector<wchar_t> saved_;
    // Decides in the destructor between writing the saved text back and deleting the value.
    bool hadValue_ = false;
};
