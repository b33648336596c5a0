/*
 * Answers the program's messages in simulated time: a hook run for each dialog queues a key press,
 * click or close request for later, and a separate helper converts UTF-8 text.
 */
#include "simulation.h"

void DismissMessages(headless::HeadlessBackend& sim, Dismissal how, headless::Millis afterMs) {
    // Replaces any handler set before, and holds sim by reference, so sim must outlive it.
    sim.onDialog = [&sim, how, afterMs](headless::SimWindow& dialog) {
        sim.At(sim.Now() + afterMs, [&sim, &dialog, how] {
            switch (how) {
                case Dismissal::Enter:
                    sim.PressKey(dialog, ws::Key::Enter);
                    break;
                case Dismissal::Escape:
                    sim.PressKey(dialog, ws::Key::Escape);
                    break;
                case Dismissal::OkButton:
                    sim.ClickButton(dialog, 0);
                    break;
                case Dismissal::CloseBox:
                    sim.RequestClose(dialog);
                    break;
            }
        });
    };
}

AnsiString Sjis(const std::string& utf8) { return AnsiString::FromUtf8(utf8); }
