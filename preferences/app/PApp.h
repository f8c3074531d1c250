// The application object: registers the program and owns its one window.
#ifndef P_APP_H
#define P_APP_H

#include <Application.h>

class PWindow;

class PApp : public BApplication
{
public:
    PApp();
    virtual ~PApp();

    virtual void ReadyToRun();

private:
    // Not deleted here: like every window it is destroyed by its own loop when it quits.
    PWindow* fWindow;
};

#endif // P_APP_H
