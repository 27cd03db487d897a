/*
 * Keeps search results in one power-of-two array of cache-line buckets, allocated on first use by
 * bucketOf or earlier by reserveTranspositionTable. The low bits of a key pick the bucket; probing
 * and storing then scan its four slots. No locks are taken: the words are relaxed atomics, and the
 * XOR check lets a probe reject a slot whose halves do not match.
 */
#include "ai/transposition_table.h"

#include <atomic>
#include <bit>
#include <cstdlib>
#include <memory>
#include <new>

#include <sys/mman.h>

namespace tulka {

namespace {

// An entry is two words: the data, and the key XOR the data, so a torn write by two
// threads at once reads as a different key and is ignored.
struct Slot {
    std::atomic<std::uint64_t> check{0};
    std::atomic<std::uint64_t> data{0};
};

inline constexpr int kSlotsPerBucket = 4;
// Four 16-byte slots fill the 64 bytes, so one prefetch brings in all that a probe or store scans.
struct alignas(64) Bucket {
    Slot slot[kSlotsPerBucket];
};

// The table lives in huge pages where the system gives them: its probes land anywhere in it,
// and with small pages nearly every one also misses the address translation cache.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
struct FreeBuckets {
    void operator()(Bucket* b) const { std::free(b); }
};
std::unique_ptr<Bucket[], FreeBuckets> buckets;
std::uint64_t bucketMask = 0;

// The value passes through uint16_t because sign extension would spill into the move's bits: -1
// must become 0xFFFF in bits 16 to 31 alone.
std::uint64_t pack(const TableEntry& e) {
    return static_cast<std::uint64_t>(e.bound) | std::uint64_t{e.depth} << 8 |
           std::uint64_t{static_cast<std::uint16_t>(e.value)} << 16 | std::uint64_t{e.from} << 32 |
           std::uint64_t{e.to} << 40;
}

TableEntry unpack(std::uint64_t data) {
    return {static_cast<Bound>(data & 0xFF), static_cast<std::uint8_t>(data >> 8),
            static_cast<std::int16_t>(static_cast<std::uint16_t>(data >> 16)),
            static_cast<Square>(data >> 32), static_cast<Square>(data >> 40)};
}

Bucket& bucketOf(PositionKey key) {
    if (!buckets) reserveTranspositionTable(kDefaultHashMegabytes);
    return buckets[key & bucketMask];
}

}  // namespace

void reserveTranspositionTable(int megabytes) {
    if (buckets) return;
    const std::uint64_t wanted = std::uint64_t(megabytes < 1 ? 1 : megabytes) << 20;
    // Rounding down to a power of two lets key & bucketMask pick a bucket: 100 MB would hold
    // 1,638,400 buckets and is cut to 1,048,576, which is 64 MB.
    const std::uint64_t count = std::bit_floor(wanted / sizeof(Bucket));
    const std::size_t bytes = (count * sizeof(Bucket) + kHugePage - 1) / kHugePage * kHugePage;
    void* memory = std::aligned_alloc(kHugePage, bytes);
    if (memory == nullptr) throw std::bad_alloc();
    madvise(memory, bytes, MADV_HUGEPAGE);
    Bucket* table = static_cast<Bucket*>(memory);
    std::uninitialized_default_construct_n(table, count);
    buckets.reset(table);
    bucketMask = count - 1;
}

std::uint64_t transpositionTableBytes() {
    bucketOf(0);
    return (bucketMask + 1) * sizeof(Bucket);
}

TableEntry probeTable(PositionKey key, std::uint8_t depth) {
    TableEntry found{Bound::none, 0, 0, 0, 0};
    for (Slot& slot : bucketOf(key).slot) {
        const std::uint64_t data = slot.data.load(std::memory_order_relaxed);
        // An empty slot holds two zeros and would match key 0, hence the extra test on data.
        if ((slot.check.load(std::memory_order_relaxed) ^ data) != key || data == 0) continue;
        const TableEntry entry = unpack(data);
        if (entry.depth == depth) return entry;
        if (found.bound == Bound::none || entry.depth > found.depth) found = entry;
    }
    // No slot had the asked depth: the deepest entry's move is kept for ordering, while bound none
    // marks its value as unusable.
    if (found.bound != Bound::none) found.bound = Bound::none, found.depth = 0;
    return found;
}

void prefetchTable(PositionKey key) { __builtin_prefetch(&bucketOf(key)); }

void storeTable(PositionKey key, const TableEntry& entry) {
    Slot* victim = nullptr;
    // Above any 8-bit depth, so a bucket with neither an empty slot nor this key at this depth
    // still yields a victim, its shallowest entry.
    int victimDepth = 256;
    for (Slot& slot : bucketOf(key).slot) {
        const std::uint64_t data = slot.data.load(std::memory_order_relaxed);
        if (data == 0) {
            victim = &slot;
            break;
        }
        const TableEntry held = unpack(data);
        if ((slot.check.load(std::memory_order_relaxed) ^ data) == key && held.depth == entry.depth) {
            victim = &slot;
            break;
        }
        if (held.depth < victimDepth) victim = &slot, victimDepth = held.depth;
    }
    const std::uint64_t data = pack(entry);
    victim->data.store(data, std::memory_order_relaxed);
    victim->check.store(key ^ data, std::memory_order_relaxed);
}

void clearTable() {
    bucketOf(0);
    for (std::uint64_t i = 0; i <= bucketMask; ++i)
        for (Slot& slot : buckets[i].slot) slot.data.store(0), slot.check.store(0);
}

}  // namespace tulka
