#include "vcl/program.h"

#include "vcl/application.h"

int ExecuteProgram(ws::Backend& backend) {
    TApplication application(backend);
    try {
        ProgramMain();
    } catch (...) {
        application.ShowStartupException();
        return 1;
    }
    return 0;
}
