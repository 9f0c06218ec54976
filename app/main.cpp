// cvvd2021.exe: the program's entry point.
#include <windows.h>

#include <exception>
#include <string>

#include "EntrySequence.h"
#include "Marks.h"
#include "ProgramSteps.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    rt::Mark("entry");
    // The modules' start-up steps run before the main sequence, their shut-down steps after it, in reverse.
    rt::ModuleSteps steps(app::ProgramModuleSteps());
    try {
        steps.Startup();
        rt::Mark("module start-up steps");
        return app::RunProgram(::GetCommandLineW());
    } catch (const std::exception& e) {
        std::wstring text;
        for (const char* p = e.what(); *p; ++p)
            text += static_cast<unsigned char>(*p);
        ::MessageBoxW(nullptr, text.c_str(), L"Corvanta", MB_ICONERROR | MB_OK);
    } catch (...) {
        ::MessageBoxW(nullptr, L"An unexpected error ended the program.", L"Corvanta", MB_ICONERROR | MB_OK);
    }
    return 1;
}
