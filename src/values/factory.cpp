#include "values/factory.h"

namespace zdoldb {

IValueFactory* gpValueFactory = nullptr;

Ref<CNatValue> piNewValueObjectLike(CNatValueContext* context, const CNatValue* model, TypeCode type) {
    Ref<CNatValue> value = gpValueFactory->piCreateValueObject(context);
    if (!model) {
        value->SetEmbedded(type);
        return value;
    }
    value->SetEmbedded(model->type(), model->nCapacity());
    value->AttachItem(model->pGetItem(), model->pGetColumnDesc());
    return value;
}

Ref<CNatValue> piNewValueObject(CNatValueContext* context, const CNatValue* model,
                                const CNatTypedValue& value, CNatErrorInfo* error) {
    Ref<CNatValue> object = piNewValueObjectLike(context, model, value.type());
    return object->bAssignTypedValue(value, error) ? object : nullptr;
}

}  // namespace zdoldb
