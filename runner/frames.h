// The frames of a run: the picture they are drawn into, how each of them ended, and the
// picture as the PNG that --png and a script's png write.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/debugger.h"
#include "core/frame/frame.h"
#include "core/machine/machine.h"
#include "frontend/palette.h"
#include "frontend/picture.h"

namespace vexmor {

// How each frame of the run ended, and the lines it took.
struct FrameLog {
    std::vector<RunStatus> statuses;
    std::vector<int> lines;
    FrameListener* listener = nullptr;  // set: told of every instruction (the --trace record)
};

// A path as Qt names the file: the bytes the user gave, in the system's encoding.
QString PathName(const std::string& path);

// Runs one frame into the bitmap and logs it. A frame that an until stopped is continued.
RunStatus RunLoggedFrame(Picture& bitmap, FrameLog& log);

// Runs frames until the condition holds, at most `frames` frame ends, logging each frame that
// ends and telling frameEnded of it; a bad opcode ends them. True when the condition held: the
// machine then stands right after the instruction that met it, and the bitmap shows the frame
// drawn up to the beam above the rows of the frame before.
bool RunLoggedUntil(Debugger& debugger, const ConditionTerms& terms, uint32_t frames,
                    Picture& bitmap, FrameLog& log,
                    const std::function<void(RunStatus)>& frameEnded = {});

// Writes the picture as a 320x300 PNG of 8-bit palette indices, each the colour byte, with
// palette entry n the colour of the palette chosen last (SetPngColours; the analyzer's NTSC
// colour n/2 until then). True when the write succeeded; otherwise says why.
bool WritePng(const Picture& bitmap, const std::string& path, std::string& reason);
// The colours of the palette entries of the PNG files written from now on; the indices, and so
// every comparison of pictures, stay as they are.
void SetPngColours(const PaletteEntries& colours);

// Reads back a PNG as WritePng writes it (at most kPictureFileBound bytes): its 320x300 palette
// indices, row by row. False, with the reason, for a file that cannot be read or is no such
// picture; the decoder's own complaints go into the reason, never to standard error.
bool ReadPng(const std::string& path, std::vector<uint8_t>& pixels, std::string& reason);

}  // namespace vexmor
