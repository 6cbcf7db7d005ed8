// How the lower layers make value buffers of the provider's class.
#pragma once

#include "core/ref.h"
#include "values/value.h"

namespace zdoldb {

class IValueFactory {
public:
    // A value buffer without storage.
    virtual Ref<CNatValue> piCreateValueObject(CNatValueContext* context) = 0;

protected:
    ~IValueFactory() = default;
};

// The newest component; null while there is none.
extern IValueFactory* gpValueFactory;

// A new embedded value. With a `model`, such as a column's own value buffer, it has the model's type
// and descriptions; without one it has `type`.
Ref<CNatValue> piNewValueObjectLike(CNatValueContext* context, const CNatValue* model, TypeCode type);

// The same, holding `value`; null when that does not convert to the model's type.
Ref<CNatValue> piNewValueObject(CNatValueContext* context, const CNatValue* model,
                                const CNatTypedValue& value, CNatErrorInfo* error);

}  // namespace zdoldb
