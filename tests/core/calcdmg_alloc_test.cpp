// The damage formula runs six times per damage row on every slider step, so it must not touch the
// heap. This file replaces the global allocation functions of the test program with ones that
// count while a test asks them to; outside that window they only forward to malloc and free.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "core/formula/damage_formula.h"
#include "core/program.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* allocateOrNull(std::size_t size) noexcept {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    return std::malloc(size == 0 ? 1 : size);
}

void* allocateAlignedOrNull(std::size_t size, std::align_val_t alignment) noexcept {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + align - 1) / align * align;
    return std::aligned_alloc(align, rounded == 0 ? align : rounded);
}

void* allocate(std::size_t size) {
    if (void* p = allocateOrNull(size)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    if (void* p = allocateAlignedOrNull(size, alignment)) return p;
    throw std::bad_alloc();
}

// Counts the allocations made while it lives.
class AllocationCounter {
  public:
    AllocationCounter() {
        allocations.store(0);
        counting.store(true);
    }
    ~AllocationCounter() { counting.store(false); }
    long count() const { return allocations.load(); }
};

}  // namespace

// Every replaceable form is replaced, the nothrow ones too (std::stable_sort asks for its buffer
// with nothrow new): a form left to the library would allocate with its own new and free here,
// which AddressSanitizer reports as a mismatched pair.
void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocateOrNull(size);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateAlignedOrNull(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateAlignedOrNull(size, alignment);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

using helper::BaseSectionItem;

TEST(CalcDmgAllocation, TheCounterSeesAnAllocation) {
    std::vector<BaseSectionItem> built;
    {
        AllocationCounter counter;
        built.emplace_back(100, "a stat key too long for the string's own buffer");
        EXPECT_GE(counter.count(), 2);  // the vector's storage and the long key
    }
    EXPECT_EQ(built.size(), 1u);
}

// std::stable_sort takes its buffer with nothrow new; that form is counted and freed here too.
TEST(CalcDmgAllocation, TheCounterSeesANothrowAllocation) {
    std::vector<int> values(64);
    for (int i = 0; i < 64; ++i) values[i] = (i * 37) % 64;
    long counted = 0;
    {
        AllocationCounter counter;
        std::stable_sort(values.begin(), values.end());
        int* single = new (std::nothrow) int(7);
        int* several = new (std::nothrow) int[3]{1, 2, 3};
        counted = counter.count();
        delete single;
        delete[] several;
    }
    EXPECT_GE(counted, 3);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

TEST(CalcDmgAllocation, NoAllocationOnAnyPath) {
    variables = Variables{};
    Variables& v = variables;
    v.totalatk = 2000, v.totaldef = 900, v.totalhp = 21000, v.totalEM = 180, v.basicatk = 850;
    v.totalCRpercent = 60, v.totalCDpercent = 140, v.aggravateflatDMG = 1200;
    v.spreadflatDMG = 1300, v.shenheepressOn = true, v.faruzantalentOn = true;
    v.mikac6On = true, v.yunjinqOn = true, v.echo4On = true, v.foliarOn = true;
    v.hunterOn = true;
    const std::vector<BaseSectionItem> sections = {
        BaseSectionItem(176.5, "allatk"), BaseSectionItem(30, "alldef"),
        BaseSectionItem(5, "allHP"),      BaseSectionItem(80, "allEM"),
        BaseSectionItem(250, "fix"),      BaseSectionItem(10, "other")};
    const std::vector<double> bonuses = {12.5, 20};
    constexpr std::string_view kElements[] = {"pyro", "hydro",  "electro",  "cryo", "anemo",
                                              "geo",  "dendro", "physical", "diy"};
    constexpr std::string_view kKinds[] = {"normal", "charged", "plunge",
                                           "skill",  "burst",   "other"};
    constexpr std::string_view kModes[] = {"nc", "exp", "c", "other"};
    constexpr std::string_view kWords[] = {"",     "atk10", "atk58", "cr10", "cr39", "cd10",
                                           "cd78", "dmg10", "em100", "em23", "none"};

    // A build for each weapon whose passive the formula applies itself.
    std::vector<std::unique_ptr<GlobalState>> builds;
    for (const char* weapon : {"12510", "14506", "11512", "15511", "13415", "15502"}) {
        builds.push_back(std::make_unique<GlobalState>([] {}));
        builds.back()->setWeaponSelect(weapon);
        builds.back()->setWeaponRef(3);
    }
    // The program's instance is created on first use; that is not the formula's allocation.
    (void)program::state();

    double sum = 0;
    long calls = 0;
    long counted = 0;
    {
        AllocationCounter counter;
        for (const auto& build : builds) {
            const GlobalState& gs = *build;
            for (std::string_view element : kElements) {
                for (std::string_view kind : kKinds) {
                    for (std::string_view mode : kModes) {
                        for (std::string_view word : kWords) {
                            const helper::DamageOptions options{
                                .alonebonusCD = 10,
                                .alonebonusCR = 5,
                                .bonusstring = word,
                                .ignoreDef = 20,
                                .ignorereaction = word.size() % 2 == 1};
                            sum += helper::calcDMG(v, gs, sections, bonuses,
                                                   helper::damageElementFromWord(element),
                                                   helper::attackKindFromWord(kind),
                                                   helper::damageModeFromWord(mode), options);
                            sum += helper::calcDMG(variables, program::state(), sections, bonuses,
                                                   element, kind, mode, options);
                            calls += 2;
                        }
                    }
                }
            }
        }
        counted = counter.count();
    }
    EXPECT_EQ(counted, 0) << "over " << calls << " calls";
    EXPECT_GT(sum, 0.0);
    variables = Variables{};
}

}  // namespace
