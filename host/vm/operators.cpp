#include "host/vm/operators.h"

#include <tuple>

#include "core/date_time.h"
#include "host/vm/conversion.h"
#include "host/vm/decimal.h"

namespace zdoldb::host {
namespace {

// An operand in another type, for as long as this lives.
class Converted {
public:
    Converted(const Operand& source, TypeCode type)
        : m_type(type), m_status(nConvert(source, type, m_cell)) {}
    Converted(const Converted&) = delete;
    Converted& operator=(const Converted&) = delete;
    ~Converted() { ReleaseCell(m_cell, m_type); }

    Status status() const { return m_status; }
    Operand operand() const { return {&m_cell, m_type}; }

private:
    ResultCell m_cell;
    TypeCode m_type;
    Status m_status;
};

// The type in which a text is compared with a value of `type`, so that none of its digits is lost.
TypeCode nTypeForText(TypeCode type) {
    if (bIsNumberType(type)) return bIsRealType(type) ? type : TypeCode::Decimal;
    return type == TypeCode::ByteRange ? TypeCode::VmBuffer : type;
}

Status nCompareMoments(const Operand& a, const Operand& b, std::partial_ordering& order) {
    const Converted left(a, TypeCode::DateTime), right(b, TypeCode::DateTime);
    if (bFailed(left.status()) || bFailed(right.status())) return Status::DateNotRepresentable;

    const bool timeOnly = bIsTimeTextType(a.type) || bIsTimeTextType(b.type);
    const auto fields = [&](const Converted& moment) {
        const auto value = moment.operand().as<CNatDateTime>();
        const CNatDateTime date = timeOnly ? CNatDateTime() : value;
        return std::tuple(date.nYear(), date.nMonth(), date.nDay(), value.nMillisecondsOfDay());
    };
    order = fields(left) <=> fields(right);
    return Status::Ok;
}

Status nCompareTexts(const Operand& a, const Operand& b, std::partial_ordering& order) {
    if (bIsAnsiTextType(a.type) && bIsAnsiTextType(b.type)) {
        order = a.bytes() <=> b.bytes();
        return Status::Ok;
    }
    const std::optional<CNatString> left = a.text(), right = b.text();
    if (!left || !right) return Status::TextNotConvertible;
    order = *left <=> *right;
    return Status::Ok;
}

TypeCode nResultType(TypeCode a, TypeCode b) {
    if (bIsRealType(a) || bIsRealType(b)) return TypeCode::Double;
    if (bIsOneOf(TypeCode::Decimal, a, b)) return TypeCode::Decimal;
    return bIsOneOf(TypeCode::FixedPoint, a, b) ? TypeCode::FixedPoint : TypeCode::Int64;
}

}  // namespace

Status nCompare(const Operand& a, const Operand& b, std::partial_ordering& order) {
    const auto both = [&](auto family) { return family(a.type) && family(b.type); };
    if (both(bIsPlainTextType)) return nCompareTexts(a, b, order);
    if (both(bIsDateOrTimeType)) return nCompareMoments(a, b, order);
    if (both(bIsBinaryType)) {
        order = a.bytes() <=> b.bytes();
        return Status::Ok;
    }
    if (both(bIsNumberType)) {
        order =
            nResultType(a.type, b.type) == TypeCode::Double ? a.real() <=> b.real() : a.exact() <=> b.exact();
        return Status::Ok;
    }

    const bool textFirst = bIsPlainTextType(a.type);
    if (!textFirst && !bIsPlainTextType(b.type)) return Status::NotSupported;
    const Converted text(textFirst ? a : b, nTypeForText(textFirst ? b.type : a.type));
    if (bFailed(text.status())) return text.status();
    return textFirst ? nCompare(text.operand(), b, order) : nCompare(a, text.operand(), order);
}

Status nMultiply(const Operand& a, const Operand& b, ResultCell& cell, TypeCode& type) {
    if (!bIsNumberType(a.type) || !bIsNumberType(b.type)) return Status::NotSupported;
    type = nResultType(a.type, b.type);
    if (type == TypeCode::Double) return nPut(cell, a.real() * b.real());
    const std::optional<ExactNumber> product = a.exact().Times(b.exact());
    return product ? nPutExact(*product, type, cell) : kOutOfRange;
}

Status nNegate(const Operand& number, void* result, TypeCode& type) {
    if (number.type == TypeCode::Decimal) {
        IHostDecimal& negated = *Operand{result, number.type}.as<IHostDecimal*>();
        negated.CopyFrom(number.as<IHostDecimal*>());
        negated.Negate();
        type = number.type;
        return Status::Ok;
    }
    if (!bIsNumberType(number.type)) return Status::NotSupported;

    // The opposite keeps the operand's type where it fits there, as an unsigned zero does.
    ResultCell cell;
    Status status = Status::Ok;
    type = number.type;
    if (number.type == TypeCode::Float) {
        status = nPut(cell, -number.as<float>());
    } else if (number.type == TypeCode::Double) {
        status = nPut(cell, -number.as<double>());
    } else {
        ExactNumber opposite = number.exact();
        opposite.units = -opposite.units;
        if (bFailed(nPutExact(opposite, number.type, cell))) {
            constexpr int8_t kMinusOne = -1;
            status = nMultiply(number, {&kMinusOne, TypeCode::Int8}, cell, type);
        }
    }
    if (!bFailed(status)) std::memcpy(result, &cell, kValueAreaSize);
    return status;
}

}  // namespace zdoldb::host
