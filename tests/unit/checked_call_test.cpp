// SPDX-License-Identifier: GPL-3.0-or-later
// The platform's library operations and the checked entry call, against the test libraries.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/library/library.h"
#include "support/test_support.h"
#include "unit/module_test_helpers.h"

namespace {

using platform::EntryAddress;
using platform::LibraryHandle;

class CheckedCall : public ::testing::Test {
protected:
    void SetUp() override {
        stack = platform::loadLibrary(testsupport::testLibraryPath("stack_disturbing.dll"));
        ASSERT_NE(stack, nullptr) << dlerror();
    }
    void TearDown() override { platform::releaseLibrary(stack); }
    EntryAddress entry(const char* name) {
        EntryAddress address = platform::findEntry(stack, name);
        EXPECT_NE(address, nullptr) << name;
        return address;
    }
    LibraryHandle stack = nullptr;
};

struct EntryCase {
    const char* entry;
    bool stackKept;
};

constexpr EntryCase EntryCases[] = {
    {"kalindo_stack_clean", true},
    {"kalindo_stack_plus8", false},
    {"kalindo_stack_minus8", false},
    {"kalindo_stack_trash", false},
};

// The values below live in registers the entry must keep (the optimiser keeps them across the call in
// callee-saved registers); the trashing entry overwrites all of them, so they survive only when the
// thunk restores them. The loop repeats each call so that an unrestored stack would drift and crash.
TEST_F(CheckedCall, ReportsAMovedStackAndLeavesTheCallerIntact) {
    for (const EntryCase& c : EntryCases) {
        SCOPED_TRACE(c.entry);
        EntryAddress address = entry(c.entry);
        ASSERT_NE(address, nullptr);
        void* frameBefore = __builtin_frame_address(0);
        std::uint64_t a = reinterpret_cast<std::uintptr_t>(address) * 3 + 1;
        std::uint64_t b = a ^ 0x1234567890abcdefULL;
        std::uint64_t c2 = a + b;
        int kept = 0;
        for (int i = 0; i < 1000; ++i) {
            void* result = nullptr;
            kept += platform::callEntryChecked(address, &result);
            a += i;
            b ^= a;
            c2 += b;
        }
        std::uint64_t expectA = reinterpret_cast<std::uintptr_t>(address) * 3 + 1;
        std::uint64_t expectB = expectA ^ 0x1234567890abcdefULL;
        std::uint64_t expectC = expectA + expectB;
        for (int i = 0; i < 1000; ++i) {
            expectA += i;
            expectB ^= expectA;
            expectC += expectB;
        }
        EXPECT_EQ(kept, c.stackKept ? 1000 : 0);
        EXPECT_EQ(a, expectA);
        EXPECT_EQ(b, expectB);
        EXPECT_EQ(c2, expectC);
        EXPECT_EQ(__builtin_frame_address(0), frameBefore);
    }
}

TEST_F(CheckedCall, PassesTheEntrysReturnValue) {
    void* result = nullptr;
    ASSERT_TRUE(platform::callEntryChecked(entry("kalindo_stack_clean"), &result));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(result) & 0xffffffff, 42u);
    EXPECT_FALSE(platform::callEntryChecked(entry("kalindo_stack_minus8"), &result));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(result) & 0xffffffff, 2u);
    EXPECT_TRUE(platform::callEntryChecked(entry("kalindo_stack_clean"), nullptr));
}

struct ControlState {
    bool directionFlag;
    std::uint32_t mxcsr;
    std::uint16_t x87;
};

ControlState ReadControlState() {
    std::uint64_t flags = 0;
    std::uint32_t mxcsr = 0;
    std::uint16_t x87 = 0;
    asm volatile("pushfq\n\tpopq %0\n\tstmxcsr %1\n\tfnstcw %2" : "=r"(flags), "=m"(mxcsr), "=m"(x87));
    return {(flags & 0x400) != 0, mxcsr, x87};
}

// An entry that sets the direction flag and changes rounding and exception masks: after the call the
// program computes and copies exactly as before.
TEST_F(CheckedCall, RestoresTheDirectionFlagAndTheFloatingPointControls) {
    EntryAddress address = entry("kalindo_flags_disturb");
    ASSERT_NE(address, nullptr);
    const ControlState before = ReadControlState();
    ASSERT_FALSE(before.directionFlag);
    void* result = nullptr;
    EXPECT_TRUE(platform::callEntryChecked(address, &result));
    const ControlState after = ReadControlState();
    EXPECT_FALSE(after.directionFlag);
    EXPECT_EQ(after.mxcsr & ~0x3fu, before.mxcsr & ~0x3fu) << std::hex << after.mxcsr;
    EXPECT_EQ(after.x87, before.x87) << std::hex << after.x87;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(result) & 0xffffffff, 7u);

    // To nearest, 1/10 rounds up in its last bit, in both units; toward zero it would not.
    volatile double one = 1.0, ten = 10.0;
    EXPECT_EQ(one / ten, 0x1.999999999999ap-4);
    volatile long double oneL = 1.0L, tenL = 10.0L;
    EXPECT_EQ(oneL / tenL, 0xc.cccccccccccccccdp-7L);
    std::vector<char> source(1 << 20, 'k'), target(1 << 20, 0);
    std::memcpy(target.data(), source.data(), source.size());
    EXPECT_EQ(target, source);
}

