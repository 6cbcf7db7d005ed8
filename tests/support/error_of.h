// For a test that expects the library to refuse a call of the client.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "host/client/error.h"

namespace zdoldb::test {

// The error that `action` throws. Without one the test fails.
inline host::Error ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const host::Error& error) {
        return error;
    }
    ADD_FAILURE() << "The library refused nothing.";
    return host::Error(nullptr);
}

}  // namespace zdoldb::test
