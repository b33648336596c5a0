#include "vcl/ws/text/substitutes.h"

#include <algorithm>
#include <array>

namespace text {

namespace {

// The Gothic faces of a Japanese system share one em box: 220/256 above the baseline, 36/256
// below, which makes a 12-pixel font exactly 12 pixels high.
constexpr double kGothicAscent = 220.0 / 256, kGothicDescent = 36.0 / 256;

// IPA's faces first (Takao is IPA's under another name), then VL (drawn on M+ and Sazanami,
// with narrower kana), then Noto Sans CJK, whose ideographs fill the same em box; all have the
// kanji, kana and punctuation of JIS X 0208. Proportional faces come in the widths of the
// named proportional faces; for them VL PGothic is closer than Noto (full-width kana).
const std::vector<std::string_view> kProportional = {"IPAPGothic", "TakaoPGothic", "VL PGothic",
                                                     "Noto Sans CJK JP"};
const std::vector<std::string_view> kFixed = {"IPAGothic", "TakaoGothic", "VL Gothic",
                                              "Noto Sans Mono CJK JP"};

const std::array<Substitution, 4> kTable = {{
    {"ＭＳ Ｐゴシック", kProportional, kGothicAscent, kGothicDescent},
    {"ＪＳＰゴシック", kProportional, kGothicAscent, kGothicDescent},
    {"$ＪＳゴシック", kFixed, kGothicAscent, kGothicDescent},
    {kMessageFace, kProportional, kGothicAscent, kGothicDescent},
}};

}  // namespace

const Substitution* FindSubstitution(std::string_view family) {
    auto it =
        std::find_if(kTable.begin(), kTable.end(), [&](const Substitution& s) { return s.named == family; });
    return it == kTable.end() ? nullptr : &*it;
}

}  // namespace text
