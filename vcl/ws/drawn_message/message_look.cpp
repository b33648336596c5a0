/*
 * Prepares a message for the layout code by converting its texts to UTF-8, stripping access-key
 * marks from the captions and measuring with the message font.
 */
#include "vcl/ws/drawn_message/message_look.h"

namespace drawn_message {

MessageLayout LayOutMessage(const ws::MessageSpec& message, const text::Font& font, int maxTextWidth,
                            int pixelsPerInch) {
    std::vector<std::string> captions;
    for (const AnsiString& caption : message.buttons) {
        std::string plain = caption.ToUtf8();
        std::erase(plain, '&');  // the access key's mark
        captions.push_back(plain);
    }
    // Refers to font without owning it; the layout returned keeps only positions and strings, not
    // this function.
    const MeasureText measure = [&](const std::string& utf8) { return font.Advance(utf8); };
    return LayOutDialog(message.text.ToUtf8(), captions, message.icon == ws::MessageIcon::Error, maxTextWidth,
                        font.height(), pixelsPerInch, measure);
}

}  // namespace drawn_message
