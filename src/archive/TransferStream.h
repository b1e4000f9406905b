// TTransferStream: hands the reads and writes of a stream on to the file below
// it in transfers of 128 KB, so that a file read and written in 8 KB pieces
// costs one system call per 128 KB. Reads are served from a read-ahead; writes
// are collected until they are full, no longer follow on, or are flushed.
// The end of the file, once a read has found it, is not asked for again until
// this stream writes or changes the size, or the read-ahead is forgotten.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/services/Stream.h"

namespace qz {

class TTransferStream : public TStream {
public:
    static constexpr int32_t kTransferSize = 128 * 1024;

    // Wraps inner, which this stream does not own. Pending output is written
    // on destruction, where a failure can no longer be reported: owners that
    // care call Flush first.
    explicit TTransferStream(TStream* inner) : inner_(inner) {}
    ~TTransferStream() override;
    TTransferStream(const TTransferStream&) = delete;
    TTransferStream& operator=(const TTransferStream&) = delete;

    int32_t Read(void* buffer, int32_t count) override;
    // Once a write to the inner stream has failed, bytes were lost: every
    // later Write takes nothing and Flush reports false.
    int32_t Write(const void* buffer, int32_t count) override;
    // Origins 0 to 2; the size counts pending output. Gives -1 (position
    // unchanged) for another origin or a target before the start.
    int32_t Seek(int32_t offset, int origin) override;
    void SetSize(int32_t newSize) override;

    // Writes pending output; false when any output of this stream was lost.
    bool Flush();
    // Drops the read-ahead and the end found by reading, so that the next read
    // comes from the stream below: for a file that may have changed since.
    void ForgetReadAhead();

private:
    bool WritePending();
    bool FillAhead();
    int64_t LogicalSize();

    TStream* inner_;
    int64_t position_ = 0;
    // Both buffers are made on first use and not cleared: only bytes put in are read.
    std::unique_ptr<uint8_t[]> ahead_;  // bytes of the inner stream from aheadStart_
    int64_t aheadStart_ = 0;
    int32_t aheadCount_ = 0;
    int64_t endSeen_ = -1;  // where a read last found the end; -1 when not known
    std::unique_ptr<uint8_t[]> pending_;  // output for the inner stream from pendingStart_
    int64_t pendingStart_ = 0;
    int32_t pendingCount_ = 0;
    bool lostOutput_ = false;
};

}  // namespace qz
