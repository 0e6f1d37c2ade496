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
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <iostream>
#include <new>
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

// result := the result of chunk, made in a worker, which ends when it cannot make it or
// when the plan has it fail there by ending. Whether the plan has it fail at this chunk.
bool ProduceInWorker(int chunk, const WorkerPlan& plan, const ChunkProducer& produce,
                     std::string& result) {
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
    return faulty;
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
        const bool faulty = ProduceInWorker(chunk, plan, produce, result);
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
        // Nothing the worker throws may unwind past here: the frames above are the
        // caller's, copied into this process, and their destructors would remove the
        // caller's files and work as their own. The worker fails; the caller makes its
        // chunks itself.
        try {
            life(index, ends[1], worker.slots);
        } catch (...) {
        }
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
// (kMade) and that it has written one (kWritten); the caller tells a worker where a result
// goes (kPlace).
enum PlacedKind : std::int32_t { kMade = 1, kWritten = 2, kPlace = 3 };

// Who makes each chunk of a run in place, in memory that the caller and its workers
// share: a worker takes the next chunk itself, with no word to the caller, so that one
// that gets more of the processor makes more chunks, and none waits on the caller to
// begin one. The counter hands out chunk numbers; a chunk is its maker's once its maker
// cell is set from kNobody (the caller sets it for itself when the worker that drew the
// number ended before setting it).
class ChunkClaims {
  public:
    static constexpr std::int32_t kNobody = -1;
    static constexpr std::int32_t kCaller = -2;

    explicit ChunkClaims(int chunkCount) : count_(chunkCount) {
        const size_t bytes = sizeof(Shared) + sizeof(std::atomic<std::int32_t>) *
                                                  static_cast<size_t>(std::max(chunkCount, 1));
        void* memory =
            ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) {
            return;
        }
        memory_ = memory;
        bytes_ = bytes;
        shared_ = new (memory) Shared;
        makers_ = reinterpret_cast<std::atomic<std::int32_t>*>(shared_ + 1);
        for (int chunk = 0; chunk < chunkCount; ++chunk) {
            new (&makers_[chunk]) std::atomic<std::int32_t>(kNobody);
        }
    }
    ~ChunkClaims() {
        if (memory_ != nullptr) {
            ::munmap(memory_, bytes_);
        }
    }
    ChunkClaims(const ChunkClaims&) = delete;
    ChunkClaims& operator=(const ChunkClaims&) = delete;

    // false: no shared memory; the chunks are then the caller's.
    bool ok() const { return memory_ != nullptr; }
    // The next chunk that maker takes, or -1 when none is left.
    int Take(std::int32_t maker) {
        while (true) {
            const int chunk = shared_->next.fetch_add(1);
            if (chunk >= count_) {
                return -1;
            }
            std::int32_t nobody = kNobody;
            if (makers_[chunk].compare_exchange_strong(nobody, maker)) {
                return chunk;
            }
        }
    }
    std::int32_t MakerOf(int chunk) const { return makers_[chunk].load(); }
    // Whether a worker has drawn the chunk's number (it is taken, or about to be).
    bool Drawn(int chunk) const { return shared_->next.load() > chunk; }
    // The chunk for the caller, unless a worker has it: true when it is now the caller's.
    bool TakeForCaller(int chunk) {
        std::int32_t nobody = kNobody;
        return makers_[chunk].compare_exchange_strong(nobody, kCaller) ||
               makers_[chunk].load() == kCaller;
    }

  private:
    struct Shared {
        std::atomic<int> next{0};
    };
    int count_;
    void* memory_ = nullptr;
    size_t bytes_ = 0;
    Shared* shared_ = nullptr;
    std::atomic<std::int32_t>* makers_ = nullptr;
};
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

bool SendMessage(int socket, PlacedKind kind, int chunk, const PartBytes& bytes = {}) {
    PlacedMessage message;
    message.kind = kind;
    message.chunk = chunk;
    message.bytes = bytes;
    return SendAll(socket, &message, sizeof message);
}

