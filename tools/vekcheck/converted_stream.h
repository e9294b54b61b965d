#pragma once
// A catalogue file read as `vekconv --to-dos` would make it (the nearest forms, "?"
// where there is none), converted block by block as the reader asks for it: however
// large the file, no more than a block of it is held. The bytes are those
// DosTextForChecking gives for the file whole.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/dos/byte_stream.h"
#include "platform/text/text_shape.h"

namespace vek {

// What the file looks like, read once block by block; false on a read error, with
// the shape of what was read before it.
bool ScanShape(ByteStream& file, TextShape& shape);

// True when the file is read as it is: it needs no conversion.
bool ReadAsItIs(const TextShape& shape);

// The file, opened afresh, read through its conversion. A read error of the file
// comes after the text read before it, as the shell's readers would meet it.
std::unique_ptr<ByteStream> ConvertedStream(std::unique_ptr<ByteStream> file, const TextShape& shape);

}  // namespace vek
