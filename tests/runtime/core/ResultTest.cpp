// The result type: a value or the text of what failed, and a loud error when a caller reads
// the side it does not hold.
#include "runtime/core/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace runtime::core {
namespace {

// An even number gives a value and an odd one a failure, so half(8) holds 4 and half(7) holds "7
// is odd"; the tests then read both sides of such results.
Result<int> half(int n) {
    if (n % 2) return Failure{std::to_string(n) + " is odd"};
    return n / 2;
}

TEST(ResultTest, HoldsTheValueOrWhatFailed) {
    Result<int> even = half(8), odd = half(7);
    ASSERT_TRUE(even);
    EXPECT_EQ(*even, 4);
    EXPECT_EQ(even.valueOr(-1), 4);
    ASSERT_FALSE(odd);
    EXPECT_EQ(odd.error(), "7 is odd");
    EXPECT_EQ(odd.valueOr(-1), -1);
}

TEST(ResultTest, ReadingTheSideItDoesNotHoldThrows) {
    Result<int> odd = half(7), even = half(2);
    EXPECT_THROW((void)odd.value(), std::logic_error);
    EXPECT_THROW((void)even.error(), std::logic_error);
    // EXPECT_THROW checks only the type of the error, so the read is repeated here to look at its
    // text.
    try {
        (void)odd.value();
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("7 is odd"), std::string::npos) << "the failure says what had failed";
    }
    // With no value to carry, a default-constructed result counts as success.
    Result<void> done, failed = Failure{"no room"};
    EXPECT_TRUE(done);
    EXPECT_THROW((void)done.error(), std::logic_error);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "no room");
}

TEST(ResultTest, AValueMovesOutWithoutACopy) {
    Result<std::unique_ptr<int>> made = std::make_unique<int>(5);
    ASSERT_TRUE(made);
    // Calling value on the moved result lets the pointer, which cannot be copied, leave it.
    std::unique_ptr<int> taken = std::move(made).value();
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, 5);
    // The result still holds its value side, now an emptied pointer.
    EXPECT_EQ(made->get(), nullptr);
}

} // namespace
} // namespace runtime::core
