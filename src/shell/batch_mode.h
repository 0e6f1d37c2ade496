// Batch mode: the whole input file checked without a window, into an error protocol
// (-E) and an output file (-K), guided by a settings file (-N).
//
//   -E: one entry per record whose check found errors, in record order.
//   -K: every record in the output form -F ("FRMDUL", the default: the catalogue card
//       as the window shows it; "PROVERF": the RUSMARC field layout), each followed by
//       three line feeds, and, for every record whose raw structure is faulty, the
//       structure block. It is written after the scan, so that a set shows all its
//       volumes and a host all its analytics.
// Both files are UTF-16LE with a byte-order mark.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

#include "shell/command_line.h"
#include "sys/sync_behind.h"
#include "sys/worker_processes.h"

namespace vorlane {

enum class BatchForm { kCard, kFieldLayout };

// How the output file's records are rendered. A run with an output file and at least
// fewestRecords records renders them in worker processes, each a fork made after the
// scan with its own copy of the run's state, in runs of chunkRecords consecutive
// records, each worker taking the next run as soon as it has room for it; into files on
// disk each worker writes its runs itself, at the places this process gives them in
// record order. The files are the same byte for byte as one process writes.
// A run with both files leaves the records' checks to the output pass too, in its
// workers or in this process, which checks and renders each record from one decoding of
// it; but for a run of one processor in the field-layout form, which writes both files in
// the scan.
struct BatchRunOptions {
    static constexpr int kMostWorkers = 8;
    int workers = 0;       // 0: the processors this run may use, at most kMostWorkers
    int chunkRecords = 0;  // 0: chosen from the record and worker counts
    int fewestRecords = 2000;
    // For the tests of a worker that fails.
    sys::WorkerFault fault = sys::WorkerFault::kNone;
    int faultChunk = -1;
    // When set: how the output pass ran (nothing is written to it by a one-process run).
    sys::WorkerRunReport* outputPass = nullptr;
    // The scan of a file of splitScanFewestBytes or more, when it reads no record's text
    // (the checks wait for the output pass, or there is no protocol), is read in ranges of
    // splitScanRangeBytes (0: each reader's first range 1 MiB, the later ones 4 MiB) by as
    // many processes as the output pass may use (ScanSplit); when set, scan tells how they
    // ran.
    std::int64_t splitScanFewestBytes = 8 << 20;
    std::int64_t splitScanRangeBytes = 0;
    sys::WorkerRunReport* scan = nullptr;
    // For the tests of an input changed by another program during the run: called as the
    // output pass begins.
    std::function<void()> beforeOutputPass;
    // For the tests of a run stopped or failing while its files are put in place: called
    // after the first of the two renames.
    std::function<void()> betweenRenames;
    // For the program's own run, whose process ends right after it: the room of the files
    // the run is done with (the earlier files it replaced, the link index's work files) is
    // given back by a process of its own after the run (sys::LateRelease), not waited for;
    // their names are gone before the run returns. When set, freeingBehind := that
    // process's number, or -1 when none was made.
    bool freeBehind = false;
    pid_t* freeingBehind = nullptr;
    // How the files are made durable as they grow (sys::SyncBehind); for the tests of a
    // sync that fails on the way.
    sys::SyncBehind::Options syncBehind;
    // A run whose output pass may use more than one processor leaves the link index's
    // work files to a process of its own, which writes them whole beside the output pass
    // (sys::SideWork); linkFilesInProcess has this process write them there instead (as
    // when no process can be had). When set, linkFilesAside := whether a process of its
    // own wrote them.
    bool linkFilesInProcess = false;
    bool* linkFilesAside = nullptr;
};

// Both files are written under temporary names and take the place of any earlier files
// of their names together, only when the run has succeeded: a run that fails, or is
// stopped by a signal, leaves the earlier pair as it was (sys::CommitOutputs).
//
// Exit codes: 0 the file was checked (whatever its records held); 2 the run could not
// be made (bad command line, an output that is the input, the settings file or the
// other output, an input that cannot be opened, a file in which no record is found, a
// file that cannot be created, read or written). Messages go to errors as UTF-8.
int RunBatch(const CommandLine& line, std::ostream& errors,
             const BatchRunOptions& options = BatchRunOptions{});

// The form an -F value names, in either case; false for an unknown name.
bool ParseBatchForm(const std::string& name, BatchForm& form);

}  // namespace vorlane
