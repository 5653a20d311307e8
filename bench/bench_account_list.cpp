// The step-two number table with a long offer: 5 000 numbers of each of two lengths, the real
// table (its QML and its list model) in a phone-sized offscreen window, one frame rendered per
// change. The figures to hold against a frame budget of 16.7 ms: showing a new offer, and
// switching the length shown (the filter).
#include "ekyc/step_two/account_list/ekyc_account_rows.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdlib>
#include <memory>
#include <optional>

Q_IMPORT_QML_PLUGIN(EKyc_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(EKyc_StepTwo_AccountListPlugin)

namespace {

using ekyc::EKycAccountListModel;
using ekyc::EKycAccountRows;

constexpr int perLength = 5000;

/// `perLength` five-digit and as many nine-digit numbers, in the order an answer lists them.
QList<EKycAccountListModel> longOffer()
{
    QList<EKycAccountListModel> offer;
    for (int i = 0; i < perLength; ++i)
        offer.append({0, QString::number(10000 + i), QStringLiteral("500000"),
                      QStringLiteral("1000000"), 5});
    for (int i = 0; i < perLength; ++i)
        offer.append(
            {0, QString::number(100000000 + i), QStringLiteral("0"), QStringLiteral("200000"), 9});
    return offer;
}

/// Writes `text` as `name` in `dir`; returns its address.
QUrl written(const QTemporaryDir &dir, const QString &name, const QByteArray &text)
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return QUrl::fromLocalFile(file.fileName());
}

/// The table as the step-two screen holds it, in a scrolling page of a 390 × 844 window, with
/// stand-ins for the two module singletons it reads (the state's rows are the real model).
class Table
{
public:
    Table()
    {
        qmlRegisterSingletonType(
            written(m_dir, QStringLiteral("StepTwo.qml"),
                    "pragma Singleton\nimport QtQuick\nQtObject {\n"
                    "  property var accountRows: null\n"
                    "  property string selectingAccountNumber: \"\"\n"
                    "  function formatPrice(amount) { return amount + \" VND\" }\n"
                    "  function selectSpecialAccount(model) {}\n}\n"),
            "EKyc", 1, 0, "EKycStepTwoNotifier");
        qmlRegisterSingletonType(written(m_dir, QStringLiteral("Config.qml"),
                                         "pragma Singleton\nimport QtQuick\n"
                                         "QtObject { property color getColor: \"#0B7A3E\" }\n"),
                                 "EKyc", 1, 0, "AppConfig");
        m_engine = std::make_unique<QQmlEngine>();
        // Where the module's QML modules lie in the resources.
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        m_engine->singletonInstance<QObject *>(qmlTypeId("EKyc", 1, 0, "EKycStepTwoNotifier"))
            ->setProperty("accountRows", QVariant::fromValue<QObject *>(&rows));
        QQmlComponent page(m_engine.get(),
                           written(m_dir, QStringLiteral("Page.qml"),
                                   "import QtQuick\nimport EKyc.StepTwo.AccountList\n"
                                   "Flickable {\n  id: flick\n  anchors.fill: parent\n"
                                   "  contentHeight: column.height\n"
                                   "  Column { id: column; width: flick.width\n"
                                   "    Item { width: 1; height: 600 }\n"
                                   "    EKycAccountList { x: 18; width: parent.width - 36; "
                                   "viewport: flick }\n  }\n}\n"));
        m_window.resize(390, 844);
        m_page.reset(qobject_cast<QQuickItem *>(page.create()));
        if (!m_page)
            qFatal("%s", qPrintable(page.errorString()));
        m_page->setParentItem(m_window.contentItem());
        m_window.show();
        frame();
    }

    /// One frame of the window, rendered as the screen would show it.
    void frame()
    {
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(m_window.grabWindow());
    }

    EKycAccountRows rows;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QQmlEngine> m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_page;
};

/// The application, made for the first run; it goes at the process's end, before the global
/// data Qt made while the first table was built, which it still needs then.
std::optional<QGuiApplication> application;
/// The table of the run going on: made before each run and gone after it, while the application
/// and its scene graph are still there.
std::optional<Table> shown;

void makeTable(const benchmark::State &)
{
    static int argc = 1;
    static char name[] = "ekyc-bench";
    static char *argv[] = {name, nullptr};
    if (application) {
        shown.emplace();
        return;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    application.emplace(argc, argv);
    shown.emplace();
    std::atexit([] { application.reset(); });
}

void dropTable(const benchmark::State &)
{
    shown.reset();
}

Table &table()
{
    return *shown;
}

// A search answered: the new offer's rows of the first length, and the frame that shows them.
void BM_AccountTableShowsANewOffer(benchmark::State &state)
{
    Table &t = table();
    const QList<EKycAccountListModel> offer = longOffer();
    for (auto _ : state) {
        state.PauseTiming();
        QList<EKycAccountListModel> answer = offer;
        answer.detach(); // an answer of its own, as every search brings
        t.rows.show({}, 5);
        t.frame();
        state.ResumeTiming();
        t.rows.show(answer, 5);
        t.frame();
    }
    state.counters["rows"] = t.rows.rowCount();
}
BENCHMARK(BM_AccountTableShowsANewOffer)
    ->Setup(makeTable)
    ->Teardown(dropTable)

    ->Unit(benchmark::kMillisecond);

// A length button tapped: the offer filtered to the other length, and the frame that shows it.
void BM_AccountTableSwitchesTheLength(benchmark::State &state)
{
    Table &t = table();
    const QList<EKycAccountListModel> offer = longOffer();
    int length = 5;
    for (auto _ : state) {
        length = length == 5 ? 9 : 5;
        t.rows.show(offer, length);
        t.frame();
    }
    state.counters["rows"] = t.rows.rowCount();
}
BENCHMARK(BM_AccountTableSwitchesTheLength)
    ->Setup(makeTable)
    ->Teardown(dropTable)

    ->Unit(benchmark::kMillisecond);

// The floor: one frame of the same window with nothing changed.
void BM_AccountTableFrameAlone(benchmark::State &state)
{
    Table &t = table();
    t.rows.show(longOffer(), 5);
    for (auto _ : state)
        t.frame();
}
BENCHMARK(BM_AccountTableFrameAlone)
    ->Setup(makeTable)
    ->Teardown(dropTable)

    ->Unit(benchmark::kMillisecond);

} // namespace
