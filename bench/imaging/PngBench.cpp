// Decodes the skins' PNG pictures with our decoder and with the system's own (the imaging component's PNG decoder,
// to 32-bit BGRA as well), in the same run and in alternating rounds, and prints the time of each and their ratio.
// It also checks that both decoders give the same pixels (within 1 per channel).
//   png_bench.exe <folder with PNG files, searched recursively> [rounds]
#include "Png.h"

#include <windows.h>
#include <wincodec.h>

#include <filesystem>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// Minimal owner of a COM interface pointer. It releases the pointer on destruction and cannot be
// copied, so each pointer is released once. operator& hands out the inner slot for a creating
// call's out-parameter, and every holder here is still empty when that happens.
template <typename T>
struct ComPtr {
    T* p = nullptr;
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr()
    {
        if (p)
            p->Release();
    }
    T** operator&() { return &p; }
    T* operator->() const { return p; }
};

// One input: the file name without its folder, used in messages, and the whole file's bytes.
struct File {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// One decode through the system's decoder. Empty on failure.
std::vector<std::uint8_t> SystemDecode(IWICImagingFactory* factory, const File& f)
{
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICFormatConverter> converter;
    UINT w = 0, h = 0;
    // The calls chain through ||, so the first failure skips the rest and returns empty, and the
    // holders release whatever was created. Only frame 0 is decoded, converted to 32-bit BGRA to
    // match our decoder's output.
    if (FAILED(factory->CreateStream(&stream)) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(f.bytes.data()), DWORD(f.bytes.size()))) ||
        FAILED(factory->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) ||
        FAILED(decoder->GetFrame(0, &frame)) || FAILED(factory->CreateFormatConverter(&converter)) ||
        FAILED(converter->Initialize(frame.p, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0,
                                     WICBitmapPaletteTypeCustom)) ||
        FAILED(converter->GetSize(&w, &h)))
        return {};
    // Four bytes per pixel, computed in size_t: 100 by 50 gives 20,000 bytes with a row stride of
    // 400. A 0 by 0 image also yields an empty vector, which the caller counts as a failure.
    std::vector<std::uint8_t> pixels(std::size_t(w) * h * 4);
    if (FAILED(converter->CopyPixels(nullptr, w * 4, UINT(pixels.size()), pixels.data())))
        return {};
    return pixels;
}

bool Similar(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    if (a.size() != b.size())
        return false;
    // Steps one BGRA pixel at a time; byte 3 is alpha.
    for (std::size_t i = 0; i < a.size(); i += 4) {
        if (a[i + 3] == 0 && b[i + 3] == 0)
            continue;  // fully transparent: the colour does not matter
        // Any channel, alpha included, that is more than 1 apart fails. (10,20,30,255) against
        // (11,20,30,255) passes, but against (12,20,30,255) it fails. A pixel transparent in only
        // one image is still compared.
        for (int c = 0; c < 4; ++c)
            if (std::abs(int(a[i + c]) - int(b[i + c])) > 1)
                return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: png_bench <folder> [rounds]\n");
        return 2;
    }
    // Rounds below 1 become 1; the default is 40.
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 40;
    std::vector<File> files;
    std::error_code ec;
    // The error_code overload does not throw, so an unreadable folder leaves the loop empty and
    // ends in the no-files exit. The extension test is case-sensitive, so only ".png" is taken.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[1], ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".png") {
            std::ifstream in(entry.path(), std::ios::binary);
            files.push_back({entry.path().filename().string(),
                             {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "png_bench: no PNG files under %s\n", argv[1]);
        return 2;
    }
    std::size_t bytes = 0;
    for (const auto& f : files)
        bytes += f.bytes.size();
    std::printf("%zu PNG files, %zu bytes, %d rounds\n", files.size(), bytes, rounds);

    // If the system factory cannot be created, haveSystem is false and only our decoder is checked
    // and timed.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    ComPtr<IWICImagingFactory> factory;
    const bool haveSystem = SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                                       IID_IWICImagingFactory, reinterpret_cast<void**>(&factory)));

    int mismatches = 0, systemFailures = 0;
    // Correctness pass before any timing. A refusal by our decoder ends the run with code 1, while
    // system refusals are only counted.
    for (const auto& f : files) {
        const auto ours = imaging::DecodePng(f.bytes);
        if (!ours.ok()) {
            std::printf("  our decoder refuses %s: %s\n", f.name.c_str(), ours.error.c_str());
            return 1;
        }
        if (haveSystem) {
            const auto theirs = SystemDecode(factory.p, f);
            if (theirs.empty())
                ++systemFailures;
            else if (!Similar(ours.image.bgra, theirs))
                ++mismatches, std::printf("  pixels differ: %s\n", f.name.c_str());
        }
    }

    using Clock = std::chrono::steady_clock;
    Clock::duration ourTime{}, systemTime{};
    std::size_t sink = 0;
    // Each round times one pass of our decoder over all files, then one pass of the system's, so
    // both see similar machine state.
    for (int r = 0; r < rounds; ++r) {
        auto t0 = Clock::now();
        for (const auto& f : files)
            sink += imaging::DecodePng(f.bytes).image.bgra.size();
        ourTime += Clock::now() - t0;
        if (haveSystem) {
            t0 = Clock::now();
            for (const auto& f : files)
                sink += SystemDecode(factory.p, f).size();
            systemTime += Clock::now() - t0;
        }
    }
    const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::printf("our decoder:    %9.2f ms  (%.3f ms per round)\n", ms(ourTime), ms(ourTime) / rounds);
    // With every file refused, the system time covers no decodes, so it is not reported.
    if (!haveSystem || systemFailures == int(files.size())) {
        std::printf("system decoder: not available here\n");
    } else {
        std::printf("system decoder: %9.2f ms  (%.3f ms per round)%s\n", ms(systemTime), ms(systemTime) / rounds,
                    systemFailures ? " (some files refused)" : "");
        // 120 ms for ours against 80 ms for the system prints 1.50.
        std::printf("ratio ours/system: %.2f\n", ms(ourTime) / ms(systemTime));
        std::printf("pixel agreement: %s\n", mismatches ? "DIFFERS" : "same within 1");
    }
    std::printf("(checksum %zu)\n", sink);
    CoUninitialize();
    // Any pixel mismatch makes the exit code 1.
    return mismatches ? 1 : 0;
}
