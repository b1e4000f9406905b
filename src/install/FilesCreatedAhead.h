// TFilesCreatedAhead: the new files of a window of members created on a
// helper thread while the reader decodes the members before them. Creating
// a file of a new name is slow on some systems (Wine compares the name with
// every name in its folder); created ahead, its cost overlaps the decoding.
// The reader takes each file as its member comes; a file whose creation
// failed is not given, and the reader creates it itself, meeting the failure
// as it would have without the helper. The helper only makes new files: a
// name that exists by the time it comes to it (made since the name was found
// new) is left as it is, for the reader to ask about. Files never taken are closed and
// deleted when the helper is stopped: only new names, whose records are
// already in the change journal, are given to it. The reader gives the
// files it wrote back for the helper to close (a close waits on the system
// as a create does); every one is closed by the time Stop returns.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/FileStream.h"

namespace qz {

class TFilesCreatedAhead {
public:
    TFilesCreatedAhead() = default;
    ~TFilesCreatedAhead();
    TFilesCreatedAhead(const TFilesCreatedAhead&) = delete;
    TFilesCreatedAhead& operator=(const TFilesCreatedAhead&) = delete;

    // Stops what an earlier call started (see Stop), then creates paths in
    // their order on the helper thread. The folders must exist.
    void Start(std::vector<std::string> paths);
    // The file created at path, waiting for it if the helper has not come
    // to it yet; null when path was not given to Start, was taken already
    // or could not be created.
    std::unique_ptr<TFileStream> Take(const std::string& path);
    // A file written and done with, to be closed on the helper thread (at
    // once on the caller's when no helper runs).
    void Close(std::unique_ptr<TFileStream> file);
    // Ends the helper; every file given to Close is closed, every file
    // created and not taken is closed and deleted. Must come before anything
    // else removes or renames them.
    void Stop();
    // Files given to Close wait for at most this many more before the
    // helper is woken to close them: a wake-up is a call to the system.
    static constexpr size_t kClosesPerWakeUp = 16;

private:
    struct TAheadFile {
        std::string path;
        std::unique_ptr<TFileStream> file;
        bool done = false;  // created, or its creation failed (file null)
        bool taken = false;
    };
    void Work();
    void CreateOne(size_t index);

    std::mutex mutex_;
    std::condition_variable created_;  // the reader waits for a file
    std::condition_variable work_;     // the helper waits for files to close
    std::vector<TAheadFile> files_;  // not resized while the helper runs
    size_t nextToTake_ = 0;
    std::vector<std::unique_ptr<TFileStream>> toClose_;
    bool helperWaits_ = false;
    bool stopping_ = false;
    std::thread helper_;
};

}  // namespace qz
