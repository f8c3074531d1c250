#include "X11TestSupport.h"

#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace X11Test {

InputLock::InputLock()
{
    std::string path = "/tmp/be-x11-test-input";
    for (const char* character = getenv("BE_TEST_X11_DISPLAY"); character != NULL && *character;
         character++) {
        path += isalnum((unsigned char)*character) ? *character : '_';
    }
    fDescriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fDescriptor < 0)
        return;
    // Another test holds it for a few seconds at most; its end (even a crash) frees it.
    fLocked = WaitFor([&]() { return flock(fDescriptor, LOCK_EX | LOCK_NB) == 0; }, 6 * kTimeout);
}

InputLock::~InputLock()
{
    if (fDescriptor >= 0)
        close(fDescriptor);
}

void X11Fixture::SetUp()
{
    const char* display = getenv("BE_TEST_X11_DISPLAY");
    if (display == NULL || display[0] == '\0')
        GTEST_SKIP() << "no X server for the tests (BE_TEST_X11_DISPLAY is not set)";
    // The kit connects to DISPLAY; these tests want its X11 display, not the offscreen one.
    setenv("DISPLAY", display, 1);
    setenv("BE_DISPLAY", "x11", 1);

    fConnection = xcb_connect(display, NULL);
    ASSERT_EQ(xcb_connection_has_error(fConnection), 0) << "cannot reach " << display;
    fScreen = xcb_setup_roots_iterator(xcb_get_setup(fConnection)).data;
}

void X11Fixture::TearDown()
{
    if (fConnection == NULL)
        return;
    _WaitForWindowManager();
    xcb_disconnect(fConnection);
}

void X11Fixture::_WaitForWindowManager()
{
    xcb_atom_t clientList = Atom("_NET_CLIENT_LIST");
    auto caughtUp = [&]() {
        for (uint32 client : Property32(fScreen->root, clientList)) {
            xcb_generic_error_t* error = NULL;
            free(xcb_get_window_attributes_reply(
                fConnection, xcb_get_window_attributes(fConnection, client), &error));
            bool gone = error != NULL;
            free(error);
            if (gone)
                return false;
        }
        return true;
    };
    WaitFor(caughtUp);
}

void X11Fixture::Raise(xcb_window_t window)
{
    const uint32 above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(fConnection, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    // Done before the input of another client (xdotool) reaches the server.
    free(xcb_get_input_focus_reply(fConnection, xcb_get_input_focus(fConnection), NULL));
}

xcb_atom_t X11Fixture::Atom(const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        fConnection, xcb_intern_atom(fConnection, 0, strlen(name), name), NULL);
    if (reply == NULL)
        return XCB_ATOM_NONE;
    xcb_atom_t atom = reply->atom;
    free(reply);
    return atom;
}

std::vector<uint32> X11Fixture::Property32(xcb_window_t window, xcb_atom_t property)
{
    std::vector<uint32> values;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        fConnection,
        xcb_get_property(fConnection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
        NULL);
    if (reply == NULL)
        return values;
    if (reply->format == 32) {
        const uint32* data = (const uint32*)xcb_get_property_value(reply);
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    free(reply);
    return values;
}

std::string X11Fixture::PropertyText(xcb_window_t window, xcb_atom_t property)
{
    std::string text;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        fConnection,
        xcb_get_property(fConnection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
        NULL);
    if (reply == NULL)
        return text;
    if (reply->format == 8) {
        text.assign((const char*)xcb_get_property_value(reply),
                    xcb_get_property_value_length(reply));
    }
    free(reply);
    return text;
}

xcb_window_t X11Fixture::_FindViewableWindow(xcb_window_t parent, const char* title, int depth)
{
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(fConnection, xcb_query_tree(fConnection, parent), NULL);
    if (tree == NULL)
        return XCB_WINDOW_NONE;
    xcb_atom_t nameAtom = Atom("_NET_WM_NAME");
    const xcb_window_t* children = xcb_query_tree_children(tree);
    int count = xcb_query_tree_children_length(tree);
    xcb_window_t found = XCB_WINDOW_NONE;
    for (int index = 0; index < count && found == XCB_WINDOW_NONE; index++) {
        if (PropertyText(children[index], nameAtom) == title) {
            xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
                fConnection, xcb_get_window_attributes(fConnection, children[index]), NULL);
            if (attributes != NULL && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
                found = children[index];
            free(attributes);
        } else if (depth > 0) {
            found = _FindViewableWindow(children[index], title, depth - 1);
        }
    }
    free(tree);
    return found;
}

xcb_window_t X11Fixture::WaitForWindow(const char* title)
{
    // A window manager puts each client window into a frame of its own.
    const int kFrameDepth = 3;
    xcb_window_t found = XCB_WINDOW_NONE;
    WaitFor([&]() {
        found = _FindViewableWindow(fScreen->root, title, kFrameDepth);
        return found != XCB_WINDOW_NONE;
    });
    return found;
}

BRect X11Fixture::ScreenFrame(xcb_window_t window)
{
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(fConnection, xcb_get_geometry(fConnection, window), NULL);
    xcb_translate_coordinates_reply_t* position = xcb_translate_coordinates_reply(
        fConnection, xcb_translate_coordinates(fConnection, window, fScreen->root, 0, 0), NULL);
    BRect frame;
    if (geometry != NULL && position != NULL)
        frame.Set(position->dst_x, position->dst_y, position->dst_x + geometry->width - 1,
                  position->dst_y + geometry->height - 1);
    free(geometry);
    free(position);
    return frame;
}

bool X11Fixture::ReadPixel(xcb_window_t window, int16 x, int16 y, uint32* pixel)
{
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        fConnection, xcb_get_image(fConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, x, y, 1, 1, ~0u),
        NULL);
    if (reply == NULL)
        return false;
    bool read = xcb_get_image_data_length(reply) >= 4;
    if (read) {
        uint32 value;
        memcpy(&value, xcb_get_image_data(reply), 4);
        *pixel = value & 0xffffff;
    }
    free(reply);
    return read;
}

bool X11Fixture::WaitForPixel(xcb_window_t window, int16 x, int16 y, uint32 pixel)
{
    return WaitFor([&]() {
        uint32 value = 0;
        return ReadPixel(window, x, y, &value) && value == pixel;
    });
}

bool X11Fixture::HasXdotool()
{
    // Where posix_spawnp will look for it.
    const char* path = getenv("PATH");
    std::string directories = path != NULL ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= directories.size()) {
        size_t end = directories.find(':', start);
        if (end == std::string::npos)
            end = directories.size();
        std::string directory = directories.substr(start, end - start);
        if (!directory.empty() && access((directory + "/xdotool").c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

bool X11Fixture::RunXdotool(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.push_back((char*)"xdotool");
    for (const std::string& argument : arguments)
        argv.push_back((char*)argument.c_str());
    argv.push_back(NULL);

    pid_t child;
    if (posix_spawnp(&child, "xdotool", NULL, NULL, argv.data(), environ) != 0)
        return false;
    int status = 0;
    bool exited = WaitFor([&]() { return waitpid(child, &status, WNOHANG) == child; });
    if (!exited) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace X11Test
