/*
 * Makes the objects that the library asks the runtime for, and words its conversion errors.
 * Creation reports exhausted memory as null instead of throwing. A copied object frees itself with
 * its last reference, whereas a decimal goes back through ReleaseDecimal.
 */
#include "host/services/object_service.h"

#include <new>

#include "core/best_effort.h"
#include "core/error.h"
#include "host/vm/decimal.h"

namespace zdoldb::host {
namespace {

// The stand-in gives TypeCode::Type160 no meaning, so its objects have nothing to copy.
class EmptyObject final : public IHostCopiedObject {
public:
    uint32_t AddRef() override { return ++m_references; }
    uint32_t Release() override {
        // The count is copied first, because no member may be read once `delete this` has run.
        const uint32_t left = --m_references;
        if (left == 0) delete this;
        return left;
    }
    void CopyFrom(const IHostCopiedObject*) override {}

private:
    // Starts at 1 for the reference that piCreateObject hands to its caller.
    uint32_t m_references = 1;
};

}  // namespace

void ObjectService::FillError(CXError* error, Status status, uint32_t sourceType, uint32_t targetType) {
    error->Reset();
    error->SetLevel(ErrorLevel::Ordinary);
    // The level is set before the text is built, so it stands even if formatting or adding the
    // message fails.
    bBestEffort([&] {
        error->AddMessageText(FormatText(u"A value of type %u cannot be converted to type %u (status %d).",
                                         sourceType, targetType, status));
    });
}

IHostCopiedObject* ObjectService::piCreateObject(uint32_t, uint32_t) {
    return new (std::nothrow) EmptyObject;
}

IHostDecimal* ObjectService::piCreateDecimal(uint32_t, uint32_t precision, uint32_t scale) {
    auto* decimal = new (std::nothrow) Decimal;
    // A precision of 0 keeps the one that a new Decimal starts with, and the scale is then
    // ignored.
    if (decimal && precision != 0) decimal->nSetPrecision(precision, scale);
    return decimal;
}

// The cast requires an object that was created as a Decimal, as piCreateDecimal does.
void ObjectService::ReleaseDecimal(IHostDecimal* decimal) { delete static_cast<Decimal*>(decimal); }

}  // namespace zdoldb::host
