// The start-up floor: a minimal Qt Quick window with one text on the same Qt as the host, built
// the way the host builds its window. Prints the line `ekyc-host --quit-on-first-frame` prints
// once its first frame is painted, then quits.
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    QQuickWindow window;
    window.resize(390, 844);
    window.setColor(Qt::white);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nText { text: \"Kelvora eKYC\" }", QUrl());
    std::unique_ptr<QObject> text(component.create());
    auto *item = qobject_cast<QQuickItem *>(text.get());
    if (!item) {
        std::fprintf(stderr, "startup-floor: %s\n", qPrintable(component.errorString()));
        return 1;
    }
    item->setParentItem(window.contentItem());
    window.show();
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &app,
        [&app] {
            std::puts(R"({"type":"first_frame"})");
            std::fflush(stdout);
            app.quit();
        },
        Qt::SingleShotConnection);
    return app.exec();
}
