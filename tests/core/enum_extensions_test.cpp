/*
 * Checks the lookup that turns an enumerator's name into its value: exact names give the value,
 * while near misses throw an error that carries the rejected text.
 */
#include "core/util/enum_extensions.h"

#include "core/time/cooldown_time_unit.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Velkor::CooldownTimeUnit;
using Velkor::GetEnumValueFromString;

namespace sample {
// Second takes 5, one more than First. The values start below zero and have a gap, so a lookup
// that returned a name's position would fail.
VELKOR_ENUM(Sparse, None = -1, First = 4, Second)
}

TEST(GetEnumValueFromStringTest, ExactNamesGiveTheirValues) {
    EXPECT_EQ(GetEnumValueFromString<CooldownTimeUnit>("sec"), CooldownTimeUnit::sec);
    EXPECT_EQ(GetEnumValueFromString<CooldownTimeUnit>("min"), CooldownTimeUnit::min);
    EXPECT_EQ(GetEnumValueFromString<CooldownTimeUnit>("hour"), CooldownTimeUnit::hour);
    EXPECT_EQ(GetEnumValueFromString<CooldownTimeUnit>("day"), CooldownTimeUnit::day);
    EXPECT_EQ(GetEnumValueFromString<sample::Sparse>("None"), sample::Sparse::None);
    EXPECT_EQ(GetEnumValueFromString<sample::Sparse>("Second"), sample::Sparse::Second);
}

TEST(GetEnumValueFromStringTest, UnknownNamesThrowACatchableError) {
    // Case and surrounding spaces count, and "2" shows that digits aren't taken for a value.
    for (const char* name : {"Hour", "HOUR", " hour", "hour ", "", "2", "week"}) {
        SCOPED_TRACE(name);
        try {
            GetEnumValueFromString<CooldownTimeUnit>(name);
            // Reached only when the call returns, so a wrongly accepted name can't pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const Velkor::UnknownEnumNameError& e) {
            EXPECT_EQ(e.name(), name);
        }
    }
    // Callers that only know the standard error still catch it.
    EXPECT_THROW(GetEnumValueFromString<sample::Sparse>("first"), std::invalid_argument);
}

}  // namespace
