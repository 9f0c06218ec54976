// Exports of the stand-in engine that the engine library itself does not have. Only tests call them; README.md
// describes them ("What is simulated", "File trees").
#pragma once

#include "VeraDive.h"

// A file tree whose image is the bytes of an existing file, as they are: BuildImage takes the file's size, Read
// gives its bytes, the from-tree writes put them on the disc. Destroyed with VeraDive_Destroy.
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDiveSim_ISO9660JolietFileTree_CreateFromFile(
    VERADIVE_HANDLE* tree, const char* imageFile, EXCEPTION_TEXT* exceptionText, std::uint32_t exceptionTextSize,
    std::int32_t* systemError);

// What the last BuildImage of a tree was given, as text: the start address, the two numbers, the label, the two
// program paths and the boot image SetBootImage kept, separated by "|" (empty before the first build).
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDiveSim_ISO9660JolietFileTree_LastBuild(VERADIVE_HANDLE tree, char* text,
                                                                                std::uint32_t size);

// How many drives are open in this process: opened by Create, CreateEx or CreateExEx and not yet closed by
// VeraDive_Destroy. A test sees by it that a drive was left open.
VERADIVE_API std::uint32_t VDCALL VeraDiveSim_OpenDrives();

// How many opens of a described drive this process began (by Create, CreateEx or CreateExEx, the device search's
// included), counted as each begins: before a slow drive's wait, so a test sees that an open is under way.
VERADIVE_API std::uint32_t VDCALL VeraDiveSim_OpensBegun();
