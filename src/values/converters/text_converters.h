// The converters of characters, of the digit texts of dates and times, and of texts that a value owns.
// `Char` is `char` for 8-bit text and `char16_t` for UTF-16.
#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "core/code_page.h"
#include "core/date_time.h"
#include "values/converters/number_converters.h"

namespace zdoldb {

template <class Char>
inline constexpr bool kIsWide = std::same_as<Char, char16_t>;

// The length of a terminated text that may be null, as far as `limit`.
template <class Char>
size_t nTerminatedLength(const Char* text, size_t limit = SIZE_MAX) {
    size_t length = 0;
    while (text && length < limit && text[length] != Char{}) ++length;
    return length;
}

// Offers the data form of `Base` as a text of `Char`.
template <class Char, class Base>
class WithText : public Base {
public:
    Status nGetAnsiText(const char** text) const final {
        return kIsWide<Char> ? Base::nGetAnsiText(text) : nGetCharacters(text);
    }
    Status nGetWideText(const char16_t** text) const final {
        return kIsWide<Char> ? nGetCharacters(text) : Base::nGetWideText(text);
    }

    Status nGetCharCount(uint64_t* count) const override {
        const Status status = this->nGetTextByteLength(count);
        *count /= sizeof(Char);
        return status;
    }

private:
    template <class Unit>
    Status nGetCharacters(const Unit** text) const {
        const void* data = nullptr;
        const Status status = this->nGetData(&data);
        *text = static_cast<const Unit*>(data);
        return status;
    }
};

// Gives `Base`, which holds UTF-16, all four setters from 8-bit text through its `nSetFromAnsiNCp`.
template <class Base>
class WithAnsiSetters : public Base {
public:
    Status nSetFromAnsiN(const char* text, uint64_t size) final {
        return this->nSetFromAnsiNCp(CodePage::Western, text, size);
    }
    Status nSetFromAnsi(const char* text) final { return nSetFromAnsiCp(CodePage::Western, text); }
    Status nSetFromAnsiCp(CodePage page, const char* text) final {
        return this->nSetFromAnsiNCp(page, text, nTerminatedLength(text));
    }
};

// ---- One character. The rest of the value area stays zero, and terminates it. ----

class CNatAnsiCharConverter final : public WithText<char, PlainConverter<sizeof(char)>> {
public:
    Status nSetFromWide(const char16_t* text) override { return nSetFromWideCp(CodePage::Western, text); }
    Status nSetFromWideCp(CodePage page, const char16_t* text) override {
        return nSetFromWideNCp(page, text, sizeof(char16_t));
    }
    Status nSetFromWideNCp(CodePage page, const char16_t* text, uint64_t size) override {
        return nHold(text && size >= sizeof(char16_t) ? nWideCharToAnsi(*text, '?', page) : '\0');
    }
};

class CNatWideCharConverter final
    : public WithAnsiSetters<WithText<char16_t, PlainConverter<sizeof(char16_t)>>> {
public:
    Status nSetFromAnsiNCp(CodePage page, const char* text, uint64_t size) override {
        return nHold(text && size != 0 ? nAnsiCharToWide(*text, u'?', page) : u'\0');
    }
};

// ---- Up to `kLength` digits and a terminator, in the value area ----

template <class Char, size_t kLength>
class DigitTextConverter final : public WithText<Char, TypedConverter<kLength * sizeof(Char)>> {
public:
    static void Initialise(void* area) {
        if (kIsTime) std::fill_n(static_cast<Char*>(area), kLength, Char{'0'});
    }

    Status nGetDataSize(uint64_t* size) const override { return this->nGive(size, sizeof(Digits)); }
    Status nGetCharCount(uint64_t* count) const override { return CNatValueConverter::nGetCharCount(count); }
    Status nCopyText(void* out) const override { return this->nCopyData(out); }

    // A date has its full length whatever its text.
    Status nGetTextByteLength(uint64_t* size) const override {
        const size_t length =
            kIsTime ? nTerminatedLength(this->template held<Digits>().data(), kLength) : kLength;
        return this->nGive(size, length * sizeof(Char));
    }

    Status nSetFromRaw(const void* raw) override { return nSetFromBytes(raw, sizeof(Digits)); }

    Status nSetFromBytes(const void* bytes, uint64_t size) override {
        Digits digits{};
        for (size_t i = 0; bytes && i < std::min<uint64_t>(size / sizeof(Char), kLength); ++i) {
            std::memcpy(&digits[i], static_cast<const std::byte*>(bytes) + i * sizeof(Char), sizeof(Char));
            if (digits[i] == Char{}) break;
        }
        return this->nHold(digits);
    }

