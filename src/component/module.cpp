/*
 * Answers the runtime's version questions, counts its starts and stops, and handles its numbered
 * notifications. A start notification brings a record whose module leads to the `Execution` entry
 * point; the services are then requested through that, and their answers land in the globals that
 * other code reads. The library's start and the notified start are counted apart, but the stop
 * that ends the library also ends the listening. Nothing here takes the module lock.
 */
#include "component/module.h"

#include "core/host_services.h"
#include "core/messages.h"
#include "core/version.h"
#include "platform/modules.h"

namespace zdoldb {

uint32_t gnKeptVersion = 0;
CriticalSection gcsModule;

namespace {

// The services in the order in which the runtime expects to be asked for them. Those without a
// name are asked for only because asking starts them.
constexpr Service kBoundServices[] = {
    Service{22},
    Service::Objects,
    Service{10},
    Service::Locale,
    Service::Allocator,
    Service{21},
    Service::MessageLanguage,
    Service::MessageLanguageVariable,
    Service{15},
    Service{20},
    Service{14},
    Service{17},
};
// Asked for between the two lists, unless the start record says to skip it.
constexpr Service kOptionalService{7};
constexpr Service kFurtherServices[] = {Service{1}, Service{5}, Service{3}, Service{4}, Service{8}};

// What `nNotify` answers.
constexpr intptr_t kRefused = 0, kDone = 1, kNotListening = 2;

// The letter u'C' gives Chinese, for example; a letter without a case of its own gives French.
Language nDefaultMessageLanguage() {
    switch (nGetEditionLetter()) {
        case u'A': return Language::English;
        case u'C': return Language::Chinese;
        case u'E': return Language::Spanish;
        default: return Language::French;
    }
}

// Runs while the library is being loaded, so messages have a language before the runtime is asked.
// The answer to `Service::MessageLanguage` later overwrites it.
[[gnu::constructor]] void InitDefaultMessageLanguage() {
    gnMessageLanguage = nValueOf(nDefaultMessageLanguage());
}

// The balance of starts and stops. A stop beyond the starts is only counted, so the next start finds
// the library stopped and the stop after it leaves the library started.
int32_t gnLibraryStarts = 0;
bool gbLibraryStarted = false;
// Null until a start has found the entry point. A stop does not clear it.
entry::Execution* gpfnHostExecution = nullptr;

// Follows the runtime's start and stop notifications.
class CNatExecution {
public:
    bool bIsListening() const { return m_listening; }

    bool bStart(const StartRecord& record) {
        // A first start binds, and so does one that follows an attempt without an entry point. A
        // further start while listening is only counted. A record without a runtime module binds
        // nothing and still succeeds.
        const bool binds = record.runtimeModule && (!m_listening || !gpfnHostExecution);
        m_listening = true;
        // A failed bind returns before the count is raised, so it needs no matching stop.
        if (binds && !bBindHostExecution(record)) return false;
        ++m_starts;
        return true;
    }

    void Stop() {
        // Testing for 0 first keeps a surplus stop from wrapping the unsigned count. After two
        // starts, the first stop leaves 1 and the listening goes on; the second ends it.
        if (m_starts == 0 || --m_starts == 0) m_listening = false;
    }

    void StopListening() { m_listening = false; }

private:
    static void Request(Service service) {
        const intptr_t answer = gpfnHostExecution(kRequestService, nValueOf(service));
        switch (service) {
            case Service::Objects: gpHostObjectService = reinterpret_cast<IHostObjectService*>(answer); break;
            case Service::Locale: gpHostLocaleService = reinterpret_cast<IHostLocaleService*>(answer); break;
            case Service::Allocator: gpHostAllocator = reinterpret_cast<IHostAllocator*>(answer); break;
            case Service::MessageLanguage: gnMessageLanguage = static_cast<uint32_t>(answer); break;
            case Service::MessageLanguageVariable:
                // A zero answer keeps the pointer that is already there; the other cases store
                // zero as well.
                if (answer) gpnMessageLanguage = reinterpret_cast<const uint32_t*>(answer);
                break;
        }
    }

    static bool bBindHostExecution(const StartRecord& record) {
        gpfnHostExecution = pFindEntry<entry::Execution>(record.runtimeModule, "Execution");
        // `Request` calls through this pointer without a test, so a missing entry point must end
        // the bind here.
        if (!gpfnHostExecution) return false;

        for (const Service service : kBoundServices) Request(service);
        // The switch is read only at a level that has it; below that level the service is
        // requested.
        if (record.level < StartRecord::kLevelWithServiceSwitch || !record.skipsService7)
            Request(kOptionalService);
        for (const Service service : kFurtherServices) Request(service);
        return true;
    }

    bool m_listening = false;
    uint32_t m_starts = 0;
};

CNatExecution gExecution;

}  // namespace

int32_t nCheckVersion() { return kProductVersion; }

Bool32 bIsCompatible(int32_t module, uint32_t version, uint32_t* required) {
    if (module != kCoreModule && module != kSqlModule) return false;
    // Kept even when it is too low and the answer is false. An unknown module has been turned away
    // before this and changes nothing.
    if (module == kSqlModule) gnKeptVersion = version;
    // Filled in for a refusal too, so the caller can learn which version is needed.
    if (required) *required = kRequiredModuleVersion;
    return version >= kRequiredModuleVersion;
}

Bool32 bStartLibrary() {
    // The count stands first in the condition, so it rises on each call, also when the library is
    // running already.
    if (gnLibraryStarts++ < 1 && !gbLibraryStarted) {
        gbLibraryStarted = true;
        gnKeptVersion = 0;
    }
    return true;
}

void StopLibrary() {
    if (--gnLibraryStarts != 0 || !gbLibraryStarted) return;
    gbLibraryStarted = false;
    // Ends the listening however many start notifications are still open.
    gExecution.StopListening();
}

// What `argument` holds depends on the code: a record's address, a service's address or nothing
// that is read. A code without a case is refused.
intptr_t nNotify(uint32_t code, Word argument) {
    switch (static_cast<Notification>(code)) {
        case Notification::Start:
            return argument && gExecution.bStart(*reinterpret_cast<const StartRecord*>(argument)) ? kDone
                                                                                                  : kRefused;
        case Notification::Stop: gExecution.Stop(); return kDone;
        case Notification::ReplaceLocaleService:
            gpHostLocaleService = reinterpret_cast<IHostLocaleService*>(argument);
            return kDone;
        case Notification::Notify4963:
            // `kNotListening` needs both: an object service is bound, and the listening is off.
            return !gpHostObjectService || gExecution.bIsListening() ? kDone : kNotListening;
        case Notification::Notify4879:
        case Notification::Notify5684:
        case Notification::Notify5864: return kDone;
        case Notification::Notify5238: break;
    }
    return kRefused;
}

}  // namespace zdoldb
