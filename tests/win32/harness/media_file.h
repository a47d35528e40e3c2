// A media file for the media-window tests.
#pragma once

#include <string>

// Writes a short silent mono WAV file into the temporary folder, named for this process,
// and returns its path. The caller deletes it.
std::string WriteSilentWav();
