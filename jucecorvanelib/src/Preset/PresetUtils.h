#pragma once

#include <array>
#include <cstdint>
#include <string>

// The product table behind instrument ids, as far as the parameter model needs it so far: the
// running product's row and the full product names. The preset model completes the rows and
// the other utilities.
namespace Corvane {
namespace JuceCorvaneLib {
namespace PresetUtils {

struct SProductRow
{
    const char* mDisplayName;
    int mVersion;
    const char* mProductId;
    int mCategory;
    const char* mNameSuffix;
};

constexpr unsigned kProductCount = 34;
constexpr unsigned kPresetHostRow = 1;
constexpr const char* kThisProductName = "Tolva-Pre";

// Rows 0 (no instrument), 1 (the preset-hosting product) and 30 (this product) are fixed; the
// other rows are filled with the preset model.
inline const std::array<SProductRow, kProductCount>& GetProductTable()
{
    static const std::array<SProductRow, kProductCount> table = [] {
        std::array<SProductRow, kProductCount> rows{};
        for (SProductRow& row : rows)
            row = SProductRow{"", 0, "", 0, ""};
        rows[1] = SProductRow{"Patchyard", 3, "patchyard", 4, " "};
        rows[30] = SProductRow{"Tolva-Pre", 1, "Tolva", 0, ""};
        return rows;
    }();
    return table;
}

// Display name, suffix and, from version 2 on, the version; empty for row 0 and beyond the table.
inline std::string GetProductName(unsigned inRow)
{
    if (inRow == 0 || inRow >= kProductCount)
        return std::string();
    const SProductRow& row = GetProductTable()[inRow];
    std::string name = std::string(row.mDisplayName) + row.mNameSuffix;
    if (row.mVersion >= 2)
        name += std::to_string(row.mVersion);
    return name;
}

inline unsigned GetInstrumentIdFromProductName(const std::string& inName)
{
    for (unsigned row = 0; row < kProductCount; ++row)
        if (GetProductName(row) == inName)
            return row;
    return 0;
}

// The row of the running product (1 means the preset-hosting product).
inline unsigned GetCurrentInstrumentId()
{
    return GetInstrumentIdFromProductName(kThisProductName);
}

} // namespace PresetUtils
} // namespace JuceCorvaneLib
} // namespace Corvane
