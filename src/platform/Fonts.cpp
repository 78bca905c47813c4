/*
 * Maps each of the program's font families to a list that puts the family first and its fallbacks
 * after it, builds fonts from those lists at pixel sizes, and runs fontconfig's FcInit on a thread
 * of its own.
 */
#include "platform/Fonts.h"

#include <fontconfig/fontconfig.h>

namespace fonts {

QStringList familiesFor(const QString &family)
{
    if (family == kPGothic)
        return {family, QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")};
    if (family == kPMincho)
        return {family, QStringLiteral("IPAPMincho"), QStringLiteral("Noto Serif CJK JP")};
    if (family == kTahoma)
        return {family, QStringLiteral("DejaVu Sans")};
    if (family == kBrush)
        return {family, QStringLiteral("AoyagiKouzanFontT"), QStringLiteral("IPAPMincho")};
    // Any family not named above gets no fallbacks: the list holds that family alone.
    return {family};
}

QFont make(const QString &family, int pixelSize, bool bold, bool underline)
{
    QFont font;
    font.setFamilies(familiesFor(family));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

ConfigurationPreload::ConfigurationPreload()
    : m_thread([] { FcInit(); })
{
}

} // namespace fonts
