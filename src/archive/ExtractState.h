// TExtractState: the buffers and counters of one extraction run, and the
// decoders that work on them (stored, deflate, shrink, reduce, implode, the
// traditional PKWARE decryption). TExtractHost is the small interface through
// which the decoders reach the extraction component that drives them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "archive/DecodeResult.h"
#include "archive/DecryptAhead.h"
#include "platform/services/Stream.h"

namespace qz {

// The three keys of the traditional PKWARE cipher.
struct TCipherKeys {
    uint32_t Key0 = 0;
    uint32_t Key1 = 0;
    uint32_t Key2 = 0;
};

// The keys set from a password, ready for a member's encryption header.
TCipherKeys CipherKeysOf(const std::string& password);
// Decrypts count bytes in place, carrying the keys on.
void DecryptBytes(TCipherKeys& keys, uint8_t* buffer, int32_t count);

// One member's data being decrypted: its keys and the bytes still to go.
struct TDecryptLane {
    TCipherKeys keys;
    uint8_t* next = nullptr;
    size_t left = 0;
};
// Up to this many members are decrypted side by side.
constexpr int kDecryptLanes = 3;
// Decrypts the next count bytes of each of laneCount lanes (1 to
// kDecryptLanes, each with at least count bytes left) in place, carrying
// keys, next and left on. Each byte's keys wait for the byte before, so one
// chain leaves most of a core idle; independent chains run side by side.
void DecryptInterleaved(TDecryptLane* lanes, int laneCount, size_t count);

// What the decoders need from the extraction component (TUnZipper). The
// component implements it; the references it hands out stay valid for the run.
class TExtractHost {
public:
    virtual ~TExtractHost() = default;

    // The component's working copy of the current member's record.
    virtual uint16_t MemberFlags() = 0;               // bit 0 encrypted, 1-2 implode options, 3 data descriptor
    virtual uint16_t MemberCompressionMethod() = 0;
    virtual int32_t& MemberCompressedSize() = 0;      // compressed bytes not yet read; the decoders count it down
    virtual int32_t MemberUncompressedSize() = 0;
    virtual uint32_t MemberCrc32() = 0;               // the stored CRC-32 (password check byte)
    virtual uint32_t MemberDateTime() = 0;            // DOS date/time, time in the low 16 bits

    // Counters of the run.
    virtual uint32_t& RunningCrc() = 0;               // CRC register of the member, not complemented
    virtual int64_t& TotalDone() = 0;                 // bytes written in this run
    virtual int64_t TotalBytes() = 0;                 // uncompressed total of the selected members
    virtual TCipherKeys& CipherKeys() = 0;
    // The current member's data decrypted ahead (what follows its encryption
    // header), when it is at hand; false when the member is to be read and
    // decrypted as it is decoded.
    virtual bool TakeDecryptedAhead(std::vector<uint8_t>& data) {
        (void)data;
        return false;
    }

    // Message processing and cancellation (polled once per input refill).
    virtual bool DoProcessMessages() = 0;
    virtual void ProcessMessages() = 0;
    virtual bool& CancelRequested() = 0;

    // Multi-volume sets: whether the data may continue on the next volume
    // (a set whose end record names a disk above 0, with OnGetNextDisk
    // assigned), and the request for that volume. OpenNextVolume gives the new
    // archive stream, owned by the component, or nullptr when none is given; it
    // may raise EUserCanceled itself.
    virtual bool CanContinueOnNextVolume() = 0;
    virtual TStream* OpenNextVolume() = 0;

    // The progress events; Has* tells whether a handler is assigned.
    virtual bool HasFilePercentDone() = 0;
    virtual void FilePercentDone(int percent) = 0;
    virtual bool HasTotalPercentDone() = 0;
    virtual void TotalPercentDone(int percent) = 0;

    // A notice with one OK button (the decoding tables' out-of-memory notice).
    virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;
};

// min(round(100 * done / total), 100) with halves rounded to even; 0 when
// total is 0 or less. The arithmetic of both percent events.
int PercentDone(int64_t done, int64_t total);

// The state of one UnZip run. Allocate one per run (it holds ~64 KB of
// buffers), call StartMember before each member, then the method routine.
class TExtractState {
public:
    static constexpr int BlockSize = 16000;        // refill and output block size
    static constexpr int WindowSize = 32768;       // deflate and implode window

    explicit TExtractState(TExtractHost& host);
    TExtractState(const TExtractState&) = delete;
    TExtractState& operator=(const TExtractState&) = delete;

    // --- member set-up and dispatch -------------------------------------
    // Resets the per-member state: PackedLeft from the working CompressedSize
    // (already without the encryption header), empty input, bit and output
    // buffers, BytesOut 0, RunningCrc all ones. archive stands at the member's
    // data; target receives the output (nullptr: decode and check only).
    void StartMember(TStream* archive, TStream* target);
    // Runs the method of the member's CompressionMethod (0, 1, 2-5, 6, 8) and
    // gives what decoding came to; moUnsupportedMethod for any other method,
    // when nothing is read or written. The reader's exceptions (a premature
    // end of the archive file, cancellation, a member longer than its size,
    // output that cannot be written) leave it as before.
    TDecodeResult ExpandMember();
    // Whether ExpandMember decodes the method: 0, 1, 2-5, 6 and 8.
    static bool KnowsMethod(uint16_t method) { return method <= 6 || method == 8; }

