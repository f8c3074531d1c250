// Started by the launcher tests: writes the arguments it was given and how it was started
// into "launched" in the folder it runs in. A program rather than a script, because a shell
// clears the signal mask it inherits and so would hide what the launcher passed on.
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    std::ofstream report("launched.tmp");
    for (int i = 1; i < argc; i++)
        report << "argument [" << argv[i] << "]\n";
    report << "parent " << getppid() << "\n";
    report << "session " << getsid(0) << "\n";
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigBlk:", 0) == 0 || line.rfind("SigIgn:", 0) == 0)
            report << line << "\n";
    }
    char input[256] = "";
    ssize_t length = readlink("/proc/self/fd/0", input, sizeof(input) - 1);
    report << "input " << std::string(input, length > 0 ? length : 0) << "\n";
    report.close();
    return rename("launched.tmp", "launched") == 0 ? 0 : 1;
}
