#include "PApp.h"

#include <Rect.h>

#include "PWindow.h"

// The registered signature; the executable's resources declare another one on purpose.
static const char kApplicationSignature[] = "application/x-vnd.Vantrel-Preferences";

PApp::PApp() : BApplication(kApplicationSignature), fWindow(NULL)
{
    // The window loads the dock's settings while it is built, still hidden.
    fWindow = new PWindow(BRect(0, 0, 400, 250));
}

PApp::~PApp() {}

void PApp::ReadyToRun()
{
    fWindow->Show();
}
