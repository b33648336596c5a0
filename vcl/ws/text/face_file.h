// Opening a face's file by reading it, not mapping it.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace text {

// Like FT_New_Face, but FreeType reads the file with pread() as it needs its parts. A mapped
// file counts every page touched around each glyph drawn (the kernel maps 64 KB around a fault),
// which for a CJK face of several megabytes grows the program by megabytes.
FT_Error OpenFaceFile(FT_Library library, const std::string& path, int index, FT_Face* face);

}  // namespace text
