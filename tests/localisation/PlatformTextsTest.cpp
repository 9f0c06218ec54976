// The platform's own texts in the language the program speaks: the message dialog's captions and buttons come
// through the translating loader; in a second process started in German the driver question shows German buttons
// and is answered with a real key; and a function bound on first use that does not exist is named in a message,
// after which that process ends cleanly.
#include <gtest/gtest.h>

#include <windows.h>

#include <cwctype>
#include <string>
#include <vector>

#include "Application.h"
#include "MessageDialog.h"
#include "MirLang2.h"
#include "TestClient.h"
#include "TestRegistry.h"

namespace {

const wchar_t kGeneral[] = L"Software\\CorvantaInt\\General";

std::wstring Helper()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.find_last_of(L'\\') + 1) + L"platform_texts_helper.exe";
}

std::vector<std::wstring> ButtonTexts(HWND dialog)
{
    std::vector<std::wstring> texts;
    for (HWND b : tc::FindChildren(dialog, L"Button", nullptr))
        texts.push_back(tc::Text(b));
    return texts;
}

// All the texts of the dialog's static controls, one after another.
std::wstring StaticText(HWND dialog)
{
    std::wstring text;
    for (HWND s : tc::FindChildren(dialog, L"Static", nullptr))
        text += tc::Text(s);
    return text;
}

TEST(PlatformTexts, MessageDialogCaptionsAndButtonsComeThroughTheTranslatingLoader)
{
    ui::Application::Instance().Initialize();
    loc::InitResourceStringRedirection();
    loc::TMirLangManager::add(tc::ShipDir() + L"lang\\", L"cvvd", L"rado");
    struct Case {
        const wchar_t* culture;
        std::vector<std::wstring> captions;  // warning, error, information, confirmation
        std::vector<std::wstring> buttons;   // Yes, No, OK, Cancel
    } cases[] = {
        {L"-", {L"Warning", L"Error", L"Information", L"Confirm"}, {L"&Yes", L"&No", L"OK", L"Cancel"}},
        {L"G", {L"Warnung", L"Fehler", L"Information", L"Best\u00e4tigen"}, {L"&Ja", L"&Nein", L"OK", L"Abbrechen"}},
    };
    const ui::MsgDlgType types[] = {ui::MsgDlgType::Warning, ui::MsgDlgType::Error, ui::MsgDlgType::Information,
                                    ui::MsgDlgType::Confirmation};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "culture " << testing::PrintToString(std::wstring(c.culture)));
        loc::setCurrentLanguage(c.culture);
        for (size_t i = 0; i < std::size(types); ++i) {
            ui::MessageDialog dialog(L"Text", types[i], ui::mbYes | ui::mbNo | ui::mbOK | ui::mbCancel);
            dialog.Create();
            ASSERT_NE(dialog.Handle(), nullptr);
            EXPECT_EQ(tc::Text(dialog.Handle()), c.captions[i]);
            EXPECT_EQ(ButtonTexts(dialog.Handle()), c.buttons);
        }
    }
    loc::setCurrentLanguage(L"-");
}

// The driver question of the remove-drive opener, as the program asks it, answered with the access key of its
// No button.
TEST(PlatformTexts, TheDriverQuestionAsksWithTheButtonsOfTheProgramsLanguage)
{
    struct Case {
        const wchar_t* language;
        const wchar_t* messageStart;
        std::vector<std::wstring> buttons;
        const wchar_t* screenshot;
    } cases[] = {
        {L"", L"Corvanta 2022 Virtual Drive drivers are not installed.", {L"&Yes", L"&No"}, L"question-english"},
        {L"G", L"Die Treiber von Corvanta 2022 Virtual Drive sind nicht installiert.", {L"&Ja", L"&Nein"},
         L"question-german"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << testing::PrintToString(std::wstring(c.language)));
        RegistryValue language(HKEY_CURRENT_USER, kGeneral, L"Language", c.language);
        tc::Process helper;
        ASSERT_TRUE(helper.Start(Helper(), L"question"));
        HWND box = tc::WaitWindow(L"TMessageForm", L"Corvanta", helper.Id());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(StaticText(box).rfind(c.messageStart, 0), 0u) << testing::PrintToString(StaticText(box));
        EXPECT_EQ(ButtonTexts(box), c.buttons);
        tc::SaveScreenshot(box, c.screenshot);

        const wchar_t noKey = c.buttons[1][c.buttons[1].find(L'&') + 1];
        tc::TypeText(box, std::wstring(1, static_cast<wchar_t>(::towlower(noKey))));
        ASSERT_TRUE(helper.WaitExit(10000)) << "the access key closed the question";
        EXPECT_EQ(helper.ExitCode(), static_cast<DWORD>(ui::mrNo));
    }
}

// A library or function that cannot be bound: the user reads which one, and after OK the process ends with the
// system's error as its exit code, not with a crash.
TEST(PlatformTexts, AFunctionThatCannotBeBoundIsNamedAndTheProgramEndsCleanly)
{
    struct Case {
        const wchar_t* language;
        const wchar_t* library;
        const wchar_t* function;
        const wchar_t* caption;
        const wchar_t* wording;
        DWORD exitCode;
    } cases[] = {
        {L"", L"shell32.dll", L"CvMadeUpFunction", L"Error", L"cannot be found", ERROR_PROC_NOT_FOUND},
        {L"G", L"cv-made-up-library.dll", L"CvMadeUpFunction", L"Fehler", L"nicht zu finden", ERROR_MOD_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "library " << testing::PrintToString(std::wstring(c.library)));
        RegistryValue language(HKEY_CURRENT_USER, kGeneral, L"Language", c.language);
        tc::Process helper;
        ASSERT_TRUE(helper.Start(Helper(), std::wstring(L"bind ") + c.library + L" " + c.function));
        HWND box = tc::WaitWindow(L"#32770", c.caption, helper.Id());
        ASSERT_NE(box, nullptr) << "a message, not a crash";
        const std::wstring text = StaticText(box);
        EXPECT_NE(text.find(c.library), std::wstring::npos) << testing::PrintToString(text);
        EXPECT_NE(text.find(c.function), std::wstring::npos);
        EXPECT_NE(text.find(c.wording), std::wstring::npos);
        tc::SaveScreenshot(box, std::wstring(L"unbound-function-") + (*c.language ? c.language : L"en"));
        EXPECT_TRUE(helper.Running()) << "the process waits for the user";

        tc::SendKey(box, VK_RETURN);
        ASSERT_TRUE(helper.WaitExit(10000));
        EXPECT_EQ(helper.ExitCode(), c.exitCode);
    }
}

}  // namespace
