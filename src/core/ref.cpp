/*
 * Destroys a counted object when its last reference of either kind goes, zeroing the count first
 * because the test reads it.
 */
#include "core/ref.h"

namespace zdoldb {

void CNatRefCounted::DropLast(uint32_t& count) {
    count = 0;
    if (m_inside == 0 && m_outside == 0) delete this;
}

}  // namespace zdoldb
