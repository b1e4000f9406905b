// Decryption of the coming members ahead of their extraction. The
// traditional cipher is one chain through every byte of a member, but every
// member starts its own chain from the password: a helper thread reads the
// next encrypted members (all but the longest) through its own handle of the
// archive and decrypts several side by side while the caller decodes and
// writes the member before. The caller takes a member's data only when the
// helper read all of it with the caller's password; otherwise it reads and
// decrypts the member itself, as it always can, so nothing the helper meets
// (a short archive, a damaged local header, another password) changes what
// the extraction does.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "archive/ExtractState.h"
#include "platform/services/Stream.h"

namespace qz {

class TMemberPrefetch {
public:
    // A member to read ahead: its index in the extraction, the offset of its
    // local header and its compressed size with the 12-byte encryption header.
    struct TMember {
        int index = 0;
        uint32_t localHeaderOffset = 0;
        int32_t compressedSize = 0;
    };
    // Decrypted data held at most, beyond the members being decrypted: room
    // for the helper to get well ahead while the reader spends its time on
    // many small files, before a run of large ones.
    static constexpr size_t kBudget = size_t{64} << 20;
    // Members this long and longer are left to the reader, which decrypts
    // them a chunk ahead of its decoding.
    static constexpr int32_t kLargestMember = int32_t{4} << 20;

    // members: in the order of the extraction (ascending indexes).
    TMemberPrefetch(std::unique_ptr<TStream> archive, const std::string& password, std::vector<TMember> members);
    ~TMemberPrefetch();
    TMemberPrefetch(const TMemberPrefetch&) = delete;
    TMemberPrefetch& operator=(const TMemberPrefetch&) = delete;

    // The decrypted data of member index (what follows its encryption
    // header), when the helper read all of it with password; waits for the
    // helper when it has not reached the member yet. Members before index
    // are dropped.
    bool Take(int index, const std::string& password, std::vector<uint8_t>& data);

private:
    struct TReady {
        int index = 0;
        bool complete = false;
        std::vector<uint8_t> data;
    };
    // A member read, and its decryption so far.
    struct TInProgress {
        TReady ready;
        TDecryptLane lane;
    };
    void Work();
    void WaitForRoom();
    bool Quitting();
    TInProgress Start(const TMember& member);
    static int Decrypting(const std::deque<TInProgress>& inProgress);
    static void DecryptUntilOneIsDone(std::deque<TInProgress>& inProgress);
    void Publish(TReady ready);
    bool Read(const TMember& member, std::vector<uint8_t>& data, TCipherKeys& keys);
    // Under the lock: the front member is dropped and the helper woken when
    // it waits for room.
    std::vector<uint8_t> PopFront();
    bool HelperIsPast(int index) const;

    std::unique_ptr<TStream> archive_;
    const std::string password_;
    const TCipherKeys startKeys_;  // set from the password, as every member starts
    const std::vector<TMember> members_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<TReady> ready_;
    size_t readyBytes_ = 0;
    size_t done_ = 0;  // members the helper has finished
    bool quit_ = false, takerWaits_ = false, helperWaits_ = false;
    std::thread helper_;
};

}  // namespace qz
