// The faces the program's layout and messages name, and the free faces that stand in for each
// where it is not installed.
#pragma once

#include <string_view>
#include <vector>

namespace text {

struct Substitution {
    std::string_view named;
    // Stand-ins in order of preference, each metric-compatible: the same em box, and fixed
    // widths for a fixed-width face, proportional ones for a proportional face.
    std::vector<std::string_view> faces;
    bool proportional;
    // The named face's ascent and descent as fractions of its em, which a stand-in is laid out
    // with so that its glyphs sit where the named face's would.
    double ascent, descent;
};

// The named face's substitution, or null for a face the program does not name.
const Substitution* FindSubstitution(std::string_view family);

// The face the message windows are set in.
inline constexpr std::string_view kMessageFace = "MS UI Gothic";

}  // namespace text
