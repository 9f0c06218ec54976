// The keyboard of every form, as the system's dialogs have it: Tab and Shift+Tab move through the controls in tab
// order, Enter presses the focused push button or else the form's default button, Alt and an underlined letter
// (the letter alone where the focused control takes no typed text) press that button or focus the control after
// that caption, and the focus and access-key cues show once the keyboard is used.
//
// Only controls the user can see take part: a page beneath a sibling in front of it that covers it whole (the start
// page over the pages it hides) keeps its controls out of reach, though it stays visible beneath.
// See https://learn.microsoft.com/windows/win32/dlgbox/dlgbox-programming-considerations
#pragma once

#include <windows.h>

namespace ui {

// True when `hwnd` and every window above it up to its top-level window are visible and none of them lies wholly
// beneath a sibling in front of it, one of the two being a page.
bool IsInView(HWND hwnd);
// The first control in tab order inside `container` (visible, enabled, a tab stop, in view within it), or null.
HWND FirstTabStop(HWND container);
// Keeps the keys of the top-level window `root` in view: a key going down in a control out of view goes to the
// first control in view instead (`msg` is changed); a character or key release aimed at a control out of view is
// dropped (false). Runs before any other handling of a key message.
bool AimKeyInView(HWND root, MSG& msg);
// Handles the dialog keys of `msg` for the top-level window `root`; true when the message was used up. Runs
// before translation for key-down messages and after it for characters.
bool HandleDialogKey(HWND root, MSG& msg);
// Shows the focus cue and the access-key underlines of `root` and all its controls (UISF_* flags).
void ShowKeyboardCues(HWND root, WORD flags);
// Makes a window that joins a form (and the controls on it) show the cues as its top-level window does.
void TakeKeyboardCues(HWND window);
// Hides them until the keyboard is used, unless the user asked the system to show them always.
void InitKeyboardCues(HWND root);

}  // namespace ui
