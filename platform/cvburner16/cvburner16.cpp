// Stand-in disc engine: the simulation behind cvburner16.dll. See README.md for what is simulated so far.
#define CVBURNER16_BUILD
#include "VeraDive.h"

#include <windows.h>

#include <atomic>

namespace {

std::atomic<bool> g_started{false};

// Functions the simulation does not carry yet answer this, so a caller can tell "not there" from a failure.
constexpr EXCEPTION_NUMBER kOpen = EN_NOT_IMPLEMENTED;

}  // namespace

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_UpStartEx(std::uint32_t, void*)
{
    // Starting twice is harmless: the engine keeps no per-start state yet.
    g_started.store(true);
    return EN_SUCCESS;
}

VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_Create(VERADIVE_HANDLE* handle, EXCEPTION_TEXT*,
                                                                        std::uint32_t, std::int32_t*,
                                                                        CDB_FAILURE_INFORMATION*, VERADIVE_CALLBACK,
                                                                        void*, UCHAR_, UCHAR_, UCHAR_, UCHAR_,
                                                                        std::uint32_t)
{
    if (handle)
        *handle = nullptr;
    return kOpen;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_CreateEx(VERADIVE_HANDLE* handle, EXCEPTION_TEXT*,
                                                                          std::uint32_t, std::int32_t*,
                                                                          CDB_FAILURE_INFORMATION*, VERADIVE_CALLBACK,
                                                                          void*, const char*, std::uint32_t)
{
    if (handle)
        *handle = nullptr;
    return kOpen;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_CreateExEx(VERADIVE_HANDLE* handle, EXCEPTION_TEXT*,
                                                                            std::uint32_t, std::int32_t*,
                                                                            CDB_FAILURE_INFORMATION*,
                                                                            VERADIVE_CALLBACK, void*, const wchar_t*,
                                                                            std::uint32_t, std::uint32_t)
{
    if (handle)
        *handle = nullptr;
    return kOpen;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_Destroy(VERADIVE_HANDLE*) { return kOpen; }
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_Release(VD_STD_ARGS) { return kOpen; }
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_FindDevice(std::uint32_t, std::uint32_t, VERADIVE_CALLBACK, void*)
{
    return kOpen;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_GetDeviceNameByDeviceAddress(UCHAR_, UCHAR_, UCHAR_, UCHAR_, char*)
{
    return kOpen;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetDeviceInformation(VERADIVE_HANDLE, char*, char*,
                                                                                      char*, std::int32_t*)
{
    return kOpen;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetSupportedMediaFormats(
    VERADIVE_HANDLE, BOOLEAN_*, BOOLEAN_*, BOOLEAN_*, BOOLEAN_*, BOOLEAN_*, BOOLEAN_*, BOOLEAN_*, BOOLEAN_*, BOOLEAN_*,
    BOOLEAN_*)
{
    return kOpen;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetSupportedMediaFormatsExEx(VERADIVE_HANDLE,
                                                                                              BOOLEAN_*, BOOLEAN_*,
                                                                                              BOOLEAN_*, BOOLEAN_*,
                                                                                              BOOLEAN_*, BOOLEAN_*)
{
    return kOpen;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_ProbeSupportedWriteModes(VD_STD_ARGS, BOOLEAN_*,
                                                                                          BOOLEAN_*, BOOLEAN_*,
                                                                                          BOOLEAN_*)
{
    return kOpen;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_ProbeSupportedReadModes(VD_STD_ARGS, BOOLEAN_*,
                                                                                         BOOLEAN_*, BOOLEAN_*,
                                                                                         BOOLEAN_*, BOOLEAN_*,
                                                                                         BOOLEAN_*)
{
    return kOpen;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_TestUnitReady(VD_STD_ARGS) { return kOpen; }
VERADIVE_API DISC_TYPE VDCALL VeraDive_CdvdBurnerGrabber_GetInsertedDiscType(VERADIVE_HANDLE)
{
    return DISC_TYPE_UNKNOWN;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetDiscInformation(VD_STD_ARGS, DISC_INFORMATION*)
{
    return kOpen;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetTrackInformation(VD_STD_ARGS, UCHAR_,
                                                                                     TRACK_INFORMATION*)
{
    return kOpen;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetTOCInformation(VD_STD_ARGS, TOC_INFORMATION*)
{
    return kOpen;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetRPC(VD_STD_ARGS, UCHAR_*, UCHAR_*, UCHAR_*,
                                                                        UCHAR_*, UCHAR_*)
{
    return kOpen;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_SetFastReadTOC(BOOLEAN_) { return kOpen; }
VERADIVE_API BOOLEAN_ VDCALL VeraDive_GetFastReadTOC() { return 0; }
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GrabTrack(VD_STD_ARGS, UCHAR_, const char*,
                                                                           std::uint32_t, std::uint32_t,
                                                                           std::uint32_t, std::uint32_t)
{
    return kOpen;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_DuzeDeru_UncompressedFileCompress(const char*, const char*,
                                                                                 std::uint32_t,
                                                                                 VERADIVE_DUZEDERU_CALLBACK, void*,
                                                                                 VERADIVE_DUZEDERU_COMPRESSION)
{
    return kOpen;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetBUP(VD_STD_ARGS, BOOLEAN_*, BOOLEAN_*)
{
    return kOpen;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_SetBUP(VD_STD_ARGS, BOOLEAN_) { return kOpen; }
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_SetSpeeds(VD_STD_ARGS, std::int32_t, std::int32_t)
{
    return kOpen;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_GetSpeeds(VD_STD_ARGS, std::int32_t*, std::int32_t*,
                                                                           std::int32_t*, std::int32_t*)
{
    return kOpen;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_SendOPC(VD_STD_ARGS) { return kOpen; }
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_TrackAtOnceFromTree(VD_STD_ARGS, VERADIVE_HANDLE,
                                                                                     BOOLEAN_, BOOLEAN_, BOOLEAN_,
                                                                                     BOOLEAN_, std::uint32_t)
{
    return kOpen;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_TrackAtOnceFromFile(VD_STD_ARGS, void*, BOOLEAN_,
                                                                                     BOOLEAN_, BOOLEAN_, BOOLEAN_,
                                                                                     std::uint32_t)
{
    return kOpen;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_SessionAtOnce(VD_STD_ARGS, void*, BOOLEAN_, BOOLEAN_,
                                                                               BOOLEAN_, BOOLEAN_, std::uint32_t)
{
    return kOpen;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_DiscAtOncePQFromTree(VD_STD_ARGS, VERADIVE_HANDLE,
                                                                                      BOOLEAN_, BOOLEAN_, BOOLEAN_,
                                                                                      BOOLEAN_, std::uint32_t)
{
    return kOpen;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_DiscAtOnceRawPWFromTree(VD_STD_ARGS,
                                                                                         VERADIVE_HANDLE, BOOLEAN_,
                                                                                         BOOLEAN_, BOOLEAN_, BOOLEAN_,
                                                                                         std::uint32_t)
{
    return kOpen;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_DiscAtOncePQFromFile(VD_STD_ARGS, DAO_DISC_LAYOUT*,
                                                                                      BOOLEAN_, BOOLEAN_, BOOLEAN_,
                                                                                      BOOLEAN_, BOOLEAN_,
                                                                                      std::uint32_t)
{
    return kOpen;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_DiscAtOnceRawPWFromFile(VD_STD_ARGS,
                                                                                         DAO_DISC_LAYOUT*, BOOLEAN_,
                                                                                         BOOLEAN_, BOOLEAN_, BOOLEAN_,
                                                                                         BOOLEAN_, std::uint32_t)
{
    return kOpen;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_Blank(VD_STD_ARGS, std::uint32_t) { return kOpen; }
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_Eject(VD_STD_ARGS) { return kOpen; }
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_CdvdBurnerGrabber_LoadEx(VERADIVE_HANDLE, EXCEPTION_TEXT*,
                                                                        std::uint32_t, std::int32_t*, BOOLEAN_,
                                                                        BOOLEAN_)
{
    return kOpen;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_ISO9660JolietFileTree_SetBootImage(VERADIVE_HANDLE, const char*,
                                                                                  std::uint32_t, std::uint32_t,
                                                                                  std::uint32_t, std::uint32_t,
                                                                                  EXCEPTION_TEXT*, std::uint32_t,
                                                                                  std::int32_t*)
{
    return kOpen;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_ISO9660JolietFileTree_BuildImage(VERADIVE_HANDLE, EXCEPTION_TEXT*,
                                                                                std::uint32_t, std::int32_t*,
                                                                                std::int32_t, std::uint32_t,
                                                                                std::uint32_t, const char*,
                                                                                const char*, const char*)
{
    return kOpen;
}
VERADIVE_API std::uint32_t VDCALL VeraDive_ISO9660JolietFileTree_GetSizeInUCHARs(VERADIVE_HANDLE,
                                                                                  std::uint32_t* sizeHigh)
{
    if (sizeHigh)
        *sizeHigh = 0;
    return 0;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_ISO9660JolietFileTree_Read(VERADIVE_HANDLE, EXCEPTION_TEXT*,
                                                                          std::uint32_t, std::int32_t*,
                                                                          std::uint32_t, void*)
{
    return kOpen;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_UDF2_VolumeDestroy(VERADIVE_HANDLE) { return kOpen; }
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_RedeZidi_GetVersion(std::uint32_t*, std::uint32_t*, std::int32_t*)
{
    return kOpen;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_RedeZidi_DeviceListQueryLocal(void*, std::uint32_t, std::uint32_t*,
                                                                             std::int32_t*)
{
    return kOpen;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_RedeZidi_DeviceAddLocalEx(REDEZIDI_DEVICE_TYPE, const char*,
                                                                         std::int32_t*, BOOLEAN_, std::int32_t*)
{
    return kOpen;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_RedeZidi_DeviceRemove(std::int32_t, std::int32_t*) { return kOpen; }
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_RedeZidi_GetDeviceInformation(std::int32_t, REDEZIDI_DEVICE_TYPE*,
                                                                             char*, std::uint32_t, char*,
                                                                             std::uint32_t, char*, std::uint32_t,
                                                                             std::int32_t*)
{
    return kOpen;
}
VERADIVE_API EXCEPTION_NUMBER VDCALL VeraDive_RedeZidi_GetDeviceLetter(std::int32_t, char*, std::int32_t*)
{
    return kOpen;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
