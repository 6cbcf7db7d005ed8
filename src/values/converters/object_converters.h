// The converters of values that hold an object.
#pragma once

#include "core/host_services.h"
#include "core/ref.h"
#include "platform/automation.h"
#include "values/converters/typed_converter.h"

namespace zdoldb {

// Puts an object that the runtime has just made into a value area.
inline void PlaceNewObject(void* area, const void* object) {
    if (!object) throw std::bad_alloc();
    std::memcpy(area, &object, sizeof object);
}

// One reference to an `Object`, which copies of the value share.
template <class Object, class Count>
class SharedObjectConverter : public TypedConverter<sizeof(Object*)> {
public:
    void Destroy(uint32_t) final { nSetFromRaw(nullptr); }

    Status nCopyRaw(void* out) const final {
        const Object* object = Reference(this->template held<Object*>()).Detach();
        std::memcpy(out, &object, sizeof object);
        return Status::Ok;
    }

    Status nSetFromRaw(const void* object) final {
        const Reference old = Reference::Adopt(this->template held<Object*>());
        return this->nHold(Reference(static_cast<Object*>(const_cast<void*>(object))).Detach());
    }

private:
    using Reference = Handle<Object, Count>;
};

// The same for an object that is not the library's. A copy has neither flag.
template <class Interface>
class InterfaceConverter final : public SharedObjectConverter<Interface, OutsideCount> {
public:
    Status CopyTo(CNatTypedValue* target) const override {
        const Status status = this->nCopyAs(this->owner().type(), *target);
        target->SetFlags(0);
        return status;
    }
};

class CNatDecimalConverter final : public TypedConverter<sizeof(IHostDecimal*)> {
public:
    static void Initialise(void* area) {
        PlaceNewObject(area, gpHostObjectService->piCreateDecimal(0, 0, 0));
    }

    void Destroy(uint32_t) override {
        if (decimal()) gpHostObjectService->ReleaseDecimal(decimal());
        nHold(static_cast<IHostDecimal*>(nullptr));
    }

    Status nGetDataSize(uint64_t* size) const override { return nGive(size, IHostDecimal::kPackedSize); }
    Status nGetData(const void** data) const override {
        *data = nullptr;
        return Status::NotSupported;
    }
    Status nCopyData(void* out) const override {
        decimal()->WritePacked(out);
        return Status::Ok;
    }
    Status nCopyText(void* out) const override { return nCopyData(out); }

    Status nSetFromBytes(const void* bytes, uint64_t size) override {
        return decimal()->nReadPacked(bytes, size);
    }
    Status nSetFromRaw(const void* other) override {
        if (other) decimal()->CopyFrom(static_cast<const IHostDecimal*>(other));
        return Status::Ok;
    }

    Bool32 bIsNotNegative() const override { return !decimal()->bIsNegative(); }

private:
    IHostDecimal* decimal() const { return held<IHostDecimal*>(); }
};

class CNatType160Converter final : public TypedConverter<sizeof(IHostCopiedObject*)> {
public:
    static void Initialise(void* area) { PlaceNewObject(area, gpHostObjectService->piCreateObject(0, 0)); }

    void Destroy(uint32_t) override {
        if (object()) object()->Release();
        nHold(static_cast<IHostCopiedObject*>(nullptr));
    }

    Status nCopyRaw(void* out) const override {
        if (object()) object()->AddRef();
        return TypedConverter::nCopyRaw(out);
    }

    Status nGetDataSize(uint64_t* size) const override {
        *size = 0;
        return Status::NotSupported;
    }
    Status nGetData(const void** data) const override {
        *data = nullptr;
        return Status::NotSupported;
    }

    Status nSetFromRaw(const void* other) override {
        if (other) object()->CopyFrom(static_cast<const IHostCopiedObject*>(other));
        return Status::Ok;
    }

private:
    IHostCopiedObject* object() const { return held<IHostCopiedObject*>(); }
};

using CNatModuleObjectConverter = SharedObjectConverter<CNatRefCounted, InsideCount>;
using CNatHostObjectConverter = InterfaceConverter<IHostSharedObject>;
using CNatObject30Converter = CNatModuleObjectConverter;
using CNatObject50Converter = CNatModuleObjectConverter;
using CNatObject65Converter = CNatModuleObjectConverter;
using CNatComInterfaceConverter = InterfaceConverter<IUnknown>;
using CNatHostObject111Converter = CNatHostObjectConverter;
using CNatHostObject124Converter = CNatHostObjectConverter;
using CNatHostObject143Converter = CNatHostObjectConverter;

}  // namespace zdoldb
