#include "tests/perf/machine_snapshot.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace vexmor::test {

MachineSnapshot MachineSnapshot::Take(const FrameBuffer& frame) {
    MachineSnapshot s;
    TakeSnapshot(s.machine);
    s.picture = frame.pixels;
    return s;
}

void MachineSnapshot::Restore(FrameBuffer& frame) const {
    RestoreSnapshot(machine);
    frame.pixels = picture;
}

namespace {

template <typename T>
struct IsStdArray : std::false_type {};
template <typename E, std::size_t N>
struct IsStdArray<std::array<E, N>> : std::true_type {};

// Collects the names of the variables that differ: with both values for a number, with the
// first differing index for an array, by name alone for an aggregate.
class Differences {
  public:
    template <typename T>
    void Compare(const char* name, const T& expected, const T& actual) {
        if (expected == actual) return;
        any_ = true;
        out_ << ' ' << name;
        if constexpr (IsStdArray<T>::value) {
            for (std::size_t i = 0; i < expected.size(); ++i) {
                if (expected[i] == actual[i]) continue;
                out_ << '[' << i << ']';
                Values(expected[i], actual[i]);
                return;
            }
        } else {
            Values(expected, actual);
        }
    }
    // The image is shared between snapshots: compared by its bytes, not by where they are.
    void Compare(const char* name, const StoredCartridge& expected, const StoredCartridge& actual) {
        CartridgeBanks e = expected.banks;
        CartridgeBanks a = actual.banks;
        e.image = a.image = nullptr;
        Compare<CartridgeBanks>(name, e, a);
        Compare("cartridge RAM", expected.ram, actual.ram);
        const CartridgeBanks& eb = expected.banks;
        const CartridgeBanks& ab = actual.banks;
        const std::vector<uint8_t> none;
        Compare("cartridge image", eb.image ? *eb.image : none, ab.image ? *ab.image : none);
    }
    void Compare(const char* name, const std::vector<uint8_t>& expected,
                 const std::vector<uint8_t>& actual) {
        if (expected == actual) return;
        any_ = true;
        out_ << ' ' << name;
        if (expected.size() != actual.size()) {
            out_ << " (" << expected.size() << " != " << actual.size() << " bytes)";
            return;
        }
        const auto differ = std::mismatch(expected.begin(), expected.end(), actual.begin());
        Values(*differ.first, *differ.second);
    }
    bool Any() const { return any_; }
    std::string Text() const { return out_.str(); }

  private:
    template <typename T>
    void Values(const T& expected, const T& actual) {
        if constexpr (std::is_arithmetic_v<T>) {
            out_ << " (" << +expected << " != " << +actual << ')';
        } else if constexpr (std::is_enum_v<T>) {
            out_ << " (" << +static_cast<std::underlying_type_t<T>>(expected)
                 << " != " << +static_cast<std::underlying_type_t<T>>(actual) << ')';
        }
    }

    std::ostringstream out_;
    bool any_ = false;
};

}  // namespace

namespace {

::testing::AssertionResult Compared(const std::vector<uint8_t>* expectedPicture,
                                    const std::vector<uint8_t>* actualPicture,
                                    const vexmor::MachineSnapshot& e,
                                    const vexmor::MachineSnapshot& a,
                                    std::initializer_list<std::string_view> leftOut) {
    Differences d;
    if (expectedPicture) d.Compare("picture", *expectedPicture, *actualPicture);
    std::size_t leftOutFound = 0;
    const auto compared = [&](std::string_view name) {
        const bool out = std::find(leftOut.begin(), leftOut.end(), name) != leftOut.end();
        leftOutFound += out ? 1 : 0;
        return !out;
    };
#define VEXMOR_COMPARE(member, variable, ...) \
    if (compared(#variable)) d.Compare(#variable, e.member, a.member);
    VEXMOR_MACHINE_VARIABLES(VEXMOR_COMPARE)
#undef VEXMOR_COMPARE
    if (leftOutFound != leftOut.size())
        return ::testing::AssertionFailure() << "a variable left out is not in the machine's list";
    d.Compare("undocumented opcodes", e.undocumented, a.undocumented);
    if (!d.Any()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "differs in" << d.Text();
}

}  // namespace

::testing::AssertionResult SameMachine(const MachineSnapshot& expected,
                                       const MachineSnapshot& actual,
                                       std::initializer_list<std::string_view> leftOut) {
    return Compared(&expected.picture, &actual.picture, expected.machine, actual.machine, leftOut);
}

::testing::AssertionResult SameMachine(const vexmor::MachineSnapshot& expected,
                                       const vexmor::MachineSnapshot& actual,
                                       std::initializer_list<std::string_view> leftOut) {
    return Compared(nullptr, nullptr, expected, actual, leftOut);
}

}  // namespace vexmor::test
