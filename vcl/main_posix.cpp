// The process entry on systems with a POSIX main.
#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include "vcl/program.h"

int main() {
    try {
        std::unique_ptr<ws::Backend> backend = ws::Backend::Open();
        return ExecuteProgram(*backend);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, e.what());
        return 1;
    }
}
