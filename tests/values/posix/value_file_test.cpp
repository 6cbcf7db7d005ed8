// Files that open and then fail.
#include "values/value_file.h"

#include <gtest/gtest.h>

#include "core/error_info.h"
#include "tests/support/values.h"

namespace zdoldb {
namespace {

TEST(ValueFile, AFailureAfterTheOpenIsTheStreamsError) {
    CNatTypedValue value = CNatTypedValue::From(int32_t{7});

    CNatErrorInfo saving;
    EXPECT_FALSE(bSaveValueToFile(value, u"/dev/full", &saving));
    EXPECT_EQ(saving.error().nGetSystemCode(), ERROR_DISK_FULL);
    EXPECT_EQ(CNatString(saving.error().pszGetInfoText(EIT_SRCFILE)), u"/dev/full");

    // This one cannot tell its size.
    CNatErrorInfo loading;
    EXPECT_FALSE(bLoadValueFromFile(value, u"/proc/self/status", FileContent::Binary, &loading));
    EXPECT_NE(loading.error().nGetSystemCode(), ERROR_SUCCESS);
    EXPECT_EQ(value.ToInt64(), 7);
}

}  // namespace
}  // namespace zdoldb
