#include "sys/worker_processes.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sys/work_folder.h"

namespace vorlane::sys {
namespace {

namespace fs = std::filesystem;

// What a worker sends when a chunk's file is whole.
struct ChunkNotice {
    std::uint32_t magic = 0;
    std::int32_t chunk = 0;
    std::uint64_t size = 0;
};
constexpr std::uint32_t kNoticeMagic = 0x564F524BU;  // "VORK"

// Exit statuses of a worker that could not finish.
constexpr int kWorkerFailed = 1;
constexpr int kWorkerCallerGone = 2;
constexpr int kWorkerFaultStatus = 3;

// The slot of chunk among its worker's result files. Each worker writes its results in
// turn into plan.lead + 1 files of its own, one result a file: when it starts a result,
// the result that file held last has been taken (the caller has handed the worker back
// as many credits), so the file is cut and written again.
size_t SlotOf(const WorkerPlan& plan, int chunk) {
    return static_cast<size_t>((chunk / plan.workers) % (plan.lead + 1));
}

// A file for results that has no name: it is gone when its last descriptor is closed,
// whatever way the run ends, and nothing is written to a disk for it. Where the system
// has no memory files, a nameless file in the run's private work folder.
int NamelessFile() {
    const int fd = ::memfd_create("vorlane-chunk", MFD_CLOEXEC);
    if (fd >= 0) {
        return fd;
    }
    fs::path folder;
    if (!GetWorkFolder(folder)) {
        return -1;
    }
    return ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

// Moves size bytes by repeated calls of transfer (a read, write, send or recv that moves
// what it can); false on an error or an end of stream before all were moved.
template <typename Transfer>
bool TransferAll(void* data, size_t size, Transfer transfer) {
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = transfer(bytes, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool SendAll(int fd, const void* data, size_t size) {
    return TransferAll(const_cast<void*>(data), size, [fd](char* bytes, size_t count) {
        return ::send(fd, bytes, count, MSG_NOSIGNAL);
    });
}

bool ReceiveAll(int fd, void* data, size_t size) {
    return TransferAll(data, size,
                       [fd](char* bytes, size_t count) { return ::recv(fd, bytes, count, 0); });
}

// A chunk's file mapped for reading: the caller reads the result where its worker wrote
// it, with no copy and no buffer filled first. It is unmapped before the worker is told
// that the file may be written again.
class MappedChunk {
  public:
    MappedChunk() = default;
    ~MappedChunk() { Unmap(); }
    MappedChunk(const MappedChunk&) = delete;
    MappedChunk& operator=(const MappedChunk&) = delete;

    // Maps size bytes of fd; false when it cannot.
    bool Map(int fd, std::uint64_t size) {
        Unmap();
        if (size == 0) {
            return true;
        }
        void* data =
            ::mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_SHARED | MAP_POPULATE, fd, 0);
        if (data == MAP_FAILED) {
            return false;
        }
        data_ = data;
        size_ = static_cast<size_t>(size);
        return true;
    }
    std::string_view view() const {
        return data_ == nullptr ? std::string_view()
                                : std::string_view(static_cast<char*>(data_), size_);
    }
    void Unmap() {
        if (data_ != nullptr) {
            ::munmap(data_, size_);
            data_ = nullptr;
            size_ = 0;
        }
    }

  private:
    void* data_ = nullptr;
    size_t size_ = 0;
};

// result := the whole file, mapped, or read into copy where it cannot be mapped; false
// when it cannot be read or is not size bytes long.
bool ReadChunkFile(int fd, std::uint64_t size, MappedChunk& mapped, std::string& copy,
                   std::string_view& result) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || static_cast<std::uint64_t>(st.st_size) != size) {
        return false;
    }
    if (mapped.Map(fd, size)) {
        result = mapped.view();
        return true;
    }
    copy.resize(static_cast<size_t>(size));
    result = copy;
    off_t at = 0;
    return TransferAll(copy.data(), copy.size(), [fd, &at](char* bytes, size_t count) {
        const ssize_t n = ::pread(fd, bytes, count, at);
        at += n > 0 ? n : 0;
        return n;
    });
}

// The life of a worker: its chunks in order, each written to its file and announced,
// never more than plan.lead of them waiting for the caller. Never returns.
[[noreturn]] void RunWorker(int index, int chunkCount, const WorkerPlan& plan, int socket,
                            const std::vector<int>& slots, const ChunkProducer& produce) {
    std::string result;
    int done = 0;
    for (int chunk = index; chunk < chunkCount; chunk += plan.workers, ++done) {
        if (done >= plan.lead) {
            char credit = 0;
            if (!ReceiveAll(socket, &credit, 1)) {
                ::_exit(kWorkerCallerGone);
            }
        }
        result.clear();
        try {
            produce(chunk, result);
        } catch (...) {
            ::_exit(kWorkerFailed);
        }
        const bool faulty = plan.fault != WorkerFault::kNone && chunk == plan.faultChunk;
        if (faulty && plan.fault == WorkerFault::kExitNonZero) {
            ::_exit(kWorkerFaultStatus);
        }
        if (faulty && plan.fault == WorkerFault::kKilled) {
            ::raise(SIGKILL);
        }
        const int fd = slots[SlotOf(plan, chunk)];
        const size_t written =
            faulty && plan.fault == WorkerFault::kShortResult ? result.size() / 2 : result.size();
        off_t at = 0;
        const bool whole =
            ::ftruncate(fd, 0) == 0 &&
            TransferAll(result.data(), written, [fd, &at](char* bytes, size_t count) {
                const ssize_t n = ::pwrite(fd, bytes, count, at);
                at += n > 0 ? n : 0;
                return n;
            });
        if (!whole) {
            ::_exit(kWorkerFailed);
        }
        ChunkNotice notice;
        notice.magic = kNoticeMagic;
        notice.chunk = faulty && plan.fault == WorkerFault::kWrongChunk ? chunk + 1 : chunk;
        notice.size = result.size();
        if (!SendAll(socket, &notice, sizeof notice)) {
            ::_exit(kWorkerCallerGone);
        }
    }
    ::_exit(0);
}

struct Worker {
    pid_t pid = -1;
    int socket = -1;         // the caller's end
    std::vector<int> slots;  // the result files, shared with the worker
    bool alive = false;
};

void CloseSlots(Worker& worker) {
    for (const int fd : worker.slots) {
        ::close(fd);
    }
    worker.slots.clear();
}

// Stops a worker the caller gives up on, and waits for it.
void StopWorker(Worker& worker) {
    if (worker.pid > 0) {
        ::kill(worker.pid, SIGKILL);
        int status = 0;
        while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (worker.socket >= 0) {
        ::close(worker.socket);
    }
    CloseSlots(worker);
    worker = Worker{};
}

// Ends a worker that has handed back all its chunks. false when it did not end well.
bool ReapWorker(Worker& worker) {
    ::close(worker.socket);
    CloseSlots(worker);
    int status = 0;
    pid_t got = -1;
    while ((got = ::waitpid(worker.pid, &status, 0)) < 0 && errno == EINTR) {
    }
    worker = Worker{};
    return got > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Output buffered by the caller goes out now, so that no worker writes it a second time.
void FlushStandardStreams() {
    std::cout.flush();
    std::cerr.flush();
    std::clog.flush();
    std::fflush(nullptr);
}

// What a worker does once forked: its chunks, over its end of the socket and with its
// result files. Never returns.
using WorkerLife = std::function<void(int index, int socket, const std::vector<int>& slots)>;

// Starts worker index with slotCount result files; false when it cannot be started.
bool StartWorker(int index, const WorkerPlan& plan, int slotCount, const WorkerLife& life,
                 std::vector<Worker>& workers) {
    if (plan.fault == WorkerFault::kNotStarted && plan.faultChunk % plan.workers == index) {
        return false;
    }
    Worker& worker = workers[static_cast<size_t>(index)];
    for (int slot = 0; slot < slotCount; ++slot) {
        const int fd = NamelessFile();
        if (fd < 0) {
            CloseSlots(worker);
            return false;
        }
        worker.slots.push_back(fd);
    }
    int ends[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        CloseSlots(worker);
        return false;
    }
    const pid_t caller = ::getpid();
    FlushStandardStreams();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        CloseSlots(worker);
        return false;
    }
    if (pid == 0) {
        // A worker outlives no caller: killed when the caller ends, and ended now when
        // the caller has ended already.
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != caller) {
            ::_exit(kWorkerCallerGone);
        }
        ::close(ends[0]);
        // The other workers' sockets (each must see its end when the caller closes it)
        // and files.
        for (Worker& other : workers) {
            if (&other != &worker && other.socket >= 0) {
                ::close(other.socket);
                CloseSlots(other);
            }
        }
        life(index, ends[1], worker.slots);
        ::_exit(kWorkerFailed);
    }
    ::close(ends[1]);
    worker.pid = pid;
    worker.socket = ends[0];
    worker.alive = true;
    return true;
}

// result := the result of chunk from its worker (in mapped, or in copy); false when the
// worker failed it.
bool TakeFromWorker(Worker& worker, int chunk, const WorkerPlan& plan, MappedChunk& mapped,
                    std::string& copy, std::string_view& result) {
    ChunkNotice notice;
    if (!ReceiveAll(worker.socket, &notice, sizeof notice) || notice.magic != kNoticeMagic ||
        notice.chunk != chunk) {
        return false;
    }
    return ReadChunkFile(worker.slots[SlotOf(plan, chunk)], notice.size, mapped, copy, result);
}

// The workers of one run: whatever way the run ends (a producer that throws in the
// caller among them), no worker outlives it and no result file stays open.
class WorkerSet {
  public:
    ~WorkerSet() {
        for (Worker& worker : workers) {
            if (worker.alive) {
                StopWorker(worker);
            }
            CloseSlots(worker);
        }
    }

