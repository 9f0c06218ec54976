/*
 * Holds the startup decisions that need no window system: splitting the command line, choosing the
 * mode, rounded integer scaling used for the font height, centring a dialog and stripping
 * ampersands from texts; none of them keeps state.
 */
#include "StartupRules.h"

#include <climits>
#include <cstdlib>

namespace app {

std::vector<std::wstring> SplitCommandLine(std::wstring_view s)
{
    std::vector<std::wstring> out;
    std::size_t i = 0;
    const std::size_t n = s.size();
    for (;;) {
        while (i < n && s[i] <= L' ')
            ++i;
        if (i >= n)
            break;
        std::wstring param;
        bool quoted = false;
        // A quote toggles grouping anywhere in a parameter, so a"b c"d gives ab cd; a lone ""
        // gives an empty parameter, and an unclosed quote runs to the end of the line.
        while (i < n && (quoted || s[i] > L' ')) {
            if (s[i] == L'"')
                quoted = !quoted;
            else
                param += s[i];
            ++i;
        }
        out.push_back(std::move(param));
    }
    return out;
}

ProgramMode ChooseMode(std::span<const std::wstring> params)
{
    // The driver switches look only at the first parameter, whatever follows; "-tray" counts only
    // alone, so "-tray x" opens the main window.
    if (!params.empty() && params[0] == L"-installvd")
        return ProgramMode::DriverInstall;
    if (!params.empty() && params[0] == L"-uninstallvd")
        return ProgramMode::DriverUninstall;
    if (params.size() == 1 && params[0] == L"-tray")
        return ProgramMode::Tray;
    return ProgramMode::MainWindow;
}

int MulDivRound(int a, int b, int c)
{
    if (c == 0)
        return 0;
    const long long num = static_cast<long long>(a) * b;
    // Rounds the magnitude by adding half the divisor, then restores the sign: 3 * 1 / 2 gives 2
    // and -3 * 1 / 2 gives -2.
    long long q = (std::llabs(num) + std::llabs(static_cast<long long>(c)) / 2) / std::llabs(static_cast<long long>(c));
    if ((num < 0) != (c < 0))
        q = -q;
    return q > INT_MAX || q < INT_MIN ? 0 : static_cast<int>(q);
}

int DefaultFontHeight(int iconTitleHeight, int pixelsPerInch)
{
    if (pixelsPerInch < 250)
        return iconTitleHeight;
    // The size in points as the form designer counts it, one larger, back to a character height.
    const int points = -MulDivRound(iconTitleHeight, 72, pixelsPerInch);
    // With -36 at 288 pixels per inch the size is 9 points, 10 after the step, and the height -40.
    return -MulDivRound(points + 1, pixelsPerInch, 72);
}

DialogOrigin CenteredOrigin(int ownerLeft, int ownerTop, int ownerWidth, int ownerHeight, int width, int height)
{
    // C++ division truncates toward zero, as the placement rule asks.
    int left = ownerLeft + ownerWidth / 2 - width / 2;
    int top = ownerTop + ownerHeight / 2 - height / 2;
    // An owner at left -100 and 200 wide with a 400-wide dialog gives -200, which is clamped to 0.
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    return {left, top};
}

std::wstring StripAmpersands(std::wstring_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text)
        if (c != L'&')
            out += c;
    return out;
}

}  // namespace app
