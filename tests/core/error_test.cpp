/*
 * Follows an error from its making to its reader. Failure gathers the details and either throws
 * them or reports them to a CNatErrorInfo, which keeps the first CXError and nests later ones, and
 * which can hand its content over as an IErrorInfo. Some tests reach objects by table position and
 * byte offset, so the order of virtual functions and the field layout are part of what is checked.
 */
#include "core/error.h"

#include <gmock/gmock.h>

#include "core/containers.h"
#include "core/failure.h"
#include "core/messages.h"
#include "tests/support/services.h"

namespace zdoldb {
namespace {

using testing::HasSubstr;

// Takes the wording from the error's own definition, so a changed text does not break these tests.
// The id must have a definition.
CNatString MessageOf(Err id, TextView insert = {}) { return MessageText(pFindErrorDef(id)->message, insert); }

CNatString Lines(std::initializer_list<CNatString> lines) {
    return CNatStringList(lines).JoinStrings(kNewLine);
}

// Calls an operation by its position, as the runtime does.
template <class Result, class... Arguments>
Result CallSlot(void* object, size_t position, Arguments... arguments) {
    // The object starts with a pointer to its function table. The entry is called with the object
    // as an ordinary first argument, which relies on the platform passing this the same way;
    // result and argument types must match the real function.
    return (*static_cast<Result (***)(void*, Arguments...)>(object))[position](object, arguments...);
}

struct Server : IErrorContext {
    void AddInfoToError(CXError& error) const override { error.SetInfoItem(EIT_INFOSERVEUR, u"server"); }
};

TEST(Error, SetErrorStartsAfreshAndSetErrorKeepDoesNot) {
    CXError error;
    error.SetInfoItem(EIT_ADOCODE, 1);
    error.SetError(Err::UnknownItem, u"Name");
    EXPECT_EQ(error.GetInfoNumber(EIT_ADOCODE), std::nullopt);

    error.SetInfoItem(EIT_ADOCODE, -2147217873);
    error.SetErrorKeep(Err::DuplicateKey, u"T");
    EXPECT_EQ(error.nGetId(), Err::DuplicateKey);
    EXPECT_EQ(error.nGetLevel(), ErrorLevel::Recoverable);
    EXPECT_EQ(error.GetInfoNumber(EIT_ADOCODE), -2147217873);
    // The newer message goes in front of the older one, and messageIds has the same order.
    EXPECT_EQ(Lines({MessageOf(Err::DuplicateKey, u"T"), MessageOf(Err::UnknownItem, u"Name")}),
              error.pszGetMessage());
    EXPECT_EQ(error.messageIds()[0], pFindErrorDef(Err::DuplicateKey)->message);
}

TEST(Error, WhatHasNoDefinitionOrTextLeavesATrace) {
    CXError error;
    // An unknown id leaves error number and level as they were and is noted in the extra text
    // instead.
    error.SetError(Err{999});
    error.AddMessage(Msg{7});
    error.AppendMessage(Msg{0xFFFFFFFF});
    // Empty text adds no line, and neither does the message 0xFFFFFFFF above.
    error.AppendExtraText(u"");
    error.PrependExtraText(u"first");

    EXPECT_EQ(error.nGetId(), Err::None);
    EXPECT_EQ(error.nGetLevel(), ErrorLevel::Ordinary);
    EXPECT_EQ(error.messageIds().size(), 1u);
    EXPECT_EQ(Lines({u"first",
                     u"##(CXError)-Pas de definition d'erreur dans gstErrorDef pour l'identifiant <999>##",
                     u"##(CXError)-Ressource <7> non chargée##"}),
              error.pszGetExtraText());
}

TEST(Error, AnItemHoldsOneValueOfItsKind) {
    CXError error;
    error.SetFileItem(u"", u"item");
    error.SetInfoItem(EIT_SRCFILE, u"old");
    // The new text lies inside the value it replaces, so it must be copied before the old one is
    // freed. "old" becomes "ld".
    error.SetInfoItem(EIT_SRCFILE, error.pszGetInfoText(EIT_SRCFILE) + 1);
    error.SetInfoItem(EIT_SRCFILE, static_cast<const char16_t*>(nullptr));
    // A null text or a number does not fit this text item and leaves "ld" in place.
    error.SetInfoItem(EIT_SRCFILE, 5);
    error.SetInfoItem(InfoItem{34}, u"of no kind");
    // The smallest 64-bit number has no positive counterpart, so formatting cannot simply negate
    // it.
    error.SetInfoItem(EIT_RECNUM, INT64_MIN);
    error.SetInfoItem(EIT_BASECODE, -1);
    error.SetInfoItem(EIT_ODBCCODE, u"");
    error.SetInfoItem(EIT_PILEZL, u"bulky");

    EXPECT_EQ(error.Dump(DumpOption::Items | DumpOption::Compact),
              Lines({u"EIT_SRCFILE : <ld>", u"EIT_RECNUM : <-9223372036854775808>", u"EIT_BASECODE : <-1>"}));
}

TEST(Error, ACountedObjectStaysWithinItsModule) {
    auto* object = new CXError;
    // The test's own reference keeps the object alive beyond the errors, so that the count can be
    // read at the end.
    object->AddRef();
    {
        CXError error, foreignCopy(kModuleNumber + 1), foreignHeir(kModuleNumber + 1);
        error.SetInfoObject(EIT_DATAACCESS, object);
        // Setting the object that is already there must not drop its last reference along the way.
        error.SetInfoObject(EIT_DATAACCESS, object);
        CXError copy = error;
        // The target belongs to another module number, so neither copying nor moving hands it the
        // object; the copy within the module above does share it.
        foreignCopy.Assign(error);
        foreignHeir.CXErrorMove(error);

        EXPECT_EQ(copy.pGetInfoObject(EIT_DATAACCESS), object);
        EXPECT_EQ(foreignCopy.pGetInfoObject(EIT_DATAACCESS), nullptr);
        EXPECT_EQ(foreignHeir.pGetInfoObject(EIT_DATAACCESS), nullptr);
    }
    // Zero means that the errors gave back every reference they took.
    EXPECT_EQ(object->Release(), 0u);
}

TEST(Error, TheRuntimeFillsItInPlace) {
    // Two table positions and two byte offsets within CXError. A virtual function or field added
    // ahead of them shifts these numbers.
    constexpr size_t kStrAssign = 4, kStrAppend = 5, kSecondContext = 152, kSecondContextNumber = 160;
    CXError error;
    auto* context = reinterpret_cast<char16_t**>(reinterpret_cast<char*>(&error) + kSecondContext);
    CallSlot<char16_t*>(&error, kStrAssign, context, u"Window");
    CallSlot<char16_t*>(&error, kStrAppend, context, u".Button");
    *reinterpret_cast<uint16_t*>(reinterpret_cast<char*>(&error) + kSecondContextNumber) = 3;

    // Dumping a copy also proves that the copy takes over a context written from outside.
    EXPECT_EQ(CXError(error).Dump(DumpOption::Context), u"Context: Window.Button, number 3\r\n");
}

TEST(Error, ADumpNamesEmptySectionsUnlessToldNotTo) {
    CXError error;
    EXPECT_THAT(ToUtf8(error.Dump(DumpOption::AllSections)),
                HasSubstr("No message\r\n\r\nError code: 0\r\n"));
    // With SkipEmpty the sections without content vanish, but error code and level are still
    // shown.
    EXPECT_EQ(error.Dump(DumpOption::AllSections | DumpOption::SkipEmpty),
              u"Error code: 0\r\nLevel: no error\r\n");
}

TEST(Failure, BuildsTheWholeError) {
    const Server server;
    CNatErrorInfo info;
    // bReport returns false, so a failing function can return its result directly.
    EXPECT_FALSE(Failure(Err::UnknownItem, u"Price")
                     .On(u"Orders", u"Price")
                     .At(Unit::DataFile, Site{17})
                     .WithDetail(u"detail")
                     .In(&server)
                     .bReport(&info));

    // The two names given to On become the logical table and the item, the error's id 6 comes back
    // as EIT_NATIVECODE, and the server item is added by the context passed to In.
    EXPECT_EQ(Lines({u"Message: " + MessageOf(Err::UnknownItem, u"Price"), u"", u"Error code: 6",
                     u"Level: error", u"", u"Module: zd280oldb64.dll (01F280075p - 28.0.62.0)", u"",
                     u"Diagnostics:", u"IEZDOLDB=3.17", u"Module=<ZDOLDB>", u"Version=<28.0.62.0>", u"detail",
                     u"Further information:", u"EIT_LOGICALTABLENAME : <Orders>", u"EIT_ITEMNAME : <Price>",
                     u"EIT_NATIVECODE : <6>", u"EIT_INFOSERVEUR : <server>"}),
              info.pszGetFullText());
}

TEST(Failure, IsThrownAsTheModulesError) {
    try {
        Failure(Err::MoveFailed).Throw();
    } catch (const _CXErrorModule17& error) {
        EXPECT_EQ(error.GetInfoNumber(EIT_NATIVECODE), 170145);
    }
}

TEST(Failure, LetsTheRuntimeDescribeAConversion) {
    CNatErrorInfo info;
    Failure::BuildModuleError(Status::TextNotConvertible, TypeCode::VmString, TypeCode::Int32)
        .On(u"T")
        .bReport(&info);
    EXPECT_EQ(info.nGetCode(), ErrorCode::Failure);
    // The types appear as the numbers of their type codes, and this kind of error carries no
    // native code.
    EXPECT_THAT(ToUtf8(info.error().pszGetMessage()), HasSubstr("type 16 cannot be converted to type 8"));
    EXPECT_EQ(info.error().GetInfoNumber(EIT_NATIVECODE), std::nullopt);
}

TEST(ErrorInfo, TheFirstErrorWinsAndLaterOnesAreNested) {
    const Server server;
    CNatErrorInfo info;
    Failure(Err::UnknownItem, u"a").bReport(&info);
    // Neither the code nor the server of this second report may reach the first error.
    Failure(Err::NotSupported).WithCode(ErrorCode::NotOffered).In(&server).bReport(&info);
    Failure(Err::RowLost).bReport(&info);
    info.AppendExtraText(u"about the last");

    EXPECT_EQ(info.nGetCode(), ErrorCode::Failure);
    EXPECT_EQ(info.nGetErrorId(), nValueOf(Err::UnknownItem));
    EXPECT_EQ(info.nGetLastErrorId(), Err::RowLost);
    EXPECT_EQ(info.error().pszGetInfoText(EIT_INFOSERVEUR), nullptr);
    // The first error's message also shows the text of the second, but not that of the third.
    EXPECT_EQ(Lines({MessageOf(Err::UnknownItem, u"a"), MessageOf(Err::NotSupported)}),
              info.error().pszGetMessage());
    EXPECT_THAT(ToUtf8(CXError(info.error()).Dump(DumpOption::NestedErrors | DumpOption::ExtraText)),
                HasSubstr("----- Nested error 2 -----\r\n\r\nMessage: "));
    // Text appended after several reports belongs to the latest error, not to the first.
    EXPECT_TRUE(TextOf(info.pLastError()->pszGetExtraText()) == u"about the last");

    info.Reset();
    EXPECT_FALSE(info.bHasError());
}

TEST(ErrorInfo, OutOfMemoryIsAnErrorWithoutACode) {
    CNatErrorInfo info;
    info.SetOutOfMemory();
    EXPECT_TRUE(info.bHasError());
    // Code that looks at nGetCode alone would miss this error; bHasError is the test to use.
    EXPECT_EQ(info.nGetCode(), ErrorCode::NotSet);
    EXPECT_EQ(info.error().nGetSystemCode(), 14u);
    EXPECT_EQ(MessageText(Msg::OutOfMemory), info.error().pszGetMessage());
}

TEST(ErrorInfo, TheRuntimeReadsItByPosition) {
    IErrorInfo* handed = nullptr;
    for (const Err id : {Err::RowLost, Err::DuplicateKey}) {
        CNatErrorInfo info;
        Failure(id).On(u"T").WithCode(ErrorCode::DuplicateKey).bReport(&info);
        // Handing over empties info, which is destroyed right afterwards, so the receiver must not
        // depend on it. The same pointer is used twice and in the end describes the second error.
        info.HandOver(&handed);
        EXPECT_EQ(info.nGetErrorId(), 0u);
    }

    EXPECT_THAT(ToUtf8(CallSlot<const char16_t*>(handed, 6)), HasSubstr("170104"));
    EXPECT_EQ(CallSlot<uint32_t>(handed, 7), 170104u);
    EXPECT_EQ(CallSlot<int32_t>(handed, 8), 3);
    EXPECT_TRUE(TextOf(CallSlot<const char16_t*>(handed, 9)) == u"T");
    EXPECT_EQ(CallSlot<const char16_t*>(handed, 10), nullptr);
    EXPECT_EQ(CallSlot<CXError*>(handed, 11)->nGetId(), Err::DuplicateKey);
    EXPECT_EQ(CallSlot<uint32_t>(handed, 12), 2u);
    // This entry resets the object: the code read through entry 8 changes from 3 to -1.
    CallSlot<void>(handed, 19);
    EXPECT_EQ(CallSlot<int32_t>(handed, 8), -1);
    // Entry 5 gives back the reference; 0 says it was the last, so handed must not be used again.
    EXPECT_EQ(CallSlot<uint32_t>(handed, 5), 0u);
}

}  // namespace
}  // namespace zdoldb
