// The floor that the messaging benchmarks hold the kit against: a raw AF_UNIX client and
// server in two processes that wait as the kit's senders and loopers do (BriefWatch.h:
// non-blocking sockets, looking for 200 us while yielding the processor, then poll), and
// that connect as the kit's messengers do, so that a ratio against it shows what the kit
// adds to what the system costs and nothing else. The blocking baseline (RawBaseline.h)
// sleeps in every call, and so costs more than the kit on an idle machine.
//
// Shapes:
//   kNewConnection   a connection per request: connect, write, read the echo, close;
//   kKeptConnection  one connection kept for every request: write, read the echo.
// kTransportShape is the kit's: the floor that a ratio is taken against.
#ifndef BENCH_WATCHING_FLOOR_H
#define BENCH_WATCHING_FLOOR_H

#include <string>
#include <sys/types.h>

namespace bench {

class WatchingFloor
{
public:
    enum Shape
    {
        kNewConnection,
        kKeptConnection,
    };
    static const Shape kTransportShape;

    explicit WatchingFloor(Shape shape = kTransportShape);
    // Ends the server's process.
    ~WatchingFloor();

    // Starts the server in a process of its own on a fresh temporary socket; call before
    // any thread is started, as it forks.
    bool Start();
    void Stop();

    Shape GetShape() const { return fShape; }
    const char* ShapeName() const;
    pid_t ServerProcess() const { return fPid; }

    // One request of size bytes (at most 64 KiB) and its echo, in microseconds; negative
    // on failure.
    double Exchange(size_t size = 256);
    // The median of count requests, in microseconds; negative on failure.
    double MedianMicroseconds(int count, size_t size = 256);
    // The time count requests take one after the other, in microseconds; negative on
    // failure.
    double TotalMicroseconds(int count, size_t size = 256);

private:
    WatchingFloor(const WatchingFloor&) = delete;
    WatchingFloor& operator=(const WatchingFloor&) = delete;

    int _Connect() const;

    Shape fShape;
    pid_t fPid;
    std::string fFolder;
    std::string fPath;
    // The kept connection, -1 until the first request.
    int fConnection;
};

// The processor time that a process has used so far, all its threads together, in
// microseconds (-1 when unknown).
double ProcessorMicroseconds(pid_t process);

} // namespace bench

#endif // BENCH_WATCHING_FLOOR_H
