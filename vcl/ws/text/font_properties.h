// What fontconfig says about a font that the choice of a face depends on.
#pragma once

#include <fontconfig/fontconfig.h>

namespace text {

// Colour fonts are passed over: drawing one fails with BadLength on older libXft.
bool IsColorFont(FcPattern* font);
// Whether the font covers Japanese.
bool HasJapanese(FcPattern* font);

}  // namespace text
