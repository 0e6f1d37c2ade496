// What the renders read of the loaded file: the file whose records the view shows, the
// exports and the printed cards write and batch mode renders.
//
// Its link index: a render of one of its records finds the records linked to it (its
// set, its hosts, the volumes and analytics that name it) and its own offset entry
// there. The load puts the index of the file it scans in force and takes it away with
// the file (shell/load); null while no file is loaded, and then a render finds no
// linked record. What reads links of another index (the scan, a test's records) is
// given that index instead.
#pragma once

namespace vorlane {

class IndexColumnFiles;
class LinkIndex;

inline LinkIndex* g_linkIndex = nullptr;

// The column files of the window's load ("BBK1.STR" to "BBK4.STR"), in which the
// reverse-side card stages its rows; null in batch mode and while no file is loaded.
// The load sets it and takes it away with the file; the loaded file owns the files.
inline IndexColumnFiles* g_indexColumnFiles = nullptr;

// Puts an index in force as the loaded file's for as long as it lives (records that no
// load read: a test's fixture, a fuzz input, a benchmark's file) and gives the one
// before back.
class LoadedIndexScope {
  public:
    explicit LoadedIndexScope(LinkIndex* index) : saved_(g_linkIndex) { g_linkIndex = index; }
    ~LoadedIndexScope() { g_linkIndex = saved_; }
    LoadedIndexScope(const LoadedIndexScope&) = delete;
    LoadedIndexScope& operator=(const LoadedIndexScope&) = delete;

  private:
    LinkIndex* saved_;
};

}  // namespace vorlane
