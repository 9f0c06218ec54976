// A second process for the virtual-drive tests: one engine call from the command line, its outcome on stdout as
// "<result> <status> <value>" and the result as the exit code.
//   vdrive_helper add <image> <persistent 0|1>   (value: the new target id)
//   vdrive_helper list                           (value: the device count)
//   vdrive_helper remove <target id>
#include "VeraDive.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 100;
    std::int32_t status = 0, value = -1;
    EXCEPTION_NUMBER r = EN_INVALID_INPUT_PARAMETER;
    if (!std::strcmp(argv[1], "add") && argc == 4) {
        r = VeraDive_RedeZidi_DeviceAddLocalEx(REDEZIDI_DEVICE_TYPE_DVD, argv[2], &value,
                                               static_cast<BOOLEAN_>(std::atoi(argv[3])), &status);
    } else if (!std::strcmp(argv[1], "list")) {
        std::vector<unsigned char> buffer(REDEZIDI_LIST_BUFFER_SIZE);
        std::uint32_t count = 0;
        r = VeraDive_RedeZidi_DeviceListQueryLocal(buffer.data(), REDEZIDI_LIST_BUFFER_SIZE, &count, &status);
        value = static_cast<std::int32_t>(count);
    } else if (!std::strcmp(argv[1], "remove") && argc == 3) {
        r = VeraDive_RedeZidi_DeviceRemove(std::atoi(argv[2]), &status);
    }
    std::printf("%d %d %d\n", r, status, value);
    return r;
}
