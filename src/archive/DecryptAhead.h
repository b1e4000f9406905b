// Decryption of a member's data one chunk ahead of its decoding. The
// traditional cipher is a chain through every byte, as slow as the decoding
// itself and impossible to split; a helper thread decrypts the next chunk
// while the caller decodes the last, so the two share the machine's cores.
// The caller reads every chunk from the archive itself (on its own thread,
// in order); only the decryption runs on the helper.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace qz {

class TDecryptAhead {
public:
    // Reads exactly count bytes of the member's data, or throws.
    using TReader = std::function<void(uint8_t* buffer, int32_t count)>;
    // Decrypts in place, carrying the cipher's keys from call to call.
    using TDecryptor = std::function<void(uint8_t* buffer, int32_t count)>;
    static constexpr int32_t kChunk = 1 << 18;

    explicit TDecryptAhead(TDecryptor decrypt);
    ~TDecryptAhead();
    TDecryptAhead(const TDecryptAhead&) = delete;
    TDecryptAhead& operator=(const TDecryptAhead&) = delete;

    // A member of size bytes begins: its first chunk is read and decrypted.
    void Start(TReader read, int64_t size);
    // The member's next count decrypted bytes, fewer only past its end;
    // gives how many.
    int32_t Take(uint8_t* to, int32_t count);
    // The member is given up: the helper's chunk is finished and dropped,
    // so the keys are the caller's again.
    void Stop();

private:
    void Launch();
    void WaitForHelper();
    void Work();

    TDecryptor decrypt_;
    TReader read_;
    int64_t unread_ = 0;  // of the member, not yet read from the archive
    std::vector<uint8_t> ready_, next_;
    int32_t readySize_ = 0, readyPos_ = 0, nextSize_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    bool pending_ = false, quit_ = false;
    std::thread helper_;
};

}  // namespace qz
