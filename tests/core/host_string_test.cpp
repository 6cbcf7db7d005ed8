/*
 * Checks the reference-counted string whose header lies directly before its text. The fixture
 * counts live strings around each test, while the tests change shared and unshared strings, refuse
 * allocations, edit the header and convert between code pages. The last one covers passwords,
 * which are stored scrambled.
 */
#include "core/host_string.h"

#include "tests/support/services.h"

namespace zdoldb {
namespace {

class HostString : public testing::Test {
protected:
    // The strings of the test body are gone by now, so any difference is a leaked or doubly
    // released string.
    void TearDown() override { EXPECT_EQ(nLiveHostStrings(), m_liveAtStart); }

    static HostStringHeader& HeaderOf(const CNatVmString& string) {
        // An empty string has a null pointer and no header, so this needs a string with text.
        return static_cast<HostStringHeader*>(string.get())[-1];
    }

    const int64_t m_liveAtStart = nLiveHostStrings();
};

// One operation and the text it must give. Two of the operations read from the string they change,
// so their source must stay valid while memory is replaced or extended.
struct Change {
    Status (*apply)(CNatVmString&);
    TextView result;
};

// Each starts from "1,5".
const Change kChanges[] = {
    {[](CNatVmString& s) { return s.nAssign(u"a longer text"); }, u"a longer text"},
    {[](CNatVmString& s) { return s.nAssign(s.view().substr(1)); }, u",5"},
    {[](CNatVmString& s) { return s.nAppend(u"0"); }, u"1,50"},
    {[](CNatVmString& s) { return s.nAppend(s.view()); }, u"1,51,5"},
    {[](CNatVmString& s) { return s.nTruncate(1); }, u"1"},
    {[](CNatVmString& s) { return s.nReplaceCommaWithPoint(); }, u"1.5"},
    {[](CNatVmString& s) { return s.nReserveBytes(100); }, u"1,5"},
    {[](CNatVmString& s) { return s.nSetFromAnsi(s.ansi().substr(0, 1), CodePage::Western); }, u"1"},
};

TEST_F(HostString, AChangeNeverShowsThroughAnotherReference) {
    for (const Change& change : kChanges) {
        // This one is the sole owner of its memory; shared must part from original before it
        // changes.
        CNatVmString alone = CNatVmString::FromText(u"1,5");
        const CNatVmString original = CNatVmString::FromText(u"1,5");
        CNatVmString shared = original;

        for (CNatVmString* string : {&alone, &shared}) {
            EXPECT_EQ(change.apply(*string), Status::Ok);
            EXPECT_EQ(CNatString(string->view()), change.result);
            // Reading up to the terminator shows that it moved along with the length.
            EXPECT_EQ(CNatString(string->psz()), change.result);
        }
        EXPECT_EQ(CNatString(original.psz()), u"1,5");
        // The changed string has let go of the common memory, even where its text stayed the same.
        EXPECT_FALSE(original.bIsShared());
    }
}

TEST_F(HostString, ARefusedAllocationLeavesNothingHalfWritten) {
    const CNatVmString original = CNatVmString::FromText(u"1,5");
    for (const Change& change : kChanges) {
        CNatVmString string = original;
        // Refuses the next allocation. The string still shares its memory with original, so each
        // change needs a new block.
        host::GetServices().allocator.FailRequest(1);
        EXPECT_EQ(change.apply(string), Status::TooLarge);
        EXPECT_TRUE(string.empty() || string.view() == u"1,5");
    }
    host::GetServices().allocator.FailRequest(1);
    // FromText returns the string and has no status to report, so it throws.
    EXPECT_THROW(CNatVmString::FromText(u"x"), std::bad_alloc);
}

TEST_F(HostString, KeepsItsMemoryUntilItIsEmptied) {
    CNatVmString string = CNatVmString::FromText(u"ten units.");
    const void* memory = string.get();
    const CNatVmString& itself = string;
    // Assigning a string to itself must not release its memory first.
    string = itself;
    EXPECT_EQ(string.nAssign(u"abc"), Status::Ok);
    // A refused size leaves text and memory as they were.
    EXPECT_EQ(string.nSetByteLength(0x7FFFFF00), Status::TooLarge);
    EXPECT_EQ(string.get(), memory);
    EXPECT_TRUE(string.view() == u"abc");

    EXPECT_EQ(string.nAssign(u""), Status::Ok);
    EXPECT_EQ(string.get(), nullptr);
}

TEST_F(HostString, HonoursTheRuntimesHeader) {
    const CNatVmString original = CNatVmString::FromText(u"abc");
    HeaderOf(original).flags = HostStringFlag::Marked | HostStringFlag::PlainPassword;
    // This length means that the text runs to its terminator and has to be measured.
    HeaderOf(original).length = HostStringHeader::kUpToTerminator;
    EXPECT_EQ(original.nLength(), 3u);

    CNatVmString copy = original;
    EXPECT_EQ(copy.nAppend(u"d"), Status::Ok);
    // The changed copy keeps the password flag and loses the mark; its length is now stored in
    // bytes, 8 for four units.
    EXPECT_EQ(copy.flags(), HostStringFlags(HostStringFlag::PlainPassword));
    EXPECT_EQ(HeaderOf(copy).length, 8u);
}

TEST_F(HostString, ConvertsThroughCodePages) {
    CNatVmString string;
    EXPECT_EQ(string.nSetAnsiFromUtf8("é€!", CodePage::Western), Status::Ok);
    EXPECT_STREQ(string.pszAnsi(), "\xE9\x80!");
    // The source is the string's own content, read while the result replaces it.
    EXPECT_EQ(string.nSetFromAnsi(string.ansi(), CodePage::Western), Status::Ok);
    EXPECT_TRUE(string.view() == u"é€!");
    EXPECT_EQ(string.nSetAnsiFromWide(u"x", CodePage::Unknown), Status::NotSupported);
    // A failed conversion leaves the string empty, not with its old text.
    EXPECT_TRUE(string.empty());
}

TEST_F(HostString, APasswordIsScrambledWithItsOwnAddress) {
    CNatVmString stored = CNatVmString::FromText(u"sésame");
    for (uint8_t& byte : std::span(static_cast<uint8_t*>(stored.get()), stored.nByteLength())) {
        // Each byte is combined with the low byte of its own address, so 73 at an address ending
        // in 40 becomes 33 (hexadecimal). The text can be read back only where it lies; bytes
        // copied elsewhere would not unscramble.
        byte ^= static_cast<uint8_t>(reinterpret_cast<uintptr_t>(&byte));
    }
    for (const CNatPassword& password : {CNatPassword(stored, true), CNatPassword::Scramble(u"sésame")}) {
        const CNatVmString plain = password.GetPlainPassword();
        EXPECT_TRUE(plain.view() == u"sésame");
        EXPECT_TRUE(plain.flags().has(HostStringFlag::PlainPassword));
    }
    // A password not marked as scrambled comes back as the same memory, without a copy.
    EXPECT_EQ(CNatPassword(stored, false).GetPlainPassword().get(), stored.get());
    EXPECT_FALSE(CNatPassword::Scramble(u"").bPasswordIsNonEmpty());
}

}  // namespace
}  // namespace zdoldb
