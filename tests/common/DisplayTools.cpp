#include "DisplayTools.h"

#include <cstdio>
#include <cstdlib>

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
    if (pclose(output) != 0)
        return "";
    std::string result(line);
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r'))
        result.pop_back();
    return result;
}

bool HasWindowManager(const std::string& display)
{
    std::string command = "DISPLAY=" + display +
                          " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'";
    return system(command.c_str()) == 0;
}
