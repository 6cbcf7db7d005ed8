// Code pages on iconv. It converts one character at a time, so that it neither joins a letter with
// the accent after it nor leaves half a character in a short buffer.
#include "platform/code_pages.h"

#include <iconv.h>

#include <algorithm>
#include <climits>
#include <map>
#include <mutex>
#include <string>

#include "platform/unicode.h"
#include "platform/utf8.h"

namespace zdoldb {
namespace {

constexpr uint32_t kSystemPage = 0;
constexpr uint32_t kSymbolPage = 42;
constexpr uint32_t kWesternPage = 1252;
constexpr uint32_t kUtf8Page = 65001;

// The pages that iconv knows as "CP" and their number. ASCII stands for itself in all of them.
constexpr uint32_t kIconvPages[] = {437,  850,  852,  866,  874,  932,  936,  949,  950,
                                    1250, 1251, 1253, 1254, 1255, 1256, 1257, 1258, 1361};

// Converts the characters beyond ASCII of one code page.
class Codec {
public:
    virtual ~Codec() = default;

    // Takes one character off `bytes`.
    virtual char16_t nDecode(std::string_view& bytes) const = 0;
    // Empty when the code page lacks the character.
    virtual std::string Encode(char16_t unit) const = 0;
};

// A code page of one byte for each character, given by a function.
class ByteCodec final : public Codec {
public:
    explicit ByteCodec(char16_t (*unitOf)(char)) : m_unitOf(unitOf) {}

    char16_t nDecode(std::string_view& bytes) const override {
        const char byte = bytes.front();
        bytes.remove_prefix(1);
        return m_unitOf(byte);
    }

    std::string Encode(char16_t unit) const override {
        if (const auto lowByte = static_cast<char>(unit); m_unitOf(lowByte) == unit) return {lowByte};
        for (int byte = CHAR_MIN; byte <= CHAR_MAX; ++byte) {
            if (m_unitOf(static_cast<char>(byte)) == unit) return {static_cast<char>(byte)};
        }
        return {};
    }

private:
    char16_t (*m_unitOf)(char);
};

// Windows keeps the symbols in a private area, and the control characters where they are.
char16_t nSymbolUnitOf(char byte) {
    constexpr char16_t kSymbolArea = 0xF000;
    const auto value = static_cast<uint8_t>(byte);
    return value < ' ' ? value : kSymbolArea + value;
}

// One direction of iconv.
class Converter {
public:
    Converter(const std::string& to, const std::string& from)
        : m_handle(iconv_open(to.c_str(), from.c_str())) {}
    ~Converter() {
        if (bIsOpen()) iconv_close(m_handle);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool bIsOpen() const { return m_handle != reinterpret_cast<iconv_t>(-1); }

    // Empty unless all of `character` converts.
    std::string Convert(std::string_view character) const {
        char converted[8];
        char* in = const_cast<char*>(character.data());
        char* out = converted;
        size_t inLeft = character.size(), outLeft = sizeof converted;

        const std::lock_guard lock(m_mutex);
        const bool failed = iconv(m_handle, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1);
        iconv(m_handle, nullptr, nullptr, &out, &outLeft);
        return failed ? std::string() : std::string(converted, out);
    }

private:
    iconv_t m_handle;
    mutable std::mutex m_mutex;
};

class IconvCodec final : public Codec {
public:
    explicit IconvCodec(const std::string& name) : m_decoder("UTF-8", name), m_encoder(name, "UTF-8") {}

    bool bIsOpen() const { return m_decoder.bIsOpen() && m_encoder.bIsOpen(); }

    char16_t nDecode(std::string_view& bytes) const override {
        for (size_t size = 1; size <= std::min(kLongestCharacter, bytes.size()); ++size) {
            const std::string utf8 = m_decoder.Convert(bytes.substr(0, size));
            if (utf8.empty()) continue;
            bytes.remove_prefix(size);
            return FromUtf8(utf8).front();
        }
        bytes.remove_prefix(1);
        return kReplacementCharacter;
    }

