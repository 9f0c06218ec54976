// The decisions of the program's entry sequence, free of the window system so they can be tested anywhere:
// how the command line splits into parameters, which mode it selects, and the default font size.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// Splits a command line the way the runtime's parameter functions do: blanks and control characters separate
// parameters, double quotes group (and are dropped), there is no escape character. The first entry is the
// program path; parameters start at index 1.
std::vector<std::wstring> SplitCommandLine(std::wstring_view commandLine);

enum class ProgramMode { DriverInstall, DriverUninstall, Tray, MainWindow };

// `params` are the parameters without the program path. The switches are compared exactly, case included.
ProgramMode ChooseMode(std::span<const std::wstring> params);

// The default font's height (negative: character height in pixels) for a screen of `pixelsPerInch`: one point
// larger from 250 pixels per inch on, unchanged below.
int DefaultFontHeight(int iconTitleHeight, int pixelsPerInch);

// Removes every "&", doubled ones included.
std::wstring StripAmpersands(std::wstring_view text);

// The top-left corner of a dialog of the given size centred on a window, never left of or above the screen's
// origin.
struct DialogOrigin {
    int left, top;
};
DialogOrigin CenteredOrigin(int ownerLeft, int ownerTop, int ownerWidth, int ownerHeight, int width, int height);

// Rounds a*b/c half away from zero, like the system's MulDiv; 0 for c == 0 or a result out of range.
int MulDivRound(int a, int b, int c);

}  // namespace app