    std::vector<Worker> workers;
};

}  // namespace

WorkerRunReport RunChunksInWorkers(int chunkCount, const WorkerPlan& plan,
                                   const ChunkProducer& produce, const ChunkConsumer& consume) {
    WorkerRunReport report;
    WorkerSet set;
    WorkerPlan used = plan;
    used.workers = std::min(plan.workers, chunkCount);
    if (used.workers > 1 && used.lead >= 1) {
        set.workers.resize(static_cast<size_t>(used.workers));
        const WorkerLife life = [&](int index, int socket, const std::vector<int>& slots) {
            RunWorker(index, chunkCount, used, socket, slots, produce);
        };
        for (int index = 0; index < used.workers; ++index) {
            if (StartWorker(index, used, used.lead + 1, life, set.workers)) {
                ++report.started;
            } else {
                ++report.failed;
            }
        }
    }
    std::string made;
    MappedChunk mapped;
    for (int chunk = 0; chunk < chunkCount; ++chunk) {
        made.clear();
        std::string_view result;
        Worker* worker = set.workers.empty()
                             ? nullptr
                             : &set.workers[static_cast<size_t>(chunk) % set.workers.size()];
        bool taken = false;
        if (worker != nullptr && worker->alive) {
            taken = TakeFromWorker(*worker, chunk, used, mapped, made, result);
            if (!taken) {
                StopWorker(*worker);
                ++report.failed;
                mapped.Unmap();
                made.clear();
            }
        }
        if (!taken) {
            produce(chunk, made);
            result = made;
            ++report.chunksByCaller;
        }
        const bool goOn = consume(chunk, result);
        mapped.Unmap();
        if (!goOn) {
            report.stopped = chunk + 1 < chunkCount;
            break;
        }
        if (worker != nullptr && worker->alive) {
            const char credit = 1;
            SendAll(worker->socket, &credit, 1);
        }
    }
    for (Worker& worker : set.workers) {
        if (worker.alive && !report.stopped && !ReapWorker(worker)) {
            ++report.failed;
        }
    }
    return report;
}

namespace {

// The messages of a run in place. A worker tells the sizes of each result it has made
// (kMade) and that it has written one (kWritten); the caller tells a worker where a
// result goes (kPlace).
enum PlacedKind : std::int32_t { kMade = 1, kWritten = 2, kPlace = 3 };
struct PlacedMessage {
    std::uint32_t magic = kNoticeMagic;
    std::int32_t kind = 0;
    std::int32_t chunk = 0;
    std::int32_t unused = 0;
    std::array<std::uint64_t, PlacedResults::kMostParts> bytes{};  // sizes or places
};

using PartBytes = std::array<std::uint64_t, PlacedResults::kMostParts>;

// The sizes of a result's parts; false when it is not whole.
bool Measure(const PlacedResults& placed, std::string_view result, PartBytes& sizes) {
    sizes = {};
    return placed.measure(
        result, std::span<std::uint64_t>(sizes.data(), static_cast<size_t>(placed.parts)));
}

bool WriteParts(const PlacedResults& placed, std::string_view result, const PartBytes& places) {
    return placed.write(
        result, std::span<const std::uint64_t>(places.data(), static_cast<size_t>(placed.parts)));
}

// The life of a worker of a run in place: each result made is told by its sizes and
// waits, at most plan.lead of them, until the caller gives it its places; it is then
// written there and told written. Never returns.
[[noreturn]] void RunPlacingWorker(int index, int chunkCount, const WorkerPlan& plan, int socket,
                                   const ChunkProducer& produce, const PlacedResults& placed) {
    struct Waiting {
        int chunk;
        std::string result;
    };
    std::deque<Waiting> waiting;
    // Writes the first result waiting, at the places the caller gives it next.
    const auto writeFirst = [&]() {
        PlacedMessage place;
        if (!ReceiveAll(socket, &place, sizeof place)) {
            ::_exit(kWorkerCallerGone);
        }
        Waiting& first = waiting.front();
        if (place.magic != kNoticeMagic || place.kind != kPlace || place.chunk != first.chunk) {
            ::_exit(kWorkerFailed);
        }
        if (plan.fault == WorkerFault::kShortResult && first.chunk == plan.faultChunk) {
            std::string spoilt = first.result;
            std::fill(spoilt.begin() + static_cast<std::ptrdiff_t>(spoilt.size() / 2), spoilt.end(),
                      '\0');
            WriteParts(placed, first.result, place.bytes);
            WriteParts(placed, spoilt, place.bytes);
            ::_exit(kWorkerFaultStatus);
        }
        if (!WriteParts(placed, first.result, place.bytes)) {
            ::_exit(kWorkerFailed);
        }
        PlacedMessage written;
        written.kind = kWritten;
        written.chunk = first.chunk;
        if (!SendAll(socket, &written, sizeof written)) {
            ::_exit(kWorkerCallerGone);
        }
        waiting.pop_front();
    };
    const auto placeArrived = [socket]() {
        pollfd ready{socket, POLLIN, 0};
        return ::poll(&ready, 1, 0) > 0;
    };
    for (int chunk = index; chunk < chunkCount; chunk += plan.workers) {
        while (static_cast<int>(waiting.size()) >= plan.lead) {
            writeFirst();
        }
        std::string result;
        try {
            produce(chunk, result);
        } catch (...) {
            ::_exit(kWorkerFailed);
        }
        const bool faulty = plan.fault != WorkerFault::kNone && chunk == plan.faultChunk;
        if (faulty && plan.fault == WorkerFault::kExitNonZero) {
            ::_exit(kWorkerFaultStatus);
        }
        if (faulty && plan.fault == WorkerFault::kKilled) {
            ::raise(SIGKILL);
        }
        PlacedMessage made;
        made.kind = kMade;
        made.chunk = faulty && plan.fault == WorkerFault::kWrongChunk ? chunk + 1 : chunk;
        if (!Measure(placed, result, made.bytes)) {
            ::_exit(kWorkerFailed);
        }
        if (!SendAll(socket, &made, sizeof made)) {
            ::_exit(kWorkerCallerGone);
        }
        waiting.push_back({chunk, std::move(result)});
        while (!waiting.empty() && placeArrived()) {
            writeFirst();
        }
    }
    while (!waiting.empty()) {
        writeFirst();
    }
    ::_exit(0);
}

// A chunk a worker was given places for and has not yet told written.
struct Unwritten {
    int chunk = 0;
    PartBytes sizes{};
    PartBytes places{};
};

// Reads a worker's messages up to the sizes of chunk, taking the chunks it tells written
// on the way; false when it fails (ends, or tells what it should not).
bool TakeMade(Worker& worker, std::deque<Unwritten>& unwritten, int chunk, PartBytes& sizes) {
    while (true) {
        PlacedMessage message;
        if (!ReceiveAll(worker.socket, &message, sizeof message) || message.magic != kNoticeMagic) {
            return false;
        }
        if (message.kind == kWritten && !unwritten.empty() &&
            unwritten.front().chunk == message.chunk) {
            unwritten.pop_front();
            continue;
        }
        if (message.kind != kMade || message.chunk != chunk) {
            return false;
        }
        sizes = message.bytes;
        return true;
    }
}

// Reads a worker's messages until it has told every chunk written.
bool TakeWritten(Worker& worker, std::deque<Unwritten>& unwritten) {
    while (!unwritten.empty()) {
        PlacedMessage message;
        if (!ReceiveAll(worker.socket, &message, sizeof message) || message.magic != kNoticeMagic ||
            message.kind != kWritten || message.chunk != unwritten.front().chunk) {
            return false;
        }
        unwritten.pop_front();
    }
    return true;
}

// Stops a worker the caller gives up on, taking what it told written before it ended.
void StopAndTakeWritten(Worker& worker, std::deque<Unwritten>& unwritten) {
    if (worker.pid > 0) {
        ::kill(worker.pid, SIGKILL);
        int status = 0;
        while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
        }
        worker.pid = -1;
    }
    // Ended: what it sent waits on the socket, followed by its end.
    PlacedMessage message;
    while (!unwritten.empty() && ReceiveAll(worker.socket, &message, sizeof message) &&
           message.magic == kNoticeMagic &&
           (message.kind != kWritten || message.chunk == unwritten.front().chunk)) {
        if (message.kind == kWritten) {
            unwritten.pop_front();
        }
    }
    StopWorker(worker);
}

}  // namespace

