/*
 * Holds the archive engine's option tables as globals with a start step and a stop step.
 * InitArchiveOptions fills the seventeen extension lists, sets the default level to -1, resets the
 * forced options and points ArchiveOptionsPointer at that level. DoneArchiveOptions empties the
 * lists, resets the options and sets the pointer back to null, but leaves the level at -1.
 * ArchiveTypeNames is constant and is touched by neither step.
 */
#include "ArchiveModules.h"

namespace app {

// Until InitArchiveOptions runs, every list is empty and the level is 0.
std::array<std::wstring, 17> ExtensionLists;
int ArchiveLevelDefault = 0;
TForceOptions ForceOptions;
// Null before InitArchiveOptions and after DoneArchiveOptions, so it may be dereferenced only
// between the two.
const int* ArchiveOptionsPointer = nullptr;

// Four status names, then the archive types and their self-extracting forms, padded to ten characters.
const std::array<const wchar_t*, 41> ArchiveTypeNames = {
    L"Not avail. ", L"Unsupport.", L"File Error", L"Unknown   ", L"ACE       ", L"ACE SFX   ", L"ARC       ",
    L"ARC SFX   ",  L"ARJ       ", L"ARJ SFX   ", L"BH        ", L"BH SFX    ", L"CAB       ", L"CAB SFX   ",
    L"GZip      ",  L"LHA       ", L"LHA SFX   ", L"PAK       ", L"PAK SFX   ", L"RAR       ", L"RAR SFX   ",
    L"RAR5      ",  L"RAR5 SFX  ", L"TAR       ", L"ZIP       ", L"ZIP SFX   ", L"ZOO       ", L"ZOO SFX   ",
    L"7Z        ",  L"7Z SFX    ", L"BZip2     ", L"CPIO      ", L"ISO       ", L"JAR       ", L"LZMA      ",
    L"RPM       ",  L"XZ        ", L"Z         ", L"SQX       ", L"SQX SFX   ", L"ZIPX      ",
};

void InitArchiveOptions()
{
    // The entries are assigned in index order, from ExtensionLists[0] with the archive extensions
    // to ExtensionLists[16] with " lnk url ". Each entry keeps a blank at both ends.
    ExtensionLists = {
        L" 7z ace arj bz2 cab gz jar lha lzh rar tgz xz z zip zipx zoo ",
        L" bat cmd com cpl dll drv exe ocx scr sys ",
        L" asc csv ini log txt xml ",
        L" bmp gif ico jpeg jpg png tif tiff webp ",
        L" aac flac m4a mp3 ogg wav wma ",
        L" avi flv m4v mkv mov mp4 mpeg mpg wmv ",
        L" doc docx odt pdf rtf xls xlsx ",
        L" accdb db dbf mdb sqlite ",
        L" asm c cpp cs h hpp java pas py ",
        L" css htm html js php ",
        L" bin cue img iso mdf nrg ",
        L" eot otf ttf woff ",
        L" msi msp ",
        L" eml msg pst ",
        L" dmp obj pdb ",
        L" bak old tmp ",
        L" lnk url ",
    };
    // -1 replaces the 0 the variable held before start-up.
    ArchiveLevelDefault = -1;
    ForceOptions = TForceOptions{};
    // Points at the variable itself, so a read through the pointer sees any later change to
    // ArchiveLevelDefault.
    ArchiveOptionsPointer = &ArchiveLevelDefault;
}

void DoneArchiveOptions()
{
    // The lists are cleared in place; the array keeps its seventeen entries, each now empty.
    for (std::wstring& list : ExtensionLists)
        list.clear();
    ForceOptions = TForceOptions{};
    ArchiveOptionsPointer = nullptr;
}

}  // namespace app
