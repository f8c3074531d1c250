/*
 * Times echo round trips over plain blocking AF_UNIX sockets. RawEchoServer answers from a thread,
 * and RawBaseline forks a process that holds one and reports through a pipe whether it started.
 * Each exchange then connects afresh to the stored path, so Start has to succeed before the
 * timings mean anything.
 */
#include "RawBaseline.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

bool FillAddress(const std::string& path, sockaddr_un* address)
{
    memset(address, 0, sizeof(*address));
    address->sun_family = AF_UNIX;
    // The terminating zero needs a place too: with a sun_path of 108 bytes, a path of 107
    // characters fits and one of 108 is refused.
    if (path.size() >= sizeof(address->sun_path))
        return false;
    memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

void EndServer(pid_t* process, std::string* folder, const std::string& path)
{
    if (*process > 0) {
        // SIGKILL cannot be caught, so the wait that follows ends, and it also collects the child
        // so that no zombie stays behind.
        kill(*process, SIGKILL);
        waitpid(*process, NULL, 0);
    }
    *process = -1;
    if (!folder->empty()) {
        // rmdir removes only an empty folder, so the socket has to go first.
        unlink(path.c_str());
        rmdir(folder->c_str());
        folder->clear();
    }
}

double Now()
{
    using namespace std::chrono;
    return duration<double, std::micro>(steady_clock::now().time_since_epoch()).count();
}

RawEchoServer::RawEchoServer() : fSocket(-1), fStopPipe{-1, -1}, fRunning(false) {}

RawEchoServer::~RawEchoServer()
{
    Stop();
}

bool RawEchoServer::Start(const std::string& path)
{
    sockaddr_un address;
    if (fRunning || !FillAddress(path, &address))
        return false;
    // bind fails when a file already exists at the path, such as a socket left by an earlier run.
    unlink(path.c_str());
    fSocket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fSocket < 0)
        return false;
    if (bind(fSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(fSocket, SOMAXCONN) != 0 || pipe2(fStopPipe, O_CLOEXEC) != 0) {
        close(fSocket);
        fSocket = -1;
        return false;
    }
    fPath = path;
    if (pthread_create(&fThread, NULL, _Run, this) != 0) {
        // fRunning is still false here, so Stop skips the join and only releases the socket, its
        // file and the pipe.
        Stop();
        return false;
    }
    fRunning = true;
    return true;
}

void RawEchoServer::Stop()
{
    if (fRunning) {
        char byte = 0;
        // The byte wakes the thread from its endless poll. The join comes before the descriptors
        // are closed, because the thread polls them until it returns.
        ssize_t ignored = write(fStopPipe[1], &byte, 1);
        (void)ignored;
        pthread_join(fThread, NULL);
        fRunning = false;
    }
    if (fSocket >= 0) {
        close(fSocket);
        unlink(fPath.c_str());
        fSocket = -1;
    }
    for (int& end : fStopPipe) {
        if (end >= 0)
            close(end);
        end = -1;
    }
}

void* RawEchoServer::_Run(void* data)
{
    RawEchoServer* server = static_cast<RawEchoServer*>(data);
    char buffer[65536];
    for (;;) {
        // Built anew each round with revents at 0, so after an interrupted poll neither descriptor
        // looks ready and the loop simply polls again.
        pollfd descriptors[2] = {{server->fStopPipe[0], POLLIN, 0}, {server->fSocket, POLLIN, 0}};
        if (poll(descriptors, 2, -1) < 0 && errno != EINTR)
            return NULL;
        if (descriptors[0].revents != 0)
            return NULL;
        if ((descriptors[1].revents & POLLIN) == 0)
            continue;
        int connection = accept4(server->fSocket, NULL, NULL, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        // One read and one write serve a connection; the buffer matches the largest request that
        // RawExchange sends.
        ssize_t size = read(connection, buffer, sizeof(buffer));
        if (size > 0) {
            ssize_t ignored = write(connection, buffer, size);
            (void)ignored;
        }
        close(connection);
    }
}

RawBaseline::RawBaseline() : fPid(-1) {}

RawBaseline::~RawBaseline()
{
    Stop();
}

bool RawBaseline::Start(const std::string& path)
{
    if (fPid > 0)
        return false;
    fPath = path;
    if (fPath.empty()) {
        char pattern[] = "/tmp/bench-raw-XXXXXX";
        if (mkdtemp(pattern) == NULL)
            return false;
        fFolder = pattern;
        fPath = fFolder + "/echo.sock";
    }
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        return false;
    fPid = fork();
    if (fPid < 0) {
        close(ready[0]);
        close(ready[1]);
        return false;
    }
    if (fPid == 0) {
        close(ready[0]);
        RawEchoServer server;
        char result = server.Start(fPath) ? 1 : 0;
        ssize_t ignored = write(ready[1], &result, 1);
        (void)ignored;
        // The server's thread does the work; this one waits to be killed.
        for (;;)
            pause();
    }
    // With the parent's copy of the write end closed, a child that dies before reporting gives an
    // end of file at once instead of using up the 5 seconds.
    close(ready[1]);
    char result = 0;
    pollfd descriptor = {ready[0], POLLIN, 0};
    bool started = poll(&descriptor, 1, 5000) > 0 && read(ready[0], &result, 1) == 1 && result == 1;
    close(ready[0]);
    if (!started)
        Stop();
    return started;
}

void RawBaseline::Stop()
{
    EndServer(&fPid, &fFolder, fPath);
}

double RawBaseline::Exchange(size_t size) const
{
    return RawExchange(fPath, size);
}

double RawBaseline::MedianMicroseconds(int count, size_t size) const
{
    return MedianOfRuns(count, [this, size] { return Exchange(size); });
}

double RawBaseline::TotalMicroseconds(int count, size_t size) const
{
    return TotalOfRuns(count, [this, size] { return Exchange(size); });
}

double RawExchange(const std::string& path, size_t size)
{
    sockaddr_un address;
    if (size == 0 || size > 65536 || !FillAddress(path, &address))
        return -1;
    std::vector<char> request(size, 'r');
    std::vector<char> answer(size);
    // The buffers are allocated before the clock starts; creating, connecting and closing the
    // socket are part of the measured time.
    double start = Now();
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
              write(fd, request.data(), size) == static_cast<ssize_t>(size);
    size_t received = 0;
    // A stream may deliver the echo in pieces, so reading goes on until size bytes are in. An
    // early end of the stream counts as failure.
    while (ok && received < size) {
        ssize_t part = read(fd, answer.data() + received, size - received);
        if (part <= 0)
            ok = false;
        else
            received += part;
    }
    close(fd);
    double elapsed = Now() - start;
    return ok ? elapsed : -1;
}

double Median(std::vector<double>& values)
{
    if (values.empty())
        return 0;
    size_t middle = values.size() / 2;
    // Only the middle element has to be in its sorted place, so a full sort is not needed. For an
    // even count it is the upper of the two: 4, 1, 3, 2 gives index 2, hence 3.
    std::nth_element(values.begin(), values.begin() + middle, values.end());
    return values[middle];
}

} // namespace bench
