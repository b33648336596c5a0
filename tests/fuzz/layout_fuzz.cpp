// Feeds arbitrary bytes to the layout reader as the warning screen's layout text: it must
// either build the form or refuse the text with an error, never crash, leak or misbehave.
#include <cstddef>
#include <cstdint>
#include <string>

#include "vcl/ws/headless/headless.h"
#include "warning_screen/unit1.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    headless::HeadlessBackend sim;
    sim.SetResource("TFORM1", std::string(reinterpret_cast<const char*>(data), size));
    TApplication application(sim);
    TForm1* form = nullptr;
    try {
        application.CreateForm(form);
    } catch (const Exception&) {
    }
    return 0;
}
