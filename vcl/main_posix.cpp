// The process entry on systems with a POSIX main.
#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <stdexcept>

#include "vcl/codepage_iconv.h"
#include "vcl/exceptions.h"
#include "vcl/program.h"

namespace {

// One line on stderr, "program: message", in the encoding of the user's locale so that the
// terminal shows it rightly; the program's own text is code page 932.
void PrintErrorLine(const AnsiString& message) {
    std::setlocale(LC_CTYPE, "");
    try {
        const AnsiString line =
            AnsiString::FromFileName(program_invocation_short_name) + ": " + message + "\n";
        std::fputs(ToEncoding(line, nl_langinfo(CODESET)).c_str(), stderr);
    } catch (const std::exception&) {
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, message.c_str());
    }
}

}  // namespace

int main() {
    try {
        std::unique_ptr<ws::Backend> backend = ws::Backend::Open();
        return ExecuteProgram(*backend);
    } catch (const Exception& e) {
        PrintErrorLine(e.Message());
    } catch (const std::exception& e) {
        // The window system's reasons are ASCII, save what they quote from the environment.
        PrintErrorLine(AnsiString::FromFileName(e.what()));
    }
    return 1;
}
