// The module's bundled fonts: cut to the letters the screens need, and added without making
// every window lay out its texts again.
#include "ekyc/components/ekyc_fonts.h"

#include <QFile>
#include <QGuiApplication>
#include <QRawFont>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace ekyc;

namespace {

// Every Vietnamese letter, both cases, precomposed as customers type them, the separate tone
// marks some keyboards send, and the currency sign.
QString vietnameseText()
{
    QString text = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789ăâđêôơư₫.,:;!?()/-%&@\"'");
    const QString vowels = QStringLiteral("aăâeêioôơuưy");
    const QString tones = QStringLiteral("\u0300\u0301\u0303\u0309\u0323");
    for (const QChar vowel : vowels)
        for (const QChar tone : tones)
            text += (QString(vowel) + tone).normalized(QString::NormalizationForm_C);
    return text + text.toUpper() + tones;
}

} // namespace

TEST(ModuleFonts, AreAddedWithoutAnnouncingAChangedFontDatabase)
{
    QSignalSpy changed(qGuiApp, &QGuiApplication::fontDatabaseChanged);
    const Fonts fonts;
    EXPECT_EQ(fonts.medium(), QStringLiteral("Noto Sans"));
    EXPECT_EQ(fonts.semibold(), QStringLiteral("Noto Sans Display"));
    EXPECT_EQ(fonts.bold(), QStringLiteral("Noto Sans"));
    EXPECT_EQ(changed.count(), 0);
}

TEST(ModuleFonts, EachRoleCoversEveryVietnameseLetter)
{
    const QString text = vietnameseText();
    for (const char *role : {"svn_gilroy_medium", "svn_gilroy_semibold", "svn_gilroy_bold"}) {
        QFile file(QStringLiteral(":/EKyc/assets/fonts/%1.ttf").arg(QLatin1String(role)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << role;
        const QRawFont font(file.readAll(), 14);
        ASSERT_TRUE(font.isValid()) << role;
        for (const QChar c : text)
            EXPECT_TRUE(font.supportsCharacter(c))
                << role << " lacks U+" << QString::number(c.unicode(), 16).toStdString();
    }
}