    Status nSetFromAnsi(const char* text) override {
        return nSetFromAnsiN(text, nTerminatedLength(text, kLength));
    }

    Status nSetFromAnsiN(const char* text, uint64_t size) override {
        if (!kIsWide<Char> || !text) return nSetFromBytes(text, size);
        std::array<char16_t, kLength> wide{};
        nCp1252ToWide({text, size}, wide);
        return nSetFromBytes(wide.data(), sizeof wide);
    }

    Status nSetFromWide(const char16_t* text) override {
        if (kIsWide<Char>) return nSetFromRaw(text);
        std::array<char, kLength> narrow{};
        nWideToCodePage(CodePage::Western, TextOf(text, kLength), narrow);
        return nSetFromBytes(narrow.data(), sizeof narrow);
    }

private:
    using Digits = std::array<Char, kLength + 1>;
    static constexpr bool kIsTime = kLength == kTimeDigits;
};

// ---- A pointer to a terminated text on the heap; null when it is empty ----

template <class Char>
class OwnedTextConverter : public WithText<Char, TypedConverter<sizeof(Char*)>> {
public:
    void Destroy(uint32_t) final { FreeText(); }

    Status nCopyRaw(void* out) const final {
        const Char* characters = text();
        std::memcpy(out, &characters, sizeof characters);
        return Status::Ok;
    }

    Status nGetData(const void** data) const final { return this->nGive(data, text()); }
    Status nGetDataSize(uint64_t* size) const final {
        return this->nGive(size, (nLength() + 1) * sizeof(Char));
    }
    Status nGetTextByteLength(uint64_t* size) const final {
        return this->nGive(size, nLength() * sizeof(Char));
    }

    Status nSetFromRaw(const void* raw) final { return nAssignText(static_cast<const Char*>(raw)); }
    Status nSetFromBytes(const void* bytes, uint64_t size) final {
        return nAssignTextN(bytes, size / sizeof(Char));
    }

    Status nSetTextBuffer(const void* text, uint64_t length, uint32_t flags) final {
        if (!(flags & this->kReserveText)) return nAssignTextN(text, length);
        const size_t copied = nTerminatedLength(static_cast<const Char*>(text), length);
        return nReplace(length,
                        [&](Char* room) { std::copy_n(static_cast<const Char*>(text), copied, room); });
    }

    // 27 to 29. Lengths are in characters.
    virtual Status nAssignTextN(const void* text, uint64_t length) {
        if (text && length != 0) {
            return nReplace(length, [&](Char* room) { std::memcpy(room, text, length * sizeof(Char)); });
        }
        FreeText();
        return Status::Ok;
    }
    virtual Status nAssignText(const Char* text) { return nAssignTextN(text, nTerminatedLength(text)); }
    virtual void FreeText() {
        delete[] this->template held<Char*>();
        this->nHold(static_cast<Char*>(nullptr));
    }

protected:
    // Has `fill` write into zeroed room for `length` characters. The old text is freed last, since it
    // may be the source.
    Status nReplace(uint64_t length, auto fill) {
        if (length >= PTRDIFF_MAX / sizeof(Char)) return Status::TooLarge;
        return nWithoutThrowing([&] {
            auto room = std::make_unique<Char[]>(length + 1);
            fill(room.get());
            FreeText();
            return this->nHold(room.release());
        });
    }

private:
    const Char* text() const {
        static constexpr Char kEmpty[1] = {};
        const Char* characters = this->template held<Char*>();
        return characters ? characters : kEmpty;
    }
    size_t nLength() const { return std::char_traits<Char>::length(text()); }
};

class CNatWideTextConverter final : public WithAnsiSetters<OwnedTextConverter<char16_t>> {
public:
    Status nSetFromAnsiNCp(CodePage page, const char* text, uint64_t size) override {
        if (!text || size == 0) return nAssignText(nullptr);
        const std::string_view bytes(text, size);
        return nWithoutThrowing([&] {
            const size_t length = nCodePageToWideSize(page, bytes);
            if (length == 0) return Status::NotSupported;
            return nReplace(length, [&](char16_t* room) { nCodePageToWide(page, bytes, {room, length}); });
        });
    }
};

using CNatAnsiTextConverter = OwnedTextConverter<char>;
using CNatAnsiDateTextConverter = DigitTextConverter<char, kDateDigits>;
using CNatAnsiTimeTextConverter = DigitTextConverter<char, kTimeDigits>;
using CNatWideDateTextConverter = DigitTextConverter<char16_t, kDateDigits>;
using CNatWideTimeTextConverter = DigitTextConverter<char16_t, kTimeDigits>;

}  // namespace zdoldb
