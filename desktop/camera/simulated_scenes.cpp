/*
 * Holds the current scene name and screen size, signalling only real changes; names unknown to
 * SceneLibrary are refused, or replaced by "face" at construction.
 */
#include "desktop/camera/simulated_scenes.h"

#include "desktop/camera/scene_library.h"

namespace ekyc {

SimulatedScenes::SimulatedScenes(QString initial, QObject *parent)
    : QObject(parent)
    , m_scene(SceneLibrary::find(initial) ? std::move(initial) : QStringLiteral("face"))
    , m_screenSize(SceneLibrary::kDefaultScreen)
{}

bool SimulatedScenes::setScene(const QString &name)
{
    if (!SceneLibrary::find(name))
        return false;
    if (name != m_scene) {
        m_scene = name;
        emit sceneChanged(m_scene);
    }
    return true;
}

void SimulatedScenes::setScreenSize(QSize size)
{
    if (size.isEmpty() || size == m_screenSize)
        return;
    m_screenSize = size;
    emit screenSizeChanged(m_screenSize);
}

void SimulatedScenes::next()
{
    step(1);
}

void SimulatedScenes::previous()
{
    step(-1);
}

void SimulatedScenes::step(int delta)
{
    const QStringList names = SceneLibrary::names();
    const int count = int(names.size());
    const int at = int(names.indexOf(m_scene));
    // In C++ % keeps the sign, hence the second wrap: with 5 names, stepping back from 0 gives -1,
    // then 4, the last one.
    setScene(names.at(((at + delta) % count + count) % count));
}

} // namespace ekyc
