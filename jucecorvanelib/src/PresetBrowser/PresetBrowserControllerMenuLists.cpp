// The lists behind the preset menus and toolbars: pack names, type names and preset identities
// of a pack and type selection. Names from the user are bound, never written into the SQL.
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

// Being inner joins, these drop a preset whose instrument, type, designer or pack row is missing.
// GetPresetIds uses the same text for its count and its select, so both see the same joined tables
// and aliases.
constexpr const char* kIdentityJoins =
    " INNER JOIN Instruments i ON i.key_id = pi.instrument_key INNER JOIN Types t ON t.key_id = pi.type "
    "INNER JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer INNER JOIN Packs p ON p.key_id = pi.pack ";

bool IsPackKind(int inPackKind)
{
    return inPackKind == PresetBrowserController::kFactoryPacks || inPackKind == PresetBrowserController::kUserPacks;
}

} // namespace

// The two "any" values add no condition. The terms name the alias pi, so the query that takes them
// must read Preset_Id under that name.
void PresetBrowserController::AppendModeAndInstrument(SqlText& ioWhere, int inMode, int inInstrumentId)
{
    if (inMode != kAnyMode)
        AppendWhereOrAnd(ioWhere, SqlText{" pi.mode = ?", {inMode}});
    if (inInstrumentId != kAnyInstrument)
        AppendWhereOrAnd(ioWhere, SqlText{" pi.instrument_key = ?", {inInstrumentId}});
}

std::string PresetBrowserController::InstrumentJoin(int inInstrumentId)
{
    return inInstrumentId != kAnyInstrument ? " INNER JOIN Instruments i ON i.key_id = pi.instrument_key " : "";
}

std::vector<std::string> PresetBrowserController::GetPackNames(int inPackKind, int inMode, int inInstrumentId)
{
    // Any other kind passes an empty filter column, which GetDistinctNames takes as no condition
    // on the factory flag.
    if (!IsPackKind(inPackKind))
        return GetDistinctNames("Packs", inMode, inInstrumentId, "pack", {}, {});
    return GetDistinctNames("Packs", inMode, inInstrumentId, "pack", "factory", inPackKind == kFactoryPacks ? "1" : "0");
}

// An empty pack name means all packs. The placeholders are bound in the order the terms are added:
// pack "A", factory packs, mode 0 and instrument 7 bind "A", 1, 0, 7. A new term must bring its
// value along at the same place.
std::vector<std::string> PresetBrowserController::GetTypeNames(int inMode, const std::string& inPack, int inPackKind,
                                                               int inInstrumentId)
{
    SqlText where;
    if (!inPack.empty())
        AppendWhereOrAnd(where, SqlText{" p.name = ?", {inPack}});
    if (IsPackKind(inPackKind))
        AppendWhereOrAnd(where, SqlText{" p.factory = ?", {inPackKind == kFactoryPacks ? 1 : 0}});
    AppendModeAndInstrument(where, inMode, inInstrumentId);
    std::vector<std::string> names;
    Db().executeForList("SELECT DISTINCT(t.name) FROM Types t INNER JOIN Preset_Id pi ON pi.type = t.key_id "
                        "INNER JOIN Packs p ON pi.pack = p.key_id " +
                            InstrumentJoin(inInstrumentId) + where.mText + " ORDER BY LOWER(t.name) ASC",
                        names, where.mValues);
    return names;
}

std::vector<PresetDataId> PresetBrowserController::GetPresetIds(int inMode, const std::string& inPack, int inPackKind,
                                                                const std::string& inType, int inInstrumentId)
{
    SqlText where;
    if (!inPack.empty())
        AppendWhereOrAnd(where, SqlText{" p.name = ?", {inPack}});
    if (IsPackKind(inPackKind))
        AppendWhereOrAnd(where, SqlText{" p.factory = ?", {inPackKind == kFactoryPacks ? 1 : 0}});
    if (!inType.empty())
        AppendWhereOrAnd(where, SqlText{"t.name = ? ", {inType}});
    AppendModeAndInstrument(where, inMode, inInstrumentId);
    std::vector<PresetDataId> presets;
    // Counting first with the same conditions lets the vector be allocated once; the count only
    // sizes the reserve and does not limit the rows read.
    presets.reserve(static_cast<std::size_t>(
        Db().executeForCount("SELECT COUNT(pi.key_id) FROM Preset_Id pi " + std::string(kIdentityJoins) + where.mText,
                             where.mValues)));
    // The outer join keeps presets that have no variation row. The column order is a contract with
    // the row reader below: columns are numbered from 0, so the variation, listed thirteenth, is
    // column 12. A column inserted before it means changing that number and checking
    // ReadIdentityColumns.
    Db().execute("SELECT pi.key_id, pi.name, i.key_id, i.version, sd.name, t.name, p.name, pi.favorite, p.factory, "
                 "pi.comment, pi.mode, pi.time_last_save, v.variation_idx FROM Preset_Id pi " +
                     std::string(kIdentityJoins) +
                     "LEFT OUTER JOIN Variations v ON v.key_id = pi.instrument_variation_key_id " + where.mText +
                     " ORDER BY LOWER(pi.name) ASC",
                 where.mValues, [&presets](const DatabaseRow& inRow) {
                     PresetDataId id = ReadIdentityColumns(inRow);
                     id.mVariation = static_cast<std::int32_t>(inRow.GetInteger(12));
                     presets.push_back(std::move(id));
                 });
    return presets;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
