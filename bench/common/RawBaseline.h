// The raw AF_UNIX baseline that the messaging benchmarks compare against: per request,
// connect, write, read the echo, close, with a server that answers each connection with
// one echo of what it read.
#ifndef BENCH_RAW_BASELINE_H
#define BENCH_RAW_BASELINE_H

#include <pthread.h>
#include <string>
#include <sys/types.h>
#include <sys/un.h>
#include <vector>

namespace bench {

// Serves the echo on a socket from a thread of the calling process, so that a benchmark's
// peer process can serve the baseline beside its application.
class RawEchoServer
{
public:
    RawEchoServer();
    ~RawEchoServer();

    bool Start(const std::string& path);
    void Stop();

private:
    static void* _Run(void* data);

    int fSocket;
    int fStopPipe[2];
    pthread_t fThread;
    bool fRunning;
    std::string fPath;
};

// A helper process that runs a RawEchoServer on a private socket, for benchmarks that want
// the baseline without a peer of their own.
class RawBaseline
{
public:
    RawBaseline();
    // Ends the helper process.
    ~RawBaseline();

    // Starts the helper on path (a fresh temporary path when empty); call before any thread
    // is started, as it forks.
    bool Start(const std::string& path = std::string());
    void Stop();

    const std::string& SocketPath() const { return fPath; }

    // One request of size bytes, in microseconds; negative on failure.
    double Exchange(size_t size = 256) const;
    // The median of count requests, in microseconds; negative on failure.
    double MedianMicroseconds(int count, size_t size = 256) const;
    // The time count requests take one after the other, in microseconds; negative on failure.
    double TotalMicroseconds(int count, size_t size = 256) const;

private:
    pid_t fPid;
    std::string fPath;
    std::string fFolder;
};

// The address of the socket at path; false when the path is too long for one.
bool FillAddress(const std::string& path, sockaddr_un* address);

// Kills the server's process (when *process is one) and removes its socket at path and the
// folder it was made in (when *folder names one); both are left empty.
void EndServer(pid_t* process, std::string* folder, const std::string& path);

// One raw request against any echo server at path, in microseconds; negative on failure.
double RawExchange(const std::string& path, size_t size = 256);

// A steady clock in microseconds, finer than system_time(): the floor's round trips take a
// few.
double Now();

// The median of values (which it reorders); 0 for none.
double Median(std::vector<double>& values);

// The median, and the sum, of count runs of exchange (a time in microseconds, negative on
// failure); negative when one run fails.
template <typename Exchange>
double MedianOfRuns(int count, Exchange exchange)
{
    std::vector<double> values;
    for (int i = 0; i < count; i++) {
        double value = exchange();
        if (value < 0)
            return -1;
        values.push_back(value);
    }
    return Median(values);
}

template <typename Exchange>
double TotalOfRuns(int count, Exchange exchange)
{
    double total = 0;
    for (int i = 0; i < count; i++) {
        double value = exchange();
        if (value < 0)
            return -1;
        total += value;
    }
    return total;
}

} // namespace bench

#endif // BENCH_RAW_BASELINE_H
