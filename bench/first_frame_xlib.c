/* The floor for a program's first frame on an X server: a bare Xlib program that opens the
 * display, maps a window the size of the preferences window, waits until the server shows it,
 * fills it and draws a line of text, and waits until the server has drawn that. Then it says
 * "first-frame" on the descriptor in BE_FIRST_FRAME_FD, as the kit does, and waits to be
 * ended. bench_startup times it from its start to that line, the same way it times ours. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* The preferences window's frame, BRect(0, 0, 400, 250): its edges are included. */
enum { kWidth = 401, kHeight = 251 };

static void ReportFirstFrame(void)
{
    const char* descriptor = getenv("BE_FIRST_FRAME_FD");
    if (descriptor == NULL || descriptor[0] == '\0')
        return;
    const char line[] = "first-frame\n";
    ssize_t written;
    do {
        written = write(atoi(descriptor), line, sizeof(line) - 1);
    } while (written < 0 && errno == EINTR);
}

int main(void)
{
    Display* display = XOpenDisplay(NULL);
    if (display == NULL)
        return 1;
    int screen = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 100, 100, kWidth,
                                        kHeight, 0, BlackPixel(display, screen),
                                        WhitePixel(display, screen));
    XStoreName(display, window, "Vantrel Preferences");
    XSelectInput(display, window, ExposureMask | StructureNotifyMask);
    XMapWindow(display, window);

    /* An image drawn before the window is viewable is lost: draw at its first expose. */
    XEvent event;
    do {
        XNextEvent(display, &event);
    } while (event.type != Expose);

    GC gc = XCreateGC(display, window, 0, NULL);
    XSetForeground(display, gc, 0xd8d8d8);
    XFillRectangle(display, window, gc, 0, 0, kWidth, kHeight);
    XSetForeground(display, gc, BlackPixel(display, screen));
    const char text[] = "Vantrel Preferences";
    XDrawString(display, window, gc, 20, 40, text, (int)strlen(text));
    /* The round trip returns once the server has carried out every request before it. */
    XSync(display, False);
    ReportFirstFrame();

    for (;;)
        pause();
}
