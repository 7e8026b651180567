#include "tests/driver/driver_test_support.h"

#include <algorithm>
#include <iostream>
#include <sstream>

namespace vexmor::test {

void DriverTest::Start(std::string_view stem) {
    stem_ = stem;
    LoadAndReset(stem);
    MarkPicture();
}

uint16_t DriverTest::Label(std::string_view label) const {
    return static_cast<uint16_t>(Symbol(stem_, label) & kAddressMask);
}

void DriverTest::MarkPicture() {
    std::fill(picture_.pixels.begin(), picture_.pixels.end(), kUntouched);
}

::testing::AssertionResult DriverTest::RowIs(int line, const std::vector<Span>& spans) const {
    const int y = 299 - line;
    for (std::size_t s = 0; s < spans.size(); ++s) {
        const int end = s + 1 < spans.size() ? spans[s + 1].from : 160;
        for (int x = spans[s].from; x < end; ++x) {
            // Both bitmap pixels of an emulated pixel hold its colour.
            const std::size_t at = static_cast<std::size_t>(y * 320 + 2 * x);
            if (picture_.pixels[at] != spans[s].colour ||
                picture_.pixels[at + 1] != spans[s].colour) {
                std::ostringstream why;
                why << std::hex << "line " << std::dec << line << " pixel " << x << ": " << std::hex
                    << int{picture_.pixels[at]} << "h/" << int{picture_.pixels[at + 1]}
                    << "h, expected " << int{spans[s].colour} << "h";
                return ::testing::AssertionFailure() << why.str();
            }
        }
    }
    return ::testing::AssertionSuccess();
}

void DriverTest::TearDown() {
    if (HasFailure()) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string path =
            picture_.Save(std::string(info->test_suite_name()) + "." + info->name());
        std::cout << "picture saved to " << path << "\n";
    }
}

}  // namespace vexmor::test
