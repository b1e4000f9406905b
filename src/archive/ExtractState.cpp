// The machinery every method shares: fetching compressed bytes (with the
// next-volume step and cancellation), the output block with its CRC and
// progress events, the stored method and the dispatch on the method number.
#include "archive/ExtractState.h"

#include <algorithm>
#include <cstring>

#include "archive/Crc32.h"
#include "archive/ZipErrors.h"

namespace qz {

// Rounds half to even in integer arithmetic and keeps the result within 0 to 100. For 1 of 8, 100
// / 8 gives 12 with twice the remainder equal to the total, and the even 12 stays; 3 of 8 gives 37
// the same way, and the odd 37 becomes 38.
int PercentDone(int64_t done, int64_t total) {
    if (total <= 0) return 0;
    if (done >= total) return 100;
    if (done <= 0) return 0;
    const int64_t scaled = 100 * done;
    int64_t q = scaled / total;
    const int64_t twice = 2 * (scaled % total);
    if (twice > total || (twice == total && (q & 1))) ++q;
    return static_cast<int>(std::min<int64_t>(q, 100));
}

TExtractState::TExtractState(TExtractHost& host) : Host(host) {}

// Must run before ExpandMember, since it clears the bit buffer, both blocks and the byte count
// left by the previous member.
void TExtractState::StartMember(TStream* archive, TStream* target) {
    ArchiveStream = archive;
    TargetStream = target;
    PackedLeft = Host.MemberCompressedSize();
    InputPos = InputBlock;
    InputLeft = 0;
    LastByte = 0;
    BitHold = 0;
    BitCount = 0;
    InputDry = false;
    OutputPos = OutputBlock;
    OutputFill = 0;
    BytesOut = 0;
    // Crc32Update does not preset its register, so the starting value is set here; FlushOutput
    // leaves the result uncomplemented.
    Host.RunningCrc() = 0xFFFFFFFFu;
}

TDecodeResult TExtractState::ExpandMember() {
    // The destructor ends the read-ahead on every exit, including an exception from a decoder, so
    // the helper no longer uses the cipher keys once this method is left.
    struct AheadScope {
        TExtractState& state;
        ~AheadScope() { state.EndDecryptAhead(); }
    } ahead{*this};
    BeginDecryptAhead();
    switch (Host.MemberCompressionMethod()) {
        case 0: return ExpandStored();
        case 1: return ExpandShrunk();
        case 2: case 3: case 4: case 5: return ExpandReduced();
        case 6: return ExpandImploded();
        case 8: return ExpandDeflated();
        default: return {TMemberOutcome::moUnsupportedMethod, "unsupported compression method"};
    }
}

// Bytes still in the output block count too, hence the flush first. A decoder that stopped early
// is still good if the declared size was reached.
TDecodeResult TExtractState::FinishShort(TDecodeResult stopped) {
    FlushOutput();
    return BytesOut >= Host.MemberUncompressedSize() ? DecodeGood : stopped;
}

void TExtractState::Poll() {
    if (Host.DoProcessMessages()) Host.ProcessMessages();
    bool& cancel = Host.CancelRequested();
    if (cancel) {
        // Cleared before the throw so that the same request does not cancel the next operation as
        // well.
        cancel = false;
        throw EUserCanceled("User Aborted Operation");
    }
}

// Gives exactly count bytes or throws; a negative read result counts as 0. ArchiveStream moves to
// the volume opened, so later reads continue there.
int32_t TExtractState::ReadMemberBytes(uint8_t* buffer, int32_t count) {
    int32_t got = std::max(ArchiveStream->Read(buffer, count), 0);
    if (got < count && !Host.CanContinueOnNextVolume())
        throw EFatalUnzipError("Premature end of file reached");
    while (got < count) {
        TStream* next = Host.OpenNextVolume();
        if (next == nullptr) throw EUserCanceled("User Aborted Operation");
        ArchiveStream = next;
        got += std::max(next->Read(buffer + got, count - got), 0);
    }
    return got;
}

// Picks the source ReadPlainBytes uses for an encrypted member: bytes the host already decrypted,
// if their number matches the compressed size; the helper thread; or, with neither flag set,
// decryption at each read.
void TExtractState::BeginDecryptAhead() {
    if ((Host.MemberFlags() & 1) == 0 || Host.CanContinueOnNextVolume()) return;
    if (Host.TakeDecryptedAhead(decrypted_) &&
        decrypted_.size() == static_cast<size_t>(std::max(Host.MemberCompressedSize(), 0))) {
        decryptedPos_ = 0;
        readingDecrypted_ = true;
        return;
    }
    // Below two chunks, 2 * 262144 = 524288 bytes, decryption stays on this thread.
    if (Host.MemberCompressedSize() < 2 * TDecryptAhead::kChunk) return;
    if (!ahead_) ahead_ = std::make_unique<TDecryptAhead>([this](uint8_t* b, int32_t n) { DecryptBlock(b, n); });
    ahead_->Start([this](uint8_t* b, int32_t n) { ReadMemberBytes(b, n); }, Host.MemberCompressedSize());
    decryptingAhead_ = true;
}

void TExtractState::EndDecryptAhead() {
    readingDecrypted_ = false;
    if (!decryptingAhead_) return;
    decryptingAhead_ = false;
    ahead_->Stop();
}

int32_t TExtractState::ReadPlainBytes(uint8_t* buffer, int32_t count) {
    if (readingDecrypted_) {
        if (count > static_cast<int32_t>(decrypted_.size() - decryptedPos_))
            throw EFatalUnzipError("Premature end of file reached");
        std::memcpy(buffer, decrypted_.data() + decryptedPos_, static_cast<size_t>(count));
        decryptedPos_ += static_cast<size_t>(count);
        return count;
    }
    if (decryptingAhead_) return ahead_->Take(buffer, count);
    const int32_t got = count > 0 ? ReadMemberBytes(buffer, count) : 0;
    if (Host.MemberFlags() & 1) DecryptBlock(buffer, got);
    return got;
}

void TExtractState::Refill() {
    Poll();
    int32_t& unread = Host.MemberCompressedSize();
    // The clamp turns a negative remaining size into an empty read, which leaves InputLeft at 0.
    const int32_t m = std::clamp(unread, 0, static_cast<int32_t>(BlockSize));
    unread -= m;
    const int32_t got = ReadPlainBytes(InputBlock, m);
    InputLeft = static_cast<uint16_t>(got);
    InputPos = InputBlock;
}

// Copies the first n bytes of WorkArea, splitting where the output block fills. With room for 100
// bytes and n = 150, 100 are copied, FlushOutput empties the block, and the other 50 start the
// next one.
void TExtractState::FlushWindow(int n) {
    const uint8_t* from = WorkArea;
    while (n > 0) {
        const int piece = std::min(n, BlockSize - OutputFill);
        std::memcpy(OutputPos, from, static_cast<size_t>(piece));
        OutputPos += piece;
        OutputFill = static_cast<uint16_t>(OutputFill + piece);
        from += piece;
        n -= piece;
        if (OutputFill == BlockSize) FlushOutput();
    }
}

void TExtractState::FlushOutput() {
    if (OutputFill == 0) return;
    const int32_t n = OutputFill;
    // Checked before the write, so a block that would pass the declared size reaches neither the
    // target nor the CRC. The sum is 64-bit to avoid overflow.
    if (int64_t{BytesOut} + n > Host.MemberUncompressedSize())
        throw EBiggerThanUncompressed("File is larger than uncompressed size!");
    if (TargetStream != nullptr) {
        const int32_t written = TargetStream->Write(OutputBlock, n);
        if (written != n)
            throw EWriteError("Cannot write the extracted file: " + std::to_string(written) + " of " +
                               std::to_string(n) + " bytes written (disk full?)");
    }
    uint32_t& crc = Host.RunningCrc();
    crc = Crc32Update(crc, OutputBlock, static_cast<size_t>(n));
    BytesOut += n;
    if (Host.HasFilePercentDone()) Host.FilePercentDone(PercentDone(BytesOut, Host.MemberUncompressedSize()));
    if (Host.HasTotalPercentDone()) {
        int64_t& done = Host.TotalDone();
        done += n;
        Host.TotalPercentDone(PercentDone(done, Host.TotalBytes()));
    }
    OutputFill = 0;
    OutputPos = OutputBlock;
}

TDecodeResult TExtractState::ExpandStored() {
    // Straight from the archive into the output block. Reads are checked and
    // continue on the next volume like the refill, and cancellation is polled
    // once per block.
    int32_t& unread = Host.MemberCompressedSize();
    while (unread > 0) {
        Poll();
        const int32_t n = std::min(unread, static_cast<int32_t>(BlockSize));
        // The result can be ignored: n bytes arrive or an exception is thrown.
        ReadPlainBytes(OutputBlock, n);
        unread -= n;
        OutputFill = static_cast<uint16_t>(n);
        OutputPos = OutputBlock + n;
        FlushOutput();
    }
    return DecodeGood;
}

}  // namespace qz
