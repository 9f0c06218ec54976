// Exports of the stand-in engine that the engine library itself does not have. Only tests call them; README.md
// ("File trees") describes them.
#pragma once

#include "VeraDive.h"

// A file tree whose image is the bytes of an existing file, as they are: BuildImage takes the file's size, Read
// gives its bytes, the from-tree writes put them on the disc. Destroyed with VeraDive_Destroy.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDiveSim_ISO9660JolietFileTree_CreateFromFile(
    VERADIVE_HANDLE* tree, const char* imageFile, EXCEPTION_TEXT* exceptionText, std::uint32_t exceptionTextSize,
    std::int32_t* systemError);
