/*
 * Drives and observes an X display in three ways: shell commands whose exit status or first output
 * line is the answer, an xcompmgr child process, and a direct xcb connection that copies a
 * window's pixels. The calls that need a display take its name and hand it to the command, child
 * or connection, so the test's own DISPLAY variable stays as it was. Failures come back as values:
 * false, an empty string, or a process id that is not positive.
 */
#include "DisplayTools.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>

bool HaveProgram(const char* name)
{
    std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return system(command.c_str()) == 0;
}

std::string Xdotool(const std::string& display, const std::string& arguments)
{
    std::string command = "DISPLAY=" + display + " xdotool " + arguments + " 2>/dev/null";
    FILE* output = popen(command.c_str(), "r");
    if (output == NULL)
        return "";
    char line[256] = "";
    if (fgets(line, sizeof(line), output) == NULL)
        line[0] = '\0';
    // The exit status is known only once pclose() has waited for the command, so a line already
    // read is dropped here if xdotool failed.
    if (pclose(output) != 0)
        return "";
    std::string result(line);
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r'))
        result.pop_back();
    return result;
}

bool HasWindowManager(const std::string& display)
{
    // A pipeline's status is that of its last command, so the answer is grep's: an xprop that
    // fails or prints no window id gives false.
    std::string command = "DISPLAY=" + display +
                          " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'";
    return system(command.c_str()) == 0;
}

CompositingManager::CompositingManager(const std::string& display)
{
    // Made before fork(): the child of a process with threads may only exec.
    std::string variable = "DISPLAY=" + display;
    // Any inherited DISPLAY is left out, so that the child sees one value only. The pointers
    // borrow the strings of environ and of variable, which stay alive until the exec.
    std::vector<char*> environment;
    for (char** entry = environ; *entry != nullptr; entry++) {
        if (strncmp(*entry, "DISPLAY=", 8) != 0)
            environment.push_back(*entry);
    }
    environment.push_back(variable.data());
    environment.push_back(nullptr);
    char* argv[] = {const_cast<char*>("xcompmgr"), nullptr};
    pid_t parent = getpid();
    fPid = fork();
    // The parent leaves here, and so does a failed fork, whose -1 makes WasStarted() false and
    // Stop() do nothing.
    if (fPid != 0)
        return;
    // The death signal covers only a parent that ends after this call; the getppid() check below
    // catches one that ended before it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(127);
    int null = open("/dev/null", O_RDWR);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execvpe("xcompmgr", argv, environment.data());
    _exit(127);
}

void CompositingManager::Stop()
{
    if (fPid <= 0)
        return;
    kill(fPid, SIGTERM);
    waitpid(fPid, nullptr, 0);
    // Forgetting the id makes a second Stop(), such as the destructor's, harmless: the system may
    // have given the number to another process.
    fPid = -1;
}

unsigned int WindowPicture::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0xff000000;
    return pixels[(size_t)y * width + x];
}

bool CaptureWindow(const std::string& display, const std::string& window, WindowPicture* picture)
{
    char* end = NULL;
    unsigned long id = strtoul(window.c_str(), &end, 0);
    // An empty string needs its own test, because strtoul() then stops at the terminator just as
    // it does after a whole number. Base 0 takes both decimal and 0x forms.
    if (window.empty() || *end != '\0')
        return false;
    xcb_connection_t* connection = xcb_connect(display.c_str(), NULL);
    // xcb_connect() returns an object even on failure, and that object must still be disconnected.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    bool captured = false;
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), NULL);
    if (geometry != NULL) {
        xcb_get_image_reply_t* image =
            xcb_get_image_reply(connection,
                                xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, id, 0, 0,
                                              geometry->width, geometry->height, ~0u),
                                NULL);
        // 24-bit windows come as 32 bits a pixel, in the server's (little-endian) order.
        size_t count = (size_t)geometry->width * geometry->height;
        // There is no image when the server refuses the request, as for an unmapped window. The
        // length check keeps the loop inside the reply: 10 by 5 pixels need 200 bytes.
        if (image != NULL && (size_t)xcb_get_image_data_length(image) >= count * 4) {
            picture->width = geometry->width;
            picture->height = geometry->height;
            picture->pixels.resize(count);
            const uint8_t* data = xcb_get_image_data(image);
            for (size_t i = 0; i < count; i++) {
                uint32_t value;
                memcpy(&value, data + i * 4, 4);
                // The unused top byte is cleared, so 0xff336699 becomes 0x00336699 and no captured
                // pixel can equal At()'s 0xff000000.
                picture->pixels[i] = value & 0xffffff;
            }
            captured = true;
        }
        free(image);
        free(geometry);
    }
    xcb_disconnect(connection);
    return captured;
}
