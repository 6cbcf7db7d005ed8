#include "oledb/adox/catalog.h"

#include "oledb/ado/properties.h"

namespace zdoldb {
namespace {

bool bIsItemNotFound(const CXError& error) { return bIsAdoError(nAdoCodeOf(error), adErrItemNotFound); }

}  // namespace

bool bIsMissingTable(HRESULT result) {
    return result == DB_E_NOTABLE || bIsAdoError(result, adErrItemNotFound);
}

// ---- Binding ----

void CAdoxCatalog::EnsureCatalog(MissingDatabase missing) {
    const ComError refusal = m_connection->EnsureConnectionOpenNoThrow();
    if (refusal.result == E_FAIL && missing == MissingDatabase::Create) {
        CreateDatabaseThroughCatalog();
    } else if (FAILED(refusal.result)) {
        m_connection->RaiseOpenFailure(refusal, Unit::AdoxCatalog, Site{1});
    }
    BindCatalog();
}

void CAdoxCatalog::CreateDatabaseThroughCatalog() {
    const ComPtr<adox::Catalog> creator =
        piCreateObject(adox::kCatalogClass, Err::CreateDatabaseFailed, Site{2});
    Guard(Err::CreateDatabaseFailed, Site{3}, [&] {
        Variant connection;
        CheckCom(
            creator->Create(Bstr(m_connection->Target().BuildConnectionString()).get(), connection.put()));
    });
    m_connection->EnsureConnectionOpen();
}

void CAdoxCatalog::BindCatalog() {
    m_catalog = piCreateObject(adox::kCatalogClass, Err::StructureReadFailed, Site{4});
    Guard(Err::StructureReadFailed, Site{5},
          [&] { return m_catalog->put_ActiveConnection(m_connection->GetAdoConnectionVariant()); });
}

// ---- Tables ----

ComPtr<adox::Tables> CAdoxCatalog::piGetTables() const {
    return GetProperty(m_catalog, &adox::Catalog::get_Tables);
}

uint32_t CAdoxCatalog::nGetTableCount() const {
    return GuardRead(Err::StructureReadFailed, Site{6}, [&] { return nGetCount(piGetTables()); });
}

Ref<CAdoxTableEntry> CAdoxCatalog::piGetTable(const Variant& index, Site site) const {
    return GuardRead(Err::StructureReadFailed, site, [&] {
        return MakeRef<CAdoxTableEntry>(*this, piGetItem<adox::Table>(piGetTables(), index));
    });
}

Ref<CAdoxTableEntry> CAdoxCatalog::piGetTableByIndex(uint32_t index) const {
    return piGetTable(ItemAt(index), Site{7});
}

Ref<CAdoxTableEntry> CAdoxCatalog::piGetTableByName(TextView name) const {
    return piGetTable(Variant::Text(name), Site{8});
}

Ref<CAdoxTableEntry> CAdoxCatalog::piRequireTable(TextView name) const {
    try {
        return piGetTableByName(name);
    } catch (_CXErrorModule17& caught) {
        if (bIsItemNotFound(caught)) caught.SetErrorKeep(Err::TableNotFound, name);
        throw;
    }
}

bool CAdoxCatalog::bCatalogTableExists(TextView name) const {
    try {
        piGetTableByName(name);
        return true;
    } catch (const _CXErrorModule17& caught) {
        if (!bIsItemNotFound(caught)) throw;
        return false;
    }
}

// ---- Views and owners ----

ComPtr<adox::Views> CAdoxCatalog::piGetViews() const {
    return GetProperty(m_catalog, &adox::Catalog::get_Views);
}

uint32_t CAdoxCatalog::nGetViewCount() const {
    m_connection->EnsureConnectionOpen();
    return GuardRead(Err::StructureReadFailed, Site{11}, [&] { return nGetCount(piGetViews()); });
}

Ref<CAdoxViewEntry> CAdoxCatalog::piGetViewByIndex(uint32_t index) const {
    return GuardRead(Err::StructureReadFailed, Site{9}, [&] {
        return MakeRef<CAdoxViewEntry>(*this, piGetItem<adox::View>(piGetViews(), ItemAt(index)));
    });
}

CNatString CAdoxCatalog::GetCatalogObjectOwner(TextView name, ObjectTypeEnum type) const {
    Bstr owner;
    Guard(Err::StructureReadFailed, Site{12}, [&] {
        return RequireCom(m_catalog).GetObjectOwner(Bstr(name).get(), type, Variant::Missing(), owner.put());
    });
    return owner.view();
}

// ---- Changing ----

void CAdoxCatalog::AppendCatalogTable(const CAdoxTableEntry& table, const FirstColumn& column) {
    const TextView name = table.pszGetName();
    const auto append = [&] {
        CheckCom(RequireCom(piGetTables()).Append(Variant::Object(table.GetAdoxTable().get())));
    };
    GuardWithFaultSite(Site{18}, Site{25}, append, [&](const FailedCall& failed) -> Failure {
        if (failed.result() != DB_E_BADTYPE && failed.result() != DB_E_BADPRECISION) {
            return failed.As(Failure(Err::TableDefinitionFailed, name).On(name, column.name));
        }
        return failed.As(Failure(Err::ColumnTypeRefused, name, column.name).On(name, column.name), Site{19})
            .WithDetail(Msg::ColumnDefinition, name, column.name, column.type, column.adoType);
    });
}

bool CAdoxCatalog::bDeleteCatalogTable(TextView name) {
    bool wasThere = true;
    const auto remove = [&] {
        const ComPtr<adox::Tables> tables = piGetTables();
        const HRESULT result = RequireCom(tables).Delete(Variant::Text(name));
        wasThere = !bIsMissingTable(result);
        if (wasThere) CheckCom(result);
    };
    GuardWithFaultSite(Site{17}, Site{26}, remove, [&](const FailedCall& failed) {
        return failed.As(Failure(Err::TableDefinitionFailed, name).On(name));
    });
    return wasThere;
}

}  // namespace zdoldb
