#include "vcl/program.h"

#include "vcl/application.h"

int ExecuteProgram(ws::Backend& backend) {
    TApplication application(backend);
    try {
        ProgramMain();
    } catch (const ws::WindowSystemError& error) {
        // The window system is gone for an error of ours: no report can be shown.
        if (error.connectionLost()) throw;
        application.ShowStartupException();
        return 1;
    } catch (...) {
        application.ShowStartupException();
        return 1;
    }
    return 0;
}