// The life of a worker of a run in place. It takes its chunks one at a time, when it has
// room for one more result; each result made is told by its sizes and waits, at most
// plan.lead of them, until the caller gives it its places; it is then written there and
// told written. Never returns.
[[noreturn]] void RunPlacingWorker(int index, int socket, const WorkerPlan& plan,
                                   ChunkClaims& claims, const ChunkProducer& produce,
                                   const PlacedResults& placed) {
    struct Waiting {
        int chunk;
        std::string result;
    };
    std::deque<Waiting> waiting;
    // The storage of results written, kept for the next ones: a result of megabytes made
    // in fresh memory would have its pages faulted in and given back again, chunk after
    // chunk, and with many workers at once that costs more than making the result.
    std::vector<std::string> spare;
    // Takes the caller's next message, the places of the first result waiting, and writes
    // it there.
    const auto writeFirst = [&]() {
        PlacedMessage message;
        if (!ReceiveAll(socket, &message, sizeof message)) {
            ::_exit(kWorkerCallerGone);
        }
        if (message.magic != kNoticeMagic || message.kind != kPlace || waiting.empty() ||
            message.chunk != waiting.front().chunk) {
            ::_exit(kWorkerFailed);
        }
        Waiting& first = waiting.front();
        if (plan.fault == WorkerFault::kShortResult && first.chunk == plan.faultChunk) {
            std::string spoilt = first.result;
            std::fill(spoilt.begin() + static_cast<std::ptrdiff_t>(spoilt.size() / 2), spoilt.end(),
                      '\0');
            WriteParts(placed, first.result, message.bytes);
            WriteParts(placed, spoilt, message.bytes);
            ::_exit(kWorkerFaultStatus);
        }
        if (!WriteParts(placed, first.result, message.bytes)) {
            ::_exit(kWorkerFailed);
        }
        if (!SendMessage(socket, kWritten, first.chunk)) {
            ::_exit(kWorkerCallerGone);
        }
        first.result.clear();
        spare.push_back(std::move(first.result));
        waiting.pop_front();
    };
    const auto placesWait = [socket]() {
        pollfd ready{socket, POLLIN, 0};
        return ::poll(&ready, 1, 0) > 0;
    };
    while (true) {
        while (static_cast<int>(waiting.size()) >= plan.lead) {
            writeFirst();
        }
        const int chunk = claims.Take(index);
        if (chunk < 0) {
            break;
        }
        std::string result;
        if (!spare.empty()) {
            result.swap(spare.back());
            spare.pop_back();
        }
        const bool faulty = ProduceInWorker(chunk, plan, produce, result);
        PartBytes sizes;
        if (!Measure(placed, result, sizes)) {
            ::_exit(kWorkerFailed);
        }
        const int told = faulty && plan.fault == WorkerFault::kWrongChunk ? chunk + 1 : chunk;
        if (!SendMessage(socket, kMade, told, sizes)) {
            ::_exit(kWorkerCallerGone);
        }
        waiting.push_back({chunk, std::move(result)});
        while (!waiting.empty() && placesWait()) {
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

// What the caller knows of each chunk of a run in place.
struct ChunkState {
    bool made = false;  // by its worker, whose sizes these are
    PartBytes sizes{};
};

// The caller's side of a run in place: it places the chunks in chunk order as their sizes
// come, and makes those itself that no worker can.
class PlacingCaller {
  public:
    PlacingCaller(int chunkCount, ChunkClaims& claims, const ChunkProducer& produce,
                  const PlacedResults& placed, std::vector<Worker>& workers,
                  PlacedRunReport& report)
        : claims_(claims),
          produce_(produce),
          placed_(placed),
          workers_(workers),
          report_(report),
          chunks_(static_cast<size_t>(chunkCount)),
          unwritten_(workers.size()),
          unplaced_(workers.size()) {}

    // Places every chunk from place on; false when the files cannot be whole.
    bool Run(PartBytes& place) {
        const int chunkCount = static_cast<int>(chunks_.size());
        for (head_ = 0; head_ < chunkCount; ++head_) {
            const int head = head_;
            ChunkState& state = chunks_[static_cast<size_t>(head)];
            while (!state.made && WorkerMayMake(head)) {
                if (!TakeMessages()) {
                    return false;
                }
            }
            const int maker = claims_.MakerOf(head);
            if (state.made && maker >= 0 && Alive(maker)) {
                const auto index = static_cast<size_t>(maker);
                unplaced_[index].pop_front();
                unwritten_[index].push_back({head, state.sizes, place});
                if (SendMessage(workers_[index].socket, kPlace, head, place)) {
                    Advance(place, state.sizes);
                    continue;
                }
                unwritten_[index].pop_back();
                if (!Fail(index)) {
                    return false;
                }
            }
            // No worker has it, or its worker has failed: made here.
            claims_.TakeForCaller(head);
            made_.clear();
            produce_(head, made_);
            ++report_.chunksByCaller;
            PartBytes sizes;
            if (!Measure(placed_, made_, sizes)) {
                report_.notWhole = true;
                return false;
            }
            if (!WriteParts(placed_, made_, place)) {
                return false;
            }
            Advance(place, sizes);
        }
        // Every chunk is placed: the workers write what waits and end.
        while (AnyAlive()) {
            if (!TakeMessages()) {
                return false;
            }
        }
        return true;
    }

  private:
    bool Alive(int worker) const { return workers_[static_cast<size_t>(worker)].alive; }
    bool AnyAlive() const {
        return std::any_of(workers_.begin(), workers_.end(),
                           [](const Worker& worker) { return worker.alive; });
    }
    // Whether a worker will still tell the chunk made: its maker is alive, or none is yet
    // and a worker still may take it.
    bool WorkerMayMake(int chunk) {
        const std::int32_t maker = claims_.MakerOf(chunk);
        if (maker >= 0) {
            return Alive(maker);
        }
        if (maker == ChunkClaims::kCaller || !AnyAlive()) {
            return false;
        }
        // Drawn by a worker that ended before it took it: nobody will.
        return !(claims_.Drawn(chunk) && anyFailed_ && claims_.TakeForCaller(chunk));
    }
    void Advance(PartBytes& place, const PartBytes& sizes) const {
        for (int part = 0; part < placed_.parts; ++part) {
            place[static_cast<size_t>(part)] += sizes[static_cast<size_t>(part)];
        }
    }

    // Waits for the workers and takes what each has sent; false when the files cannot be
    // whole.
    bool TakeMessages() {
        std::vector<pollfd> ready;
        std::vector<size_t> of;
        for (size_t index = 0; index < workers_.size(); ++index) {
            if (workers_[index].alive) {
                ready.push_back({workers_[index].socket, POLLIN, 0});
                of.push_back(index);
            }
        }
        if (ready.empty()) {
            return true;
        }
        // A worker that ended between drawing a chunk and taking it sends nothing more:
        // the wait is short then.
        if (::poll(ready.data(), ready.size(), anyFailed_ ? 10 : -1) < 0) {
            return errno == EINTR;
        }
        for (size_t k = 0; k < ready.size(); ++k) {
            if (ready[k].revents != 0 && !TakeMessage(of[k])) {
                return false;
            }
        }
        return true;
    }

    // Takes one message of a worker; false when the files cannot be whole.
    bool TakeMessage(size_t index) {
        Worker& worker = workers_[index];
        PlacedMessage message;
        if (!ReceiveAll(worker.socket, &message, sizeof message) || message.magic != kNoticeMagic) {
            // Ended: well when it had written every chunk it took.
            if (unwritten_[index].empty() && unplaced_[index].empty() && NoneTakenBy(index)) {
                if (!ReapWorker(worker)) {
                    ++report_.failed;
                }
                return true;
            }
            return Fail(index);
        }
        const auto chunk = static_cast<size_t>(message.chunk);
        switch (message.kind) {
            case kMade:
                // A worker makes its chunks in the order it takes them, each once.
                if (message.chunk < head_ || chunk >= chunks_.size() ||
                    claims_.MakerOf(message.chunk) != static_cast<std::int32_t>(index) ||
                    chunks_[chunk].made ||
                    (!unplaced_[index].empty() && unplaced_[index].back() > message.chunk)) {
                    return Fail(index);
                }
                unplaced_[index].push_back(message.chunk);
                chunks_[chunk].made = true;
                chunks_[chunk].sizes = message.bytes;
                return true;
            case kWritten:
                if (unwritten_[index].empty() || unwritten_[index].front().chunk != message.chunk) {
                    return Fail(index);
                }
                unwritten_[index].pop_front();
                return true;
            default:
                return Fail(index);
        }
    }

    // Whether no chunk from the head on is the worker's: one that ended had taken none
    // that it did not tell made.
    bool NoneTakenBy(size_t index) const {
        for (int chunk = head_; chunk < static_cast<int>(chunks_.size()); ++chunk) {
            if (claims_.MakerOf(chunk) == static_cast<std::int32_t>(index) &&
                !chunks_[static_cast<size_t>(chunk)].made) {
                return false;
            }
        }
        return true;
    }

    // Gives up on a worker: what it was given places for and had not told written is made
    // here again; the chunks it took and had not been placed wait for the caller.
    bool Fail(size_t index) {
        Worker& worker = workers_[index];
        if (!worker.alive) {
            return true;
        }
        StopAndTakeWritten(worker, unwritten_[index]);
        ++report_.failed;
        anyFailed_ = true;
        for (const int chunk : unplaced_[index]) {
            chunks_[static_cast<size_t>(chunk)].made = false;
        }
        unplaced_[index].clear();
        std::deque<Unwritten> again;
        again.swap(unwritten_[index]);
        for (const Unwritten& chunk : again) {
            ++report_.chunksRemade;
            made_.clear();
            produce_(chunk.chunk, made_);
            PartBytes sizes;
            if (!Measure(placed_, made_, sizes) || sizes != chunk.sizes) {
                report_.notWhole = true;
                return false;
            }
            if (!WriteParts(placed_, made_, chunk.places)) {
                return false;
            }
        }
        return true;
    }

    ChunkClaims& claims_;
    const ChunkProducer& produce_;
    const PlacedResults& placed_;
    std::vector<Worker>& workers_;
    PlacedRunReport& report_;
    std::vector<ChunkState> chunks_;
    std::vector<std::deque<Unwritten>> unwritten_;
    std::vector<std::deque<int>> unplaced_;  // of each worker, told made and not yet placed
    int head_ = 0;                           // the first chunk not yet placed
    bool anyFailed_ = false;
    std::string made_;
};

}  // namespace

PlacedRunReport RunChunksInPlace(int chunkCount, const WorkerPlan& plan,
                                 const ChunkProducer& produce, const PlacedResults& placed,
                                 std::span<std::uint64_t> next) {
    PlacedRunReport report;
    WorkerSet set;
    WorkerPlan used = plan;
    used.workers = std::min(plan.workers, chunkCount);
    ChunkClaims claims(chunkCount);
    if (used.workers > 1 && used.lead >= 1 && claims.ok()) {
        set.workers.resize(static_cast<size_t>(used.workers));
        const WorkerLife life = [&](int index, int socket, const std::vector<int>&) {
            RunPlacingWorker(index, socket, used, claims, produce, placed);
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
    PlacingCaller caller(chunkCount, claims, produce, placed, set.workers, report);
    report.stopped = !caller.Run(place);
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
