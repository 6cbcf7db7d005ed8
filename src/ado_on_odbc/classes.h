// The classes that our own ADO serves, under the ids that the library creates them by.
#pragma once

#include <span>

#include "platform/com.h"

namespace zdoldb::odbc {

// Makes an object of one class and answers its interface `id`. It does not throw.
using ObjectFactory = HRESULT (*)(REFIID id, void** object);

struct ServedClass {
    CLSID id;
    ObjectFactory factory;
};

std::span<const ServedClass> ServedClasses();

}  // namespace zdoldb::odbc
