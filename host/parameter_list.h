// The parameters that the stand-in runtime passes with an SQL text.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "values/typed_value.h"
#include "zdoldb/parameter_list.h"

namespace zdoldb::host {

class ParameterList {
public:
    ParameterList() = default;
    ParameterList(const ParameterList&) = delete;
    ParameterList& operator=(const ParameterList&) = delete;

    // `value` takes the place of the `length` units of the text from `start` on.
    void Add(CNatTypedValue value, size_t start, size_t length, ParameterFlags flags = {});

    // Valid until the next `Add`.
    const HostParameterList* get() const { return &m_list; }

private:
    // A record that owns the value in it.
    struct Record : HostParameter {
        Record(CNatTypedValue content, size_t start, size_t length, ParameterFlags flags);
        Record(const Record&) = delete;
        ~Record();
    };

    std::deque<Record> m_records;
    std::vector<const HostParameter*> m_addresses;
    HostParameterList m_list = {};
};

}  // namespace zdoldb::host
