// The style manager: which look our windows and controls have. A style comes from a style file (.vsf), from the
// program's resources (RCDATA "WINDOWSDARK", registered under the name written in it), or is the system's own
// look, "Windows". The active style sets the theme our forms and controls paint with; the system's controls
// follow it where the system lets them: a dark title bar, dark scroll bars and list views. What the system does
// not offer is skipped silently.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace style {

// A style that cannot be loaded or activated. The text (UTF-8) says which and why, ready to be shown.
class StyleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class StyleManager {
public:
    using Handle = int;

    static constexpr const wchar_t* kSystemStyleName = L"Windows";

    // Loads a style file and registers its style; the handle activates it. Throws StyleError when the file is
    // missing, unreadable or not a valid style file.
    static Handle LoadFromFile(const std::wstring& path);
    // Activates a loaded style. Throws StyleError for a handle LoadFromFile did not give.
    static void SetStyle(Handle handle);
    // Activates a registered style by name, without regard to case; "Windows" is the system's own look. Throws
    // StyleError for a name that is not registered.
    static void SetStyle(const std::wstring& name);

    // The registered names, the system's look first.
    static std::vector<std::wstring> StyleNames();
    static std::wstring ActiveStyleName();
    static bool ActiveStyleIsDark();
};

}  // namespace style
