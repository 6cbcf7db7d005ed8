// The one way to call ADO or ADOX, and the one way to catch what such a call throws.
//
//     void CAdoRecordset::MoveNextRecord() {
//         Guard(Err::MoveFailed, Site{15}, Detail{Msg::MoveDirection, u"NEXT"},
//               [&] { return Rows().MoveNext(); });
//     }
//
//     return bCatchErrors(&connection, error, [&] { recordset.MoveNextRecord(); });
#pragma once

#include <atomic>
#include <new>
#include <type_traits>

#include "core/failure.h"
#include "core/text.h"
#include "platform/ado.h"

namespace zdoldb {

class AdoCaller;
class CAdoConnection;

// How many connections live whose provider changes the C locale. While there is none, no call needs to
// put the locale back, nor to ask its connection whether it must.
inline std::atomic<int> gnLocaleChangingConnections{0};

// Where the errors of a caller come from, and what they are about.
struct AdoOrigin {
    Unit unit;
    TextView table = {};
    TextView item = {};
};

// One more line for the extra text of an error. It borrows its insert.
struct Detail {
    Msg message;
    TextArgument insert;
};

// A call that COM has refused, for its caller to put into words.
class FailedCall {
public:
    FailedCall(const AdoCaller& caller, const ComError& cause, Site site)
        : m_caller(caller), m_cause(cause), m_site(site) {}

    HRESULT result() const { return m_cause.result; }

    // Completes `failure` with the caller's table and item, what the provider says, and the debug line.
    // A line added before this call comes before the debug line, and one added to the answer after it.
    Failure As(Failure failure) const { return As(std::move(failure), m_site); }
    Failure As(Failure failure, Site site) const;

    // The same with the system's text for the HRESULT when the provider says nothing.
    Failure AsHResult(Failure failure) const;

private:
    const AdoCaller& m_caller;
    const ComError& m_cause;
    Site m_site;
};

// The base of every class that calls ADO or ADOX.
//
// A guarded `call` answers an HRESULT, or nothing when it checks its own steps with `CheckCom` and
// `RequireCom`. A COM failure is thrown as the error that the caller names. A module error and
// `std::bad_alloc` pass. Anything else marks the connection lost and is `Err::ProviderFault`. However
// the call ends, the C locale is restored for a provider that changes it.
class AdoCaller {
public:
    // May be null.
    virtual CAdoConnection* pGetConnection() const = 0;

protected:
    ~AdoCaller() = default;

    // These three are asked only after a failure. `FailureOf` gives the error `id` the inserts that every
    // error of the caller has: here, the table.
    virtual AdoOrigin Origin() const = 0;
    virtual Failure FailureOf(Err id) const { return Failure(id, Origin().table); }
    virtual void AddContextToError(CXError& /*error*/) const {}

    // Throws a COM failure of `call` as the error `id`, raised at `site`.
    void Guard(Err id, Site site, auto call) const {
        GuardDescribed(site, call, [&](const FailedCall& failed) { return failed.As(FailureOf(id)); });
    }

    // The same with one more line of extra text.
    void Guard(Err id, Site site, const Detail& detail, auto call) const {
        GuardDescribed(site, call, [&](const FailedCall& failed) {
            return failed.As(FailureOf(id)).WithDetail(detail.message, detail.insert);
        });
    }

    // Throws a COM failure of `call` as the `Failure` that `describe` makes of the `FailedCall`.
    void GuardDescribed(Site site, auto call, auto describe) const {
        GuardWithFaultSite(site, site, call, describe);
    }

    // The same, where a fault of the provider, `Err::ProviderFault`, is raised at a site of its own.
    void GuardWithFaultSite(Site site, Site faultSite, auto call, auto describe) const {
        const ComError cause = Attempt(faultSite, call);
        if (FAILED(cause.result)) Raise(describe(FailedCall(*this, cause, site)));
    }

    // For a call that checks its own steps and answers a value.
    auto GuardRead(Err id, Site site, auto read) const {
        decltype(read()) value{};
        Guard(id, site, [&] { value = read(); });
        return value;
    }

    // Hands a COM failure back instead of throwing it.
    ComError Attempt(Site faultSite, auto call) const {
        ComError cause;
        try {
            if (const HRESULT result = nRun(call); FAILED(result)) cause = {result, piTakeComErrorInfo()};
        } catch (const ComError& thrown) {
            cause = thrown;
        } catch (...) {
            RethrowAsFault(faultSite);
        }
        RestoreLocale();
        return cause;
    }

    // For a call whose failure is passed over, also in a destructor: answers whether it succeeded. Only
    // `std::bad_alloc` passes.
    bool bSucceeds(auto call) const {
        bool succeeded = false;
        try {
            succeeded = SUCCEEDED(nRun(call));
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
        }
        if (!succeeded) piTakeComErrorInfo();
        RestoreLocale();
        return succeeded;
    }

    // Makes an ADO or ADOX object, or throws `id`.
    template <class Interface>
    ComPtr<Interface> piCreateObject(const ComClass<Interface>& kind, Err id, Site site) const {
        ComPtr<Interface> object;
        const ComError cause = Attempt(site, [&] { return CreateComObject(kind, object); });
        if (!object) RaiseHResult(FailureOf(id), cause.result, site);
        return object;
    }

    // Throws `failure` for an HRESULT that no provider explains, with the data-access version.
    [[noreturn]] void RaiseHResult(Failure failure, HRESULT result, Site site) const;

    // Adds the table, the item and the debug line to an error that the caller finds itself.
    Failure Locate(Failure failure, Site site) const;

private:
    friend class FailedCall;

    static HRESULT nRun(auto& call) {
        if constexpr (std::is_void_v<decltype(call())>) {
            call();
            return S_OK;
        } else {
            return call();
        }
    }

    void RestoreLocale() const {
        if (gnLocaleChangingConnections.load(std::memory_order_relaxed) != 0) RestoreLocaleOfConnection();
    }
    void RestoreLocaleOfConnection() const;
    [[noreturn]] void Raise(Failure failure) const;
    [[noreturn]] void RethrowAsFault(Site site) const;
};

// The code that goes with an error to the runtime.
ErrorCode nErrorInfoCode(Err id);

// Stores a caught error with its code, and answers false. `context` may be null.
bool bReportCaught(const CXError& caught, const IErrorContext* context, CNatErrorInfo* error);

// Runs `step`, which answers a boolean or nothing, and reports the module error that it may throw.
bool bCatchErrors(const IErrorContext* context, CNatErrorInfo* error, auto step) {
    try {
        if constexpr (std::is_void_v<decltype(step())>) {
            step();
            return true;
        } else {
            return step();
        }
    } catch (const _CXErrorModule17& caught) {
        return bReportCaught(caught, context, error);
    }
}

// The HRESULT behind an error; S_OK when there is none.
HRESULT nAdoCodeOf(const CXError& error);

// The item of an ADO or ADOX collection. For use inside a guarded call.
template <class Item, class Collection>
ComPtr<Item> piGetItem(const ComPtr<Collection>& collection, const Variant& index) {
    ComPtr<Item> item;
    CheckCom(RequireCom(collection).get_Item(index, item.put()));
    RequireCom(item);
    return item;
}

}  // namespace zdoldb
