/*
 * Checks how typed values are shown as text and how their bytes travel to and from files. The dump
 * cases compare whole strings in brief and verbose form, while the file cases work in a TempFolder
 * and compare raw bytes. Failed calls are also checked for what they leave behind: the value or
 * the file keeps its earlier content.
 */
#include "values/value_file.h"

#include <gtest/gtest.h>

#include "core/error_info.h"
#include "core/host_string.h"
#include "tests/support/temp_folder.h"
#include "tests/support/values.h"

namespace zdoldb {
namespace {

using enum TypeCode;
using namespace std::string_literals;

TEST(ValueText, ShowsTheValueOrWhyThereIsNone) {
    // The binary part lists bytes as stored, low byte first: 171 is 0x00AB, so it shows as AB00.
    const struct {
        CNatTypedValue value;
        TextView brief, verbose;
    } kCases[] = {
        {{}, u"<Empty>", u"<Empty>"},
        {CNatTypedValue::Null(Int32), u"<NULL>", u"Type=8, Len=4, Value=<NULL>"},
        {CNatTypedValue::From(int16_t{171}), u"171", u"Type=7, Len=2, Value=171, Value(binary)=AB00"},
        {ValueOf(Decimal, u"1.5"), u"1.5", u"Type=13, Len=18, Value=1.5"},
        {CNatTypedValue(Type160), u"<ERROR>", u"Type=160, Len=0, Value=<ERROR>"},
    };
    for (const auto& [value, brief, verbose] : kCases) {
        EXPECT_EQ(DumpTypedValue(value), brief);
        EXPECT_EQ(DumpTypedValue(value, DumpForm::Verbose), verbose);
    }

    // Each '3' is byte 0x33, so its hex form is "33". Len=601 counts the terminator, and the
    // binary part stops after 500 bytes, which gives 1000 digits.
    CNatVmString text;
    EXPECT_EQ(nTypedValueToVmString(text, CNatTypedValue::FromAnsi(std::string(600, '3')), u"v: ",
                                    DumpForm::Verbose),
              Status::Ok);
    EXPECT_TRUE(text.view().starts_with(u"v: Type=19, Len=601, Value=333"));
    EXPECT_TRUE(text.view().ends_with(u"(first 500 bytes only) " + CNatString(1000, u'3')));
    // The string still holds the long dump, so the exact match below shows that it is replaced,
    // not appended to.
    EXPECT_EQ(nTypedValueToVmStringOrNull(text, nullptr, DumpForm::Brief), Status::Ok);
    EXPECT_EQ(CNatString(text.view()), u"<NULL>");
}

TEST(ValueFile, LoadsEveryByteAsTheKindAsked) {
    const TempFolder folder;
    // Embedded zeros show that the length comes from the file and not from a terminator.
    for (const std::string& bytes : {""s, "a\0b\0"s, std::string(40'000, 'x')}) {
        const std::u16string path = folder.Write(u"value", bytes);
        for (const auto& [content, type] : {std::pair(FileContent::Binary, VmBuffer),
                                            {FileContent::AnsiText, VmAnsiString},
                                            {FileContent::WideText, VmString}}) {
            CNatTypedValue value = CNatTypedValue::Null(Int32);
            ASSERT_TRUE(bLoadValueFromFile(value, path, content, nullptr));
            EXPECT_EQ(value.word(), nValueOf(type));
            EXPECT_EQ(StringOf(value.bytes()), bytes);
        }
    }
}

TEST(ValueFile, SavesTheDataFormAndKeepsTheFileWhenThereIsNone) {
    const TempFolder folder;
    const std::u16string path = folder.Write(u"value", "a longer, earlier content");
    ASSERT_TRUE(bSaveValueToFile(CNatTypedValue::FromText(u"ab"), path, nullptr));
    // Two 16-bit units and a 16-bit terminator make six bytes; nothing of the longer old content
    // may remain behind them.
    EXPECT_EQ(folder.Read(u"value"), "a\0b\0\0\0"s);

    CNatErrorInfo error;
    // A Decimal is refused before the file is cut, so the six bytes of the first save survive.
    EXPECT_FALSE(bSaveValueToFile(ValueOf(Decimal, u"1"), path, &error));
    EXPECT_TRUE(error.bHasError());
    EXPECT_EQ(folder.Read(u"value").size(), 6u);

    // Null, unlike the Decimal, saves successfully and empties the file.
    ASSERT_TRUE(bSaveValueToFile(CNatTypedValue::Null(Int32), path, nullptr));
    EXPECT_EQ(folder.Read(u"value"), "");
}

TEST(ValueFile, AFileThatCannotBeOpenedIsNamedInTheError) {
    const TempFolder folder;
    // The folder "absent" is not created here, so opening fails for reading and for writing alike.
    const std::u16string path = folder.PathOf(u"absent/value");
    CNatTypedValue value = CNatTypedValue::From(int32_t{7});
    CNatErrorInfo loading, saving;
    EXPECT_FALSE(bLoadValueFromFile(value, path, FileContent::Binary, &loading));
    EXPECT_FALSE(bSaveValueToFile(value, path, &saving));
    EXPECT_EQ(value.ToInt64(), 7);
    for (const CNatErrorInfo* info : {&loading, &saving}) {
        EXPECT_EQ(info->error().nGetId(), Err::CannotOpen);
        EXPECT_EQ(info->error().GetInfoNumber(EIT_NATIVECODE), nValueOf(Err::CannotOpen));
        EXPECT_NE(TextView(info->error().pszGetMessage()).find(path), kNotFound);
    }
}

}  // namespace
}  // namespace zdoldb