// An entry may run a nested event loop that calls further entries through the thunk; the inner call's
// verdict must not leak into the outer one, in either direction.
LibraryHandle NestedStack = nullptr;
bool NestedVerdict = true;
void CallPlus8FromInside() {
    NestedVerdict =
        platform::callEntryChecked(platform::findEntry(NestedStack, "kalindo_stack_plus8"), nullptr);
}

TEST_F(CheckedCall, NestedCallsKeepTheirOwnFrames) {
    LibraryHandle recording = platform::loadLibrary(testsupport::testLibraryPath("recording.dll"));
    ASSERT_NE(recording, nullptr) << dlerror();
    auto setCallback =
        reinterpret_cast<void (*)(void (*)())>(platform::findEntry(recording, "kalindo_set_callback"));
    ASSERT_NE(setCallback, nullptr);
    NestedStack = stack;
    setCallback(CallPlus8FromInside);
    EXPECT_TRUE(platform::callEntryChecked(platform::findEntry(recording, "kalindo_test_nesting"), nullptr));
    EXPECT_FALSE(NestedVerdict);
    setCallback(nullptr);
    platform::releaseLibrary(recording);
}

TEST(Library, FindsEntriesByTheirExactBytes) {
    EXPECT_EQ(platform::loadLibrary(testsupport::testLibraryPath("absent.dll")), nullptr);
    LibraryHandle blocks = platform::loadLibrary(testsupport::testLibraryPath("resource_blocks.dll"));
    ASSERT_NE(blocks, nullptr) << dlerror();
    EXPECT_NE(platform::findEntry(blocks, "block_good"), nullptr);
    EXPECT_NE(platform::findEntry(blocks, "\xca\xb6\xce\xef"), nullptr);  // "识物" in GBK
    EXPECT_EQ(platform::findEntry(blocks, "识物"), nullptr);              // the same word in UTF-8
    EXPECT_EQ(platform::findEntry(blocks, "BLOCK_GOOD"), nullptr);
    EXPECT_EQ(platform::findEntry(blocks, "_block_good"), nullptr);
    EXPECT_EQ(platform::findEntry(nullptr, "block_good"), nullptr);
    platform::releaseLibrary(blocks);
}

TEST(Library, ReadableRangesStayInsideTheLibrary) {
    LibraryHandle blocks = platform::loadLibrary(testsupport::testLibraryPath("resource_blocks.dll"));
    ASSERT_NE(blocks, nullptr) << dlerror();
    auto call = [&](const char* name) {
        void* result = nullptr;
        EXPECT_TRUE(platform::callEntryChecked(platform::findEntry(blocks, name), &result));
        return static_cast<const char*>(result);
    };
    const char* good = call("block_good");
    const char* heap = call("block_outside");
    const void* elsewhere = reinterpret_cast<const void*>(&dlopen);  // in another library
    int onStack = 0;
    struct RangeCase {
        const char* what;
        LibraryHandle library;
        const void* address;
        long long length;
        bool readable;
    } cases[] = {
        {"count and block", blocks, good - 4, 16, true},
        {"empty range", blocks, good, 0, true},
        {"negative length", blocks, good, -1, false},
        {"past every segment", blocks, good, 1LL << 31, false},
        {"huge length", blocks, good, (1LL << 62), false},
        {"heap", blocks, heap, 8, false},
        {"stack", blocks, &onStack, 4, false},
        {"another library", blocks, elsewhere, 4, false},
        {"no library", nullptr, good, 4, false},
        {"null address", blocks, nullptr, 4, false},
    };
    for (const RangeCase& c : cases) {
        EXPECT_EQ(platform::isReadableInsideLibrary(c.library, c.address, c.length), c.readable) << c.what;
    }
    platform::releaseLibrary(blocks);
}

TEST(Library, ReleasingTheLastLoadUnmapsTheLibrary) {
    std::string path = testsupport::testLibraryPath("no_entry.dll");
    LibraryHandle first = platform::loadLibrary(path);
    LibraryHandle second = platform::loadLibrary(path);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(moduletest::IsMapped(path));
    platform::releaseLibrary(first);
    EXPECT_TRUE(moduletest::IsMapped(path)) << "each load is counted";
    platform::releaseLibrary(second);
    EXPECT_FALSE(moduletest::IsMapped(path));
}

}  // namespace
