// The layout audit on small fixtures, each built around one fault, in a real offscreen window:
// each fault is reported under its rule and nothing else is, and a page built the way the
// screens are reports nothing.
#include "desktop/ui_driver.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace ekyc {
namespace {

struct Fixture
{
    const char *file;
    /// The rules its violations come under, in any order ("" for none).
    QStringList rules;
    /// How many contrasts of the bank's fixed colours it shows.
    qsizetype designExceptions = 0;
};

void PrintTo(const Fixture &fixture, std::ostream *out)
{
    *out << fixture.file;
}

class LayoutAuditFixtures : public ::testing::TestWithParam<Fixture>
{};

LayoutAudit audit(const QString &file, QSize size)
{
    QQmlEngine engine;
    QQuickWindow window;
    window.resize(size);
    window.show();
    QQmlComponent component(&engine, QUrl::fromLocalFile(file));
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
    if (!root) {
        ADD_FAILURE() << component.errorString().toStdString();
        return {};
    }
    root->setParentItem(window.contentItem());
    root->setSize(size);
    UiDriver ui(window);
    return ui.auditLayout();
}

QStringList describe(const QList<LayoutFinding> &findings)
{
    QStringList out;
    for (const LayoutFinding &f : findings)
        out.append(f.rule + QStringLiteral(": ") + f.item + QStringLiteral(": ") + f.detail);
    return out;
}

TEST_P(LayoutAuditFixtures, ReportsItsFaultUnderItsRule)
{
    const Fixture fixture = GetParam();
    const LayoutAudit found =
        audit(QStringLiteral(EKYC_AUDIT_FIXTURES "/") + QString::fromLatin1(fixture.file),
              QSize(390, 844));
    QStringList rules;
    for (const LayoutFinding &f : found.violations)
        rules.append(f.rule);
    rules.removeDuplicates();
    QStringList expected = fixture.rules;
    rules.sort();
    expected.sort();
    EXPECT_EQ(rules, expected) << describe(found.violations).join(u'\n').toStdString();
    EXPECT_EQ(found.designExceptions.size(), fixture.designExceptions)
        << describe(found.designExceptions).join(u'\n').toStdString();
    for (const LayoutFinding &f : found.violations)
        EXPECT_FALSE(f.box.isEmpty()) << f.item.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LayoutAuditFixtures,
    ::testing::Values(Fixture{"CutText.qml", {QStringLiteral("text-cut")}},
                      Fixture{"Overlap.qml", {QStringLiteral("overlap")}},
                      Fixture{"SmallTarget.qml", {QStringLiteral("tap-size")}},
                      Fixture{"LowContrast.qml", {QStringLiteral("contrast")}, 1},
                      Fixture{"UnnamedButton.qml", {QStringLiteral("name")}},
                      Fixture{"Unreachable.qml", {QStringLiteral("unreachable")}},
                      Fixture{"Clean.qml", {}}),
    [](const ::testing::TestParamInfo<Fixture> &info) {
        return QString::fromLatin1(info.param.file).section(u'.', 0, 0).toStdString();
    });

TEST(LayoutAudit, OverlapNamesBothBoxesAndNameSaysWhichFault)
{
    const QString fixtures = QStringLiteral(EKYC_AUDIT_FIXTURES "/");
    const LayoutAudit overlap = audit(fixtures + QStringLiteral("Overlap.qml"), QSize(390, 844));
    // The buttons' touch areas, and the two texts.
    ASSERT_EQ(overlap.violations.size(), 2)
        << describe(overlap.violations).join(u'\n').toStdString();
    for (const LayoutFinding &f : overlap.violations)
        EXPECT_TRUE(f.box.intersects(f.other)) << f.item.toStdString();

    const LayoutAudit names =
        audit(fixtures + QStringLiteral("UnnamedButton.qml"), QSize(390, 844));
    const QStringList said = describe(names.violations);
    ASSERT_EQ(said.size(), 2) << said.join(u'\n').toStdString();
    EXPECT_TRUE(said.filter(QStringLiteral("no accessible role")).size() == 1);
    EXPECT_TRUE(said.filter(QStringLiteral("\"stepOneSubmit\" is not Vietnamese")).size() == 1);
}

TEST(LayoutAudit, ReadsTheWindowItIsGiven)
{
    // The same clean page on the smallest phone: the button is further below, still brought in.
    const LayoutAudit small =
        audit(QStringLiteral(EKYC_AUDIT_FIXTURES "/Clean.qml"), QSize(320, 568));
    EXPECT_EQ(small.window, QSize(320, 568));
    EXPECT_TRUE(small.violations.isEmpty()) << describe(small.violations).join(u'\n').toStdString();
}

} // namespace
} // namespace ekyc

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
