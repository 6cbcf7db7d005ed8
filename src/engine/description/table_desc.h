// The library's own description of a table or of a result.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/ref.h"
#include "core/text.h"
#include "engine/description/column_desc.h"
#include "engine/description/shared_description.h"
#include "engine/factory.h"
#include "zdoldb/descriptions.h"

namespace zdoldb {

class CNatDescSnapshot;
class CNatErrorInfo;
class CNatSqlResult;

// How much of a table is read when it is opened by name.
enum class Describe { ColumnsAndKeys, ColumnsOnly };

// A description is filled once, by one thread, and only read after it is handed out. Code that is
// given a description by the runtime holds it as an `ITableDesc`.
class CNatTableDesc : public SharedDescription<ITableDesc> {
public:
    // One without a connection is filled by hand, and cannot be opened or cloned.
    explicit CNatTableDesc(CNatConnection* connection) : m_connection(connection) {}

    CNatConnection* pGetConnection() const { return m_connection.get(); }
    void SetName(TextView name) { m_name = name; }
    void SetSqlTableName(TextView name) { m_sqlTableName = name; }
    void SetTableType(TextView type) { m_tableType = type; }

    // ---- Filling ----

    // Gives the description both its names, and has the provider read the table.
    bool bOpenByName(TextView name, Describe what, CNatErrorInfo* error);

    // Adds an item for each column of the result. A description without a name takes the result's number.
    bool bOpenFromResult(CNatSqlResult& result, CNatErrorInfo* error);

    // Brings the items in line with the query's select list, adding those that are missing. The first
    // item of its ORDER BY becomes the identifying item.
    void RefreshFromQuery(const CNatDescSnapshot& query);

    // Files the item, also among the keys and the memos. An item without a name gets one, and a name
    // that is taken gets a number. Ordinal 0 puts the item first and key number 0 makes it the first key.
    void AddItem(const Ref<CNatColumnDesc>& item);

    // Files among the keys an item that has become a key since it was added.
    void AddKey(const Ref<CNatColumnDesc>& item);

    // Gives every item its offset. Call it after the last change to a column, before a record is made.
    void ComputeRecordLayout();

    // A description made by the engine's factory, with a copy of every item. A query
    // can be browsed along any column, so `AllColumns` makes a key of each that is no text memo.
    enum class CloneKeys { AsTheyAre, AllColumns };
    Ref<CNatTableDesc> piClone(CloneKeys keys) const;

    // ---- Reading, with borrowed items ----

    std::span<const Ref<CNatColumnDesc>> Items() const { return m_items; }
    std::span<const Ref<CNatColumnDesc>> Keys() const { return m_keys; }
    CNatColumnDesc* pFindItem(TextView name) const;

    // The primary key, else a key that is unique, else the first key, else the first item that is no memo.
    CNatColumnDesc* pGetIdentifyingItem() const;

    // Whether every column of `other` is here by name. The first that is not is reported.
    bool bHasAllColumnsOf(const ITableDesc& other, CNatErrorInfo* error) const;

    // ---- ITableDesc ----

    uint32_t AddMakerRef() final { return AddRefInternalRef(); }
    uint32_t AddMakerRefAlias() final { return AddRefInternalRef(); }
    uint32_t ReleaseMakerRef() final { return ReleaseInternalRef(); }
    uint32_t nGetRecordSize() const final { return m_recordSize; }
    uint32_t nGetTotalSize() const final { return m_totalSize; }
    uint32_t nGetItemCount() const final { return static_cast<uint32_t>(m_items.size()); }
    uint32_t nGetKeyCount() const final { return static_cast<uint32_t>(m_keys.size()); }
    uint32_t nGetMemoCount() const final { return static_cast<uint32_t>(m_memos.size()); }
    uint32_t nGetFlagCount() const final { return nGetItemCount(); }
    IItemDesc* piGetItem(uint32_t index) const final;
    IItemDesc* piFindItem(const char16_t* name) const final;
    IItemDesc* piGetKey(uint32_t index) const final;
    IItemDesc* piGetMemo(uint32_t index) const final;
    IItemDesc* piGetIdentifyingItem() const final;
    const char16_t* pszGetTableType() const final { return m_tableType.psz(); }
    const char16_t* pszGetCaption() const final { return u""; }
    const char16_t* pszGetComment() const final { return u""; }
    IConnectionDesc* piGetConnectionDesc() const final;
    const char16_t* pszGetName() const final { return m_name.psz(); }
    const char16_t* pszGetSqlTableName() const final { return m_sqlTableName.psz(); }

protected:
    // Reads the table that `pszGetSqlTableName` names. Only a provider can: this class refuses.
    virtual bool bReadNamedTable(Describe what, CNatErrorInfo* error);

private:
    using ItemList = std::vector<Ref<CNatColumnDesc>>;

    CNatString UnusedName(TextView name) const;
    CNatColumnDesc* pRefreshItem(const CNatDescSnapshot& query, const ISelectEntry& entry,
                                 Ref<CNatColumnDesc> item);
    void RefileKeysAndMemos();
    void TakeQueryOrder(const CNatDescSnapshot& query, std::span<CNatColumnDesc* const> itemOfEntry);

    ConnectionUse m_connection;
    CNatString m_name;
    CNatString m_sqlTableName;
    CNatString m_tableType;
    ItemList m_items;
    ItemList m_keys;
    ItemList m_memos;
    CNatColumnDesc* m_identifyingItem = nullptr;  // when the keys do not decide
    uint32_t m_recordSize = 0;
    uint32_t m_totalSize = 0;
    uint32_t m_elementCount = 0;
};

// Whether the record of `table` can be laid out: every element of every item at an offset of 32 bits.
// Else the first item that does not fit is refused, before anything is allocated for it.
bool bCheckRecordLayout(const ITableDesc& table, CNatErrorInfo* error);

}  // namespace zdoldb
