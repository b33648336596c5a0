#include "vcl/ws/text/substitutes.h"

#include <algorithm>
#include <array>

namespace text {

namespace {

// The Gothic faces of a Japanese system share one em box: 220/256 above the baseline, 36/256
// below, which makes a 12-pixel font exactly 12 pixels high.
constexpr double kGothicAscent = 220.0 / 256, kGothicDescent = 36.0 / 256;

// Measured by the width of the longest caption at 24 pixels, 684 in the named face: IPA's faces
// first (665; Takao is IPA's under another name), then Noto Sans CJK with its proportional
// alternates (684), then VL, whose kana are all full-width (768). Fixed-width stand-ins all give
// half-width digits. All have the kanji, kana and punctuation of JIS X 0208.
const std::vector<std::string_view> kProportional = {"IPAPGothic", "TakaoPGothic", "Noto Sans CJK JP",
                                                     "VL PGothic"};
const std::vector<std::string_view> kFixed = {"IPAGothic", "TakaoGothic", "VL Gothic",
                                              "Noto Sans Mono CJK JP"};

const std::array<Substitution, 4> kTable = {{
    {"ＭＳ Ｐゴシック", kProportional, true, kGothicAscent, kGothicDescent},
    {"ＪＳＰゴシック", kProportional, true, kGothicAscent, kGothicDescent},
    {"$ＪＳゴシック", kFixed, false, kGothicAscent, kGothicDescent},
    {kMessageFace, kProportional, true, kGothicAscent, kGothicDescent},
}};

}  // namespace

const Substitution* FindSubstitution(std::string_view family) {
    auto it =
        std::find_if(kTable.begin(), kTable.end(), [&](const Substitution& s) { return s.named == family; });
    return it == kTable.end() ? nullptr : &*it;
}

}  // namespace text