PlacedRunReport RunChunksInPlace(int chunkCount, const WorkerPlan& plan,
                                 const ChunkProducer& produce, const PlacedResults& placed,
                                 std::span<std::uint64_t> next) {
    PlacedRunReport report;
    WorkerSet set;
    WorkerPlan used = plan;
    used.workers = std::min(plan.workers, chunkCount);
    std::vector<std::deque<Unwritten>> unwritten;
    if (used.workers > 1 && used.lead >= 1) {
        set.workers.resize(static_cast<size_t>(used.workers));
        unwritten.resize(set.workers.size());
        const WorkerLife life = [&](int index, int socket, const std::vector<int>&) {
            RunPlacingWorker(index, chunkCount, used, socket, produce, placed);
        };
        for (int index = 0; index < used.workers; ++index) {
            if (StartWorker(index, used, 0, life, set.workers)) {
                ++report.started;
            } else {
                ++report.failed;
            }
        }
    }
    PartBytes place{};
    std::copy(next.begin(), next.end(), place.begin());
    std::string made;
    // Makes a chunk here and writes it at places; false when the files are no use.
    const auto makeHere = [&](int chunk, const PartBytes* sizesTold, const PartBytes& places) {
        made.clear();
        produce(chunk, made);
        PartBytes sizes;
        if (!Measure(placed, made, sizes) || (sizesTold != nullptr && sizes != *sizesTold)) {
            report.notWhole = true;
            return false;
        }
        return WriteParts(placed, made, places);
    };
    // Gives up on a worker: what it had not told written is made here.
    const auto fail = [&](size_t index) {
        StopAndTakeWritten(set.workers[index], unwritten[index]);
        ++report.failed;
        for (const Unwritten& chunk : unwritten[index]) {
            ++report.chunksRemade;
            if (!makeHere(chunk.chunk, &chunk.sizes, chunk.places)) {
                return false;
            }
        }
        unwritten[index].clear();
        return true;
    };
    bool whole = true;
    for (int chunk = 0; chunk < chunkCount && whole; ++chunk) {
        const size_t index =
            set.workers.empty() ? 0 : static_cast<size_t>(chunk) % set.workers.size();
        Worker* worker = set.workers.empty() ? nullptr : &set.workers[index];
        PartBytes sizes;
        if (worker != nullptr && worker->alive) {
            if (TakeMade(*worker, unwritten[index], chunk, sizes)) {
                PlacedMessage message;
                message.kind = kPlace;
                message.chunk = chunk;
                message.bytes = place;
                unwritten[index].push_back({chunk, sizes, place});
                if (SendAll(worker->socket, &message, sizeof message)) {
                    for (int part = 0; part < placed.parts; ++part) {
                        place[static_cast<size_t>(part)] += sizes[static_cast<size_t>(part)];
                    }
                    continue;
                }
                unwritten[index].pop_back();
            }
            if (!fail(index)) {
                whole = false;
                break;
            }
        }
        made.clear();
        produce(chunk, made);
        ++report.chunksByCaller;
        if (!Measure(placed, made, sizes)) {
            report.notWhole = true;
            whole = false;
            break;
        }
        whole = WriteParts(placed, made, place);
        for (int part = 0; part < placed.parts; ++part) {
            place[static_cast<size_t>(part)] += sizes[static_cast<size_t>(part)];
        }
    }
    for (size_t index = 0; index < set.workers.size() && whole; ++index) {
        Worker& worker = set.workers[index];
        if (!worker.alive) {
            continue;
        }
        if (!TakeWritten(worker, unwritten[index])) {
            whole = fail(index);
        } else if (!ReapWorker(worker)) {
            ++report.failed;  // it ended badly after writing all it had: nothing is missing
        }
    }
    report.stopped = !whole;
    std::copy(place.begin(), place.begin() + placed.parts, next.begin());
    return report;
}

int UsableProcessorCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) != 0) {
        return 1;
    }
    const int count = CPU_COUNT(&set);
    return count > 0 ? count : 1;
}

}  // namespace vorlane::sys
