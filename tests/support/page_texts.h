// What a drawn data page says, for the tests that read a method's page as a
// user reads it: the texts a page drew into an enhanced metafile with where
// each starts, the value on a label's line; and the density of moist air
// that the design's air powers follow.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tavtest {

struct PageText {
    int x, y;
    std::wstring text;
};

inline int CALLBACK collectPageText(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data)
{
    if (record->iType == EMR_EXTTEXTOUTW) {
        const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        const auto* chars =
            reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(record) + text->emrtext.offString);
        reinterpret_cast<std::vector<PageText>*>(data)->push_back(
            {text->emrtext.ptlReference.x, text->emrtext.ptlReference.y, std::wstring(chars, text->emrtext.nChars)});
    }
    return 1;
}

// The texts of the metafile in the order they were drawn.
inline std::vector<PageText> pageTexts(HENHMETAFILE emf)
{
    std::vector<PageText> texts;
    EnumEnhMetaFile(nullptr, emf, collectPageText, &texts, nullptr);
    return texts;
}

// The value on a label's line of a data page: the nearest text to the
// label's right on its line; "" without the label or a value.
inline std::wstring pageValue(const std::vector<PageText>& texts, const std::wstring& label)
{
    const auto at = std::find_if(texts.begin(), texts.end(), [&](const PageText& t) { return t.text == label; });
    if (at == texts.end())
        return L"";
    const PageText* value = nullptr;
    for (const PageText& t : texts)
        if (t.y == at->y && t.x > at->x && !t.text.empty() && (!value || t.x < value->x))
            value = &t;
    return value ? value->text : L"";
}

// Moist air's density (kg/m^3) at an altitude (m), a temperature (degrees C)
// and a relative humidity (%): the barometric pressure at the altitude, the
// saturation pressure over water and the humidity ratio it gives, and the
// gas constant of water vapour with the ratio 0.622 of the two gases.
inline double moistAirDensity(double altitude, double t, double humidity)
{
    const double p = 101324.5 * std::pow(1.0 - 2.25568e-5 * altitude, 5.2559);
    const double saturation = std::pow(10.0, (8.12 * t + 156.0) / (t + 236.0) + 2.125);
    const double vapour = saturation * humidity / 100.0;
    const double x = 0.622 * vapour / (p - vapour);
    return (x + 1.0) / (x + 0.622) * p / ((t + 273.15) * 461.5);
}

} // namespace tavtest