    // --- password check and decryption -----------------------------------
    void InitCipherKeys(const std::string& password);
    // Reads the 12-byte encryption header from ArchiveStream, takes 12 from
    // the working CompressedSize, sets the keys from password and decrypts the
    // header; gives its last decrypted byte.
    uint8_t DecryptEncryptionHeader(const std::string& password, TStream& stream);
    void DecryptBlock(uint8_t* buffer, int32_t count);
    // The byte the last header byte must equal: the high byte of the DOS time
    // for a member with a data descriptor, else the high byte of the CRC-32.
    uint8_t PasswordCheckValue();
    // DecryptEncryptionHeader with password on archive (standing at the
    // header), compared with PasswordCheckValue. On a mismatch the stream is
    // moved back 12 bytes and CompressedSize gets its 12 bytes back, ready for
    // another password. On a match the keys go on to decrypt the data.
    bool CheckPassword(const std::string& password, TStream& archive);

    // --- the method routines -----------------------------------------------
    // Each gives moGood when it reached the member's end, else moDataError or
    // moTruncated with the reason. The methods without an end code (shrink,
    // reduce, implode) count a member that stops short of its uncompressed
    // size as truncated.
    TDecodeResult ExpandStored();
    TDecodeResult ExpandDeflated();
    TDecodeResult ExpandShrunk();
    TDecodeResult ExpandReduced();
    TDecodeResult ExpandImploded();

    // --- shared machinery ---------------------------------------------------
    // One compressed byte into b; false when none was delivered (the member's
    // bytes are used up, or the archive had no more).
    bool NextByte(uint8_t& b) {
        if (PackedLeft <= 0) {
            --PackedLeft;
            return false;
        }
        --PackedLeft;
        if (InputLeft == 0) {
            Refill();
            if (InputLeft == 0) return false;
        }
        b = *InputPos++;
        --InputLeft;
        return true;
    }
    void PutByte(uint8_t b) {
        *OutputPos++ = b;
        if (++OutputFill == BlockSize) FlushOutput();
    }
    // Copies window bytes [0, n) to the output block, flushing full blocks.
    void FlushWindow(int n);
    // Writes the output block; raises EBiggerThanUncompressed (block not
    // written) when it would take the member past its UncompressedSize.
    void FlushOutput();
    // Processes messages when enabled; raises EUserCanceled "User Aborted
    // Operation" (clearing the request) when cancellation was requested.
    void Poll();

    // --- fields ------------------------------------------------------------
    TStream* ArchiveStream = nullptr;
    TStream* TargetStream = nullptr;
    uint8_t InputBlock[BlockSize + 1];
    uint8_t* InputPos = InputBlock;
    uint16_t InputLeft = 0;
    int32_t PackedLeft = 0;   // goes negative when a decoder asks past the member's end
    uint16_t LastByte = 0;
    // Bit buffer of shrink and reduce, 64 bits wide so that one fill serves
    // several codes.
    uint64_t BitHold = 0;
    uint16_t BitCount = 0;
    bool InputDry = false;
    alignas(8) uint8_t WorkArea[WindowSize + 12];
    uint8_t OutputBlock[BlockSize + 1];
    uint8_t* OutputPos = OutputBlock;
    uint16_t OutputFill = 0;
    int32_t BytesOut = 0;

    TExtractHost& Host;

private:
    void Refill();
    // An encrypted member in a single archive comes decrypted from the host
    // when it read it ahead; one of two chunks or more is otherwise
    // decrypted ahead on the helper thread (made on first use).
    void BeginDecryptAhead();
    void EndDecryptAhead();
    // count bytes of the member, decrypted when it is encrypted.
    int32_t ReadPlainBytes(uint8_t* buffer, int32_t count);
    // Reads count bytes of the member, going on to the next volumes as needed.
    int32_t ReadMemberBytes(uint8_t* buffer, int32_t count);
    // The bit reader of shrink and reduce over BitHold: false when the member's
    // bytes ran out before n bits were there (the stream is truncated).
    void FillBitHold();
    bool TakeBits(unsigned n, uint32_t& value);
    void ClearLeafCodes(uint16_t* prefix, unsigned& nextFree);
    bool ReadFollowerSets(uint8_t* sets);
    TDecodeResult ReadTreeLengths(uint8_t* lengths, int expected);
    // After a decoder without an end code stopped: the output flushed, and
    // moGood when the member's uncompressed size was reached, else stopped.
    TDecodeResult FinishShort(TDecodeResult stopped);
    std::unique_ptr<TDecryptAhead> ahead_;
    bool decryptingAhead_ = false;
    // The member's data when the host had it decrypted ahead, and how much
    // of it was read.
    std::vector<uint8_t> decrypted_;
    size_t decryptedPos_ = 0;
    bool readingDecrypted_ = false;
};

}  // namespace qz
