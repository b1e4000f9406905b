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
// already in the change journal, are given to it.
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
    // Ends the helper; every file created and not taken is closed and
    // deleted. Must come before anything else removes or renames them.
    void Stop();

private:
    struct TAheadFile {
        std::string path;
        std::unique_ptr<TFileStream> file;
        bool done = false;  // created, or its creation failed (file null)
        bool taken = false;
    };
    void CreateAll();

    std::mutex mutex_;
    std::condition_variable created_;
    std::vector<TAheadFile> files_;  // not resized while the helper runs
    size_t nextToTake_ = 0;
    bool stopping_ = false;
    std::thread helper_;
};

}  // namespace qz
