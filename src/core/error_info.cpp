/*
 * Keeps the first error of an operation with its code, nests later ones in it, and passes the
 * result on to the runtime as a counted heap object. The code doubles as the mark that an error is
 * stored, so `Reset` must clear both.
 */
#include "core/error_info.h"

#include <new>

#include "core/best_effort.h"

namespace zdoldb {

uint32_t CNatErrorInfo::Release() {
    // Only `HandOver` sets a count, so an object on the stack has 0 and must not be destroyed
    // here.
    if (m_references == 0) return 0;
    const uint32_t left = --m_references;
    if (left == 0) Destroy(kFreeMemory);
    return left;
}

// The text lives in `m_fullText`, so the pointer holds only until the next call or `Reset`. If the
// dump fails, the plain message stands in.
const char16_t* CNatErrorInfo::pszGetFullText() {
    const bool dumped =
        bBestEffort([&] { m_fullText = m_error.Dump(DumpOption::AllSections | DumpOption::SkipEmpty); });
    return dumped ? m_fullText.psz() : m_error.pszGetMessage();
}

uint32_t CNatErrorInfo::nGetErrorId() const {
    return m_error.nGetLevel() == ErrorLevel::None ? 0 : nValueOf(m_error.nGetId());
}

void* CNatErrorInfo::Destroy(uint32_t flags) { return DestroyAs(this, flags); }

void CNatErrorInfo::Reset() {
    m_error.Reset();
    m_code = ErrorCode::NotSet;
    m_fullText.Free();
}

void CNatErrorInfo::SetFirstError(ErrorCode code, const CXError& error, const IErrorContext* context) {
    if (m_code != ErrorCode::NotSet) return m_error.AddNested(error);
    m_code = code;
    m_error.Assign(error);
    if (context) bBestEffort([&] { context->AddInfoToError(m_error); });
}

void CNatErrorInfo::MoveFrom(CNatErrorInfo& other) {
    m_code = other.m_code;
    m_error.CXErrorMove(other.m_error);
}

void CNatErrorInfo::HandOver(IErrorInfo** out) {
    if (!out) return;
    auto* handed = new (std::nothrow) CNatErrorInfo;
    if (handed) {
        handed->MoveFrom(*this);
        handed->m_references = 1;
    }
    // The new pointer is stored, null included, before the old object is released, so `*out` never
    // refers to a released one.
    if (IErrorInfo* previous = std::exchange(*out, handed)) previous->Release();
}

}  // namespace zdoldb
