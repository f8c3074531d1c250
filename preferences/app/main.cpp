#include "PApp.h"

// The exit status of the program, whichever way its window was closed.
static const int kExitStatus = 42;

int main()
{
    // The application object lives until the process ends; it is never deleted.
    PApp* application = new PApp();
    application->Run();
    return kExitStatus;
}
