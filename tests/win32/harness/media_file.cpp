/*
 * Builds a half-second WAV file by writing the RIFF header field by field, followed by the sample
 * bytes.
 */
#include "media_file.h"

#include <windows.h>

#include <mmreg.h>

#include <fstream>

std::string WriteSilentWav() {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string path =
        std::string(temp) + "zev_media_" + std::to_string(GetCurrentProcessId()) + ".wav";
    const DWORD nSamples = 4000;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](DWORD v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](WORD v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
    // data header make 36, so 4036 here.
    u32(36 + nSamples);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(WAVE_FORMAT_PCM);
    u16(1);
    u32(8000);
    u32(8000);
    u16(1);
    u16(8);
    out.write("data", 4);
    u32(nSamples);
    // Eight-bit PCM is unsigned, so silence is the midpoint 0x80 and not zero.
    const std::string silence(nSamples, '\x80');
    out.write(silence.data(), nSamples);
    return path;
}
