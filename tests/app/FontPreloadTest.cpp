#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The program reads the font configuration on a thread of its own while
// Qt starts; whichever of the two asks first, both must end up with the
// same installed fonts, and the window's Japanese text with a Japanese font.
TEST(FontPreload, QtFindsTheInstalledFontsWhileThePreloadReadsThem)
{
    QStringList families;
    {
        const fonts::ConfigurationPreload preload;
        // Asked at once, racing the preload for the configuration.
        families = QFontDatabase::families();
    }
    EXPECT_TRUE(families.contains(QStringLiteral("IPAPGothic"))) << families.join(u',').toStdString();
    EXPECT_TRUE(QFontInfo(fonts::make(fonts::kPGothic, 12)).family().startsWith(QStringLiteral("IPA")));

    // A second preload in the same process finds the configuration read.
    const fonts::ConfigurationPreload again;
    EXPECT_EQ(QFontDatabase::families(), families);
}

} // namespace
