/*
 * Starts the preferences program through env, waits for it with a time limit and returns its exit
 * status, output and duration. The output goes through a temporary file, read back once the child
 * is gone and then removed. If the file or the child cannot be created, the status stays -1 and
 * the output empty.
 */
#include "LaunchSupport.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

extern char** environ;

FinishedRun RunPreferences(const std::vector<std::string>& environment)
{
    FinishedRun run;
    char path[] = "/tmp/prefs-launch-XXXXXX";
    int output = mkstemp(path);
    if (output < 0)
        return run;

    std::vector<std::string> arguments = {"env"};
    arguments.insert(arguments.end(), environment.begin(), environment.end());
    arguments.push_back(std::string(BE_BIN_DIR) + "/vantrel-preferences");
    // These pointers lead into arguments, which must not change until the spawn.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(NULL);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both streams share one file offset, so neither overwrites the other.
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
    bigtime_t start = system_time();
    pid_t child;
    int spawned = posix_spawnp(&child, "env", &actions, NULL, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output);
    if (spawned == 0) {
        const bigtime_t kLimit = 10000000;
        int status = 0;
        pid_t ended;
        // waitpid() returns 0 while the child still runs.
        while ((ended = waitpid(child, &status, WNOHANG)) == 0 && system_time() - start < kLimit)
            snooze(2000);
        run.took = system_time() - start;
        // A child ended by a signal keeps status -1.
        if (ended == child && WIFEXITED(status)) {
            run.status = WEXITSTATUS(status);
        } else if (ended == 0) {
            kill(child, SIGKILL);
            // Reaps the killed child.
            waitpid(child, NULL, 0);
        }
    }
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    run.output = text.str();
    unlink(path);
    return run;
}