    // Only a character that comes back counts: iconv writes a backslash for the yen sign.
    std::string Encode(char16_t unit) const override {
        const std::string utf8 = ToUtf8({&unit, 1});
        std::string bytes = m_encoder.Convert(utf8);
        return !bytes.empty() && m_decoder.Convert(bytes) == utf8 ? bytes : std::string();
    }

private:
    static constexpr size_t kLongestCharacter = 2;

    Converter m_decoder;
    Converter m_encoder;
};

// Null for a code page that this system lacks.
const Codec* pFindCodec(uint32_t codePage) {
    static const ByteCodec western(nWesternUnitOf), symbols(nSymbolUnitOf);
    if (codePage == kWesternPage || codePage == kSystemPage) return &western;
    if (codePage == kSymbolPage) return &symbols;
    if (std::ranges::find(kIconvPages, codePage) == std::end(kIconvPages)) return nullptr;

    static std::mutex mutex;
    static std::map<uint32_t, IconvCodec> codecs;
    const std::lock_guard lock(mutex);
    const IconvCodec& codec = codecs.try_emplace(codePage, "CP" + std::to_string(codePage)).first->second;
    return codec.bIsOpen() ? &codec : nullptr;
}

bool bStandsForItself(uint32_t codePage, char32_t unit) {
    return unit < kFirstBeyondAscii && codePage != kSymbolPage;
}

// Counts what is put into it, and writes the whole characters that fit.
template <class Unit>
class Sink {
public:
    explicit Sink(std::span<Unit> out) : m_out(out) {}

    void Put(Unit unit) {
        if (++m_size <= m_out.size()) m_out[m_size - 1] = unit;
    }
    void Put(std::basic_string_view<Unit> character) {
        m_size += character.size();
        if (m_size <= m_out.size()) std::ranges::copy(character, &m_out[m_size - character.size()]);
    }

    size_t nAnswer() const { return m_out.empty() || m_size <= m_out.size() ? m_size : 0; }

private:
    std::span<Unit> m_out;
    size_t m_size = 0;
};

}  // namespace

size_t nSystemWideToBytes(uint32_t codePage, std::u16string_view text, std::span<char> out) {
    const Codec* codec = pFindCodec(codePage);
    Sink sink(out);
    if (codePage == kUtf8Page) {
        while (!text.empty()) sink.Put(ToUtf8(TakeCharacter(text)));
    } else if (codec) {
        for (const char16_t unit : text) {
            if (bStandsForItself(codePage, unit)) {
                sink.Put(static_cast<char>(unit));
            } else {
                const std::string bytes = codec->Encode(unit);
                sink.Put(bytes.empty() ? std::string_view("?") : bytes);
            }
        }
    }
    return sink.nAnswer();
}

size_t nSystemBytesToWide(uint32_t codePage, std::string_view bytes, std::span<char16_t> out) {
    Sink sink(out);
    if (codePage == kUtf8Page) {
        if (out.size() >= bytes.size()) return nUtf8ToUtf16(bytes, out.data());
        const std::u16string text = FromUtf8(bytes);
        for (std::u16string_view rest = text; !rest.empty();) sink.Put(TakeCharacter(rest));
    } else if (const Codec* codec = pFindCodec(codePage)) {
        while (!bytes.empty()) {
            if (const uint8_t byte = bytes.front(); bStandsForItself(codePage, byte)) {
                sink.Put(byte);
                bytes.remove_prefix(1);
            } else {
                sink.Put(codec->nDecode(bytes));
            }
        }
    }
    return sink.nAnswer();
}

bool bSystemCodePageHolds(uint32_t codePage, std::u16string_view text) {
    if (codePage == kUtf8Page) return FromUtf8(ToUtf8(text)) == text;
    const Codec* codec = pFindCodec(codePage);
    return codec && std::ranges::all_of(text, [&](char16_t unit) {
               return bStandsForItself(codePage, unit) || !codec->Encode(unit).empty();
           });
}

}  // namespace zdoldb
